#include "core/midi/send_schedule.hpp"

#include <charconv>

namespace nolv::midi {

bool IsResetMessage(const Message& m) {
    static const Message gmSystemOn{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    if (m == gmSystemOn) return true;
    // Everything but the device id (byte 2) must match GS Reset.
    static const Message gsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    if (m.size() != gsReset.size()) return false;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (i != 2 && m[i] != gsReset[i]) return false;
    return m[2] <= 0x7F;
}

int GapAfterMs(const Message& message, const SendGaps& gaps) {
    return IsResetMessage(message) ? gaps.afterResetMs : gaps.normalMs;
}

std::vector<int> SendOffsetsMs(const std::vector<Message>& messages, const SendGaps& gaps) {
    std::vector<int> offsets;
    offsets.reserve(messages.size());
    int at = 0;
    for (const auto& m : messages) {
        offsets.push_back(at);
        at += GapAfterMs(m, gaps);
    }
    return offsets;
}

std::optional<Message> ParseHexMessage(std::string_view text) {
    Message bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        if (end - i != 2) return std::nullopt;
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + end, value, 16);
        if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
        i = end;
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<std::uint32_t> DataSetAddress(const Message& m) {
    if (m.size() < 10 || m[0] != 0xF0 || m[1] != 0x41 || m[3] != 0x42 || m[4] != 0x12) return std::nullopt;
    return static_cast<std::uint32_t>(m[5]) << 16 | static_cast<std::uint32_t>(m[6]) << 8 | m[7];
}

}  // namespace nolv::midi
