#pragma once
// When each of several messages goes out: a module needs a moment between
// system-exclusive messages, and a longer one after a reset.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nolv::midi {

// One complete MIDI message as bytes, e.g. F0 41 10 42 12 40 00 7F 00 41 F7.
using Message = std::vector<std::uint8_t>;

// Gaps in milliseconds after a message before the next one.
struct SendGaps {
    int normalMs = 20;       // after an ordinary message
    int afterResetMs = 50;   // after GS Reset or GM System On
    friend bool operator==(const SendGaps&, const SendGaps&) = default;
};

// GS Reset (F0 41 dd 42 12 40 00 7F 00 41 F7, any device id dd) or GM System On
// (F0 7E 7F 09 01 F7): the module re-initialises and needs the longer gap.
bool IsResetMessage(const Message& message);

// The gap to keep after this message.
int GapAfterMs(const Message& message, const SendGaps& gaps);

// Offset in ms from the first message of each message, in order; the first is 0.
std::vector<int> SendOffsetsMs(const std::vector<Message>& messages, const SendGaps& gaps = {});

// "F0 41 10 42 12 ..." (hex bytes separated by blanks, either case) as bytes;
// nullopt for anything else, including an empty text.
std::optional<Message> ParseHexMessage(std::string_view text);

// The three address bytes of a GS Data Set 1 message (F0 41 dd 42 12 a1 a2 a3 ...)
// as a1 << 16 | a2 << 8 | a3: the key under which audition values replace each other.
std::optional<std::uint32_t> DataSetAddress(const Message& message);

}  // namespace nolv::midi
