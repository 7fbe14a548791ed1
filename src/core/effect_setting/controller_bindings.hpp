#pragma once
// Hardware knobs for setting rows: a controller (MIDI channel and control change
// number) bound to a row, and what turning it does. A row is named as the command
// line names it ("reverb", "part3.pan", "chorus.rate"), an insertion parameter by
// its position in the type's list ("param1" … "param20"), so a binding means the same
// row in either language and for every type that has that position.
//
// Kept in the settings file as one line: "param3=1:74;reverb=16:91" (row, channel
// 1-16, controller 0-119).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_setting/setting.hpp"
#include "core/gs/bytes.hpp"

namespace nolv::effect_setting {

struct Controller {
    int channel = 0;  // 0-15
    int number = 0;   // 0-119: 120-127 are channel mode messages, not knobs
    friend bool operator==(const Controller&, const Controller&) = default;
};

struct ControlChange {
    Controller controller;
    int value = 0;  // 0-127
};

// A control change message (Bn cc vv) that a knob can send; nothing for anything else.
std::optional<ControlChange> AsControlChange(gs::ByteView message);

// A controller's 0-127 spread over min..max: 0 is min, 127 is max, evenly between.
constexpr int ScaledValue(int controllerValue, int min, int max) {
    const int span = max - min;
    return min + (controllerValue * span + 63) / 127;
}
static_assert(ScaledValue(0, 0, 127) == 0 && ScaledValue(127, 0, 127) == 127 && ScaledValue(64, 0, 127) == 64);
static_assert(ScaledValue(0, 1, 127) == 1 && ScaledValue(127, 1, 127) == 127);
static_assert(ScaledValue(63, 0, 1) == 0 && ScaledValue(64, 0, 1) == 1 && ScaledValue(127, 52, 76) == 76);

struct ControllerBinding {
    Controller controller;
    std::string row;
};

class ControllerBindings {
public:
    // One controller moves one row and a row has one controller: an older binding
    // of either is replaced.
    void Bind(Controller controller, std::string row);
    // False when the row had no controller.
    bool Forget(std::string_view row);
    void Clear() { bindings_.clear(); }

    std::optional<std::string> RowOf(Controller controller) const;
    std::optional<Controller> ControllerOf(std::string_view row) const;
    // In the order they were bound.
    const std::vector<ControllerBinding>& all() const { return bindings_; }
    bool empty() const { return bindings_.empty(); }

    // The settings file's line, and back; an entry that cannot be read (a row that
    // no longer exists, a channel out of range) is left out.
    std::string Text() const;
    static ControllerBindings FromText(std::string_view text);

private:
    std::vector<ControllerBinding> bindings_;
};

// Whether a knob can be bound to the row of that name.
bool IsKnobRow(std::string_view row);
// The row name of an insertion parameter by its position (0-based) and back.
std::string ParamRowName(int position);
std::optional<int> ParamRowPosition(std::string_view row);

// A knob turned: the row set to the controller's value over its range, and the
// message that sets it on the module. Nothing when the row cannot be moved now (an
// insertion parameter while no type is set or the type has no such parameter).
struct KnobMove {
    int value = 0;
    bool changed = false;  // the row held another value (or none) before
    gs::Bytes message;
};
std::optional<KnobMove> TurnKnob(Setting& setting, std::string_view row, int controllerValue, std::uint8_t deviceId);

}  // namespace nolv::effect_setting
