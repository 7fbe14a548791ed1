#include "cli/choose.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "cli/text.hpp"
#include "core/gs/address.hpp"
#include "core/tables/catalogue.hpp"
#include "core/tables/insertion_params.hpp"

namespace nolv::cli {

namespace {

using text::Decode;
using text::Encode;
using text::Nfkc;

// The list text without its marker: "[88] " of later system entries, the number
// of a type ("16 "). Leading blanks, "+" and "#" go in the folding anyway.
std::string WithoutMarker(std::string_view listText) {
    const std::string s = text::Trimmed(Nfkc(listText));
    if (s.starts_with("[88]")) return s.substr(4);
    if (s.size() <= 3) return s;
    const std::u32string c = Decode(s);
    if (c.size() > 3 && text::IsDigit(c[0]) && text::IsDigit(c[1]) && text::IsSpace(c[2]))
        return Encode(std::u32string_view(c).substr(3));
    return s;
}

constexpr std::size_t kShown = 12;

// "a, b, c" for a short list; the first few and where to see the rest otherwise.
std::string ChoiceList(std::span<const std::string> texts, std::string_view rest) {
    std::string out;
    for (std::size_t i = 0; i < texts.size() && i < kShown; ++i) out += (i ? ", " : "") + Quoted(texts[i]);
    if (texts.size() > kShown) out += ", ... (" + std::to_string(texts.size()) + " in all; " + std::string(rest) + ")";
    return out;
}

// Edits (insert, delete, change) that make `a` into `b`.
std::size_t EditDistance(std::u32string_view a, std::u32string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = j;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i + 1;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::size_t above = row[j + 1];
            row[j + 1] = std::min({above + 1, row[j] + 1, diagonal + (a[i] == b[j] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// A long list refused: the few names nearest to what was typed (a name that holds
// it first, then by the edits that make one into the other, against the whole
// name or its beginning as long as what was typed), and where to see them all.
std::string ClosestList(const std::string& wanted, std::span<const std::string> texts, std::string_view rest) {
    constexpr std::size_t kClosest = 5;
    const std::u32string w = Decode(wanted);
    std::vector<std::pair<std::size_t, std::size_t>> scored;  // distance, position
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string bare = FoldName(WithoutMarker(texts[i]));
        const std::u32string b = Decode(bare);
        const std::size_t distance =
            bare.find(wanted) != std::string::npos
                ? 0
                : 1 + std::min(EditDistance(w, b), EditDistance(w, std::u32string_view(b).substr(0, w.size())));
        scored.emplace_back(distance, i);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (std::size_t i = 0; i < scored.size() && i < kClosest; ++i)
        out += (i ? ", " : "") + Quoted(texts[scored[i].second]);
    return out + " (the closest of " + std::to_string(texts.size()) + "; " + std::string(rest) + ")";
}

std::vector<std::string> TypeTexts(int first) {
    std::vector<std::string> out;
    for (int n = first; n < tables::kTypeCount; ++n) out.emplace_back(tables::kTypes[static_cast<std::size_t>(n)].text);
    return out;
}

bool IsPlainNumber(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> ToInt(std::string_view s) {
    long long n = 0;
    if (!text::ToLongLong(s, n) || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

// A value text or an argument as a number and its unit: "-12dB" is -12 "db",
// "4kHz" 4000 "hz", "1.0 sec." 1 "s", "1.5:1" 1.5 ":1".
struct Quantity {
    double number = 0;
    std::string unit;
};

// The text folded (NFKC, case) without the characters `dropped` names.
template <typename Dropped>
std::string FoldedWithout(std::string_view s, Dropped dropped) {
    const std::string folded = text::NfkcFolded(s);
    std::string out;
    out.reserve(folded.size());
    bool ascii = true;
    for (const char c : folded) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (const char c : folded)
            if (!dropped(static_cast<unsigned char>(c))) out += c;
        return out;
    }
    std::u32string kept;
    for (const char32_t c : Decode(folded))
        if (!dropped(c)) kept += c;
    return Encode(kept);
}

std::string Compact(std::string_view s) {
    return FoldedWithout(s, [](char32_t c) { return text::IsSpace(c); });
}

std::optional<Quantity> ReadQuantity(std::string_view compactText) {
    const std::u32string compact = Decode(compactText);
    std::size_t i = 0;
    double sign = 1;
    if (i < compact.size() && (compact[i] == U'+' || compact[i] == 0x00B1))
        ++i;
    else if (i < compact.size() && (compact[i] == U'-' || compact[i] == 0x2212)) {
        sign = -1;
        ++i;
    }
    const std::size_t digits = i;
    while (i < compact.size() && (text::IsDigit(compact[i]) || compact[i] == U'.')) ++i;
    const std::u32string number = compact.substr(digits, i - digits);
    // The C locale's reading of a decimal number: ASCII digits and one point.
    bool ok = !number.empty() && std::count(number.begin(), number.end(), U'.') <= 1 &&
              std::any_of(number.begin(), number.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
    for (const char32_t c : number) ok = ok && (c == U'.' || (c >= U'0' && c <= U'9'));
    if (!ok) return std::nullopt;
    const std::string ascii = Encode(number);
    Quantity q{sign * std::strtod(ascii.c_str(), nullptr), Encode(std::u32string_view(compact).substr(i))};
    while (q.unit.ends_with('.')) q.unit.pop_back();
    if (q.unit == "khz") {
        q.number *= 1000;
        q.unit = "hz";
    } else if (q.unit == "k") {
        q.number *= 1000;
        q.unit.clear();
    } else if (q.unit == "hs") {
        q.unit = "hz";  // the module's own spelling of 10.00 Hz
    } else if (q.unit == "sec") {
        q.unit = "s";
    }
    return q;
}

// Units an argument may carry where the window's text leaves them to the
// parameter's name ("0dB" for "0/±12", "400Hz" for "400 200/400").
bool IsUnit(std::string_view unit) {
    return unit == "ms" || unit == "s" || unit == "hz" || unit == "db" || unit == "%";
}

// The shown value of a value text and what follows it: "-12/±12" shows -12 of
// ±12, "400 200/400" 400 of the choices 200/400, "0 %/±100 %" 0 %.
struct ValueText {
    std::string value;
    std::string legend;
};
ValueText SplitValueText(std::string_view valueText) {
    const std::string t = text::Trimmed(Nfkc(valueText));
    std::vector<std::string> words;
    for (std::size_t at = 0; at <= t.size();) {
        const std::size_t blank = std::min(t.find(' ', at), t.size());
        if (blank > at) words.push_back(t.substr(at, blank - at));
        at = blank + 1;
    }
    if (words.size() == 2 && words[0].find('/') == std::string::npos && words[1].find('/') != std::string::npos)
        return {words[0], words[1]};
    const std::size_t slash = t.find('/');
    if (slash == std::string::npos) return {t, {}};
    return {t.substr(0, slash), t.substr(slash + 1)};
}

std::optional<Quantity> TextQuantity(const ValueText& v) {
    auto q = ReadQuantity(Compact(v.value));
    if (!q || !q->unit.empty()) return q;
    // A choice list may carry the unit for its values: "4 4k/8k" is 4 kHz.
    const std::u32string legend = Decode(Compact(v.legend));
    const std::size_t end = legend.size();
    std::size_t start = end;
    while (start > 0 && text::IsLetter(legend[start - 1])) --start;
    if (start > 0 && start < end && text::IsDigit(legend[start - 1])) {
        if (const auto withUnit = ReadQuantity(Compact(v.value) + Encode(std::u32string_view(legend).substr(start))))
            return withUnit;
    }
    return q;
}

}  // namespace

std::string FoldName(std::string_view s) {
    // Hyphens go with the blanks: the list writes "01 Stereo -EQ", people type "Stereo EQ".
    const auto dropped = [](char32_t c) {
        return text::IsSpace(c) || c == U'(' || c == U')' || c == U'+' || c == U'#' || c == U'-' || text::IsDash(c);
    };
    return FoldedWithout(s, dropped);
}

void ExpectArgs(const Args& pos, std::size_t count, std::string_view usage) {
    if (pos.size() != count) {
        const std::string how = pos.size() > count ? "too many arguments" : "missing arguments";
        throw BadInput{how + ": usage: nolv-cli " + std::string(usage)};
    }
}

std::optional<int> Integer(std::string_view arg) { return ToInt(Nfkc(arg)); }

int Choose(std::string_view arg, std::span<const std::string> texts, std::string_view what, int firstNumber,
           std::string_view rest) {
    const int last = firstNumber + static_cast<int>(texts.size()) - 1;
    const std::string range = std::to_string(firstNumber) + "-" + std::to_string(last);
    if (const auto n = Integer(arg)) {
        if (*n < firstNumber || *n > last)
            throw BadInput{std::string(what) + " " + std::to_string(*n) + " is out of range: expected " + range +
                           " or one of " + ChoiceList(texts, rest)};
        return *n - firstNumber;
    }
    const std::string wanted = FoldName(arg);
    const std::string wantedBare = FoldName(WithoutMarker(arg));
    std::vector<int> exact;
    std::vector<int> begins;
    for (std::size_t i = 0; i < texts.size() && !wanted.empty(); ++i) {
        const std::string full = FoldName(texts[i]);
        const std::string bare = FoldName(WithoutMarker(texts[i]));
        const bool bareToo = !wantedBare.empty();
        if (wanted == full || wanted == bare || (bareToo && wantedBare == bare))
            exact.push_back(static_cast<int>(i));
        else if (full.starts_with(wanted) || bare.starts_with(wanted) || (bareToo && bare.starts_with(wantedBare)))
            begins.push_back(static_cast<int>(i));
    }
    const auto ambiguous = [&](const std::vector<int>& found, std::string_view how) {
        std::vector<std::string> matches;
        for (const int i : found) matches.push_back(texts[static_cast<std::size_t>(i)]);
        return BadInput{std::string(what) + " " + Quoted(arg) + " is ambiguous: it " + std::string(how) + " " +
                        ChoiceList(matches, rest)};
    };
    if (exact.size() == 1) return exact[0];
    if (exact.size() > 1) throw ambiguous(exact, "names");
    if (begins.size() == 1) return begins[0];
    if (begins.size() > 1) throw ambiguous(begins, "begins");
    throw BadInput{"unknown " + std::string(what) + " " + Quoted(arg) + ": expected " + range + " or one of " +
                   (texts.size() > kShown && !wantedBare.empty() ? ClosestList(wantedBare, texts, rest)
                                                                 : ChoiceList(texts, rest))};
}

int Choose(std::string_view arg, std::span<const std::string_view> texts, std::string_view what, int firstNumber,
           std::string_view rest) {
    const std::vector<std::string> copies(texts.begin(), texts.end());
    return Choose(arg, copies, what, firstNumber, rest);
}

bool NamesValueText(std::string_view arg, std::string_view valueText) {
    const std::string wanted = Compact(arg);
    if (wanted.empty()) return false;
    const ValueText shown = SplitValueText(valueText);
    if (wanted == Compact(valueText) || wanted == Compact(shown.value)) return true;
    const auto a = ReadQuantity(wanted);
    const auto t = TextQuantity(shown);
    if (!a || !t || std::abs(a->number - t->number) > 1e-9) return false;
    return a->unit == t->unit || a->unit.empty() || (t->unit.empty() && IsUnit(a->unit));
}

int ChooseValue(std::string_view arg, int min, int max, std::string_view what,
                const std::function<std::string(int)>& textOf) {
    const std::string range = std::to_string(min) + "-" + std::to_string(max);
    const std::string examples = " (value texts " + Quoted(textOf(min)) + " ... " + Quoted(textOf(max)) + ")";
    const std::string plain = text::Trimmed(Nfkc(arg));
    if (IsPlainNumber(plain)) {
        const std::optional<int> n = ToInt(plain);
        if (n && *n >= min && *n <= max) return *n;
        // The number may have been meant as the value a text shows.
        std::string hint;
        const std::string signedForm = "+" + plain;
        for (int v = min; v <= max && hint.empty(); ++v)
            if (NamesValueText(signedForm, textOf(v)))
                hint = "; a plain number is the value itself: for the value text " + Quoted(textOf(v)) + " write " +
                       signedForm + " or add its unit";
        throw BadInput{"value " + plain + " for " + std::string(what) + " is out of range: expected " + range +
                       " or a value text" + examples + hint};
    }
    // The very text shown comes first: "10.00 Hz" is not also "10.00 Hs".
    std::vector<int> found;
    const std::string wanted = Compact(arg);
    for (int v = min; v <= max; ++v)
        if (Compact(textOf(v)) == wanted) found.push_back(v);
    if (found.empty())
        for (int v = min; v <= max; ++v)
            if (NamesValueText(arg, textOf(v))) found.push_back(v);
    if (found.size() == 1) return found[0];
    if (found.empty())
        throw BadInput{"unknown value " + Quoted(arg) + " for " + std::string(what) + ": expected " + range +
                       " or a value text" + examples + " (see 'nolv-cli help values')"};
    std::string values;
    for (const int v : found) values += (values.empty() ? "" : ", ") + std::to_string(v);
    throw BadInput{"value text " + Quoted(arg) + " for " + std::string(what) + " is shown by values " + values +
                   "; give the number"};
}

int ChoosePart(std::string_view arg) {
    const auto n = Integer(arg);
    if (!n || *n < gs::kFirstPart || *n > gs::kLastPart)
        throw BadInput{"part " + Quoted(arg) + " is no part: expected " + std::to_string(gs::kFirstPart) + "-" +
                       std::to_string(gs::kLastPart)};
    return *n;
}

bool ChooseOnOff(std::string_view arg) {
    const std::string a = FoldName(arg);
    if (a == "on") return true;
    if (a == "off") return false;
    throw BadInput{"unknown switch " + Quoted(arg) + ": expected on or off"};
}

int ChooseControl(std::string_view arg) {
    static const std::vector<std::string> kControls = {"1", "2"};
    return Choose(arg, kControls, "control", 1) + 1;
}

int ChooseType(std::string_view arg, bool withThru) {
    return Choose(arg, TypeTexts(withThru ? 0 : 1), "type", withThru ? 0 : 1, "see 'nolv-cli types'") +
           (withThru ? 0 : 1);
}

int ChooseTypeWithParams(std::string_view arg) {
    if (const auto n = Integer(arg); (n && *n == 0) || (!n && Choose(arg, TypeTexts(0), "type", 0) == 0))
        throw BadInput{"type " + std::string(tables::kTypes[0].text) +
                       " has no parameters: expected a type 1-64 (see 'nolv-cli types')"};
    return ChooseType(arg, false);
}

ChosenParam ChooseInsertionParam(int type, std::string_view name, std::string_view value) {
    const auto rows = tables::ParamTable(type);
    const std::string typeText(tables::kTypes[static_cast<std::size_t>(type)].text);
    std::vector<std::string_view> texts;
    for (const auto& r : rows) texts.push_back(r.text);
    const int p = Choose(name, std::span(texts), "parameter of " + typeText, 0,
                         "see 'nolv-cli params " + std::to_string(type) + "'");
    const tables::ParamRow& row = rows[static_cast<std::size_t>(p)];
    const int v = ChooseValue(value, row.min, row.max, Quoted(row.text) + " of " + typeText,
                              [&row](int n) { return row.rule(n, row.max).value_or(std::to_string(n)); });
    return {p, v};
}

tables::EffectType ChooseEffect(std::string_view arg) {
    std::vector<std::string> names;
    for (const auto e : kEffects) names.emplace_back(tables::EffectCaption(e));
    return kEffects[static_cast<std::size_t>(Choose(arg, names, "effect"))];
}

std::string ValuesHelp() {
    return "How nolv-cli reads names and values.\n"
           "\n"
           "Names (types, parameters, effects, macros, send targets, control sources):\n"
           "  a number (the position, as 'nolv-cli types' and 'nolv-cli params TYPE' list it),\n"
           "  or the list text of the window. Names are compared after Unicode NFKC (full-width\n"
           "  letters, digits and blanks count as their plain forms) and case folding, without\n"
           "  blanks, parentheses and the \"+\" and \"#\" marks, with or without a type's number\n"
           "  or a system entry's \"[88] \". The beginning of a name is enough when no other\n"
           "  name begins the same: \"thru\" is 00 Thru (No Effect), \"hall2\" is Hall2(Default),\n"
           "  \"pre dly\" is  Pre Dly. A beginning that several names share is refused with\n"
           "  the names it could be.\n"
           "\n"
           "Values (param, sys param, sub send, sub depth):\n"
           "  A plain unsigned number is the value itself, the byte the message carries:\n"
           "  'param 16 \"Pre Dly\" 10' sends 0A, shown as 1.0 ms.\n"
           "  Anything else is a value text: a value with a sign, a unit, a decimal point, or\n"
           "  a word. It is matched against the texts the window shows for the parameter's\n"
           "  values, with or without their unit and the blank before it, and for texts such\n"
           "  as \"-12/±12\" or \"400 200/400\" against the value they show first:\n"
           "    -12  +5dB  0dB  400Hz  4kHz  10ms  1.0 ms  1.5:1  HPF  Small\n"
           "  A text that several values show (\"100 ms\" is 125, 126 and 127 of Pre Dly) is\n"
           "  refused with those values; give the number. To name a value whose text is a\n"
           "  bare number different from the value (a type 1-8 list shows 1 for 0), write\n"
           "  the text with a sign: +1.\n"
           "  An argument that starts with a minus sign and a digit is a value, never an\n"
           "  option. Values are never clamped: anything outside the range is refused.\n";
}

}  // namespace nolv::cli
