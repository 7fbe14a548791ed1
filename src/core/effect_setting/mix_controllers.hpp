#pragma once
// A part's mix as songs often carry it: control changes on the part's channel
// (CC7 level, CC10 pan, CC91 reverb, CC93 chorus, CC94 delay) instead of data
// sets. Only port A has channels of its own on one MIDI port (part N on channel
// N); port B's parts keep their data sets.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/gs/bytes.hpp"
#include "core/messages/row.hpp"
#include "core/tables/part_mix.hpp"

namespace nolv::effect_setting {

// The control change that sets a port A part's level, pan or send:
// "Part 10 Level: 100 (CC7)", B9 07 64. A random pan (0) has no controller
// (CC10 0 is hard left), so it has none.
std::optional<messages::SheetRow> MixControllerRow(tables::MixParam param, int part, int value);

// The same for a data set this program builds for a part's mix (40 1x ..); nullopt
// for any other message, port B's included.
std::optional<messages::SheetRow> MixControllerOf(gs::ByteView dataSet);
// A data set of a port B part's mix (50 1x ..): it stays one.
bool IsPortBMix(gs::ByteView message);

// What a control change sets, when it is one of the five: part 1..16 of port A.
struct MixControl {
    int part = 0;
    tables::MixParam param = tables::MixParam::Level;
    int value = 0;  // as the data set carries it: CC10 0 (hard left) is L63, 1
};
std::optional<MixControl> MixControlOf(gs::ByteView message);
// The port A part's mix value a message sets, as a controller or as a data set
// (40 1x ..); nothing for any other message, port B's included.
std::optional<MixControl> MixSetBy(gs::ByteView message);

// A channel message's status (80-EF): the number of bytes it has, else 0.
int ChannelMessageLength(std::uint8_t status);
// A note that sounds (9n with a velocity): a song's setup ends before it.
bool IsNoteOn(gs::ByteView message);

// A song's setup as read from hex text: every message from F0 to F7, and the
// mix controllers that stand before the first note (channel messages found
// between the system-exclusive ones, running status aside).
std::vector<gs::Bytes> SetupMessagesInText(std::string_view text);

// The same, piece by piece as a text decoder finds them (the bytes of one decoded
// row), for input too large to gather: hands each setup message to `each`.
class SetupTextPieces {
public:
    void Add(const gs::Bytes& piece, const std::function<void(gs::ByteView)>& each);

private:
    bool noteSeen_ = false;
};

}  // namespace nolv::effect_setting
