#pragma once
// The message of the System tab: a macro, or one parameter with its value, or
// the EQ on/off switch of one part.

#include <string_view>

#include "calc/result.hpp"
#include "system/system_model.hpp"

namespace nolv::calc {

inline constexpr std::string_view kSysIncompleteHint = "該当項目を全て選択してください。";
inline constexpr std::string_view kSysEqMacroHint = "EQはパラメータの取得のみ可能";

// Address of a macro message: "40 01 30" reverb, "40 01 38" chorus, "40 01 50" delay.
// Returns the third address byte, or -1 for an effect without macros.
int MacroAddressLow(system::EffectType effect);

CalcResult CalcSysEffect(const system::SystemModel& m);

}  // namespace nolv::calc
