// The commands that print one message each: type, assign, param, sys, sub, gm, gs.

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "core/decode/decode.hpp"
#include "core/messages/messages.hpp"
#include "core/rules/rules.hpp"
#include "core/tables/sub_lists.hpp"

namespace nolv::cli {

namespace {

// The row as the window builds it, with what it sets as fields: the decoder names
// the message as it names one read back (for an insertion parameter, as one of
// `type`). Where the window's description does not say which setting the row is
// ("Bend", "[64]", "[ON]", "Part：1 ON": the window has that in its headings),
// the line gets decode's description, which puts the setting's name first.
Row FromSheet(const messages::SheetRow& r, bool withContext = false, std::optional<int> type = std::nullopt) {
    decode::DecodedRow named = decode::Decoder(type).Decode(r.bytes);
    std::string description = withContext && named.valid ? std::move(named.description) : std::string(r.description);
    return {std::move(description), r.bytes, r.valueText, std::nullopt, std::move(named.setting), 0};
}

std::string RuleText(const tables::ParamRow& row, int v) { return row.rule(v, row.max).value_or(std::string()); }

}  // namespace

Rows TypeRows(const Invocation& inv) {
    ExpectArgs(inv.pos, 2, "type TYPE");
    return {FromSheet(messages::InsTypeRow(ChooseType(inv.pos[1], true), inv.deviceId))};
}

Rows AssignRows(const Invocation& inv) {
    ExpectArgs(inv.pos, 3, "assign PART on|off");
    return {FromSheet(messages::AssignRow(ChoosePart(inv.pos[1]), ChooseOnOff(inv.pos[2]), inv.deviceId), true)};
}

Rows ParamRows(const Invocation& inv) {
    const Args& pos = inv.pos;
    ExpectArgs(pos, 4, "param TYPE PARAMETER VALUE");
    const int type = ChooseTypeWithParams(pos[1]);
    const ChosenParam chosen = ChooseInsertionParam(type, pos[2], pos[3]);
    return {FromSheet(messages::InsParamRow(type, chosen.position, chosen.value, inv.deviceId), false, type)};
}

Rows SysRows(const Invocation& inv) {
    const Args& pos = inv.pos;
    const std::string usage = "sys macro EFFECT MACRO | sys param EFFECT PARAMETER VALUE";
    const std::string kind = pos.size() > 1 ? FoldName(pos[1]) : std::string();
    if (kind != "macro" && kind != "param")
        throw BadInput{(pos.size() > 1 ? "unknown sys entry " + Quoted(pos[1]) + ": expected macro or param"
                                       : std::string("missing arguments")) +
                       ": usage: nolv-cli " + usage};
    if (kind == "macro") {
        ExpectArgs(pos, 4, "sys macro EFFECT MACRO");
        const auto effect = ChooseEffect(pos[2]);
        if (effect == tables::EffectType::EQ)
            throw BadInput{"EQ has no macros: expected reverb, chorus or delay (EQ is set by 'sys param eq')"};
        const int macro =
            Choose(pos[3], tables::MacroTexts(effect), std::string(tables::EffectCaption(effect)) + " macro");
        return {FromSheet(messages::MacroRow(effect, macro, inv.deviceId))};
    }
    ExpectArgs(pos, 5, "sys param EFFECT PARAMETER VALUE");
    const auto effect = ChooseEffect(pos[2]);
    const auto rows = tables::ParamRows(effect);
    std::vector<std::string_view> texts;
    for (const auto& r : rows) texts.push_back(r.text);
    const std::string effectName(tables::EffectCaption(effect));
    const int p = Choose(pos[3], std::span(texts), effectName + " parameter");
    const tables::ParamRow& row = rows[static_cast<std::size_t>(p)];
    if (row.partSwitch) return {FromSheet(messages::EqSwitchRow(ChoosePart(pos[4]), p == 0, inv.deviceId))};
    const int v = ChooseValue(pos[4], row.min, row.max, Quoted(row.text) + " of " + effectName,
                              [&row](int value) { return RuleText(row, value); });
    return {FromSheet(messages::SysParamRow(effect, p, v, inv.deviceId))};
}

Rows SubRows(const Invocation& inv) {
    const Args& pos = inv.pos;
    const std::string usage = "sub send TARGET LEVEL | sub source 1|2 SOURCE | sub depth 1|2 DEPTH | sub eq on|off";
    const std::string what = pos.size() > 1 ? FoldName(pos[1]) : std::string();
    if (what == "send") {
        ExpectArgs(pos, 4, "sub send TARGET LEVEL");
        const int target = Choose(pos[2], std::span(tables::kSendTargets), "send target");
        const int level = ChooseValue(pos[3], gs::kMinValue, gs::kMaxValue, "the send level",
                                      [](int v) { return *rules::ViewSendLevel(v, gs::kMaxValue); });
        return {FromSheet(messages::SendLevelRow(target, level, inv.deviceId), true)};
    }
    if (what == "source") {
        ExpectArgs(pos, 4, "sub source 1|2 SOURCE");
        const int control = ChooseControl(pos[2]);
        const int source = Choose(pos[3], tables::SourceTexts(), "control source", 0, "see 'nolv-cli table sub'");
        return {FromSheet(messages::ControlSourceRow(control, source, inv.deviceId), true)};
    }
    if (what == "depth") {
        ExpectArgs(pos, 4, "sub depth 1|2 DEPTH");
        const int control = ChooseControl(pos[2]);
        const int depth = ChooseValue(pos[3], gs::kMinValue, gs::kMaxValue, "the control depth",
                                      [](int v) { return *rules::ViewDepthPercent(v, gs::kMaxValue); });
        return {FromSheet(messages::ControlDepthRow(control, depth, inv.deviceId), true)};
    }
    if (what == "eq") {
        ExpectArgs(pos, 3, "sub eq on|off");
        return {FromSheet(messages::SendEqRow(ChooseOnOff(pos[2]), inv.deviceId), true)};
    }
    throw BadInput{(pos.size() > 1 ? "unknown sub setting " + Quoted(pos[1]) + ": expected send, source, depth or eq"
                                   : std::string("missing arguments")) +
                   ": usage: nolv-cli " + usage};
}

Rows GmRows(const Invocation& inv) {
    ExpectArgs(inv.pos, 1, "gm");
    return {FromSheet(messages::GmSystemOnRow())};
}

Rows GsRows(const Invocation& inv) {
    ExpectArgs(inv.pos, 1, "gs");
    return {FromSheet(messages::GsResetRow(inv.deviceId))};
}

}  // namespace nolv::cli
