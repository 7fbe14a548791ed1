#include "core/decode/sysex_check.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace nolv::decode {

namespace {

constexpr std::uint8_t kSysexStart = 0xF0;
constexpr std::uint8_t kSysexEnd = 0xF7;
constexpr std::uint8_t kRoland = 0x41;
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr std::uint8_t kGsModel = 0x42;
constexpr std::uint8_t kDataSet1 = 0x12;
constexpr std::uint8_t kRequestData1 = 0x11;
constexpr std::array<std::uint8_t, 6> kGmSystemOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr std::array<std::uint8_t, 4> kGsResetBody = {0x40, 0x00, 0x7F, 0x00};
// F0 41 dd 42 12 + three address bytes: where the data starts.
constexpr std::size_t kDataOffset = 8;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Hex(int b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(b >> 4) & 0xF], kDigits[b & 0xF]};
}

}  // namespace

HexRead ReadHexText(std::string_view text) {
    HexRead r;
    int line = 1;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        const bool allHex = std::all_of(word.begin(), word.end(), [](char c) { return HexDigit(c) >= 0; });
        if (!allHex || word.size() % 2 != 0) {
            r.bytes.clear();
            r.error = "malformed hex \"" + std::string(word) + "\" at line " + std::to_string(line) + ", column " +
                      std::to_string(i - lineStart + 1) + ": expected bytes as pairs of hex digits 00-FF";
            return r;
        }
        for (std::size_t k = 0; k < word.size(); k += 2)
            r.bytes.push_back(static_cast<std::uint8_t>(HexDigit(word[k]) * 16 + HexDigit(word[k + 1])));
        i = end;
    }
    return r;
}

std::vector<Bytes> SplitMessages(std::span<const std::uint8_t> bytes) {
    std::vector<Bytes> out;
    Bytes current;
    for (const std::uint8_t b : bytes) {
        if (b == kSysexStart && !current.empty()) {
            out.push_back(std::move(current));
            current.clear();
        }
        current.push_back(b);
        if (b == kSysexEnd) {
            out.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

bool Checked::isGsReset() const {
    return kind == Kind::GsDataSet && ok() && std::equal(address, address + 3, kGsResetBody.begin()) &&
           data.size() == 1 && data[0] == kGsResetBody[3];
}

Checked CheckMessage(std::span<const std::uint8_t> bytes) {
    Checked c;
    c.bytes.assign(bytes.begin(), bytes.end());
    if (std::equal(bytes.begin(), bytes.end(), kGmSystemOn.begin(), kGmSystemOn.end())) {
        c.kind = Kind::GmSystemOn;
        return c;
    }
    const bool opens = !bytes.empty() && bytes.front() == kSysexStart;
    const bool closes = bytes.size() >= 2 && bytes.back() == kSysexEnd;
    if (!opens) c.faults.push_back("no F0 at the start");
    if (!closes) c.faults.push_back("no F7 at the end");
    const std::size_t innerEnd = closes ? bytes.size() - 1 : bytes.size();
    for (std::size_t i = opens ? 1 : 0; i < innerEnd; ++i)
        if (bytes[i] > 0x7F) {
            c.faults.push_back("byte " + std::to_string(i + 1) + " is " + Hex(bytes[i]) +
                               ", not a data byte 00-7F");
            break;
        }
    if (!opens) return c;  // without F0 nothing after it has a known place

    const auto at = [&](std::size_t i) { return i < innerEnd ? bytes[i] : -1; };
    if (at(1) < 0) {
        c.faults.push_back("no manufacturer ID");
        return c;
    }
    if (at(1) != kRoland) {
        if (at(1) == kUniversalNonRealTime)
            c.faults.push_back("universal message other than GM System On (F0 7E 7F 09 01 F7)");
        else
            c.faults.push_back("manufacturer " + Hex(at(1)) + ", expected 41 (Roland)");
        return c;
    }
    if (at(2) >= 0) c.deviceId = at(2);
    if (at(2) < 0 || !IsValidDeviceId(at(2)))
        c.faults.push_back(at(2) < 0 ? "no device ID" : "device ID " + Hex(at(2)) + ", expected 10-1F or 7F");
    if (at(3) != kGsModel)
        c.faults.push_back(at(3) < 0 ? "no model ID" : "model " + Hex(at(3)) + ", expected 42 (GS)");
    if (at(4) == kRequestData1)
        c.faults.push_back("command 11 is RQ1 (data request), expected 12 (DT1, data set)");
    else if (at(4) != kDataSet1)
        c.faults.push_back(at(4) < 0 ? "no command ID" : "command " + Hex(at(4)) + ", expected 12 (DT1, data set)");

    // Address, at least one data byte, checksum.
    if (innerEnd < kDataOffset + 2) {
        c.faults.push_back("too short for a data set: " + std::to_string(bytes.size()) +
                           " bytes, at least 11 needed (3 address bytes, data, checksum)");
        return c;
    }
    std::copy_n(bytes.begin() + 5, 3, c.address);
    c.data.assign(bytes.begin() + kDataOffset, bytes.begin() + static_cast<std::ptrdiff_t>(innerEnd) - 1);
    int sum = c.address[0] + c.address[1] + c.address[2];
    for (const std::uint8_t d : c.data) sum += d;
    const int expected = (128 - sum % 128) % 128;
    const int given = bytes[innerEnd - 1];
    if (given != expected) c.faults.push_back("checksum " + Hex(given) + ", expected " + Hex(expected));
    if (at(3) == kGsModel && (at(4) == kDataSet1 || at(4) == kRequestData1)) c.kind = Kind::GsDataSet;
    return c;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
    std::string s;
    for (const std::uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += Hex(b);
    }
    return s;
}

Bytes WithDeviceId(std::span<const std::uint8_t> message, int deviceId) {
    Bytes out(message.begin(), message.end());
    if (out.size() > 2 && out[0] == kSysexStart && out[1] == kRoland) out[2] = static_cast<std::uint8_t>(deviceId);
    return out;
}

std::string WithDeviceId(std::string_view messageText, int deviceId) {
    std::string out(messageText);
    // "F0 41 dd": the device ID is the third pair.
    if (out.size() >= 8 && out.compare(0, 6, "F0 41 ") == 0) out.replace(6, 2, Hex(deviceId));
    return out;
}

}  // namespace nolv::decode
