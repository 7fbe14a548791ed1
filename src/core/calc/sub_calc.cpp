#include "calc/sub_calc.hpp"

#include <string>
#include <utility>

#include "message/exclusive.hpp"

namespace nolv::calc {

using message::MakeAddress;
using message::MakeExclusive;

namespace {

// Third address bytes in block 40 03: send levels 17-19, control 1 source/depth
// 1B/1C, control 2 source/depth 1D/1E, send EQ switch 1F.
constexpr int kSendLevelLow = 0x17;
constexpr int kSourceLow[] = {0x1B, 0x1D};
constexpr int kDepthLow[] = {0x1C, 0x1E};
constexpr int kSendEqLow = 0x1F;

CalcResult Message(std::string description, int low, int data) {
    return {std::move(description), MakeExclusive(MakeAddress(0x40, 0x03, low), data).text};
}

std::size_t ControlIndex(const insertion_sub::SubModel& m) { return m.control() == 1 ? 0 : 1; }

}  // namespace

CalcResult CalcSendLevel(const insertion_sub::SubModel& m) {
    return Message(std::string(m.targetText()) + "[" + std::to_string(m.level()) + "]",
                   kSendLevelLow + m.target(), m.level());
}

CalcResult CalcControlSource(const insertion_sub::SubModel& m) {
    return Message(m.sourceText(), kSourceLow[ControlIndex(m)], m.source());
}

CalcResult CalcControlDepth(const insertion_sub::SubModel& m) {
    return Message("[" + std::to_string(m.depth()) + "]", kDepthLow[ControlIndex(m)], m.depth());
}

CalcResult CalcSendEqSwitch(const insertion_sub::SubModel& m) {
    return Message(m.sendEqOn() ? "[ON]" : "[OFF]", kSendEqLow, m.sendEqOn() ? 1 : 0);
}

SubMessages CalcSubMessages(const insertion_sub::SubModel& m) {
    const std::string number = std::to_string(m.control());
    return {CalcSendLevel(m),
            CalcControlSource(m),
            CalcControlDepth(m),
            CalcSendEqSwitch(m),
            std::string(kSubSourceCaption) + " " + number,
            std::string(kSubDepthCaption) + " " + number};
}

}  // namespace nolv::calc
