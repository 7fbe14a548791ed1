#include "core/decode/sysex_check.hpp"

#include <algorithm>
#include <cstring>

namespace nolv::decode {

using namespace gs;

std::vector<Bytes> SplitMessages(ByteView bytes) {
    std::vector<Bytes> out;
    MessageSplitter splitter([&out](Bytes&& m) { out.push_back(std::move(m)); });
    splitter.Feed(bytes);
    splitter.Finish();
    return out;
}

void MessageSplitter::Feed(ByteView bytes) {
    for (const std::uint8_t b : bytes) {
        if ((b == kSysexStart && !current_.empty()) || current_.size() >= kMaxPiece) {
            sink_(std::move(current_));
            current_.clear();
        }
        current_.push_back(b);
        if (b == kSysexEnd) {
            sink_(std::move(current_));
            current_.clear();
        }
    }
}

void MessageSplitter::Finish() {
    if (current_.empty()) return;
    sink_(std::move(current_));
    current_.clear();
}

bool Checked::isGsReset() const { return kind == Kind::GsDataSet && ok() && IsReset(bytes); }

Checked CheckMessage(ByteView bytes) {
    Checked c;
    CheckMessage(bytes, c);
    return c;
}

namespace {

// `from` into `to`, whose memory is used again.
void CopyInto(Bytes& to, ByteView from) {
    to.resize(from.size());
    if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
}

}  // namespace

void CheckMessage(ByteView bytes, Checked& c) {
    CopyInto(c.bytes, bytes);
    c.faults.clear();
    // Nearly every message read is a data set in order: it is taken in one pass.
    // Anything else (or a fault) goes through every check below.
    const std::size_t n = bytes.size();
    if (n >= kDataOffset + 3 && bytes[0] == kSysexStart && bytes[1] == kRoland && IsValidDeviceId(bytes[2]) &&
        bytes[3] == kGsModel && bytes[4] == kDataSet1 && bytes[n - 1] == kSysexEnd) {
        unsigned all = 0;
        for (std::size_t i = 5; i + 1 < n; ++i) all |= bytes[i];
        const Address address{bytes[5], bytes[6], bytes[7]};
        if ((all & 0x80) == 0 && bytes[n - 2] == Checksum(address, bytes.subspan(kDataOffset, n - 2 - kDataOffset))) {
            c.kind = Kind::GsDataSet;
            c.deviceId = bytes[2];
            c.address = address;
            CopyInto(c.data, bytes.subspan(kDataOffset, n - 2 - kDataOffset));
            return;
        }
    }
    c.kind = Kind::Other;
    c.deviceId = -1;
    c.address = {};
    c.data.clear();
    if (std::equal(bytes.begin(), bytes.end(), kGmSystemOn.begin(), kGmSystemOn.end())) {
        c.kind = Kind::GmSystemOn;
        return;
    }
    const bool opens = !bytes.empty() && bytes.front() == kSysexStart;
    const bool closes = bytes.size() >= 2 && bytes.back() == kSysexEnd;
    if (!opens) c.faults.push_back("no F0 at the start");
    if (!closes) c.faults.push_back("no F7 at the end");
    const std::size_t innerEnd = closes ? bytes.size() - 1 : bytes.size();
    for (std::size_t i = opens ? 1 : 0; i < innerEnd; ++i)
        if (bytes[i] > 0x7F) {
            c.faults.push_back("byte " + std::to_string(i + 1) + " is " + HexByte(bytes[i]) +
                               ", not a data byte 00-7F");
            break;
        }
    if (!opens) return;  // without F0 nothing after it has a known place

    const auto at = [&](std::size_t i) { return i < innerEnd ? bytes[i] : -1; };
    if (at(1) < 0) {
        c.faults.push_back("no manufacturer ID");
        return;
    }
    if (at(1) != kRoland) {
        if (at(1) == kUniversalNonRealTime)
            c.faults.push_back("universal message other than GM System On (F0 7E 7F 09 01 F7)");
        else
            c.faults.push_back("manufacturer " + HexByte(at(1)) + ", expected 41 (Roland)");
        return;
    }
    if (at(2) >= 0) c.deviceId = at(2);
    if (at(2) < 0 || !IsValidDeviceId(at(2)))
        c.faults.push_back(at(2) < 0 ? "no device ID" : "device ID " + HexByte(at(2)) + ", expected 10-1F or 7F");
    if (at(3) != kGsModel)
        c.faults.push_back(at(3) < 0 ? "no model ID" : "model " + HexByte(at(3)) + ", expected 42 (GS)");
    if (at(4) == kRequestData1)
        c.faults.push_back("command 11 is RQ1 (data request), expected 12 (DT1, data set)");
    else if (at(4) != kDataSet1)
        c.faults.push_back(at(4) < 0 ? "no command ID" : "command " + HexByte(at(4)) + ", expected 12 (DT1, data set)");

    // Address, at least one data byte, checksum.
    if (innerEnd < kDataOffset + 2) {
        c.faults.push_back("too short for a data set: " + std::to_string(bytes.size()) +
                           " bytes, at least 11 needed (3 address bytes, data, checksum)");
        return;
    }
    c.address = {bytes[5], bytes[6], bytes[7]};
    c.data.assign(bytes.begin() + kDataOffset, bytes.begin() + static_cast<std::ptrdiff_t>(innerEnd) - 1);
    const int expected = Checksum(c.address, c.data);
    const int given = bytes[innerEnd - 1];
    if (given != expected) c.faults.push_back("checksum " + HexByte(given) + ", expected " + HexByte(expected));
    if (at(3) == kGsModel && (at(4) == kDataSet1 || at(4) == kRequestData1)) c.kind = Kind::GsDataSet;
}

}  // namespace nolv::decode
