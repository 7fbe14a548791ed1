#pragma once
// A setting's row value with its unit, as the Effect Setup window shows it: sends
// and levels as numbers, depths in percent, pans L/C/R, switches On/Off, the system
// effects' parameters as their rules read with a unit (see tables/value_units.hpp).

#include <string>

#include "core/effect_setting/fields.hpp"

namespace nolv::effect_setting {

std::string FieldValueWithUnit(const Field& f, int value);

}  // namespace nolv::effect_setting
