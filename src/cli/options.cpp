#include "cli/options.hpp"

#include <algorithm>

#include "cli/choose.hpp"
#include "cli/text.hpp"
#include "core/gs/data_set.hpp"

namespace nolv::cli {

namespace {

// A word the user wrote with the private-use mark in front has it taken off, as
// every word and value always had.
constexpr std::string_view kValueMark = "\xEE\x80\x80";  // U+E000

std::string Unmarked(std::string s) {
    if (s.starts_with(kValueMark)) s.erase(0, kValueMark.size());
    return s;
}

// "-12dB", "-3": a value, not an option.
bool IsValueWord(const std::string& a) {
    if (a.size() < 2 || a[0] != '-') return false;
    const std::u32string rest = text::Decode(std::string_view(a).substr(1, 4));
    return !rest.empty() && text::IsDigit(rest[0]);
}

// The description wrapped to 79 columns beside the names, as the help of command-line
// tools is laid out: lines broken at the last blank that fits, or where a line ends.
std::string Wrapped(std::string_view names, std::size_t nameWidth, std::string_view description) {
    const std::u32string d = text::Decode(description);
    const std::u32string n = text::Decode(names);
    std::size_t nameIndex = 0;
    const auto nextNames = [&] {
        const std::u32string section = n.substr(std::min(nameIndex, n.size()), nameWidth);
        nameIndex += section.size();
        return section;
    };
    std::u32string text;
    const long len = static_cast<long>(d.size());
    const long max = 79 - static_cast<long>(2 + nameWidth + 1);
    long lineStart = 0;
    long lastBreakable = -1;
    long x = 0;
    for (long i = 0; i < len; ++i) {
        ++x;
        const char32_t c = d[static_cast<std::size_t>(i)];
        if (text::IsSpace(c)) lastBreakable = i;
        long breakAt = -1;
        long nextLineStart = -1;
        if (x > max && lastBreakable != -1) {
            breakAt = lastBreakable;
            nextLineStart = lastBreakable + 1;
        } else if ((x > max - 1 && lastBreakable == -1) || i == len - 1) {
            breakAt = i + 1;
            nextLineStart = breakAt;
        } else if (c == U'\n') {
            breakAt = i;
            nextLineStart = i + 1;
        }
        if (breakAt != -1) {
            std::u32string section = nextNames();
            section.resize(std::max(section.size(), nameWidth), U' ');
            text += U"  " + section + U' ';
            text += d.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(breakAt - lineStart));
            text += U'\n';
            x = 0;
            lastBreakable = -1;
            lineStart = nextLineStart;
            if (lineStart < len && text::IsSpace(d[static_cast<std::size_t>(lineStart)])) ++lineStart;
            i = lineStart;
        }
    }
    while (nameIndex < n.size()) text += U"  " + nextNames() + U'\n';
    return text::Encode(text);
}

struct Positional {
    std::string name;
    std::string description;
    std::string syntax;
};

// The help of a list of options and one positional argument, named as the program
// is called in scripts.
std::string HelpText(std::string_view description, const std::vector<const Option*>& options,
                     const Positional& positional) {
    std::string text = "Usage: nolv-cli";
    if (!options.empty()) text += " [options]";
    text += " " + positional.syntax + "\n";
    if (!description.empty()) text += std::string(description) + "\n";
    text += "\n";
    if (!options.empty()) text += "Options:\n";
    std::vector<std::string> names;
    std::size_t longest = 0;
    for (const Option* o : options) {
        std::string list;
        for (const std::string_view name : o->names)
            list += (list.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + std::string(name);
        if (!o->valueName.empty()) list += " <" + std::string(o->valueName) + ">";
        longest = std::max(longest, text::Decode(list).size());
        names.push_back(std::move(list));
    }
    const std::size_t width = std::min<std::size_t>(50, longest + 1);
    for (std::size_t i = 0; i < options.size(); ++i) text += Wrapped(names[i], width, options[i]->description);
    if (!options.empty()) text += "\n";
    text += "Arguments:\n";
    text += Wrapped(positional.name, width, positional.description);
    if (!text.ends_with('\n')) text += '\n';
    return text;
}

}  // namespace

const Option* Parser::Find(std::string_view name) const {
    for (const Option* o : options_)
        if (std::find(o->names.begin(), o->names.end(), name) != o->names.end()) return o;
    return nullptr;
}

bool Parser::Found(std::string_view name) {
    if (const Option* o = Find(name)) {
        found_.emplace_back(o, std::string());
        return true;
    }
    unknown_.emplace_back(name);
    return false;
}

bool Parser::TakeValue(std::string_view name, const std::string& argument, std::size_t& i, const Args& args) {
    const Option* o = Find(name);
    if (!o) return true;
    const std::size_t assign = argument.find('=');
    if (!o->valueName.empty()) {
        if (assign == std::string::npos) {
            if (++i == args.size()) {
                error_ = "Missing value after '" + argument + "'.";
                return false;
            }
            found_.back().second = args[i];
        } else {
            found_.back().second = argument.substr(assign + 1);
        }
    } else if (assign != std::string::npos) {
        error_ = "Unexpected value after '" + argument.substr(0, assign) + "'.";
        return false;
    }
    return true;
}

bool Parser::Parse(const Args& args) {
    bool error = false;
    bool dashDash = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        if (dashDash || IsValueWord(argument)) {
            positional_.push_back(Unmarked(argument));
        } else if (argument.starts_with("--")) {
            if (argument.size() > 2) {
                const std::string name = argument.substr(2, argument.find('=', 2) - 2);
                if (!Found(name) || !TakeValue(name, argument, i, args)) error = true;
            } else {
                dashDash = true;
            }
        } else if (argument.starts_with('-')) {
            if (argument.size() == 1) {
                positional_.push_back(argument);
                continue;
            }
            // Short options run together: "-h", "-oFILE", "-o=FILE".
            std::string name;
            bool valueFound = false;
            for (std::size_t pos = 1; pos < argument.size(); ++pos) {
                name = argument.substr(pos, 1);
                if (!Found(name)) {
                    error = true;
                    continue;
                }
                if (!Find(name)->valueName.empty()) {
                    if (pos + 1 < argument.size()) {
                        if (argument[pos + 1] == '=') ++pos;
                        found_.back().second = argument.substr(pos + 1);
                        valueFound = true;
                    }
                    break;
                }
                if (pos + 1 < argument.size() && argument[pos + 1] == '=') break;
            }
            if (!valueFound && Find(name) && !TakeValue(name, argument, i, args)) error = true;
        } else {
            positional_.push_back(Unmarked(argument));
        }
        if (i >= args.size()) break;
    }
    if (error_.empty() && unknown_.size() == 1) error_ = "Unknown option '" + unknown_.front() + "'.";
    if (error_.empty() && unknown_.size() > 1) {
        error_ = "Unknown options: ";
        for (std::size_t i = 0; i < unknown_.size(); ++i) error_ += (i ? ", " : "") + unknown_[i];
        error_ += ".";
    }
    return !error;
}

bool Parser::isSet(const Option& o) const {
    return std::any_of(found_.begin(), found_.end(), [&](const auto& f) { return f.first == &o; });
}

std::string Parser::value(const Option& o) const {
    for (auto it = found_.rbegin(); it != found_.rend(); ++it)
        if (it->first == &o) return Unmarked(it->second);
    return {};
}

Options::Options()
    : help{{"h", "help"}, "Show help: of the tool, or of the command given.", ""},
      version{{"version"}, "Show the version.", ""},
      json{{"json"},
           "Print a JSON array of objects instead of lines: description, message, "
           "valueText, bytes, length, and what the message sets (kind, type, "
           "parameter, value, text, address; null where it does not apply); "
           "decode adds valid, and line for text. monitor: one object per line "
           "(JSON Lines) with its time.",
           ""},
      syx{{"syx"},
          "Write the messages as raw bytes, a .syx file, to FILE (\"-\": standard "
          "output, instead of the lines). decode: read raw bytes, or a .mid file's "
          "system-exclusive events, from FILE.",
          "FILE"},
      deviceId{{"device-id"},
               "Device ID byte of every GS message: 10-1F hexadecimal, 7F for all "
               "(default 10). GM System On keeps its own form.",
               "ID"},
      mid{{"mid"},
          "Also write the messages as a Standard MIDI File (format 0, one track, no "
          "tempo event: the default 120 BPM applies; each message on a tick of its "
          "own, at least the sending gap after the one before) to FILE (\"-\": "
          "standard output, instead of the lines).",
          "FILE"},
      send{{"send"},
           "Also send the messages to the MIDI output port PORT (its number or name "
           "as listed by 'nolv-cli ports'), in order, 20 ms apart, 50 ms after GS "
           "Reset, GM System On or an insertion type message.",
           "PORT"},
      type{{"type"},
           "decode: the insertion type (number or name) whose parameters the "
           "messages set, until a type message sets another.",
           "TYPE"},
      ppq{{"ppq"}, "With --mid: ticks per quarter note of the .mid file, 1-32767 (default 480).", "N"},
      midStart{{"mid-start"},
               "With --mid: the tick of the first message, 0-268435455 (default 0); 1920 is the "
               "second 4/4 bar at 480 ticks per quarter note.",
               "TICKS"},
      reset{{"reset"}, "setting, preset save: start with GS Reset.", ""},
      controllers{{"controllers"},
                  "setting, preset: the mix of the parts of port A as control changes on the "
                  "part's channel (CC7 level, CC10 pan, CC91 reverb, CC93 chorus, CC94 delay) "
                  "instead of data sets; port B's parts and a random pan keep theirs. Not with "
                  "--syx.",
                  ""},
      asSetting{{"setting"},
                "decode: print the one 'nolv-cli setting' command line that sends what the "
                "messages set, applied as the module applies them (.syx or .mid with --syx); "
                "read: print the 'nolv-cli setting' command line that sends the setting read, "
                "instead of its messages.",
                ""},
      in{{"in"},
         "read, monitor, defaults learn: the MIDI input port PORT the module's messages arrive at (its number or "
         "name as listed by 'nolv-cli ports', a port marked in).",
         "PORT"},
      timeout{{"timeout"},
              "read, defaults learn: how long each reply of the module is waited for, 50-5000 ms (default 300).",
              "MS"},
      count{{"count"}, "monitor: stop after N messages, 1-1000000000.", "N"},
      seconds{{"seconds"}, "monitor: stop after S seconds, 1-31536000.", "S"},
      setup{{"setup"},
            "song apply: the new setup, from a .syx file, a .mid file (its setup before the first "
            "note) or a text file of hex messages.",
            "SETUP"},
      preset{{"preset"}, "song apply: the new setup is the preset NAME.", "NAME"},
      output{{"o", "output"}, "song apply: write the one song given to OUT.", "OUT"},
      inPlace{{"in-place"}, "song apply: write every song given over itself.", ""},
      dryRun{{"dry-run"}, "song apply: say what would change, and write nothing.", ""},
      insertBar{{"insert-bar"},
                "song apply: where the setup does not fit before the first note, insert one bar of "
                "the song's own time signature at the start (everything after it one bar later).",
                ""},
      from{{"from"}, "play: start at bar BAR (from 1).", "BAR"},
      loop{{"loop"}, "play: play bars FROM to TO (from 1) again and again, until stopped.", "FROM-TO"},
      changesOnly{{"changes-only"},
                  "setting, preset, song apply: leave out the insertion parameters equal to their type's "
                  "default, which the type message sets anyway (only when the type message is sent too), and "
                  "say how many rows were left out; needs the defaults learned with 'nolv-cli defaults learn'.",
                  ""} {}

std::vector<const Option*> Options::For(const Command* command) const {
    std::vector<const Option*> out{&help};
    if (!command) out.push_back(&version);
    const Produces what = command ? command->produces : Produces::Messages;
    const bool messages = ProducesMessages(what) || what == Produces::Decode;
    if (!command || messages || what == Produces::Ports || what == Produces::Monitor) out.push_back(&json);
    if (!command || messages) out.push_back(&syx);
    if (!command || messages) out.push_back(&mid);
    if (!command || messages) out.push_back(&ppq);
    if (!command || messages) out.push_back(&midStart);
    if (!command || messages || what == Produces::Play || what == Produces::Defaults) out.push_back(&send);
    if (!command || ProducesMessages(what) || what == Produces::Table || what == Produces::Song ||
        what == Produces::Play || what == Produces::Defaults)
        out.push_back(&deviceId);
    if (!command || what == Produces::Decode) out.push_back(&type);
    if (!command || what == Produces::Setting) out.push_back(&reset);
    if (!command || what == Produces::Setting) out.push_back(&controllers);
    if (!command || what == Produces::Decode || what == Produces::Read) out.push_back(&asSetting);
    if (!command || what == Produces::Read || what == Produces::Monitor || what == Produces::Defaults)
        out.push_back(&in);
    if (!command || what == Produces::Read || what == Produces::Defaults) out.push_back(&timeout);
    if (!command || what == Produces::Monitor) out.push_back(&count);
    if (!command || what == Produces::Monitor) out.push_back(&seconds);
    if (!command || what == Produces::Song || what == Produces::Play)
        for (const Option* o : {&setup, &preset}) out.push_back(o);
    if (!command || what == Produces::Song)
        for (const Option* o : {&output, &inPlace, &dryRun, &insertBar}) out.push_back(o);
    if (!command || what == Produces::Setting || what == Produces::Song) out.push_back(&changesOnly);
    if (!command || what == Produces::Play)
        for (const Option* o : {&from, &loop}) out.push_back(o);
    return out;
}

void Options::AddTo(Parser& p, const Command* command) const {
    for (const Option* o : For(command)) p.Add(*o);
}

int ParseDeviceId(const std::string& text) {
    std::string t = text::Trimmed(text);
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.erase(0, 2);
    long long id = 0;
    if (!text::ToLongLong(t, id, 16) || id < 0 || id > 0x7FFFFFFF || !gs::IsValidDeviceId(static_cast<int>(id)))
        throw BadInput{"device ID " + Quoted(text) +
                       " is not one a GS module answers to: expected 10-1F "
                       "(hexadecimal) or 7F for all"};
    return static_cast<int>(id);
}

long long ParseCount(const std::string& text, std::string_view option, long long min, long long max) {
    long long n = 0;
    const bool ok = text::ToLongLong(text::Nfkc(text), n);
    if (!ok || n < min || n > max)
        throw BadInput{std::string(option) + " " + Quoted(text) + " is out of range: expected " + std::to_string(min) +
                       "-" + std::to_string(max)};
    return n;
}

std::string ToolHelp(const Options& options) {
    std::string description =
        "Prints the GS system-exclusive messages of effect settings, one line per message:\n"
        "description TAB message [TAB value text]. Names, ranges and texts are those of\n"
        "the Nolv Manager windows.\n\nCommands:\n";
    for (const Command& c : Commands()) {
        std::string head = "  " + std::string(c.name) + (c.arguments.empty() ? "" : " " + std::string(c.arguments));
        description += head + "\n      " + std::string(c.summary) + "\n";
    }
    description +=
        "\n'nolv-cli help COMMAND' or 'nolv-cli COMMAND --help' tells more of one command;\n"
        "'nolv-cli help values' how names and values are read.\n\n"
        "Exit status: 0 done; 1 decode found an invalid message or text that is no\n"
        "message, or song could not do one of its songs; 2 bad input (unknown\n"
        "command, name, value or MIDI port, unreadable file, decode input over\n"
        "64 MiB), nothing printed (decode: nothing more);\n"
        "3 the output could not be written or sent (a file, standard output, a MIDI\n"
        "port that cannot be opened or sent to; 'ports': no MIDI system answered), or\n"
        "memory ran out. A reader that goes away (nolv-cli table insertion | head) ends\n"
        "nolv-cli as it ends other tools: quietly, by SIGPIPE (status 141 in the shell).";
    return HelpText(description, options.For(nullptr),
                    {"command", "One of the commands above.", "COMMAND [ARGUMENTS...]"});
}

std::string CommandHelp(const Command& c, const Options& options) {
    std::string details = c.details.empty() ? std::string(c.summary) : std::string(c.details);
    if (c.produces == Produces::Setting) details += "\n\n" + SettingNamesHelp();
    return HelpText(details, options.For(&c),
                    {std::string(c.name), std::string(c.summary),
                     std::string(c.name) + (c.arguments.empty() ? "" : " " + std::string(c.arguments))});
}

}  // namespace nolv::cli
