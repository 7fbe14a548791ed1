#pragma once
// Choosing by number or by name: types, parameters, effects, choices and values
// as a user types them. Every failure is bad input naming what would be right.
//
// Names: compared after Unicode NFKC (full-width letters, digits and blanks are
// their plain forms), case folding, and without blanks, parentheses, "+" and "#";
// a list text matches with or without its marker ("[88] ", a type's number), and a
// unique beginning of one is enough ("thru", "hall2", "pre dly"). A beginning
// shared by several is refused with the candidates.
//
// Values: a plain unsigned number is the value itself. Anything else (a sign, a
// unit, a decimal point, a word) is a value text, matched against the texts the
// window shows, with or without their unit and its spacing ("-12", "+5dB",
// "400Hz", "4kHz", "10ms", "1.5:1", "HPF").

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common.hpp"
#include "core/tables/system_params.hpp"

namespace nolv::cli {

// A name or a word of the command line ("insertion", "on") as it is compared: NFKC,
// case folded, without blanks, parentheses, +, # and hyphens.
std::string FoldName(std::string_view s);
// A whole number, also written with full-width digits.
std::optional<int> Integer(std::string_view arg);

// Position in `texts` of the argument: a number firstNumber.. or a name (see above).
// `rest` says where to see a long list.
int Choose(std::string_view arg, std::span<const std::string> texts, std::string_view what, int firstNumber = 0,
           std::string_view rest = "");
int Choose(std::string_view arg, std::span<const std::string_view> texts, std::string_view what, int firstNumber = 0,
           std::string_view rest = "");

// A value in min..max: a plain unsigned number as it is, anything else as the
// one value whose text it is (see above).
int ChooseValue(std::string_view arg, int min, int max, std::string_view what,
                const std::function<std::string(int)>& textOf);
// Whether `arg` (not a plain number) names the value text `text`.
bool NamesValueText(std::string_view arg, std::string_view text);

int ChoosePart(std::string_view arg);     // 1..16
bool ChooseOnOff(std::string_view arg);   // on / off
int ChooseControl(std::string_view arg);  // 1 / 2
// A type 0..64 (withThru) or 1..64.
int ChooseType(std::string_view arg, bool withThru);
// Types 1..64; Thru has nothing to set, which is said as such.
int ChooseTypeWithParams(std::string_view arg);

// A parameter of insertion type `type` (1-64) by position or name, and its value,
// as 'param' and 'setting' take them.
struct ChosenParam {
    int position;
    int value;
};
ChosenParam ChooseInsertionParam(int type, std::string_view name, std::string_view value);

inline constexpr tables::EffectType kEffects[] = {tables::EffectType::Reverb, tables::EffectType::Chorus,
                                                  tables::EffectType::Delay, tables::EffectType::EQ};
tables::EffectType ChooseEffect(std::string_view arg);

// The text of 'nolv-cli help values'.
std::string ValuesHelp();

}  // namespace nolv::cli
