#include "core/tables/value_units.hpp"

#include <iterator>

namespace nolv::tables {

namespace {

using namespace rules;
using enum UnitForm;

// Which unit each rule's values carry, as the module's documents give them. The
// rules without a unit there (levels, depths, "Accel", azimuth, Q) keep their numbers.
struct RuleUnit {
    Rule rule;
    UnitForm form;
};
// clang-format off
constexpr RuleUnit kRuleUnits[] = {
    {ViewValueMax, AsIs},          {ViewPan63, Pan},               {ViewPlusMinus12, Decibel},
    {ViewOffOn, AsIs},             {ViewAmpType, AsIs},            {ViewDelay100, Time},
    {ViewDelay1000Fine550, Time},  {ViewDelay1000Fine600, Time},   {ViewDelay500, Time},
    {ViewMs5, Time},               {ViewRate10, Hertz},            {ViewRate5, Hertz},
    {ViewFreq315Bypass, Hertz},    {ViewFreq250To8000, Hertz},     {ViewFreq200To6300, Hertz},
    {ViewFreq250Bypass, Hertz},    {ViewCutoff8000, Hertz},        {ViewAzimuth, AsIs},
    {ViewEighth, AsIs},            {ViewFeedbackPercent, SignedPercent},
    {ViewPitchCoarse, Semitones},  {ViewPitchFine, Cents},         {ViewOneBased, AsIs},
    {ViewEqQ, AsIs},               {ViewModWave, AsIs},            {ViewLpfBpf, AsIs},
    {ViewPreFilter, AsIs},         {ViewOdSelect, AsIs},
    {ViewLowFreq200, Hertz},       {ViewHiFreq4k, KiloHertz},      {ViewVowel, AsIs},
    {ViewPolarity, AsIs},          {ViewPostGain, Decibel},        {ViewRatio, AsIs},
    {ViewDepthDev, Signed},        {ViewTwice, Degrees},           {ViewOutput, AsIs},
    {ViewFbMode, AsIs},            {ViewNormInvert, AsIs},         {ViewReverbType, AsIs},
    {ViewGateType, AsIs},          {ViewOneBasedOf5, AsIs},        {ViewClockwise, AsIs},
    {ViewNoiseColor, AsIs},        {ViewDiscType, AsIs},           {ViewHumType, Hertz},
    {ViewMonoStereo, AsIs},        {ViewCfSelect, AsIs},           {ViewTremPan, AsIs},
    {ViewDownUp, AsIs},
    {ViewDelayTime, Time},         {ViewRatioPercent, Percent},    {ViewFeedback, Signed},
    {ViewEqPartHint, WholeText},   {ViewEqLowFreq, Hertz},         {ViewEqGain, Decibel},
    {ViewEqHighFreq, KiloHertz},
    {ViewDepthPercent, SignedPercent}, {ViewSendLevel, AsIs},
};
// clang-format on
// One entry for each rule rules.hpp declares (the tests check every row's rule is here).
static_assert(std::size(kRuleUnits) == 59);

constexpr std::string_view kMinus = "\u2212";  // the real minus sign, not the hyphen
constexpr std::string_view kDegree = "\u00B0";

// The musician's value of a rule's text: what comes before the range it belongs to
// ("12/±12", "200 200/400", "Small/AmpType", "0 %/±100 %").
constexpr std::string_view Head(std::string_view text) { return text.substr(0, text.find_first_of(" /")); }

// The number at the front of a value ("-12dB" -> "-12", "1.0sec." -> "1.0", "Bypass" -> "").
constexpr std::string_view NumberPart(std::string_view head) {
    std::size_t n = 0;
    if (n < head.size() && (head[n] == '-' || head[n] == '+')) ++n;
    const std::size_t digits = n;
    while (n < head.size() && ((head[n] >= '0' && head[n] <= '9') || head[n] == '.')) ++n;
    return n == digits ? std::string_view() : head.substr(0, n);
}

static_assert(Head("12/±12") == "12" && Head("200 200/400") == "200" && Head("Small/AmpType") == "Small" &&
              Head("0 %/±100 %") == "0" && Head("1.0sec.") == "1.0sec." && Head("Bypass") == "Bypass");
static_assert(NumberPart("-12dB") == "-12" && NumberPart("1.0sec.") == "1.0" && NumberPart("+6") == "+6" &&
              NumberPart("Bypass").empty() && NumberPart("-").empty() && NumberPart("L180").empty());

constexpr bool IsZero(std::string_view digits) { return digits.find_first_not_of("0.") == std::string_view::npos; }

// "-12" -> "−12", "12" and "+12" -> "+12", "0" -> "0".
std::string SignedText(std::string_view number) {
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+')) number.remove_prefix(1);
    std::string out(negative ? kMinus : IsZero(number) ? std::string_view() : std::string_view("+"));
    out += number;
    return out;
}

int ToInt(std::string_view number) {
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+')) number.remove_prefix(1);
    int n = 0;
    for (const char c : number) {
        if (c == '.') break;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// Whole hertz from 1000 on in kHz, with as many decimals as they need: 1250 -> "1.25 kHz".
std::string HertzText(std::string_view number) {
    if (number.find('.') != std::string_view::npos || ToInt(number) < 1000) return std::string(number) + " Hz";
    const int n = ToInt(number);
    std::string out = std::to_string(n / 1000);
    std::string frac = std::to_string(1000 + n % 1000).substr(1);  // three digits
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) out += "." + frac;
    return out + " kHz";
}

std::string PanText(int n) {
    if (n == 0) return "C";
    return (n < 0 ? "L" : "R") + std::to_string(n < 0 ? -n : n);
}

}  // namespace

UnitForm FormOf(Rule rule) {
    for (const RuleUnit& u : kRuleUnits)
        if (u.rule == rule) return u.form;
    return AsIs;
}

bool HasUnitForm(Rule rule) {
    for (const RuleUnit& u : kRuleUnits)
        if (u.rule == rule) return true;
    return false;
}

std::string WithUnit(UnitForm form, std::string_view text) {
    if (form == WholeText) return std::string(text);
    const std::string_view head = Head(text);
    const std::string_view number = NumberPart(head);
    if (form == AsIs || number.empty()) return std::string(head);  // names: "Off", "Bypass", "L180"
    const std::string_view unit = head.substr(number.size());
    switch (form) {
    case Signed: return SignedText(number);
    case Decibel: return SignedText(number) + " dB";
    case Hertz: return HertzText(number);
    case KiloHertz: return std::string(number) + " kHz";
    case Time: return std::string(number) + (unit.starts_with("sec") ? " s" : " ms");
    case Percent: return std::string(number) + "%";
    case SignedPercent: return SignedText(number) + "%";
    case Degrees: return std::string(number) + std::string(kDegree);
    case Pan: return PanText(ToInt(number));
    case Semitones: return SignedText(number) + " semi";
    case Cents: return SignedText(number) + " cent";
    case AsIs:
    case WholeText: break;
    }
    return std::string(head);
}

std::string ValueWithUnit(const ParamRow& row, int value) {
    const rules::Caption text = row.rule(value, row.max);
    if (!text) return std::to_string(value);
    return WithUnit(FormOf(row.rule), *text);
}

std::string OnOffText(bool on) { return on ? "On" : "Off"; }

}  // namespace nolv::tables
