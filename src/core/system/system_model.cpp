#include "system/system_model.hpp"

#include <algorithm>

namespace nolv::system {

namespace {

// "[88] Time Center": the milliseconds grow in steps that widen along the range.
// Each row covers the values up to `last`, continuing from where the row before
// ended; times are kept in tenths of a millisecond so no rounding is involved.
struct TimeStep {
    int last;
    int stepTenths;
};
inline constexpr TimeStep kTimeSteps[] = {
    {20, 1}, {35, 2}, {45, 5}, {55, 10}, {70, 20}, {80, 50}, {90, 100}, {105, 200}, {114, 500},
};
inline constexpr int kTimeTop = 115;  // shown as a whole second

constexpr int TimeTenths(int v) {
    int tenths = 0;
    int from = 0;
    for (const TimeStep& s : kTimeSteps) {
        const int upTo = std::min(v, s.last);
        if (upTo > from) tenths += (upTo - from) * s.stepTenths;
        from = s.last;
    }
    return tenths;
}
static_assert(TimeTenths(1) == 1 && TimeTenths(21) == 22 && TimeTenths(36) == 55 &&
              TimeTenths(46) == 110 && TimeTenths(80) == 1000 && TimeTenths(114) == 9500);

}  // namespace

std::string_view EffectCaption(EffectType effect) {
    switch (effect) {
        case EffectType::Reverb: return kReverbCaption;
        case EffectType::Chorus: return kChorusCaption;
        case EffectType::Delay: return kDelayCaption;
        case EffectType::EQ: return kEqCaption;
        case EffectType::None: break;
    }
    return {};
}

std::span<const SysParamRow> ParamRows(EffectType effect) {
    switch (effect) {
        case EffectType::Reverb: return kReverbParams;
        case EffectType::Chorus: return kChorusParams;
        case EffectType::Delay: return kDelayParams;
        case EffectType::EQ: return kEqParams;
        case EffectType::None: break;
    }
    return {};
}

std::span<const std::string_view> MacroTexts(EffectType effect) {
    switch (effect) {
        case EffectType::Reverb: return kReverbMacros;
        case EffectType::Chorus: return kChorusMacros;
        case EffectType::Delay: return kDelayMacros;
        case EffectType::EQ:
        case EffectType::None: break;
    }
    return {};
}

int DefaultMacro(EffectType effect) {
    switch (effect) {
        case EffectType::Reverb: return 4;
        case EffectType::Chorus: return 2;
        case EffectType::Delay: return 0;
        case EffectType::EQ:
        case EffectType::None: break;
    }
    return -1;
}

std::string DelayTimeText(int v) {
    if (v >= kTimeTop) return "1.0sec.";
    const int tenths = TimeTenths(v);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + "ms";
}

std::string RatioPercentText(int v) {
    // Int(v * 100 / 24 + 0.5), in whole numbers.
    return std::to_string((v * 100 + 12) / 24) + "%";
}

std::string FeedbackText(int v) { return std::to_string(v - 64) + "/-64～＋63"; }

std::string ValueText(ValueRule rule, int v, int max) {
    switch (rule) {
        case ValueRule::ValueMax: return std::to_string(v) + "/" + std::to_string(max);
        case ValueRule::DelayTime: return DelayTimeText(v);
        case ValueRule::RatioPercent: return RatioPercentText(v);
        case ValueRule::Feedback: return FeedbackText(v);
        case ValueRule::EqPart: return std::string(kEqPartHint);
        case ValueRule::EqLowFreq: return std::to_string((v + 1) * 200) + "Hz 200/400Hz";
        case ValueRule::EqGain: return std::to_string(v - 64) + "dB";
        case ValueRule::EqHighFreq: return std::to_string((v + 1) * 3) + "kHz 3/6kHz";
    }
    return {};
}

std::string EqPartCaption(int part) { return "Part：" + std::to_string(part); }

void SystemModel::SelectEffect(EffectType effect) {
    if (effect == EffectType::None) return;
    effect_ = effect;
    if (effect == EffectType::EQ) {
        // EQ has no macros: the macro list goes dark first, then Param. takes over.
        macroListEnabled_ = false;
        SelectMode(Mode::Param);
        macroPosition_ = -1;
    } else {
        macroPosition_ = DefaultMacro(effect);
    }
    paramPosition_ = -1;
    SelectParam(0);
}

void SystemModel::SelectMode(Mode mode) {
    switch (mode) {
        case Mode::Macro:
            valueEnabled_ = false;
            macroListEnabled_ = true;
            paramListEnabled_ = false;
            break;
        case Mode::Param:
            valueEnabled_ = true;
            macroListEnabled_ = false;
            paramListEnabled_ = true;
            break;
        case Mode::None: return;
    }
    mode_ = mode;
}

void SystemModel::SelectMacro(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= macroTexts().size()) return;
    macroPosition_ = position;
}

void SystemModel::SelectParam(int position) {
    const auto rows = paramRows();
    if (position < 0 || static_cast<std::size_t>(position) >= rows.size()) return;
    paramPosition_ = position;
    // A parameter choice always frees the scroll bar, even under Macro; the EQ
    // on/off rows take it away again when their text is shown.
    valueEnabled_ = true;
    eqPartEnabled_ = false;
    const SysParamRow& row = rows[static_cast<std::size_t>(position)];
    max_ = row.max;
    min_ = row.min;
    value_ = min_;
    ShowValue();
}

void SystemModel::SetValue(int v) {
    const int clamped = std::clamp(v, min_, max_);
    if (clamped == value_) return;
    value_ = clamped;
    ShowValue();
}

void SystemModel::SetEqPart(int part) { eqPart_ = std::clamp(part, 1, 16); }

std::span<const std::string_view> SystemModel::macroTexts() const { return MacroTexts(effect_); }

std::string_view SystemModel::macroText() const {
    const auto texts = macroTexts();
    if (macroPosition_ < 0 || static_cast<std::size_t>(macroPosition_) >= texts.size()) return {};
    return texts[static_cast<std::size_t>(macroPosition_)];
}

std::span<const SysParamRow> SystemModel::paramRows() const { return ParamRows(effect_); }

const SysParamRow* SystemModel::paramRow() const {
    const auto rows = paramRows();
    if (paramPosition_ < 0 || static_cast<std::size_t>(paramPosition_) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(paramPosition_)];
}

std::string_view SystemModel::paramText() const {
    const SysParamRow* row = paramRow();
    return row ? row->text : std::string_view{};
}

void SystemModel::ShowValue() {
    const SysParamRow* row = paramRow();
    if (!row) return;
    valueCaption_ = ValueText(row->rule, value_, max_);
    if (row->rule == ValueRule::EqPart) {
        // The on/off messages carry no value: the part slider picks their address.
        valueEnabled_ = false;
        eqPartEnabled_ = true;
    }
}

}  // namespace nolv::system
