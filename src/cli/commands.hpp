#pragma once
// The command table: each command's name, synopsis, help and handler, and what
// it produces (which decides the options it takes).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/common.hpp"

namespace nolv::effect_setting {
class Setting;
}

namespace nolv::cli {

enum class Produces : std::uint8_t {
    Messages,  // rows of messages: --json, --syx, --device-id, --send, --mid apply
    Setting,   // a whole setting's messages: as Messages, and --reset
    Table,     // a tab-separated sheet: --device-id applies
    Decode,    // decoded rows: --json, --send, --mid apply, --syx and --type name the input
    Ports,     // MIDI ports: --json applies
    Read,  // the module's setting read back: as Messages (--send names where the requests go), --in, --setting, --timeout
    Monitor,   // what arrives at a MIDI input: --in, --count, --seconds, --json
    Listing,   // plain text
    Song,      // songs read and written: --setup, --preset, -o, --in-place, --dry-run, --insert-bar, --device-id
    Play,      // a song played to a port: --send, --setup, --preset, --from, --loop, --device-id
    Defaults,  // the insertion types' defaults learned from the module: --in, --send, --timeout, --device-id
    Help,      // the help of the tool or of a command
};

struct Command {
    std::string_view name;
    std::string_view arguments;  // synopsis after the name
    std::string_view summary;    // one line for the command list
    std::string_view details;    // what --help of the command adds
    Produces produces;
    Outcome (*run)(const Invocation&);
};

std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);
std::string CommandNames();  // "types, params, …"

// The handlers, by the file they live in.
// message_commands.cpp
Rows TypeRows(const Invocation& inv);
Rows AssignRows(const Invocation& inv);
Rows ParamRows(const Invocation& inv);
Rows SysRows(const Invocation& inv);
Rows SubRows(const Invocation& inv);
Rows GmRows(const Invocation& inv);
Rows GsRows(const Invocation& inv);
// reference.cpp
Outcome RunTypes(const Invocation& inv);
Outcome RunParams(const Invocation& inv);
Outcome RunTable(const Invocation& inv);
// decode_command.cpp
Outcome RunDecode(const Invocation& inv);
// The commands that need MIDI ports run in the Qt part (cli/qt_part.hpp): qt/ports.cpp,
// qt/module_commands.cpp, qt/play_command.cpp.
Outcome RunPorts(const Invocation& inv);
Outcome RunRead(const Invocation& inv);
Outcome RunMonitor(const Invocation& inv);
// defaults_commands.cpp ('defaults learn' runs in the Qt part: qt/learn_command.cpp)
Outcome RunDefaults(const Invocation& inv);
// The setting without the parameters its type message sets anyway (--changes-only),
// with the note that says how many rows were left out; bad input when the
// defaults of its type were never learned for the device ID.
effect_setting::Setting ChangesOnly(const effect_setting::Setting& s, const Invocation& inv, std::string& note);
// setting_commands.cpp
Outcome RunSetting(const Invocation& inv);
Outcome RunPreset(const Invocation& inv);
std::string SettingNamesHelp();
// song_commands.cpp
Outcome RunSong(const Invocation& inv);
// The messages of --setup SETUP or --preset NAME, in the module's order; with
// --changes-only without what the type sets anyway, and `note` says how much.
std::vector<gs::Bytes> NewSetup(const Invocation& inv, std::string* note = nullptr);
Outcome RunPlay(const Invocation& inv);
// A whole setting's rows as 'setting' prints them, each with what it sets (for --json).
Rows SettingToRows(const effect_setting::Setting& s, std::uint8_t deviceId);

// Commands whose rows are messages to print, save or send.
constexpr bool ProducesMessages(Produces p) {
    return p == Produces::Messages || p == Produces::Setting || p == Produces::Read;
}

}  // namespace nolv::cli
