#include "calc/insertion_calc.hpp"

#include <string>

#include "message/exclusive.hpp"

namespace nolv::calc {

using message::HexByte;
using message::MakeExclusive;

CalcResult CalcInsType(const insertion::InsertionModel& m) {
    const auto code = m.typeCode();
    if (!code) return CalcResult::Error(kInsIncompleteHint);
    return {std::string(m.typeText()), MakeExclusive("40 03 00", 67, code->msb, code->lsb).text};
}

CalcResult CalcAssignPart(const insertion::InsertionModel& m) {
    const int block = message::PartBlock(m.part());
    const std::string address = std::string("40 4") + message::HexDigit(block) + " 22";
    const int data = m.assignOn() ? 1 : 0;
    return {"Part：" + std::to_string(m.part()) + (m.assignOn() ? " ON" : " OFF"),
            MakeExclusive(address, 162 + block, data).text};
}

CalcResult CalcInsParam(const insertion::InsertionModel& m) {
    const auto lsb = m.addressLsb();
    if (!m.typeCode() || !lsb) return CalcResult::Error(kInsIncompleteHint);
    const int v = m.value();
    return {std::string(m.paramText()) + ", value=" + std::to_string(v),
            MakeExclusive("40 03 " + HexByte(*lsb), 67 + *lsb, v).text};
}

}  // namespace nolv::calc
