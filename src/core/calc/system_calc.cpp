#include "calc/system_calc.hpp"

#include <string>

#include "message/exclusive.hpp"

namespace nolv::calc {

using message::MakeAddress;
using message::MakeExclusive;
using system::EffectType;
using system::Mode;

namespace {

constexpr std::string_view kLabelSeparator = " ： ";

CalcResult Macro(const system::SystemModel& m) {
    if (m.effect() == EffectType::EQ) return CalcResult::Error(kSysEqMacroHint);
    const int low = MacroAddressLow(m.effect());
    if (low < 0 || m.macroPosition() < 0) return CalcResult::Error(kSysIncompleteHint);
    const int data = m.macroPosition();
    return {std::string(system::EffectCaption(m.effect())) + std::string(kLabelSeparator) +
                std::string(m.macroText()),
            MakeExclusive(MakeAddress(0x40, 0x01, low), data).text};
}

CalcResult Param(const system::SystemModel& m) {
    const system::SysParamRow* row = m.paramRow();
    if (m.effect() == EffectType::None || !row) return CalcResult::Error(kSysIncompleteHint);
    message::Address address;
    int data = 0;
    std::string valueText;
    if (row->rule == system::ValueRule::EqPart) {
        // The on/off switch lives in the part's own block; the entry decides the data.
        address = message::PartAddress(m.eqPart(), 0x20);
        data = m.paramPosition() == 0 ? 1 : 0;
        valueText = system::EqPartCaption(m.eqPart());
    } else {
        address = MakeAddress(0x40, row->addressMid, row->addressLow);
        data = m.value();
        valueText = std::to_string(data);
    }
    return {std::string(system::EffectCaption(m.effect())) + std::string(kLabelSeparator) +
                std::string(row->text) + " [" + valueText + "]",
            MakeExclusive(address, data).text};
}

}  // namespace

int MacroAddressLow(EffectType effect) {
    switch (effect) {
        case EffectType::Reverb: return 0x30;
        case EffectType::Chorus: return 0x38;
        case EffectType::Delay: return 0x50;
        case EffectType::EQ:
        case EffectType::None: break;
    }
    return -1;
}

CalcResult CalcSysEffect(const system::SystemModel& m) {
    switch (m.mode()) {
        case Mode::Macro: return Macro(m);
        case Mode::Param: return Param(m);
        case Mode::None: break;
    }
    return CalcResult::Error(kSysIncompleteHint);
}

}  // namespace nolv::calc
