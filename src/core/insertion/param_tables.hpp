#pragma once
// Parameter tables of the insertion types: one row per position of the parameter
// list, with the address byte (40 03 xx), the value range and the display rule.
// The rows themselves are data in param_tables.cpp.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/insertion/catalogue.hpp"
#include "core/rules/rules.hpp"

namespace nolv::insertion {

// What the user sees when a row's rule has no text for the value.
enum class OnMiss : std::uint8_t {
    KeepText,                 // the value text stays; the address moves to this row
    ShowError,                // the value text reads "Error"; the address moves to this row
    ChangeNothing,            // value text and address label stay, the address is not taken
    KeepTextAndAddressLabel,  // value text and address label stay; the row's address is taken
                              // as the one shown last, not yet for the message
};

inline constexpr std::size_t kMaxParams = 20;  // longest parameter list of a type

struct ParamRow {
    std::string_view text;  // exact list text, first character included
    int lsb;                // third address byte, 0x03..0x16
    int min;
    int max;
    rules::Rule rule;
    OnMiss miss = OnMiss::KeepText;
};

// Parameter rows of type number n (empty for "00 Thru" and for a number outside 0..64).
std::span<const ParamRow> ParamTable(int n);

}  // namespace nolv::insertion
