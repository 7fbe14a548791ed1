#pragma once
// The part of a GS module the program talks to, as a state machine for tests: an
// address space with the module's documented defaults for the insertion effect
// block (type Thru, send to reverb 40, control depths 64, send EQ on; the other
// rows as plausible defaults) and the parts' level, pan and sends, DT1 messages
// applied, RQ1 answered with DT1. A request asks for `size` bytes from its
// address, as the owner's manual's MIDI implementation describes: the address
// must be one the module holds, the bytes between held ones (reserved) come as
// 00, and an answer of more than 128 bytes comes in packets of 128 or less. It
// can be told to ignore addresses (a request that touches one gets no answer),
// and it answers only its own device ID (or 7F). Transport (a JACK port, delays,
// Active Sensing) is the caller's.
//
// A type message loads the type's lowest values, or with made-up defaults values
// of this module's own that no real table has (from the type code and the
// position, and a send to reverb of its own too), so that a test can tell values
// learned from the module from values built into the program.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/gs/data_set.hpp"
#include "core/tables/insertion_params.hpp"
#include "core/tables/system_params.hpp"

namespace nolv::test {

class GsModule {
public:
    explicit GsModule(std::uint8_t deviceId = gs::kDefaultDeviceId) : deviceId_(deviceId) { Reset(); }

    void Reset() {
        memory_.clear();
        Set(gs::kInsTypeAddress, 0x00);
        Set(gs::At(gs::kInsertionMid, 0x01), 0x00);  // the type's second byte
        for (int low = gs::kInsParamFirstLow; low <= gs::kInsParamLastLow; ++low)
            Set(gs::At(gs::kInsertionMid, low), 0);
        const std::pair<int, int> efx[] = {{0x17, 0x28}, {0x18, 0x00}, {0x19, 0x00}, {0x1B, 0x00},
                                           {0x1C, 0x40}, {0x1D, 0x00}, {0x1E, 0x40}, {0x1F, 0x01}};
        for (const auto& [low, value] : efx) Set(gs::At(gs::kInsertionMid, low), value);
        for (const tables::EffectType e : {tables::EffectType::Reverb, tables::EffectType::Chorus,
                                           tables::EffectType::Delay, tables::EffectType::EQ}) {
            if (const auto macro = tables::MacroAddress(e)) Set(*macro, tables::DefaultMacro(e));
            for (const tables::ParamRow& row : tables::ParamRows(e))
                if (!row.partSwitch) Set(row.address(), row.min <= 64 && 64 <= row.max ? 64 : row.min);
        }
        for (int port = 0; port < gs::kPorts; ++port)
            for (int part = 1; part <= 16; ++part) {
                Set(gs::PartAddress(part, gs::kPartAssignLow, port), 0x00);
                Set(gs::PartAddress(part, gs::kPartEqSwitchLow, port), 0x01);
                // Level 100, pan centre, chorus 0, reverb 40, delay 0: the documented defaults.
                for (const auto& [low, value] : {std::pair{0x19, 100}, {0x1C, 64}, {0x21, 0}, {0x22, 40}, {0x2C, 0}})
                    Set(gs::PartParamAddress(part, low, port), value);
            }
    }

    // Holds `value` at `a` as it is, whatever the address map allows there.
    void Hold(const gs::Address& a, int value) { Set(a, value); }

    void Ignore(const gs::Address& a) { ignored_.insert(a.key()); }

    void SetMadeUpDefaults(bool on) { madeUp_ = on; }
    // The made-up default of a type's parameter: the parameter's lowest value plus
    // (MSB*5 + LSB*3 + position*7 + 1) within its range.
    static int MadeUpDefault(int msb, int lsb, int position, const tables::ParamRow& row) {
        return row.min + (msb * 5 + lsb * 3 + position * 7 + 1) % (row.max - row.min + 1);
    }
    // The send to reverb a type message sets with made-up defaults.
    static int MadeUpSendReverb(int msb, int lsb) { return (msb * 11 + lsb * 13) % 128; }

    std::optional<int> Value(const gs::Address& a) const {
        const auto it = memory_.find(a.key());
        return it == memory_.end() ? std::nullopt : std::optional<int>(it->second);
    }

    // Applies a DT1 or answers an RQ1 meant for this module; anything else is
    // ignored, as a module ignores what it does not understand. The answer's
    // packets, none when there is no answer.
    std::vector<gs::Bytes> HandleAll(gs::ByteView message) {
        if (message.size() < 3 || (message[2] != deviceId_ && message[2] != 0x7F)) return {};
        if (const auto request = gs::RequestOf(message)) return Answer(*request);
        Apply(message);
        return {};
    }
    // The same for answers of one packet (up to 128 bytes).
    std::optional<gs::Bytes> Handle(gs::ByteView message) {
        std::vector<gs::Bytes> packets = HandleAll(message);
        if (packets.empty()) return std::nullopt;
        return std::move(packets.front());
    }

private:
    void Apply(gs::ByteView message) {
        const auto address = gs::DataSetAddress(message);
        if (!address || ignored_.contains(address->key())) return;
        const std::size_t dataEnd = message.size() - 2;
        if (gs::Checksum(*address, message.subspan(gs::kDataOffset, dataEnd - gs::kDataOffset)) != message[dataEnd])
            return;
        if (gs::IsReset(message)) {
            Reset();
            return;
        }
        gs::Address at = *address;
        for (std::size_t i = gs::kDataOffset; i < dataEnd; ++i, ++at.low) Set(at, message[i]);
        if (*address == gs::kInsTypeAddress) LoadTypeDefaults();
    }

    // Addresses count in 7-bit digits: 40 01 7F and one more is 40 02 00.
    static gs::Address Next(gs::Address a) {
        if (++a.low < 0x80) return a;
        a.low = 0;
        if (++a.mid < 0x80) return a;
        a.mid = 0;
        ++a.high;
        return a;
    }

    void Set(const gs::Address& a, int value) { memory_[a.key()] = static_cast<std::uint8_t>(value); }

    // A type message sets every parameter of the type; the type's lowest values
    // stand in for the documented ones here.
    void LoadTypeDefaults() {
        const int msb = *Value(gs::kInsTypeAddress), lsb = *Value(gs::At(gs::kInsertionMid, 0x01));
        for (int n = 0; n < tables::kTypeCount; ++n) {
            const tables::TypeEntry& t = tables::kTypes[static_cast<std::size_t>(n)];
            if (t.msb != msb || t.lsb != lsb) continue;
            const auto rows = tables::ParamTable(n);
            for (std::size_t i = 0; i < rows.size(); ++i)
                Set(rows[i].address(), madeUp_ ? MadeUpDefault(msb, lsb, static_cast<int>(i), rows[i]) : rows[i].min);
            if (madeUp_) Set(gs::At(gs::kInsertionMid, gs::kSendLevelLow), MadeUpSendReverb(msb, lsb));
        }
    }

    std::vector<gs::Bytes> Answer(const gs::Request& request) {
        // Only from an address the module holds.
        if (request.size == 0 || !Value(request.address)) return {};
        gs::Bytes data;
        gs::Address at = request.address;
        for (std::uint32_t i = 0; i < request.size; ++i, at = Next(at)) {
            if (ignored_.contains(at.key())) return {};
            data.push_back(static_cast<std::uint8_t>(Value(at).value_or(0)));
        }
        std::vector<gs::Bytes> packets;
        at = request.address;
        for (std::size_t from = 0; from < data.size(); from += kPacketBytes) {
            const std::size_t n = std::min(kPacketBytes, data.size() - from);
            packets.push_back(gs::DataSet(at, gs::ByteView(data).subspan(from, n), deviceId_));
            for (std::size_t i = 0; i < n; ++i) at = Next(at);
        }
        return packets;
    }
    static constexpr std::size_t kPacketBytes = 128;

    std::uint8_t deviceId_;
    bool madeUp_ = false;
    std::map<std::uint32_t, std::uint8_t> memory_;
    std::set<std::uint32_t> ignored_;
};

}  // namespace nolv::test
