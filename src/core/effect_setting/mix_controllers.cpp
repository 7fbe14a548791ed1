#include "core/effect_setting/mix_controllers.hpp"

#include <algorithm>
#include <functional>

#include "core/decode/decode.hpp"
#include "core/decode/sysex_check.hpp"
#include "core/gs/address.hpp"
#include "core/messages/messages.hpp"

namespace nolv::effect_setting {

namespace {

constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kNoteOn = 0x90;

std::optional<tables::MixParam> ParamOfLow(int low) {
    for (const tables::MixEntry& m : tables::kMixParams)
        if (m.low == low) return m.param;
    return std::nullopt;
}

// A valid one-byte data set to a part's mix: its port, part, row and value.
struct MixDataSet {
    int port;
    int part;
    tables::MixParam param;
    int value;
};
std::optional<MixDataSet> MixDataSetOf(gs::ByteView message) {
    const decode::Checked c = decode::CheckMessage(message);
    if (!c.ok() || c.kind != decode::Kind::GsDataSet || c.data.size() != 1) return std::nullopt;
    const gs::Address& a = c.address;
    if ((a.high != gs::kBlock && a.high != gs::kPortBHigh) || a.mid < gs::kPartParamMidBase ||
        a.mid >= gs::kPartParamMidBase + 16)
        return std::nullopt;
    const auto param = ParamOfLow(a.low);
    if (!param) return std::nullopt;
    return MixDataSet{a.high == gs::kPortBHigh ? 1 : 0, gs::PartOfBlock(a.mid - gs::kPartParamMidBase), *param,
                      c.data[0]};
}

}  // namespace

std::optional<messages::SheetRow> MixControllerRow(tables::MixParam param, int part, int value) {
    if (param == tables::MixParam::Pan && value == tables::kPanRandom) return std::nullopt;
    const tables::MixEntry& m = tables::Mix(param);
    const std::string text = tables::MixValueText(param, value);
    messages::SheetRow row;
    row.description = messages::PartMixLabel(param, part) + ": " + text + " (CC" + std::to_string(m.controller) + ")";
    row.bytes = {static_cast<std::uint8_t>(kControlChange | (part - 1)), static_cast<std::uint8_t>(m.controller),
                 static_cast<std::uint8_t>(value)};
    row.valueText = text;
    return row;
}

std::optional<messages::SheetRow> MixControllerOf(gs::ByteView dataSet) {
    const auto m = MixDataSetOf(dataSet);
    if (!m || m->port != 0) return std::nullopt;
    return MixControllerRow(m->param, m->part, m->value);
}

bool IsPortBMix(gs::ByteView message) {
    const auto m = MixDataSetOf(message);
    return m && m->port == 1;
}

std::optional<MixControl> MixControlOf(gs::ByteView message) {
    if (message.size() != 3 || (message[0] & 0xF0) != kControlChange || message[1] > 0x7F || message[2] > 0x7F)
        return std::nullopt;
    for (const tables::MixEntry& m : tables::kMixParams)
        if (m.controller == message[1]) {
            int value = message[2];
            // Pan 0 is random as a data set but hard left as a controller.
            if (m.param == tables::MixParam::Pan && value == tables::kPanRandom) value = 1;
            return MixControl{(message[0] & 0x0F) + 1, m.param, value};
        }
    return std::nullopt;
}

std::optional<MixControl> MixSetBy(gs::ByteView message) {
    if (const auto control = MixControlOf(message)) return control;
    const auto m = MixDataSetOf(message);
    if (!m || m->port != 0) return std::nullopt;
    return MixControl{m->part, m->param, m->value};
}

int ChannelMessageLength(std::uint8_t status) {
    if (status < 0x80 || status >= 0xF0) return 0;
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

bool IsNoteOn(gs::ByteView message) { return message.size() == 3 && (message[0] & 0xF0) == kNoteOn && message[2] > 0; }

void SetupTextPieces::Add(const gs::Bytes& b, const std::function<void(gs::ByteView)>& each) {
    if (b.empty()) return;
    if (b.front() == gs::kSysexStart) {
        each(b);
        return;
    }
    for (std::size_t i = 0; i < b.size();) {
        const int length = ChannelMessageLength(b[i]);
        // A status byte in a word of the text ("CC" before a controller) is
        // no message unless data bytes follow it.
        const bool whole =
            length > 0 && i + static_cast<std::size_t>(length) <= b.size() &&
            std::all_of(b.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        b.begin() + static_cast<std::ptrdiff_t>(i) + length, [](std::uint8_t d) { return d < 0x80; });
        if (!whole) {
            ++i;
            continue;
        }
        const gs::ByteView message(b.data() + i, static_cast<std::size_t>(length));
        if (IsNoteOn(message)) noteSeen_ = true;
        if (!noteSeen_ && MixControlOf(message)) each(message);
        i += static_cast<std::size_t>(length);
    }
}

std::vector<gs::Bytes> SetupMessagesInText(std::string_view text) {
    std::vector<gs::Bytes> out;
    SetupTextPieces pieces;
    const auto keep = [&out](gs::ByteView m) { out.emplace_back(m.begin(), m.end()); };
    // Every piece the decoder finds: messages from F0, and runs of other bytes,
    // which are cut into channel messages at their status bytes.
    decode::StreamDecoder decoder(
        decode::StreamDecoder::Form::Text, std::nullopt, [&](decode::DecodedRow&& d) { pieces.Add(d.bytes, keep); },
        [](decode::Finding&&) {});
    decoder.Feed(text);
    decoder.Finish();
    return out;
}

}  // namespace nolv::effect_setting
