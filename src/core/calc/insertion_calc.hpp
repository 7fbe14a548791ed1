#pragma once
// The three messages of the Insertion tab: effect type, assign part, parameter.

#include <string_view>

#include "calc/result.hpp"
#include "insertion/model.hpp"

namespace nolv::calc {

inline constexpr std::string_view kInsIncompleteHint = "必要項目が選択されていません。";

CalcResult CalcInsType(const insertion::InsertionModel& m);
CalcResult CalcAssignPart(const insertion::InsertionModel& m);
CalcResult CalcInsParam(const insertion::InsertionModel& m);

}  // namespace nolv::calc
