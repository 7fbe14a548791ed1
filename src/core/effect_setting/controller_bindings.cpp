#include "core/effect_setting/controller_bindings.hpp"

#include <algorithm>
#include <charconv>

#include "core/effect_setting/fields.hpp"
#include "core/messages/messages.hpp"
#include "core/tables/insertion_params.hpp"

namespace nolv::effect_setting {

namespace {

constexpr std::string_view kParamPrefix = "param";
constexpr int kMaxParams = 20;
constexpr int kLastKnob = 119;

std::optional<int> Number(std::string_view text) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<ControlChange> AsControlChange(gs::ByteView message) {
    if (message.size() != 3 || (message[0] & 0xF0) != 0xB0 || message[1] > kLastKnob || message[2] > 0x7F)
        return std::nullopt;
    return ControlChange{{message[0] & 0x0F, message[1]}, message[2]};
}

void ControllerBindings::Bind(Controller controller, std::string row) {
    std::erase_if(bindings_, [&](const ControllerBinding& b) { return b.controller == controller || b.row == row; });
    bindings_.push_back({controller, std::move(row)});
}

bool ControllerBindings::Forget(std::string_view row) {
    return std::erase_if(bindings_, [&](const ControllerBinding& b) { return b.row == row; }) > 0;
}

std::optional<std::string> ControllerBindings::RowOf(Controller controller) const {
    for (const ControllerBinding& b : bindings_)
        if (b.controller == controller) return b.row;
    return std::nullopt;
}

std::optional<Controller> ControllerBindings::ControllerOf(std::string_view row) const {
    for (const ControllerBinding& b : bindings_)
        if (b.row == row) return b.controller;
    return std::nullopt;
}

std::string ControllerBindings::Text() const {
    std::string text;
    for (const ControllerBinding& b : bindings_) {
        if (!text.empty()) text += ';';
        text += b.row + '=' + std::to_string(b.controller.channel + 1) + ':' + std::to_string(b.controller.number);
    }
    return text;
}

ControllerBindings ControllerBindings::FromText(std::string_view text) {
    ControllerBindings bindings;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = entry.find('='), colon = entry.rfind(':');
        if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals) continue;
        const std::string_view row = entry.substr(0, equals);
        const auto channel = Number(entry.substr(equals + 1, colon - equals - 1));
        const auto number = Number(entry.substr(colon + 1));
        if (!IsKnobRow(row) || !channel || *channel < 1 || *channel > 16 || !number || *number < 0 ||
            *number > kLastKnob)
            continue;
        bindings.Bind({*channel - 1, *number}, std::string(row));
    }
    return bindings;
}

std::string ParamRowName(int position) { return std::string(kParamPrefix) + std::to_string(position + 1); }

std::optional<int> ParamRowPosition(std::string_view row) {
    if (!row.starts_with(kParamPrefix)) return std::nullopt;
    const auto n = Number(row.substr(kParamPrefix.size()));
    if (!n || *n < 1 || *n > kMaxParams || row[kParamPrefix.size()] == '0') return std::nullopt;
    return *n - 1;
}

bool IsKnobRow(std::string_view row) { return ParamRowPosition(row) || FindField(row); }

std::optional<KnobMove> TurnKnob(Setting& setting, std::string_view row, int controllerValue, std::uint8_t deviceId) {
    const int cc = std::clamp(controllerValue, 0, 127);
    if (const auto position = ParamRowPosition(row)) {
        if (!setting.type()) return std::nullopt;
        const auto rows = tables::ParamTable(*setting.type());
        if (static_cast<std::size_t>(*position) >= rows.size()) return std::nullopt;
        const tables::ParamRow& p = rows[static_cast<std::size_t>(*position)];
        const int value = ScaledValue(cc, p.min, p.max);
        const bool changed = setting.param(*position) != value;
        setting.SetParam(*position, value);
        return KnobMove{value, changed, messages::InsParamRow(*setting.type(), *position, value, deviceId).bytes};
    }
    const Field* field = FindField(row);
    if (!field) return std::nullopt;
    const int value = ScaledValue(cc, field->min, field->max);
    const bool changed = FieldValue(setting, *field) != value;
    SetFieldValue(setting, *field, value);
    return KnobMove{value, changed, FieldMessage(*field, value, deviceId).bytes};
}

}  // namespace nolv::effect_setting
