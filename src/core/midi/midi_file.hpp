#pragma once
// File forms of a list of system-exclusive messages: raw .syx bytes, and a
// Standard MIDI File any sequencer imports.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/midi/send_schedule.hpp"

namespace nolv::midi {

// The .mid timing: 500 ticks per quarter note at 500000 µs per quarter (120 BPM),
// so one tick is exactly one millisecond and a message's tick is its send offset.
inline constexpr std::uint16_t kMidiFileDivision = 500;
inline constexpr std::uint32_t kMidiFileTempo = 500000;

// The messages concatenated, in order.
std::vector<std::uint8_t> SysexFileBytes(const std::vector<Message>& messages);

// Format 0, one track: a Set Tempo event (kMidiFileTempo) at tick 0, each message as
// an F0 system-exclusive event at the tick of its send offset (SendOffsetsMs), then
// End of Track at the last message's tick plus its gap, so the track lasts as long
// as the module needs to take everything in. Every message must start with F0 and
// end with F7; otherwise std::invalid_argument is thrown.
std::vector<std::uint8_t> StandardMidiFileBytes(const std::vector<Message>& messages,
                                                const SendGaps& gaps = {});

// The two file forms a message list is saved in.
enum class FileForm : std::uint8_t { Syx, Mid };

// The form a file name asks for by its extension (.syx; .mid or .midi; any case);
// nullopt for any other name.
std::optional<FileForm> FileFormOfName(std::string_view fileName);

// The file's bytes in that form.
std::vector<std::uint8_t> FileBytes(FileForm form, const std::vector<Message>& messages, const SendGaps& gaps = {});

}  // namespace nolv::midi
