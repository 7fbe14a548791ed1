#pragma once
// A row's value as a musician reads it, with its unit: "+12 dB", "1.25 kHz", "40 ms",
// "L32", "C", "On". The tabs keep the rules' compact texts ("12/±12", "200 200/400");
// this form is derived from them, so the steps of every range stay in one place.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/tables/param_row.hpp"

namespace nolv::tables {

// How a rule's first value is written with its unit.
enum class UnitForm : std::uint8_t {
    AsIs,           // names and numbers without a unit, as the rule writes them
    WholeText,      // the rule's whole text (a hint, not a value)
    Signed,         // an offset around the centre: "−20", "0", "+20"
    Decibel,        // "−12 dB", "0 dB", "+6 dB"
    Hertz,          // "200 Hz", "1.25 kHz", "0.05 Hz"; names ("Bypass") as they are
    KiloHertz,      // the number is in kHz already: "4 kHz"
    Time,           // "40 ms", "0.1 ms", "1.0 s"
    Percent,        // "4%"
    SignedPercent,  // "−98%", "0%", "+98%"
    Degrees,        // "180°"
    Pan,            // "L64", "C", "R63"
    Semitones,      // "−24 semi", "+12 semi"
    Cents,          // "−100 cent", "+100 cent"
};

// The form of a rule's texts; AsIs for a rule not in the table.
UnitForm FormOf(rules::Rule rule);
// Whether the rule has an entry of its own in the table.
bool HasUnitForm(rules::Rule rule);

// A rule's text rewritten in the given form: only the musician's value of a compact
// text that also names its range ("12/±12" -> "+12 dB", "200 200/400" -> "200 Hz").
std::string WithUnit(UnitForm form, std::string_view ruleText);

// The row's value with its unit; the plain number where the rule has no text for it.
std::string ValueWithUnit(const ParamRow& row, int value);

// Switches as the Effect Setup window shows them.
std::string OnOffText(bool on);

}  // namespace nolv::tables
