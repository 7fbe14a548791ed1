#include "midi/file_forms.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/gs/data_set.hpp"

namespace nolv::midi {
namespace {

using gs::Bytes;

// Variable-length quantity: 7 bits a byte, most significant first, high bit on all but the last.
void AppendVarLen(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

void AppendBigEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

bool IsRequest(gs::ByteView message) {
    return message.size() >= 5 && message[0] == 0xF0 && message[4] == gs::kRequestData1 && message[1] == gs::kRoland;
}

std::vector<gs::Bytes> WithoutRequests(const std::vector<gs::Bytes>& messages) {
    std::vector<gs::Bytes> kept;
    kept.reserve(messages.size());
    for (const auto& m : messages)
        if (!IsRequest(m)) kept.push_back(m);
    return kept;
}

Bytes SysexFileBytes(const std::vector<gs::Bytes>& messages) {
    Bytes out;
    for (const auto& m : messages)
        if (!IsRequest(m)) out.insert(out.end(), m.begin(), m.end());
    return out;
}

std::uint32_t TicksForMs(int ms, int ticksPerBeat) {
    if (ms <= 0) return 0;
    const std::uint64_t scaled = static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(ticksPerBeat);
    return static_cast<std::uint32_t>((scaled + 499) / 500);
}

Bytes StandardMidiFileBytes(const std::vector<gs::Bytes>& all, const SendGaps& gaps, const MidFileOptions& options) {
    const std::vector<gs::Bytes> messages = WithoutRequests(all);
    for (const auto& m : messages) {
        const bool sysex = m.size() >= 2 && m.front() == 0xF0 && m.back() == 0xF7;
        // A part's mix may go as control changes on the part's channel; nothing else does.
        const bool controller = m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] < 0x80 && m[2] < 0x80;
        if (!sysex && !controller)
            throw std::invalid_argument(
                "a .mid file holds only complete system-exclusive messages and control "
                "changes here");
    }
    if (options.ticksPerBeat < 1 || options.ticksPerBeat > kMaxTicksPerBeat)
        throw std::invalid_argument("ticks per beat must be 1-" + std::to_string(kMaxTicksPerBeat));
    if (options.startTick > kMaxMidTick)
        throw std::invalid_argument("the start tick must be 0-" + std::to_string(kMaxMidTick));

    // Each gap in whole ticks, rounded up so that it is never shorter than the
    // module needs, and never 0 so that no two messages share a tick.
    const auto gapTicks = [&](const gs::Bytes& m) {
        return std::max<std::uint32_t>(1, TicksForMs(gs::GapAfterMs(m, gaps), options.ticksPerBeat));
    };
    Bytes track;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        AppendVarLen(track, i == 0 ? options.startTick : gapTicks(messages[i - 1]));
        if (messages[i].front() != 0xF0) {
            track.insert(track.end(), messages[i].begin(), messages[i].end());
            continue;
        }
        track.push_back(0xF0);
        AppendVarLen(track, static_cast<std::uint32_t>(messages[i].size() - 1));
        track.insert(track.end(), messages[i].begin() + 1, messages[i].end());
    }
    AppendVarLen(track, messages.empty() ? options.startTick : gapTicks(messages.back()));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    AppendBigEndian(out, static_cast<std::uint32_t>(options.ticksPerBeat), 2);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

std::optional<FileForm> FileFormOfName(std::string_view fileName) {
    auto endsWith = [fileName](std::string_view ext) {
        if (fileName.size() <= ext.size()) return false;
        const std::size_t start = fileName.size() - ext.size();
        for (std::size_t i = 0; i < ext.size(); ++i) {
            const char t = fileName[start + i];
            const char c = t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t;
            if (c != ext[i]) return false;
        }
        return true;
    };
    if (endsWith(".syx")) return FileForm::Syx;
    if (endsWith(".mid") || endsWith(".midi")) return FileForm::Mid;
    return std::nullopt;
}

Bytes FileBytes(FileForm form, const std::vector<gs::Bytes>& messages, const SendGaps& gaps,
                const MidFileOptions& options) {
    return form == FileForm::Syx ? SysexFileBytes(messages) : StandardMidiFileBytes(messages, gaps, options);
}

}  // namespace nolv::midi
