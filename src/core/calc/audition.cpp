#include "core/calc/audition.hpp"

namespace nolv::calc {

namespace {

std::optional<midi::Message> RowMessage(const Sheet& sheet, std::size_t row) {
    if (row >= sheet.rows.size() || !sheet.rows[row].ok) return std::nullopt;
    return sheet.rows[row].bytes();
}

}  // namespace

std::vector<midi::Message> SheetMessages(const Sheet& sheet) {
    std::vector<midi::Message> messages;
    for (const SheetRow& row : sheet.rows)
        if (row.ok) messages.push_back(row.bytes());
    return messages;
}

std::optional<midi::Message> InsertionAudition(const insertion::InsertionModel& m, InsertionEdit edit) {
    switch (edit) {
        case InsertionEdit::Category:
        case InsertionEdit::Type: return RowMessage(InsertionSheet(m), kInsTypeRow);
        case InsertionEdit::Value: return RowMessage(InsertionSheet(m), kInsParamRow);
        case InsertionEdit::Part:
        case InsertionEdit::Assign: return RowMessage(InsertionSheet(m), kInsAssignRow);
        case InsertionEdit::Param: break;
    }
    return std::nullopt;
}

std::optional<midi::Message> SystemAudition(const system::SystemModel& m, SystemEdit edit) {
    switch (edit) {
        case SystemEdit::Macro:
        case SystemEdit::Value: return RowMessage(SystemSheet(m), 0);
        case SystemEdit::Param:
        case SystemEdit::EqPart:
            if (m.mode() == system::Mode::Param && m.paramRow() && m.paramRow()->partSwitch)
                return RowMessage(SystemSheet(m), 0);
            break;
        case SystemEdit::Effect:
        case SystemEdit::Mode: break;
    }
    return std::nullopt;
}

std::optional<midi::Message> SubAudition(const insertion_sub::SubModel& m, SubEdit edit) {
    switch (edit) {
        case SubEdit::Level: return RowMessage(SubSheet(m), kSubSendLevelRow);
        case SubEdit::Source: return RowMessage(SubSheet(m), kSubSourceRow);
        case SubEdit::Depth: return RowMessage(SubSheet(m), kSubDepthRow);
        case SubEdit::SendEq: return RowMessage(SubSheet(m), kSubSendEqRow);
        case SubEdit::Target:
        case SubEdit::Control: break;
    }
    return std::nullopt;
}

}  // namespace nolv::calc
