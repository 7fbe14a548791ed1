#include "cli/cli.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "core/calc/sheet.hpp"
#include "core/decode/decode.hpp"
#include "core/decode/sysex_check.hpp"
#include "core/gs/address.hpp"
#include "core/insertion/catalogue.hpp"
#include "core/insertion/model.hpp"
#include "core/insertion/param_tables.hpp"
#include "core/insertion/type_choice.hpp"
#include "core/insertion_sub/sub_model.hpp"
#include "core/message/exclusive.hpp"
#include "core/midi/file_write.hpp"
#include "core/midi/midi_file.hpp"
#include "core/midi/send_schedule.hpp"
#include "core/system/system_model.hpp"
#include "midi/midi_output.hpp"

namespace nolv::cli {

namespace {

using decode::Bytes;

// Bad input: one line for standard error, status 2, nothing on standard output.
struct BadInput {
    std::string text;
};

std::string Utf8(const QString& s) { return s.toStdString(); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// ---------------------------------------------------------------------------
// Commands

enum class Produces : std::uint8_t {
    Messages,  // rows of messages: --json, --syx, --device-id, --send, --mid apply
    Table,     // a tab-separated sheet: --device-id applies
    Decode,    // decoded rows: --json, --send, --mid apply, --syx and --type name the input
    Ports,     // MIDI output ports: --json applies
    Listing,   // plain text
};

struct Command {
    std::string_view name;
    std::string_view arguments;  // synopsis after the name
    std::string_view summary;    // one line for the command list
    std::string_view details;    // what --help of the command adds
    Produces produces;
};

constexpr std::array<Command, 13> kCommands = {{
    {"types", "", "list the insertion types by category, with their numbers",
     "Lists the 11 categories and, under each, its types as numbered in the Insertion tab.", Produces::Listing},
    {"params", "TYPE", "list the parameters of an insertion type",
     "One line per parameter: position, list text, address byte, range.\n"
     "TYPE is a type number 1-64 or its name (\"16\", \"HexaChorus\", \"16 HexaChorus\").",
     Produces::Listing},
    {"type", "TYPE", "the insertion effect type message",
     "TYPE is a type number 0-64 or its name (\"16\", \"HexaChorus\", \"16 HexaChorus\").", Produces::Messages},
    {"assign", "PART on|off", "the insertion effect assign message of a part",
     "PART is 1-16; on assigns the insertion effect to the part, off takes it away.", Produces::Messages},
    {"param", "TYPE PARAMETER VALUE", "an insertion parameter message",
     "TYPE is a type number 1-64 or its name. PARAMETER is its position (as listed by\n"
     "'params TYPE') or its list text, with or without the leading blank, + or #\n"
     "(\"Pre Dly\", \"+Trem Rate\"). VALUE is the value in the parameter's range or its\n"
     "value text where only one value shows it (\"10 ms\", \"HPF\"); a value text that\n"
     "starts with a minus sign and a digit is taken as a value, not an option.",
     Produces::Messages},
    {"sys", "macro EFFECT MACRO | param EFFECT PARAMETER VALUE", "a system effect message",
     "sys macro EFFECT MACRO: EFFECT is reverb, chorus or delay (EQ has no macros);\n"
     "MACRO is its position in the macro list or its text (\"Hall1\").\n"
     "sys param EFFECT PARAMETER VALUE: EFFECT is reverb, chorus, delay or eq;\n"
     "PARAMETER is its position or its list text, with or without \"[88] \"; VALUE is in\n"
     "the parameter's range or its value text (\"-12dB\"). For the EQ ON and EQ OFF\n"
     "entries VALUE is the part 1-16.",
     Produces::Messages},
    {"sub", "send TARGET LEVEL | source 1|2 SOURCE | depth 1|2 DEPTH | eq on|off",
     "an Ins.Sub message: send level, control source or depth, send EQ switch",
     "sub send TARGET LEVEL: TARGET is reverb, chorus or delay, LEVEL 0-127.\n"
     "sub source 1|2 SOURCE: SOURCE is a controller number 0-127 or its name (\"Bend\").\n"
     "sub depth 1|2 DEPTH: DEPTH is 0-127 or its value text where only one value shows it.\n"
     "sub eq on|off: the send EQ switch.",
     Produces::Messages},
    {"gm", "", "GM System On", "The fixed message F0 7E 7F 09 01 F7; --device-id leaves it as it is.",
     Produces::Messages},
    {"gs", "", "GS Reset", "The fixed message F0 41 10 42 12 40 00 7F 00 41 F7.", Produces::Messages},
    {"table", "insertion|system|sub", "print a tab-separated reference sheet of every value",
     "insertion: one row per type 01-64, per parameter, per value from min to max.\n"
     "system: macros one row each, parameters one row per value, EQ on/off one row per part.\n"
     "sub: every send level, control source, control depth and send EQ switch.\n"
     "The first line names the columns.",
     Produces::Table},
    {"decode", "[MESSAGE...]", "check messages and name what they set",
     "Reads hex text (any spacing and case, several messages per line) from the\n"
     "arguments or, without them, from standard input; or raw bytes with --syx FILE\n"
     "(\"-\" for standard input). For each message one line: what it sets, or\n"
     "\"invalid:\" and every fault (framing, manufacturer, device ID, model, command,\n"
     "checksum, value); a tab; the message; a tab and the value text where there is one.\n"
     "An insertion parameter is named for the type given with --type or set earlier\n"
     "in the same input. Exit status 1 when any message is invalid.\n"
     "With --send or --mid the messages go to a MIDI port or a .mid file, but only\n"
     "when every one is valid (a .syx file of a whole setting is sent as it is).",
     Produces::Decode},
    {"ports", "", "list the MIDI output ports to send to",
     "One line per MIDI output port of the ALSA sequencer and of JACK: its number\n"
     "(for --send), a tab, its name, a tab, ALSA or JACK. A system that cannot be\n"
     "asked (no ALSA sequencer device, no JACK server running) gets a note on\n"
     "standard error; the exit status is 0 when at least one system was asked and\n"
     "3 when neither could be. A JACK server is never started.",
     Produces::Ports},
    {"help", "[COMMAND]", "this text, or the help of one command", "", Produces::Listing},
}};

const Command* FindCommand(const QString& name) {
    for (const Command& c : kCommands)
        if (Q(c.name) == name) return &c;
    return nullptr;
}

std::string CommandNames() {
    std::string out;
    for (const Command& c : kCommands) out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

// ---------------------------------------------------------------------------
// Choosing by number or by name

std::string Fold(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c != ' ' && c != '\t') out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// A list text without what only marks it in the list: the leading blank, "+" or
// "#" of a parameter, the "[88] " of the later system entries, the number of a type.
std::string_view WithoutMarker(std::string_view s) {
    if (!s.empty() && (s[0] == ' ' || s[0] == '+' || s[0] == '#')) return s.substr(1);
    if (s.starts_with("[88] ")) return s.substr(5);
    if (s.size() > 3 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' && s[2] == ' ') return s.substr(3);
    return s;
}

std::optional<int> Integer(const QString& arg) {
    bool ok = false;
    const int v = arg.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "a, b, c" for a short list; the first few and where to see the rest otherwise.
std::string ChoiceList(std::span<const std::string> texts, std::string_view rest) {
    constexpr std::size_t kShown = 12;
    std::string out;
    for (std::size_t i = 0; i < texts.size() && i < kShown; ++i)
        out += (i ? ", " : "") + Quoted(texts[i]);
    if (texts.size() > kShown) out += ", ... (" + std::to_string(texts.size()) + " in all; " + std::string(rest) + ")";
    return out;
}

// Position in `texts` of the argument: a number firstNumber.. or a list text.
int Choose(const QString& arg, std::span<const std::string> texts, std::string_view what, int firstNumber = 0,
           std::string_view rest = "") {
    const int last = firstNumber + static_cast<int>(texts.size()) - 1;
    const std::string range = std::to_string(firstNumber) + "-" + std::to_string(last);
    if (const auto n = Integer(arg)) {
        if (*n < firstNumber || *n > last)
            throw BadInput{std::string(what) + " " + std::to_string(*n) + " is out of range: expected " + range +
                           " or one of " + ChoiceList(texts, rest)};
        return *n - firstNumber;
    }
    const std::string wanted = Fold(Utf8(arg));
    const std::string wantedBare = Fold(WithoutMarker(Utf8(arg)));
    std::vector<int> found;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string full = Fold(texts[i]);
        const std::string bare = Fold(WithoutMarker(texts[i]));
        if (!wanted.empty() && (wanted == full || wanted == bare || wantedBare == bare))
            found.push_back(static_cast<int>(i));
    }
    if (found.size() == 1) return found[0];
    if (found.empty())
        throw BadInput{"unknown " + std::string(what) + " " + Quoted(Utf8(arg)) + ": expected " + range +
                       " or one of " + ChoiceList(texts, rest)};
    std::vector<std::string> matches;
    for (const int i : found) matches.push_back(texts[static_cast<std::size_t>(i)]);
    throw BadInput{std::string(what) + " " + Quoted(Utf8(arg)) + " is ambiguous: it names " +
                   ChoiceList(matches, rest) + "; give its number"};
}

int Choose(const QString& arg, std::span<const std::string_view> texts, std::string_view what, int firstNumber = 0,
           std::string_view rest = "") {
    const std::vector<std::string> copies(texts.begin(), texts.end());
    return Choose(arg, copies, what, firstNumber, rest);
}

// A value in min..max, as a number or as the one value whose text it is.
template <typename TextOf>
int ChooseValue(const QString& arg, int min, int max, std::string_view what, TextOf textOf) {
    const std::string range = std::to_string(min) + "-" + std::to_string(max);
    const std::string examples = " (value texts " + Quoted(textOf(min)) + " ... " + Quoted(textOf(max)) + ")";
    if (const auto n = Integer(arg)) {
        if (*n < min || *n > max)
            throw BadInput{"value " + std::to_string(*n) + " for " + std::string(what) + " is out of range: expected " +
                           range + " or a value text" + examples};
        return *n;
    }
    const std::string wanted = Fold(Utf8(arg));
    std::vector<int> found;
    for (int v = min; v <= max; ++v)
        if (!wanted.empty() && Fold(textOf(v)) == wanted) found.push_back(v);
    if (found.size() == 1) return found[0];
    if (found.empty())
        throw BadInput{"unknown value " + Quoted(Utf8(arg)) + " for " + std::string(what) + ": expected " + range +
                       " or a value text" + examples};
    std::string values;
    for (const int v : found) values += (values.empty() ? "" : ", ") + std::to_string(v);
    throw BadInput{"value text " + Quoted(Utf8(arg)) + " for " + std::string(what) + " is shown by values " + values +
                   "; give the number"};
}

int ChoosePart(const QString& arg) {
    const auto n = Integer(arg);
    if (!n || *n < gs::kFirstPart || *n > gs::kLastPart)
        throw BadInput{"part " + Quoted(Utf8(arg)) + " is no part: expected " + std::to_string(gs::kFirstPart) + "-" +
                       std::to_string(gs::kLastPart)};
    return *n;
}

bool ChooseOnOff(const QString& arg) {
    const std::string a = Fold(Utf8(arg));
    if (a == "on") return true;
    if (a == "off") return false;
    throw BadInput{"unknown switch " + Quoted(Utf8(arg)) + ": expected on or off"};
}

std::vector<std::string> TypeTexts(int first) {
    std::vector<std::string> out;
    for (int n = first; n < insertion::kTypeCount; ++n) out.emplace_back(insertion::kTypes[static_cast<std::size_t>(n)].text);
    return out;
}

int ChooseType(const QString& arg, bool withThru) {
    return Choose(arg, TypeTexts(withThru ? 0 : 1), "type", withThru ? 0 : 1, "see 'nolv-cli types'") +
           (withThru ? 0 : 1);
}

// Types 1..64; Thru has nothing to set, which is said as such.
int ChooseTypeWithParams(const QString& arg) {
    if (const auto n = Integer(arg); (n && *n == 0) || (!n && Choose(arg, TypeTexts(0), "type", 0) == 0))
        throw BadInput{"type " + std::string(insertion::kTypes[0].text) +
                       " has no parameters: expected a type 1-64 (see 'nolv-cli types')"};
    return ChooseType(arg, false);
}

void ExpectArgs(const QStringList& pos, qsizetype count, std::string_view usage) {
    if (pos.size() != count) {
        const std::string how = pos.size() > count ? "too many arguments" : "missing arguments";
        throw BadInput{how + ": usage: nolv-cli " + std::string(usage)};
    }
}

// ---------------------------------------------------------------------------
// Rows: what every message command prints

struct Row {
    std::string description;
    std::string message;
    std::string valueText;
    Bytes bytes;
    std::optional<bool> valid;  // decoded rows only
};

Row FromSheet(const calc::SheetRow& r) {
    // Every row a command prints was checked before the calculation ran; an error
    // row here would be a fault of this program.
    if (!r.ok) throw BadInput{"cannot compute: " + r.message};
    return {r.description, r.message, r.valueText, r.bytes(), std::nullopt};
}

using Rows = std::vector<Row>;

std::string_view EffectName(system::EffectType e) { return system::EffectCaption(e); }

constexpr std::array<system::EffectType, 4> kEffects = {system::EffectType::Reverb, system::EffectType::Chorus,
                                                        system::EffectType::Delay, system::EffectType::EQ};

system::EffectType ChooseEffect(const QString& arg) {
    std::vector<std::string> names;
    for (const auto e : kEffects) names.emplace_back(EffectName(e));
    return kEffects[static_cast<std::size_t>(Choose(arg, names, "effect"))];
}

Rows RunType(const QStringList& pos) {
    ExpectArgs(pos, 2, "type TYPE");
    return {FromSheet(calc::InsertionSheet(insertion::ModelWithType(ChooseType(pos[1], true))).rows[calc::kInsTypeRow])};
}

Rows RunAssign(const QStringList& pos) {
    ExpectArgs(pos, 3, "assign PART on|off");
    insertion::InsertionModel m;
    m.SetPart(ChoosePart(pos[1]));
    m.SetAssignOn(ChooseOnOff(pos[2]));
    return {FromSheet(calc::InsertionSheet(m).rows[calc::kInsAssignRow])};
}

Rows RunParam(const QStringList& pos) {
    ExpectArgs(pos, 4, "param TYPE PARAMETER VALUE");
    const int type = ChooseTypeWithParams(pos[1]);
    auto m = insertion::ModelWithType(type);
    const std::string typeText(insertion::kTypes[static_cast<std::size_t>(type)].text);
    const auto texts = m.paramTexts();
    const int p = Choose(pos[2], std::span(texts), "parameter of " + typeText, 0,
                         "see 'nolv-cli params " + std::to_string(type) + "'");
    m.SelectParam(p);
    const std::string what = Quoted(m.paramText()) + " of " + typeText;
    const int v = ChooseValue(pos[3], m.minimum(), m.maximum(), what, [&](int value) {
        auto probe = m;
        probe.SetValue(value);
        return probe.valueCaption();
    });
    m.SetValue(v);
    return {FromSheet(calc::InsertionSheet(m).rows[calc::kInsParamRow])};
}

Rows RunSys(const QStringList& pos) {
    const std::string usage = "sys macro EFFECT MACRO | sys param EFFECT PARAMETER VALUE";
    const std::string kind = pos.size() > 1 ? Fold(Utf8(pos[1])) : std::string();
    if (kind != "macro" && kind != "param")
        throw BadInput{(pos.size() > 1 ? "unknown sys entry " + Quoted(Utf8(pos[1])) + ": expected macro or param"
                                       : std::string("missing arguments")) +
                       ": usage: nolv-cli " + usage};
    system::SystemModel m;
    if (kind == "macro") {
        ExpectArgs(pos, 4, "sys macro EFFECT MACRO");
        const auto effect = ChooseEffect(pos[2]);
        if (effect == system::EffectType::EQ)
            throw BadInput{"EQ has no macros: expected reverb, chorus or delay (EQ is set by 'sys param eq')"};
        m.SelectEffect(effect);
        m.SelectMode(system::Mode::Macro);
        m.SelectMacro(Choose(pos[3], m.macroTexts(), std::string(EffectName(effect)) + " macro"));
        return {FromSheet(calc::SystemSheet(m).rows[0])};
    }
    ExpectArgs(pos, 5, "sys param EFFECT PARAMETER VALUE");
    const auto effect = ChooseEffect(pos[2]);
    m.SelectEffect(effect);
    m.SelectMode(system::Mode::Param);
    std::vector<std::string> texts;
    for (const auto& row : m.paramRows()) texts.emplace_back(row.text);
    m.SelectParam(Choose(pos[3], texts, std::string(EffectName(effect)) + " parameter"));
    const std::string what = Quoted(m.paramText()) + " of " + std::string(EffectName(effect));
    if (m.paramRow()->partSwitch) {
        m.SetEqPart(ChoosePart(pos[4]));
    } else {
        m.SetValue(ChooseValue(pos[4], m.minimum(), m.maximum(), what, [&](int value) {
            auto probe = m;
            probe.SetValue(value);
            return probe.valueCaption();
        }));
    }
    return {FromSheet(calc::SystemSheet(m).rows[0])};
}

Rows RunSub(const QStringList& pos) {
    const std::string usage = "sub send TARGET LEVEL | sub source 1|2 SOURCE | sub depth 1|2 DEPTH | sub eq on|off";
    const std::string what = pos.size() > 1 ? Fold(Utf8(pos[1])) : std::string();
    insertion_sub::SubModel m;
    auto chooseControl = [&](const QString& arg) {
        static const std::vector<std::string> kControls = {"1", "2"};
        return Choose(arg, kControls, "control", 1) + 1;
    };
    if (what == "send") {
        ExpectArgs(pos, 4, "sub send TARGET LEVEL");
        m.SelectTarget(Choose(pos[2], std::span(insertion_sub::kSendTargets), "send target"));
        m.SetLevel(ChooseValue(pos[3], gs::kMinValue, gs::kMaxValue, "the send level", [&](int v) {
            auto probe = m;
            probe.SetLevel(v);
            return probe.levelCaption();
        }));
        return {FromSheet(calc::SubSheet(m).rows[calc::kSubSendLevelRow])};
    }
    if (what == "source") {
        ExpectArgs(pos, 4, "sub source 1|2 SOURCE");
        m.SelectControl(chooseControl(pos[2]));
        m.SelectSource(Choose(pos[3], insertion_sub::SourceTexts(), "control source", 0,
                              "see 'nolv-cli table sub'"));
        return {FromSheet(calc::SubSheet(m).rows[calc::kSubSourceRow])};
    }
    if (what == "depth") {
        ExpectArgs(pos, 4, "sub depth 1|2 DEPTH");
        m.SelectControl(chooseControl(pos[2]));
        m.SetDepth(ChooseValue(pos[3], gs::kMinValue, gs::kMaxValue, "the control depth", [&](int v) {
            auto probe = m;
            probe.SetDepth(v);
            return probe.depthCaption();
        }));
        return {FromSheet(calc::SubSheet(m).rows[calc::kSubDepthRow])};
    }
    if (what == "eq") {
        ExpectArgs(pos, 3, "sub eq on|off");
        m.SetSendEqOn(ChooseOnOff(pos[2]));
        return {FromSheet(calc::SubSheet(m).rows[calc::kSubSendEqRow])};
    }
    throw BadInput{(pos.size() > 1 ? "unknown sub setting " + Quoted(Utf8(pos[1])) +
                                         ": expected send, source, depth or eq"
                                   : std::string("missing arguments")) +
                   ": usage: nolv-cli " + usage};
}

Rows RunFixed(const QStringList& pos, calc::FixedMessage which) {
    ExpectArgs(pos, 1, which == calc::FixedMessage::GmSystemOn ? "gm" : "gs");
    return {FromSheet(calc::FixedSheet(which).rows[0])};
}

// ---------------------------------------------------------------------------
// Listings and reference sheets

std::string ListTypes(const QStringList& pos) {
    ExpectArgs(pos, 1, "types");
    std::string out;
    for (int c = 0; c < insertion::kCategoryCount; ++c) {
        out += std::string(insertion::kCategories[static_cast<std::size_t>(c)]) + '\n';
        for (std::string_view text : insertion::TypeTexts(c)) out += "  " + std::string(text) + '\n';
    }
    return out;
}

std::string ListParams(const QStringList& pos) {
    ExpectArgs(pos, 2, "params TYPE");
    const auto rows = insertion::ParamTable(ChooseTypeWithParams(pos[1]));
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += std::to_string(i) + '\t' + std::string(rows[i].text) + "\tLSB " + message::HexByte(rows[i].lsb) + '\t' +
               std::to_string(rows[i].min) + '-' + std::to_string(rows[i].max) + '\n';
    return out;
}

// The address in a message text: the three bytes after "F0 41 10 42 12 ".
std::string AddressOf(const std::string& message) { return message.substr(15, 8); }

struct TableWriter {
    int deviceId;
    std::string out;
    template <typename... Cells>
    void Line(const Cells&... cells) {
        bool first = true;
        ((out += (first ? "" : "\t"), out += Cell(cells), first = false), ...);
        out += '\n';
    }
    static std::string Cell(const std::string& s) { return s; }
    static std::string Cell(std::string_view s) { return std::string(s); }
    static std::string Cell(const char* s) { return s; }
    static std::string Cell(int v) { return std::to_string(v); }
    std::string Msg(const std::string& message) const { return decode::WithDeviceId(message, deviceId); }
};

std::string InsertionTable(int deviceId) {
    TableWriter t{deviceId, {}};
    t.Line("type", "position", "parameter", "address", "min", "max", "value", "text", "message");
    for (int n = 1; n < insertion::kTypeCount; ++n) {
        auto m = insertion::ModelWithType(n);
        const std::string_view typeText = m.typeText();
        const auto texts = m.paramTexts();
        for (std::size_t p = 0; p < texts.size(); ++p) {
            m.SelectParam(static_cast<int>(p));
            for (int v = m.minimum(); v <= m.maximum(); ++v) {
                m.SetValue(v);
                const calc::SheetRow row = calc::InsertionSheet(m).rows[calc::kInsParamRow];
                t.Line(typeText, static_cast<int>(p), texts[p], AddressOf(row.message), m.minimum(), m.maximum(), v,
                       row.valueText, t.Msg(row.message));
            }
        }
    }
    return t.out;
}

std::string SystemTable(int deviceId) {
    TableWriter t{deviceId, {}};
    t.Line("effect", "kind", "position", "entry", "address", "min", "max", "value", "text", "description", "message");
    for (const auto e : kEffects) {
        system::SystemModel m;
        m.SelectEffect(e);
        const auto macros = system::MacroTexts(e);
        for (std::size_t i = 0; i < macros.size(); ++i) {
            m.SelectMode(system::Mode::Macro);
            m.SelectMacro(static_cast<int>(i));
            const calc::SheetRow row = calc::SystemSheet(m).rows[0];
            t.Line(EffectName(e), system::kMacroCaption, static_cast<int>(i), macros[i], AddressOf(row.message), 0,
                   static_cast<int>(macros.size()) - 1, static_cast<int>(i), row.valueText, row.description,
                   t.Msg(row.message));
        }
        m.SelectMode(system::Mode::Param);
        const auto rows = system::ParamRows(e);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            m.SelectParam(static_cast<int>(i));
            if (rows[i].partSwitch) {
                for (int part = gs::kFirstPart; part <= gs::kLastPart; ++part) {
                    m.SetEqPart(part);
                    const calc::SheetRow row = calc::SystemSheet(m).rows[0];
                    t.Line(EffectName(e), system::kParamCaption, static_cast<int>(i), rows[i].text,
                           AddressOf(row.message), gs::kFirstPart, gs::kLastPart, part, row.valueText,
                           row.description, t.Msg(row.message));
                }
                continue;
            }
            for (int v = m.minimum(); v <= m.maximum(); ++v) {
                m.SetValue(v);
                const calc::SheetRow row = calc::SystemSheet(m).rows[0];
                t.Line(EffectName(e), system::kParamCaption, static_cast<int>(i), rows[i].text, AddressOf(row.message),
                       m.minimum(), m.maximum(), v, row.valueText, row.description, t.Msg(row.message));
            }
        }
    }
    return t.out;
}

std::string SubTable(int deviceId) {
    TableWriter t{deviceId, {}};
    t.Line("setting", "choice", "value", "text", "description", "message");
    // The value column is the data byte the message carries.
    auto line = [&](std::string_view setting, const std::string& choice, const calc::SheetRow& row) {
        t.Line(setting, choice, static_cast<int>(row.bytes()[8]), row.valueText, row.description, t.Msg(row.message));
    };
    for (std::size_t target = 0; target < insertion_sub::kSendTargets.size(); ++target)
        for (int v = gs::kMinValue; v <= gs::kMaxValue; ++v) {
            insertion_sub::SubModel m;
            m.SelectTarget(static_cast<int>(target));
            m.SetLevel(v);
            line(calc::kSubSendLevelCaption, std::string(insertion_sub::kSendTargets[target]),
                 calc::SubSheet(m).rows[calc::kSubSendLevelRow]);
        }
    for (const bool source : {true, false})
        for (int control = 1; control <= 2; ++control)
            for (int v = gs::kMinValue; v <= gs::kMaxValue; ++v) {
                insertion_sub::SubModel m;
                m.SelectControl(control);
                if (source) m.SelectSource(v);
                else m.SetDepth(v);
                line(source ? calc::kSubSourceCaption : calc::kSubDepthCaption, std::to_string(control),
                     calc::SubSheet(m).rows[source ? calc::kSubSourceRow : calc::kSubDepthRow]);
            }
    for (const bool on : {true, false}) {
        insertion_sub::SubModel m;
        m.SetSendEqOn(on);
        line(calc::kSubSendEqCaption, on ? "on" : "off", calc::SubSheet(m).rows[calc::kSubSendEqRow]);
    }
    return t.out;
}

std::string RunTable(const QStringList& pos, int deviceId) {
    ExpectArgs(pos, 2, "table insertion|system|sub");
    const std::string which = Fold(Utf8(pos[1]));
    if (which == "insertion") return InsertionTable(deviceId);
    if (which == "system") return SystemTable(deviceId);
    if (which == "sub") return SubTable(deviceId);
    throw BadInput{"unknown table " + Quoted(Utf8(pos[1])) + ": expected insertion, system or sub"};
}

// ---------------------------------------------------------------------------
// Input files and output

std::string ReadInputFile(const QString& name, const InputReader& readStdin) {
    if (name == QLatin1String("-")) {
        const auto text = readStdin();
        if (!text) throw BadInput{"cannot read standard input"};
        return *text;
    }
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) throw BadInput{"cannot read " + Utf8(name) + ": " + Utf8(f.errorString())};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw BadInput{"cannot read " + Utf8(name) + ": " + Utf8(f.errorString())};
    return bytes.toStdString();
}

std::string Lines(const Rows& rows) {
    std::string out;
    for (const Row& r : rows) {
        out += r.description + '\t' + r.message;
        if (!r.valueText.empty()) out += '\t' + r.valueText;
        out += '\n';
    }
    return out;
}

std::string Json(const Rows& rows) {
    QJsonArray array;
    for (const Row& r : rows) {
        QJsonArray bytes;
        for (const std::uint8_t b : r.bytes) bytes.append(int(b));
        QJsonObject o{{QStringLiteral("description"), Q(r.description)},
                      {QStringLiteral("message"), Q(r.message)},
                      {QStringLiteral("valueText"), Q(r.valueText)},
                      {QStringLiteral("bytes"), bytes}};
        if (r.valid) o.insert(QStringLiteral("valid"), *r.valid);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString() + '\n';
}

// ---------------------------------------------------------------------------
// MIDI ports

// The library's reasons are the window's texts; the command line says them in
// its own words (a reason it does not know, e.g. RtMidi's, is passed on as it is).
std::string ReasonText(const QString& reason) {
    if (reason == midi::NoAlsaSequencerReason()) return "no ALSA sequencer device (/dev/snd/seq)";
    if (reason == midi::NoJackServerReason()) return "no JACK server is running";
    if (reason == midi::PortGoneReason()) return "the port is not there";
    return Utf8(reason);
}

// "JACK: no JACK server is running": one per system that could not be asked.
std::vector<std::string> ProblemTexts(const midi::PortListing& listing) {
    std::vector<std::string> out;
    for (const QString& problem : listing.problems) {
        const qsizetype colon = problem.indexOf(QLatin1String(": "));
        out.push_back(colon < 0 ? Utf8(problem) : Utf8(problem.left(colon + 2)) + ReasonText(problem.mid(colon + 2)));
    }
    return out;
}

bool NeitherSystemAsked(const midi::PortListing& listing) {
    const auto failed = [&](midi::MidiSystem system) {
        const QString prefix = midi::SystemName(system) + QStringLiteral(": ");
        return std::any_of(listing.problems.begin(), listing.problems.end(),
                           [&](const QString& p) { return p.startsWith(prefix); });
    };
    return listing.ports.isEmpty() && failed(midi::MidiSystem::Alsa) && failed(midi::MidiSystem::Jack);
}

// Ports are numbered from 1 in the listing's order (ALSA, then JACK).
Outcome RunPorts(const QStringList& pos, bool json) {
    ExpectArgs(pos, 1, "ports");
    const midi::PortListing listing = midi::ListOutputPorts();
    std::string out;
    QJsonArray array;
    for (qsizetype i = 0; i < listing.ports.size(); ++i) {
        const midi::PortInfo& port = listing.ports[i];
        out += std::to_string(i + 1) + '\t' + Utf8(port.name) + '\t' + Utf8(midi::SystemName(port.system)) + '\n';
        array.append(QJsonObject{{QStringLiteral("number"), int(i + 1)},
                                 {QStringLiteral("name"), port.name},
                                 {QStringLiteral("system"), midi::SystemName(port.system)}});
    }
    if (json) out = QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString() + '\n';
    std::string err;
    for (const std::string& problem : ProblemTexts(listing)) err += "nolv-cli: note: " + problem + '\n';
    if (NeitherSystemAsked(listing)) return {kExitOutputFailed, {}, err};
    return {kExitOk, out, err};
}

// The port named by its number in 'nolv-cli ports' or by its name (the first of
// that name, ALSA before JACK; an ALSA name also without " client:port").
midi::PortInfo ChoosePort(const QString& arg, const midi::PortListing& listing) {
    std::string notAsked;
    for (const std::string& problem : ProblemTexts(listing)) notAsked += (notAsked.empty() ? "" : "; ") + problem;
    if (!notAsked.empty()) notAsked = " (not asked: " + notAsked + ")";
    const qsizetype count = listing.ports.size();
    const std::string expected = count == 0 ? std::string(": no MIDI output port is there")
                                            : ": expected 1-" + std::to_string(count) +
                                                  " or a name listed by 'nolv-cli ports'";
    if (const auto n = Integer(arg)) {
        if (*n < 1 || *n > count)
            throw BadInput{"MIDI port " + std::to_string(*n) + " is out of range" + expected + notAsked};
        return listing.ports[*n - 1];
    }
    // An ALSA port also without its client and port numbers, as the window finds a
    // saved port again.
    const QList<midi::PortInfo> same = midi::PortsNamed(arg, listing.ports);
    if (same.size() == 1) return same.front();
    if (same.size() > 1)
        throw BadInput{"MIDI port " + Quoted(Utf8(arg)) + " is ambiguous: it names " + std::to_string(same.size()) +
                       " ports; give its number or its whole name (see 'nolv-cli ports')"};
    throw BadInput{"unknown MIDI port " + Quoted(Utf8(arg)) + expected + notAsked};
}

// "name" (JACK): the reason, from the output's error text (its second line).
std::string PortFailure(std::string_view action, const midi::PortInfo& port, const QString& errorText) {
    return "nolv-cli: cannot " + std::string(action) + " MIDI port " + Quoted(Utf8(port.name)) + " (" +
           Utf8(midi::SystemName(port.system)) + "): " + ReasonText(errorText.section(QLatin1Char('\n'), 1)) + '\n';
}

// Sends in order at the offsets of the window's sending, and waits the gap after
// the last message too, so that a script's next command does not reach the
// module before it is ready. The error line, or nothing when all went out.
std::optional<std::string> SendAll(const midi::PortInfo& port, const std::vector<midi::Message>& messages) {
    midi::MidiOutput output;
    if (!output.open(port)) return PortFailure("open", port, output.errorText());
    const midi::SendGaps gaps;
    const std::vector<int> offsets = midi::SendOffsetsMs(messages, gaps);
    // open() returns once a JACK connection is in use, so the first message goes at once.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(offsets[i]));
        if (!output.send(messages[i])) {
            std::string line = PortFailure("send to", port, output.errorText());
            line.insert(line.size() - 1, " (" + std::to_string(i) + " of " + std::to_string(messages.size()) +
                                             " messages sent)");
            return line;
        }
    }
    if (!messages.empty())
        std::this_thread::sleep_until(start + std::chrono::milliseconds(offsets.back() +
                                                                        midi::GapAfterMs(messages.back(), gaps)));
    return std::nullopt;
}

// Where the finished messages go besides the lines: a .syx file, a .mid file,
// a MIDI port; "-" puts a file's bytes on standard output instead of the lines.
struct Delivery {
    bool json = false;
    QString syxName;   // empty: none
    QString midName;   // empty: none
    QString portName;  // empty: none
};

Outcome Deliver(const Rows& rows, const Delivery& d, int status) {
    const bool syxToStdout = d.syxName == QLatin1String("-");
    const bool midToStdout = d.midName == QLatin1String("-");
    Bytes syx;
    std::vector<midi::Message> messages;
    for (const Row& r : rows) {
        syx.insert(syx.end(), r.bytes.begin(), r.bytes.end());
        messages.push_back(r.bytes);
    }
    Bytes mid;
    if (!d.midName.isEmpty()) {
        try {
            mid = midi::StandardMidiFileBytes(messages);
        } catch (const std::invalid_argument& e) {
            throw BadInput{std::string("cannot make a .mid file: ") + e.what()};
        }
    }
    // The port is looked up before anything is written: an unknown one is bad input.
    std::optional<midi::PortInfo> port;
    if (!d.portName.isEmpty()) port = ChoosePort(d.portName, midi::ListOutputPorts());

    const auto write = [](const QString& name, const Bytes& bytes) -> std::optional<std::string> {
        const auto written = midi::WriteFileAtomically(std::filesystem::path(Utf8(name)), bytes);
        if (written.ok) return std::nullopt;
        return "nolv-cli: cannot write " + Utf8(name) + ": " + written.error + '\n';
    };
    if (!d.syxName.isEmpty() && !syxToStdout)
        if (auto failed = write(d.syxName, syx)) return {kExitOutputFailed, {}, *failed};
    if (!d.midName.isEmpty() && !midToStdout)
        if (auto failed = write(d.midName, mid)) return {kExitOutputFailed, {}, *failed};
    if (port)
        if (auto failed = SendAll(*port, messages)) return {kExitOutputFailed, {}, *failed};

    if (syxToStdout) return {status, std::string(syx.begin(), syx.end()), {}};
    if (midToStdout) return {status, std::string(mid.begin(), mid.end()), {}};
    return {status, d.json ? Json(rows) : Lines(rows), {}};
}

// ---------------------------------------------------------------------------
// Options

// No option starts with a digit, so "-12dB" or "-3" is a value: it is marked
// before the parser sees it and unmarked after.
constexpr QChar kValueMark = QChar(0xE000);

QStringList MarkValues(const QStringList& args) {
    QStringList out;
    bool afterDashDash = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--")) afterDashDash = true;
        const bool value = !afterDashDash && a.size() > 1 && a[0] == QLatin1Char('-') && a[1].isDigit();
        out << (value ? kValueMark + a : a);
    }
    return out;
}

QString Unmark(QString s) {
    if (s.startsWith(kValueMark)) s.remove(0, 1);
    return s;
}

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show help: of the tool, or of the command given.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};
    QCommandLineOption json{QStringLiteral("json"),
                            QStringLiteral("Print a JSON array of objects (description, message, valueText, bytes; "
                                           "decode adds valid) instead of lines.")};
    QCommandLineOption syx{QStringLiteral("syx"),
                           QStringLiteral("Write the messages as raw bytes, a .syx file, to FILE (\"-\": standard "
                                          "output, instead of the lines). decode: read raw bytes from FILE."),
                           QStringLiteral("FILE")};
    QCommandLineOption deviceId{QStringLiteral("device-id"),
                                QStringLiteral("Device ID byte of every GS message: 10-1F hexadecimal, 7F for all "
                                               "(default 10). GM System On keeps its own form."),
                                QStringLiteral("ID")};
    QCommandLineOption mid{QStringLiteral("mid"),
                           QStringLiteral("Also write the messages as a Standard MIDI File (format 0, one track, "
                                          "1 tick = 1 ms, each message at the time it is sent) to FILE (\"-\": "
                                          "standard output, instead of the lines)."),
                           QStringLiteral("FILE")};
    QCommandLineOption send{QStringLiteral("send"),
                            QStringLiteral("Also send the messages to the MIDI output port PORT (its number or name "
                                           "as listed by 'nolv-cli ports'), in order, 20 ms apart, 50 ms after GS "
                                           "Reset or GM System On."),
                            QStringLiteral("PORT")};
    QCommandLineOption type{QStringLiteral("type"),
                            QStringLiteral("decode: the insertion type (number or name) whose parameters the "
                                           "messages set, until a type message sets another."),
                            QStringLiteral("TYPE")};

    void AddTo(QCommandLineParser& p, const Command* command) const {
        p.addOption(help);
        if (!command) p.addOption(version);
        const Produces what = command ? command->produces : Produces::Messages;
        const bool messages = what == Produces::Messages || what == Produces::Decode;
        if (!command || messages || what == Produces::Ports) p.addOption(json);
        if (!command || messages) p.addOption(syx);
        if (!command || messages) p.addOption(mid);
        if (!command || messages) p.addOption(send);
        if (!command || what == Produces::Messages || what == Produces::Table) p.addOption(deviceId);
        if (!command || what == Produces::Decode) p.addOption(type);
    }
};

int ParseDeviceId(const QString& text) {
    QString t = Unmark(text).trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) t.remove(0, 2);
    bool ok = false;
    const int id = t.toInt(&ok, 16);
    if (!ok || !decode::IsValidDeviceId(id))
        throw BadInput{"device ID " + Quoted(Utf8(text)) + " is not one a GS module answers to: expected 10-1F "
                       "(hexadecimal) or 7F for all"};
    return id;
}

// The parser's help, named as the program is called in scripts whatever path
// started it, and ending with a line break.
std::string HelpText(const QCommandLineParser& p) {
    QString text = p.helpText();
    const qsizetype start = text.indexOf(QLatin1String("Usage: "));
    const qsizetype end = text.indexOf(QLatin1String(" [options]"));
    if (start == 0 && end > start) text.replace(7, end - 7, QStringLiteral("nolv-cli"));
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    return Utf8(text);
}

std::string ToolHelp(const Options& options) {
    QCommandLineParser p;
    std::string description =
        "Prints the GS system-exclusive messages of effect settings, one line per message:\n"
        "description TAB message [TAB value text]. Names, ranges and texts are those of\n"
        "the Nolv Manager windows.\n\nCommands:\n";
    for (const Command& c : kCommands) {
        std::string head = "  " + std::string(c.name) + (c.arguments.empty() ? "" : " " + std::string(c.arguments));
        description += head + "\n      " + std::string(c.summary) + "\n";
    }
    description +=
        "\n'nolv-cli help COMMAND' or 'nolv-cli COMMAND --help' tells more of one command.\n\n"
        "Exit status: 0 done; 1 decode found an invalid message; 2 bad input (unknown\n"
        "command, name, value or MIDI port, malformed hex, unreadable file), nothing\n"
        "printed; 3 the output could not be written or sent (a file, standard output,\n"
        "a MIDI port that cannot be opened or sent to; 'ports': no MIDI system answered).";
    p.setApplicationDescription(Q(description));
    options.AddTo(p, nullptr);
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                            QStringLiteral("COMMAND [ARGUMENTS...]"));
    return HelpText(p);
}

std::string CommandHelp(const Command& c, const Options& options) {
    QCommandLineParser p;
    p.setApplicationDescription(Q(c.details.empty() ? std::string(c.summary) : std::string(c.details)));
    options.AddTo(p, &c);
    p.addPositionalArgument(Q(c.name), Q(c.summary),
                            Q(std::string(c.name) + (c.arguments.empty() ? "" : " " + std::string(c.arguments))));
    return HelpText(p);
}

// ---------------------------------------------------------------------------

Outcome RunChecked(const QStringList& args, const InputReader& readStdin) {
    Options options;
    QCommandLineParser parser;
    options.AddTo(parser, nullptr);
    parser.addPositionalArgument(QStringLiteral("command"), QString());
    // The parser takes the first entry for the program's own name.
    if (!parser.parse(QStringList{QStringLiteral("nolv-cli")} + MarkValues(args))) throw BadInput{Utf8(parser.errorText()) + " (see 'nolv-cli --help')"};

    QStringList pos;
    for (const QString& a : parser.positionalArguments()) pos << Unmark(a);
    const Command* command = pos.isEmpty() ? nullptr : FindCommand(pos[0]);
    if (!pos.isEmpty() && !command)
        throw BadInput{"unknown command " + Quoted(Utf8(pos[0])) + ": expected one of " + CommandNames()};

    if (parser.isSet(options.help) || (command && command->name == "help")) {
        if (command && command->name == "help" && pos.size() > 1) {
            ExpectArgs(pos, 2, "help [COMMAND]");
            const Command* about = FindCommand(pos[1]);
            if (!about) throw BadInput{"unknown command " + Quoted(Utf8(pos[1])) + ": expected one of " + CommandNames()};
            return {kExitOk, CommandHelp(*about, options), {}};
        }
        return {kExitOk, command && command->name != "help" ? CommandHelp(*command, options) : ToolHelp(options), {}};
    }
    if (parser.isSet(options.version)) {
        if (!pos.isEmpty()) throw BadInput{"--version takes no command"};
        return {kExitOk, Utf8(QCoreApplication::applicationName() + QLatin1Char(' ') +
                              QCoreApplication::applicationVersion()) + '\n', {}};
    }
    if (!command) throw BadInput{"no command given: expected one of " + CommandNames() + " (see 'nolv-cli --help')"};

    // Options that do not belong to the command are refused rather than ignored.
    const Produces what = command->produces;
    const std::string name(command->name);
    const bool json = parser.isSet(options.json);
    const bool syx = parser.isSet(options.syx);
    const QString syxName = syx ? Unmark(parser.value(options.syx)) : QString();
    const bool messages = what == Produces::Messages || what == Produces::Decode;
    if (json && !messages && what != Produces::Ports)
        throw BadInput{"--json does not apply to '" + name + "': it is for commands that compute or decode messages, and ports"};
    if (syx && !messages)
        throw BadInput{"--syx does not apply to '" + name + "': it is for commands that compute or decode messages"};
    for (const QCommandLineOption* option : {&options.mid, &options.send})
        if (parser.isSet(*option) && !messages)
            throw BadInput{"--" + Utf8(option->names().first()) + " does not apply to '" + name +
                           "': it is for commands that compute or decode messages"};
    if (parser.isSet(options.deviceId) && what != Produces::Messages && what != Produces::Table)
        throw BadInput{"--device-id does not apply to '" + name + "': it is for commands that compute messages"};
    if (parser.isSet(options.type) && what != Produces::Decode)
        throw BadInput{"--type does not apply to '" + name + "': it is for decode"};
    if (syx && syxName.isEmpty()) throw BadInput{"--syx needs a file name, or - for standard output"};
    const bool syxToStdout = syx && what == Produces::Messages && syxName == QLatin1String("-");
    if (json && syxToStdout) throw BadInput{"--json and --syx - both want standard output: choose one"};
    Delivery delivery;
    delivery.json = json;
    if (syx && what == Produces::Messages) delivery.syxName = syxName;
    if (parser.isSet(options.mid)) {
        delivery.midName = Unmark(parser.value(options.mid));
        if (delivery.midName.isEmpty()) throw BadInput{"--mid needs a file name, or - for standard output"};
        if (delivery.midName == QLatin1String("-") && (json || syxToStdout))
            throw BadInput{std::string(json ? "--json" : "--syx -") + " and --mid - both want standard output: choose one"};
    }
    if (parser.isSet(options.send)) {
        delivery.portName = Unmark(parser.value(options.send));
        if (delivery.portName.trimmed().isEmpty()) throw BadInput{"--send needs a MIDI port: its number or name (see 'nolv-cli ports')"};
    }
    const int deviceId =
        parser.isSet(options.deviceId) ? ParseDeviceId(parser.value(options.deviceId)) : decode::kDefaultDeviceId;

    if (what == Produces::Listing) {
        if (name == "types") return {kExitOk, ListTypes(pos), {}};
        return {kExitOk, ListParams(pos), {}};
    }
    if (what == Produces::Table) return {kExitOk, RunTable(pos, deviceId), {}};
    if (what == Produces::Ports) return RunPorts(pos, json);

    Rows rows;
    int status = kExitOk;
    if (what == Produces::Decode) {
        std::optional<int> type;
        if (parser.isSet(options.type)) type = ChooseType(Unmark(parser.value(options.type)), true);
        decode::Decoded decoded;
        if (syx) {
            if (pos.size() > 1) throw BadInput{"decode reads either --syx FILE or MESSAGE arguments, not both"};
            const std::string bytes = ReadInputFile(syxName, readStdin);
            decoded = decode::DecodeBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), type);
        } else {
            std::string text;
            if (pos.size() > 1) {
                for (qsizetype i = 1; i < pos.size(); ++i) text += Utf8(pos[i]) + '\n';
            } else {
                const auto input = readStdin();
                if (!input) throw BadInput{"cannot read standard input"};
                text = *input;
            }
            decoded = decode::DecodeText(text, type);
        }
        if (!decoded.ok()) throw BadInput{decoded.error};
        if (decoded.rows.empty()) throw BadInput{"nothing to decode: expected hex bytes such as F0 41 10 42 12 ... F7"};
        for (auto& r : decoded.rows)
            rows.push_back({std::move(r.description), std::move(r.message), std::move(r.valueText), std::move(r.bytes), r.valid});
        status = decoded.allValid() ? kExitOk : kExitInvalidMessages;
        // An invalid message is never sent on or saved: what the module would
        // make of it is anybody's guess.
        if (status != kExitOk && (!delivery.midName.isEmpty() || !delivery.portName.isEmpty()))
            return {status, json ? Json(rows) : Lines(rows),
                    "nolv-cli: nothing sent or written: --send and --mid take only valid messages\n"};
        return Deliver(rows, delivery, status);
    }

    if (name == "type") rows = RunType(pos);
    else if (name == "assign") rows = RunAssign(pos);
    else if (name == "param") rows = RunParam(pos);
    else if (name == "sys") rows = RunSys(pos);
    else if (name == "sub") rows = RunSub(pos);
    else if (name == "gm") rows = RunFixed(pos, calc::FixedMessage::GmSystemOn);
    else rows = RunFixed(pos, calc::FixedMessage::GsReset);

    for (Row& r : rows) {
        r.message = decode::WithDeviceId(r.message, deviceId);
        r.bytes = decode::WithDeviceId(r.bytes, deviceId);
    }
    return Deliver(rows, delivery, kExitOk);
}

}  // namespace

Outcome Run(const QStringList& args, const InputReader& readStdin) {
    try {
        return RunChecked(args, readStdin);
    } catch (const BadInput& bad) {
        return {kExitBadInput, {}, "nolv-cli: " + bad.text + '\n'};
    }
}

}  // namespace nolv::cli
