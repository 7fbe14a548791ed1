// The four messages of the Ins.Sub tab: send level, control source, control depth
// and send EQ switch.

#include <string>
#include <utility>

#include "core/calc/sheet.hpp"
#include "core/gs/address.hpp"
#include "core/message/exclusive.hpp"

namespace nolv::calc {

namespace {

SheetRow Row(std::string description, int low, int data, std::string valueText = {}) {
    return {.description = std::move(description),
            .message = message::MakeExclusive(message::MakeAddress(gs::kBlock, gs::kInsertionMid, low), data).text,
            .valueText = std::move(valueText)};
}

std::size_t ControlIndex(const insertion_sub::SubModel& m) { return m.control() == 1 ? 0 : 1; }

}  // namespace

Sheet SubSheet(const insertion_sub::SubModel& m) {
    const std::string number = " " + std::to_string(m.control());
    const std::size_t control = ControlIndex(m);
    // Description of the send level: target and level, e.g. "Reverb[64]".
    SheetRow level = Row(std::string(m.targetText()) + "[" + std::to_string(m.level()) + "]",
                         gs::kSendLevelLow + m.target(), m.level(), m.levelCaption());
    SheetRow source = Row(m.sourceText(), gs::kControlSourceLow[control], m.source(), m.sourceText());
    source.heading = std::string(kSubSourceCaption) + number;
    SheetRow depth = Row("[" + std::to_string(m.depth()) + "]", gs::kControlDepthLow[control], m.depth(),
                         m.depthCaption());
    depth.heading = std::string(kSubDepthCaption) + number;
    // ON writes 01 and OFF 00, as the module reads it.
    SheetRow sendEq = Row(m.sendEqOn() ? "[ON]" : "[OFF]", gs::kSendEqSwitchLow, m.sendEqOn() ? 1 : 0,
                          m.sendEqOn() ? "ON" : "OFF");
    return {SheetKind::Sub, {std::move(level), std::move(source), std::move(depth), std::move(sendEq)}};
}

}  // namespace nolv::calc
