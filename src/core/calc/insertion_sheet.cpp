// The three messages of the Insertion tab: effect type, assign part, parameter.

#include <string>

#include "core/calc/sheet.hpp"
#include "core/gs/address.hpp"
#include "core/message/exclusive.hpp"

namespace nolv::calc {

using message::MakeAddress;
using message::MakeExclusive;

namespace {

SheetRow TypeRow(const insertion::InsertionModel& m) {
    const auto code = m.typeCode();
    if (!code) return SheetRow::Error(kInsIncompleteHint);
    return {.description = std::string(m.typeText()),
            .message = MakeExclusive(MakeAddress(gs::kBlock, gs::kInsertionMid, gs::kInsTypeLow), code->msb,
                                     code->lsb).text};
}

SheetRow AssignRow(const insertion::InsertionModel& m) {
    const int data = m.assignOn() ? 1 : 0;
    return {.description = "Part：" + std::to_string(m.part()) + (m.assignOn() ? " ON" : " OFF"),
            .message = MakeExclusive(message::PartAddress(m.part(), gs::kPartAssignLow), data).text};
}

SheetRow ParamRow(const insertion::InsertionModel& m) {
    const auto lsb = m.addressLsb();
    if (!m.typeCode() || !lsb) return SheetRow::Error(kInsIncompleteHint);
    const int v = m.value();
    return {.description = std::string(m.paramText()) + ", value=" + std::to_string(v),
            .message = MakeExclusive(MakeAddress(gs::kBlock, gs::kInsertionMid, *lsb), v).text,
            .valueText = m.valueCaption()};
}

}  // namespace

Sheet InsertionSheet(const insertion::InsertionModel& m) {
    return {SheetKind::Insertion, {TypeRow(m), AssignRow(m), ParamRow(m)}};
}

}  // namespace nolv::calc
