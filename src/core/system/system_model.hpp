#pragma once
// Edit state of the System tab: effect type, Macro/Param. choice, the macro and
// parameter lists, the value with its range and text, and the part of the EQ
// on/off messages. The widgets mirror it: a user action calls one of the
// Select/Set functions, then the widgets are refreshed from the getters.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/gs/address.hpp"
#include "core/rules/rules.hpp"

namespace nolv::system {

enum class EffectType : std::uint8_t { None, Reverb, Chorus, Delay, EQ };
enum class Mode : std::uint8_t { None, Macro, Param };

// Captions of the effect type buttons; they also label the messages.
inline constexpr std::string_view kReverbCaption = "Reverb";
inline constexpr std::string_view kChorusCaption = "Chorus";
inline constexpr std::string_view kDelayCaption = "Delay";
inline constexpr std::string_view kEqCaption = "EQ";
inline constexpr std::string_view kMacroCaption = "Macro";
inline constexpr std::string_view kParamCaption = "Param.";
inline constexpr std::string_view kValueCaptionAtStart = "Val/Max";
using rules::kEqPartHint;

// "Reverb" … "EQ"; empty for None.
std::string_view EffectCaption(EffectType effect);

struct SysParamRow {
    std::string_view text;    // exact list text
    int min;
    int max;
    rules::Rule rule;         // value text beside the scroll bar
    int addressMid;           // second and third address byte (40 mm ll)
    int addressLow;
    bool partSwitch = false;  // EQ on/off: the address comes from the part, the value is unused
};

inline constexpr SysParamRow kReverbParams[] = {
    {"Character", 0, 7, rules::ViewValueMax, gs::kEffectMid, 0x31},
    {"Pre-LPF", 0, 7, rules::ViewValueMax, gs::kEffectMid, 0x32},
    {"Level", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x33},
    {"Time", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x34},
    {"Delay Feedback", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x35},
    {"[88] Pre-Dly Time", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x37},
};

inline constexpr SysParamRow kChorusParams[] = {
    {"Pre-LPF", 0, 7, rules::ViewValueMax, gs::kEffectMid, 0x39},
    {"Level", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x3A},
    {"Feedback", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x3B},
    {"Delay", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x3C},
    {"Rate", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x3D},
    {"Depth", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x3E},
    {"Send Lev To Rev", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x3F},
    {"[88] Lev To Dly", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x40},
};

inline constexpr SysParamRow kDelayParams[] = {
    {"[88] Pre-LPF", 0, 7, rules::ViewValueMax, gs::kEffectMid, 0x51},
    {"[88] Time Center", 1, 115, rules::ViewDelayTime, gs::kEffectMid, 0x52},
    {"[88] Time Ratio Left", 1, 120, rules::ViewRatioPercent, gs::kEffectMid, 0x53},
    {"[88] Time Ratio Right", 1, 120, rules::ViewRatioPercent, gs::kEffectMid, 0x54},
    {"[88] Level Center", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x55},
    {"[88] Level Left", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x56},
    {"[88] Level Right", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x57},
    {"[88] Level", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x58},
    {"[88] Feedback", 0, 127, rules::ViewFeedback, gs::kEffectMid, 0x59},
    {"[88] Send Level To Rev", 0, 127, rules::ViewValueMax, gs::kEffectMid, 0x5A},
};

inline constexpr SysParamRow kEqParams[] = {
    {"[88] EQ ON", 0, 1, rules::ViewEqPartHint, 0, 0, true},
    {"[88] EQ OFF", 0, 1, rules::ViewEqPartHint, 0, 0, true},
    {"[88] EQ Low Freq", 0, 1, rules::ViewEqLowFreq, gs::kEqMid, 0x00},
    {"[88] EQ Low Gain", 52, 76, rules::ViewEqGain, gs::kEqMid, 0x01},
    {"[88] EQ High Freq", 0, 1, rules::ViewEqHighFreq, gs::kEqMid, 0x02},
    {"[88] EQ High Gain", 52, 76, rules::ViewEqGain, gs::kEqMid, 0x03},
};

inline constexpr std::string_view kReverbMacros[] = {
    "Room1", "Room2", "Room3", "Hall1", "Hall2(Default)", "Plate", "Delay", "Panning Delay",
};
inline constexpr std::string_view kChorusMacros[] = {
    "Chorus1", "Chorus2", "Chorus3(Default)", "Chorus4",
    "Feedback Chorus", "Flanger", "Short Delay", "Short Delay(FB)",
};
inline constexpr std::string_view kDelayMacros[] = {
    "[88] Delay1(Default)", "[88] Delay2", "[88] Delay3", "[88] Delay4", "[88] Pan Delay1",
    "[88] Pan Delay2", "[88] Pan Delay3", "[88] Pan Delay4", "[88] Dly ToRev", "[88] PanRepeat",
};

namespace detail {
constexpr bool RangesFit(std::span<const SysParamRow> rows) {
    for (const SysParamRow& r : rows)
        if (r.min < 0 || r.min > r.max || r.max > 127) return false;
    return true;
}
}  // namespace detail
static_assert(detail::RangesFit(kReverbParams) && detail::RangesFit(kChorusParams) &&
              detail::RangesFit(kDelayParams) && detail::RangesFit(kEqParams));

std::span<const SysParamRow> ParamRows(EffectType effect);      // empty for None
std::span<const std::string_view> MacroTexts(EffectType effect);  // empty for None and EQ
// The macro selected when the list is filled: Hall2, Chorus3, Delay1; -1 without a list.
int DefaultMacro(EffectType effect);

std::string EqPartCaption(int part);  // "Part：n"

// Third address byte of a macro message (40 01 ll): reverb 30, chorus 38, delay 50;
// -1 for an effect without macros.
int MacroAddressLow(EffectType effect);

class SystemModel {
public:
    SystemModel() = default;

    // Effect type choice. Reverb/Chorus/Delay refill both lists (default macro,
    // first parameter); EQ also switches to Param. and empties the macro list.
    void SelectEffect(EffectType effect);
    // Macro/Param. choice: only the enabled states change.
    void SelectMode(Mode mode);
    void SelectMacro(int position);
    // Parameter choice: range, value at the minimum and its text.
    void SelectParam(int position);
    // Value change, kept inside the range; rewrites the text when the value moves.
    void SetValue(int v);
    void SetEqPart(int part);  // 1..16

    EffectType effect() const { return effect_; }
    Mode mode() const { return mode_; }

    std::span<const std::string_view> macroTexts() const;
    int macroPosition() const { return macroPosition_; }  // -1 while the list is empty
    std::string_view macroText() const;
    bool macroListEnabled() const { return macroListEnabled_; }

    std::span<const SysParamRow> paramRows() const;
    int paramPosition() const { return paramPosition_; }  // -1 while the list is empty
    const SysParamRow* paramRow() const;
    std::string_view paramText() const;
    bool paramListEnabled() const { return paramListEnabled_; }

    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int value() const { return value_; }
    bool valueEnabled() const { return valueEnabled_; }
    const std::string& valueCaption() const { return valueCaption_; }

    int eqPart() const { return eqPart_; }
    bool eqPartEnabled() const { return eqPartEnabled_; }
    std::string eqPartCaption() const { return EqPartCaption(eqPart_); }

private:
    void ShowValue();

    EffectType effect_ = EffectType::None;
    Mode mode_ = Mode::None;
    int macroPosition_ = -1;
    int paramPosition_ = -1;
    bool macroListEnabled_ = false;
    bool paramListEnabled_ = false;
    int min_ = 0;
    int max_ = 0;
    int value_ = 0;
    bool valueEnabled_ = true;
    std::string valueCaption_ = std::string(kValueCaptionAtStart);
    int eqPart_ = 1;
    bool eqPartEnabled_ = true;
};

}  // namespace nolv::system
