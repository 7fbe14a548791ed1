#include "cli/commands.hpp"

#include "cli/delivery.hpp"
#include "cli/qt_part.hpp"

namespace nolv::cli {

// The commands that need MIDI ports are the Qt part's, loaded for them alone.
Outcome RunPorts(const Invocation& inv) { return RunInQtPart("ports", inv); }
Outcome RunRead(const Invocation& inv) { return RunInQtPart("read", inv); }
Outcome RunMonitor(const Invocation& inv) { return RunInQtPart("monitor", inv); }
Outcome RunPlay(const Invocation& inv) { return RunInQtPart("play", inv); }

namespace {

// A command that computes messages: its rows go wherever the options say.
template <Rows (*MakeRows)(const Invocation&)>
Outcome Messages(const Invocation& inv) {
    return Deliver(MakeRows(inv), inv.delivery, kExitOk);
}

const Command kCommands[] = {
    {"types", "", "list the insertion types by category, with their numbers",
     "Lists the 11 categories and, under each, its types as numbered in the Insertion tab.", Produces::Listing,
     RunTypes},
    {"params", "TYPE", "list the parameters of an insertion type",
     "One line per parameter: position, list text, address byte, range.\n"
     "TYPE is a type number 1-64 or its name (\"16\", \"HexaChorus\", \"16 HexaChorus\").",
     Produces::Listing, RunParams},
    {"type", "TYPE", "the insertion effect type message",
     "TYPE is a type number 0-64 or its name (\"16\", \"HexaChorus\", \"16 HexaChorus\").", Produces::Messages,
     Messages<TypeRows>},
    {"assign", "PART on|off", "the insertion effect assign message of a part",
     "PART is 1-16; on assigns the insertion effect to the part, off takes it away.", Produces::Messages,
     Messages<AssignRows>},
    {"param", "TYPE PARAMETER VALUE", "an insertion parameter message",
     "TYPE is a type number 1-64 or its name. PARAMETER is its position (as listed by\n"
     "'params TYPE') or its list text, or the beginning of one (\"Pre Dly\", \"trem rate\").\n"
     "VALUE is a plain number for the value itself, or a value text with its sign or\n"
     "unit where only one value shows it (\"-12\", \"10ms\", \"400Hz\", \"HPF\").\n"
     "See 'nolv-cli help values'.",
     Produces::Messages, Messages<ParamRows>},
    {"sys", "macro EFFECT MACRO | param EFFECT PARAMETER VALUE", "a system effect message",
     "sys macro EFFECT MACRO: EFFECT is reverb, chorus or delay (EQ has no macros);\n"
     "MACRO is its position in the macro list or its text (\"Hall1\", \"hall2\").\n"
     "sys param EFFECT PARAMETER VALUE: EFFECT is reverb, chorus, delay or eq;\n"
     "PARAMETER is its position or its list text, with or without \"[88] \"; VALUE is a\n"
     "plain number for the value itself or a value text (\"-12dB\", \"-12\", \"4kHz\").\n"
     "For the EQ ON and EQ OFF entries VALUE is the part 1-16.\n"
     "See 'nolv-cli help values'.",
     Produces::Messages, Messages<SysRows>},
    {"sub", "send TARGET LEVEL | source 1|2 SOURCE | depth 1|2 DEPTH | eq on|off",
     "an Ins.Sub message: send level, control source or depth, send EQ switch",
     "sub send TARGET LEVEL: TARGET is reverb, chorus or delay, LEVEL 0-127.\n"
     "sub source 1|2 SOURCE: SOURCE is a controller number 0-127 or its name (\"Bend\").\n"
     "sub depth 1|2 DEPTH: DEPTH is 0-127 or its value text where only one value shows it.\n"
     "sub eq on|off: the send EQ switch.\n"
     "Each line names the setting first (\"EFX Control Source 1: Bend\").",
     Produces::Messages, Messages<SubRows>},
    {"gm", "", "GM System On", "The fixed message F0 7E 7F 09 01 F7; --device-id leaves it as it is.",
     Produces::Messages, Messages<GmRows>},
    {"gs", "", "GS Reset", "The fixed message F0 41 10 42 12 40 00 7F 00 41 F7.", Produces::Messages, Messages<GsRows>},
    {"table", "insertion|system|sub|part", "print a tab-separated reference sheet of every value",
     "insertion: one row per type 01-64, per parameter, per value from min to max.\n"
     "system: macros one row each, parameters one row per value, EQ on/off one row per part.\n"
     "sub: every send level, control source, control depth and send EQ switch.\n"
     "part: every value of the level, pan, chorus, reverb and delay send of the parts\n"
     "A01-A16 (40 1x ..) and B01-B16 (50 1x ..), with the name 'setting' takes, the\n"
     "address and the default.\n"
     "The first line names the columns.",
     Produces::Table, RunTable},
    {"decode", "[FILE | MESSAGE...]", "check messages and name what they set",
     "Reads text from the arguments or, without them, from standard input, and\n"
     "decodes every run of hex bytes from F0 to F7 in it: any spacing and case, commas,\n"
     "0x before a byte, several messages on a line or one over several lines, words\n"
     "around them (time stamps, \"SysEx\", a label: an event-list line such as\n"
     "\"0001:01:000 SysEx F0 41 10 42 12 40 00 7F 00 41 F7\" reads as its message).\n"
     "One argument that names a file reads that file, told by its content: a\n"
     "Standard MIDI File (\"MThd\"), raw bytes (starting with the byte F0), or text.\n"
     "Or raw bytes with --syx FILE (\"-\" for standard input); a Standard MIDI File\n"
     "given so is read as its system-exclusive events in time order.\n"
     "For each message one line: what it sets, or \"invalid:\" and every fault\n"
     "(framing, manufacturer, device ID, model, command, checksum, value); a tab; the\n"
     "message; a tab and the value text where there is one. A line with no message,\n"
     "or a word that breaks one off, is reported on standard error with its line\n"
     "number. Exit status 1 when anything was invalid; the valid messages are printed\n"
     "all the same. An insertion parameter is named for the type given with --type or\n"
     "set earlier in the same input.\n"
     "Lines are printed as the input is read; input over 64 MiB is refused (status 2,\n"
     "after what was decoded before it; a larger file before anything).\n"
     "With --send or --mid the messages go to a MIDI port or a .mid file, but only\n"
     "when every one is valid (a .syx file of a whole setting is sent as it is); the\n"
     "lines follow once they have gone out.",
     Produces::Decode, RunDecode},
    {"ports", "", "list the MIDI ports to send to and to listen to",
     "One line per MIDI port of the ALSA sequencer and of JACK: its number, a tab,\n"
     "its name, a tab, ALSA or JACK, a tab, and out for a port to send to (--send)\n"
     "or in for a port to listen to (--in). The output ports come first, so their\n"
     "numbers do not change when input ports come and go. A system that cannot be\n"
     "asked (no ALSA sequencer device, no JACK server running) gets a note on\n"
     "standard error; the exit status is 0 when at least one system was asked and\n"
     "3 when neither could be. A JACK server is never started.",
     Produces::Ports, RunPorts},
    {"read", "--in PORT --send PORT", "read the module's current effect setting",
     "Asks the module for a whole effect setting with Data Request 1 (RQ1) messages\n"
     "sent to --send PORT, and reads its Data Set 1 answers arriving at --in PORT:\n"
     "the insertion type first, then that type's parameters, the sends and controls,\n"
     "the system effects' macros and parameters, the part switches and every part's\n"
     "level, pan and sends, the rows of one address block with one request of the\n"
     "size that covers them. One request\n"
     "at a time, the next once the reply is in and at least 40 ms after the one\n"
     "before; each reply is waited for --timeout ms (300). A request without an\n"
     "answer is asked once more, a block still unanswered row by row. A reply must\n"
     "carry the address and size asked for, the device ID (--device-id, 10 by\n"
     "default) and the GS model, with a right checksum; any other is not used. When\n"
     "the first three requests go unanswered the module is taken as not answering.\n"
     "Prints the setting as 'setting' prints it (lines, --json, --syx, --mid), or\n"
     "with --setting the 'nolv-cli setting' command line that sends it. Requests are\n"
     "never written into a file. Each unanswered row, each answer refused (a value\n"
     "the setting cannot hold) and each reply not used gets a note on standard\n"
     "error; the exit status is 1 when some rows went unanswered or were refused\n"
     "(the rest is printed) and 3 when none was answered or the port stopped.",
     Produces::Read, RunRead},
    {"monitor", "--in PORT", "print the messages arriving at a MIDI input port",
     "One line per message as it arrives: the time, a tab, what it sets (as decode\n"
     "names it; \"invalid:\" and the faults for one that is not right), a tab, the\n"
     "message, and a tab and the value text where there is one. With --json one JSON\n"
     "object per line (JSON Lines, not an array: each line stands alone, as the\n"
     "messages come): time, and the fields of 'decode --json' (description, message,\n"
     "valueText, bytes, length, valid, kind, type, parameter, value, text, address).\n"
     "Timing Clock and Active Sensing are left out. Runs until interrupted (Ctrl+C;\n"
     "status 0), or --count messages or --seconds have passed; what arrived before\n"
     "then is printed first. A port that goes away, or a JACK server that stops, ends\n"
     "it, after every message that came before, with a line saying so (status 3).\n"
     "Messages that came while the port's buffer was full are lost; on every end a\n"
     "note on standard error says how many, when any were.",
     Produces::Monitor, RunMonitor},
    {"setting", "TYPE [NAME=VALUE]...", "the messages of a whole effect setting, in the module's order",
     "TYPE is the insertion type (number or name, as 'type' takes it), or - for none.\n"
     "NAME=VALUE sets one row; every row not named is left as the module has it.\n"
     "NAME is a parameter of the type (its position or its name, as 'params TYPE'\n"
     "lists it) or one of the names below; VALUE a number in the row's range or its\n"
     "value text, on/off for parts. With --reset the messages start with GS Reset.\n"
     "partN.level, partN.pan, partN.chorus, partN.reverb, partN.delay (partbN.... for\n"
     "port B) take 0-127; a pan also L63-L1, C, R1-R63 or random (0).\n"
     "Order: GS Reset, reverb/chorus/delay (each macro before its parameters), EQ,\n"
     "the insertion type and its parameters by address, sends and controls, part\n"
     "assigns, EQ part switches, the parts' level, pan and sends. The gap after GS\n"
     "Reset and after the type is the longer one, 50 ms instead of 20 (the module\n"
     "loads defaults), when sending as well as in a .mid file.",
     Produces::Setting, RunSetting},
    {"preset", "list | show NAME | save NAME TYPE [NAME=VALUE]...", "named settings kept as .syx files",
     "Presets are kept in $XDG_DATA_HOME/nolv-manager/presets (~/.local/share/...),\n"
     "one .syx file each, so a sequencer can load them too.\n"
     "preset list: one line per preset (name, and why it cannot be read where it\n"
     "cannot). preset show NAME: its messages. preset save NAME TYPE [NAME=VALUE]...:\n"
     "saves the setting that 'setting' takes with these arguments and prints it.",
     Produces::Setting, RunPreset},
    {"song", "show FILE... | apply FILE... (--setup SETUP | --preset NAME) (-o OUT | --in-place)",
     "show or replace the effect setup of songs (.mid files)",
     "A song's setup is the system-exclusive messages of an effect setting (GS Reset,\n"
     "the insertion effect, the system effects, the part switches) before its first\n"
     "note of any channel; every other event is the song's own.\n"
     "song show FILE...: one line per song: the file, a tab, where the setup sits\n"
     "(its track and the ticks of its first and last message), a tab, the\n"
     "'nolv-cli setting' command line that sends it.\n"
     "song apply FILE... --setup SETUP | --preset NAME: each song with that setup in\n"
     "place of its own: the old setup events taken out, the new messages where the\n"
     "old began (or at tick 0 of the first track when it had none), each at least\n"
     "its sending gap (20 ms; 50 ms after GS Reset and the type) after the one\n"
     "before, counted with the song's tempo. Every other event keeps its bytes and\n"
     "absolute tick. SETUP is a .syx file, a .mid file (its setup before the first\n"
     "note: a setup file or another song) or a text file of hex messages.\n"
     "Written with -o OUT (one song) or --in-place (every song over itself); with\n"
     "--dry-run only said. One line per song on standard output; a song that\n"
     "cannot be done is said on standard error and the others are still done.\n"
     "A song whose setup would not end (last gap included) by its first note is\n"
     "refused, unless --insert-bar: then one bar of the song's own time signature\n"
     "goes in at the start (its meta events at tick 0 stay, everything else moves\n"
     "one bar later) and the setup starts that bar. Exit status 1 if any song failed.",
     Produces::Song, RunSong},
    {"play", "SONG --send PORT [--setup SETUP | --preset NAME] [--from BAR | --loop FROM-TO]",
     "play a song (.mid) to a MIDI port, with its own effect setup or another",
     "Sends the setup first (the song's own, or --setup SETUP / --preset NAME as\n"
     "'song apply' takes them), each message its sending gap after the one before,\n"
     "then every event of the song but its own setup, on its tempo map. On JACK each\n"
     "event goes at its own frame within the cycle. --from BAR starts at that bar\n"
     "(from 1), after the programs, controllers and system-exclusive messages before\n"
     "it; --loop FROM-TO plays those bars again and again until stopped, the notes\n"
     "still on at the loop's end let go there. Ctrl+C or SIGTERM stops it. At the\n"
     "end, on a stop and when the port goes away, every channel gets All Notes Off,\n"
     "Reset All Controllers and the sustain pedal up. One line on standard output:\n"
     "the song, a tab, \"played to the end\" or \"stopped at bar B:BEAT (M:SS.mmm)\".\n"
     "Exit status 3 when the port could not be opened or went away while playing.",
     Produces::Play, RunPlay},
    {"defaults", "learn --in PORT --send PORT | show [TYPE]",
     "learn the insertion types' defaults from the module, or show them",
     "A type message (40 03 00) makes the module load the type's defaults for every\n"
     "parameter; nolv-cli has no table of them and learns them from the module.\n"
     "defaults learn --in PORT --send PORT: reads the module's current setting first\n"
     "(as 'read' does), then for each type 01-64 sends the type message, waits 50 ms\n"
     "and reads the type and its parameters back (one request for the block, row by\n"
     "row where it goes unanswered; --timeout as for 'read'), and at the end sends\n"
     "the insertion effect read first back (type, parameters, sends and controls), so\n"
     "the module is left as it was: also when Ctrl+C cancels or the module stops\n"
     "answering. Progress goes to standard error. Only a whole learning is stored, in\n"
     "$XDG_DATA_HOME/nolv-manager/defaults-ID.txt (~/.local/share/...; ID the device\n"
     "ID, --device-id), and the line on standard output says where. Exit status 1\n"
     "when cancelled, 3 when the module stopped answering or a port failed.\n"
     "defaults show [TYPE]: one line per learned parameter: the type, a tab, the\n"
     "parameter's position, its name, its address, the value and its value text.\n"
     "Status 2 when nothing was learned for the device ID (or that type).\n"
     "With the defaults learned, --changes-only of setting, preset and song apply\n"
     "leaves out the parameters equal to their type's default.",
     Produces::Defaults, RunDefaults},
    {"help", "[COMMAND|values]", "this text, the help of one command, or how names and values are read", "",
     Produces::Help, nullptr},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

std::string CommandNames() {
    std::string out;
    for (const Command& c : kCommands) out += (out.empty() ? "" : ", ") + std::string(c.name);
    return out;
}

}  // namespace nolv::cli
