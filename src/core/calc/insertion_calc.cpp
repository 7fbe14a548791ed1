#include "calc/insertion_calc.hpp"

#include <string>

#include "message/exclusive.hpp"

namespace nolv::calc {

using message::MakeAddress;
using message::MakeExclusive;

CalcResult CalcInsType(const insertion::InsertionModel& m) {
    const auto code = m.typeCode();
    if (!code) return CalcResult::Error(kInsIncompleteHint);
    return {std::string(m.typeText()), MakeExclusive(MakeAddress(0x40, 0x03, 0x00), code->msb, code->lsb).text};
}

CalcResult CalcAssignPart(const insertion::InsertionModel& m) {
    const int data = m.assignOn() ? 1 : 0;
    return {"Part：" + std::to_string(m.part()) + (m.assignOn() ? " ON" : " OFF"),
            MakeExclusive(message::PartAddress(m.part(), 0x22), data).text};
}

CalcResult CalcInsParam(const insertion::InsertionModel& m) {
    const auto lsb = m.addressLsb();
    if (!m.typeCode() || !lsb) return CalcResult::Error(kInsIncompleteHint);
    const int v = m.value();
    return {std::string(m.paramText()) + ", value=" + std::to_string(v),
            MakeExclusive(MakeAddress(0x40, 0x03, *lsb), v).text};
}

}  // namespace nolv::calc
