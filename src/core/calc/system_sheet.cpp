// The message of the System tab (a macro, or one parameter with its value, or the
// EQ on/off switch of one part) and the fixed messages of the mode menu.

#include <string>

#include "core/calc/sheet.hpp"
#include "core/gs/address.hpp"
#include "core/message/exclusive.hpp"

namespace nolv::calc {

using message::MakeAddress;
using message::MakeExclusive;
using system::EffectType;
using system::Mode;

namespace {

constexpr std::string_view kLabelSeparator = " ： ";

SheetRow MacroRow(const system::SystemModel& m) {
    if (m.effect() == EffectType::EQ) return SheetRow::Error(kSysEqMacroHint);
    const int low = system::MacroAddressLow(m.effect());
    if (low < 0 || m.macroPosition() < 0) return SheetRow::Error(kSysIncompleteHint);
    return {.description = std::string(system::EffectCaption(m.effect())) + std::string(kLabelSeparator) +
                           std::string(m.macroText()),
            .message = MakeExclusive(MakeAddress(gs::kBlock, gs::kEffectMid, low), m.macroPosition()).text,
            .valueText = std::string(m.macroText())};
}

SheetRow ParamRow(const system::SystemModel& m) {
    const system::SysParamRow* row = m.paramRow();
    if (m.effect() == EffectType::None || !row) return SheetRow::Error(kSysIncompleteHint);
    message::Address address;
    int data = 0;
    std::string valueText;
    if (row->partSwitch) {
        // The on/off switch lives in the part's own block; the entry decides the data.
        address = message::PartAddress(m.eqPart(), gs::kPartEqSwitchLow);
        data = m.paramPosition() == 0 ? 1 : 0;
        valueText = system::EqPartCaption(m.eqPart());
    } else {
        address = MakeAddress(gs::kBlock, row->addressMid, row->addressLow);
        data = m.value();
        valueText = std::to_string(data);
    }
    return {.description = std::string(system::EffectCaption(m.effect())) + std::string(kLabelSeparator) +
                           std::string(row->text) + " [" + valueText + "]",
            .message = MakeExclusive(address, data).text,
            .valueText = row->partSwitch ? valueText : m.valueCaption()};
}

SheetRow SystemRow(const system::SystemModel& m) {
    switch (m.mode()) {
        case Mode::Macro: return MacroRow(m);
        case Mode::Param: return ParamRow(m);
        case Mode::None: break;
    }
    return SheetRow::Error(kSysIncompleteHint);
}

}  // namespace

Sheet SystemSheet(const system::SystemModel& m) { return {SheetKind::System, {SystemRow(m)}}; }

Sheet FixedSheet(FixedMessage which) {
    const bool gm = which == FixedMessage::GmSystemOn;
    return {SheetKind::System,
            {{.description = std::string(gm ? message::kGmSystemOnCaption : message::kGsResetCaption),
              .message = std::string(gm ? message::kGmSystemOn : message::kGsReset)}}};
}

}  // namespace nolv::calc
