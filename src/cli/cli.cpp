// The program entry's other half: the command line parsed, the options checked
// against the command, and the command's handler run from the table.

#include "cli/cli.hpp"

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "cli/options.hpp"
#include "cli/text.hpp"
#include "core/gs/data_set.hpp"
#include "version/version.hpp"

namespace nolv::cli {

namespace {

std::string NoSuchCommand(const std::string& name) {
    return "unknown command " + Quoted(name) + ": expected one of " + CommandNames();
}

Outcome Help(const Args& pos, const Command* command, const Options& options) {
    if (command && command->produces == Produces::Help && pos.size() > 1) {
        ExpectArgs(pos, 2, "help [COMMAND|values]");
        if (pos[1] == "values") return {kExitOk, ValuesHelp(), {}};
        const Command* about = FindCommand(pos[1]);
        if (!about) throw BadInput{NoSuchCommand(pos[1])};
        return {kExitOk, CommandHelp(*about, options), {}};
    }
    const bool ofCommand = command && command->produces != Produces::Help;
    return {kExitOk, ofCommand ? CommandHelp(*command, options) : ToolHelp(options), {}};
}

// Options that do not belong to the command are refused rather than ignored.
Invocation Checked(const Parser& parser, const Options& options, const Command& command, Args pos) {
    const Produces what = command.produces;
    const std::string name(command.name);
    const bool messages = ProducesMessages(what) || what == Produces::Decode;
    const auto refuse = [&](std::string_view option, std::string_view forWhat) {
        throw BadInput{std::string(option) + " does not apply to '" + name + "': it is for " + std::string(forWhat)};
    };
    const bool json = parser.isSet(options.json);
    const bool syx = parser.isSet(options.syx);
    if (json && !messages && what != Produces::Ports && what != Produces::Monitor)
        refuse("--json", "commands that compute or decode messages, ports and monitor");
    if (syx && !messages) refuse("--syx", "commands that compute or decode messages");
    if (parser.isSet(options.mid) && !messages) refuse("--mid", "commands that compute or decode messages");
    if (parser.isSet(options.ppq) && !messages) refuse("--ppq", "commands that compute or decode messages");
    if (parser.isSet(options.midStart) && !messages) refuse("--mid-start", "commands that compute or decode messages");
    if (parser.isSet(options.send) && !messages && what != Produces::Play && what != Produces::Defaults)
        refuse("--send", "commands that compute or decode messages");
    if (parser.isSet(options.deviceId) && !ProducesMessages(what) && what != Produces::Table &&
        what != Produces::Song && what != Produces::Play && what != Produces::Defaults)
        refuse("--device-id", "commands that compute messages");
    if (parser.isSet(options.type) && what != Produces::Decode) refuse("--type", "decode");
    if (parser.isSet(options.reset) && what != Produces::Setting) refuse("--reset", "setting and preset save");
    if (parser.isSet(options.controllers) && what != Produces::Setting) refuse("--controllers", "setting and preset");
    if (parser.isSet(options.asSetting) && what != Produces::Decode && what != Produces::Read)
        refuse("--setting", "decode and read");
    const bool listens = what == Produces::Read || what == Produces::Monitor;
    if (parser.isSet(options.in) && !listens && what != Produces::Defaults)
        refuse("--in", "read, monitor and defaults learn");
    if (parser.isSet(options.timeout) && what != Produces::Read && what != Produces::Defaults)
        refuse("--timeout", "read and defaults learn");
    if (parser.isSet(options.changesOnly) && what != Produces::Setting && what != Produces::Song)
        refuse("--changes-only", "setting, preset and song apply");
    if (parser.isSet(options.count) && what != Produces::Monitor) refuse("--count", "monitor");
    if (parser.isSet(options.seconds) && what != Produces::Monitor) refuse("--seconds", "monitor");
    for (const Option* o : {&options.setup, &options.preset})
        if (parser.isSet(*o) && what != Produces::Song && what != Produces::Play)
            refuse("--" + std::string(o->last()), "song apply and play");
    for (const Option* o : {&options.output, &options.inPlace, &options.dryRun, &options.insertBar})
        if (parser.isSet(*o) && what != Produces::Song) refuse("--" + std::string(o->last()), "song apply");
    for (const Option* o : {&options.from, &options.loop})
        if (parser.isSet(*o) && what != Produces::Play) refuse("--" + std::string(o->last()), "play");

    Invocation inv;
    inv.pos = std::move(pos);
    inv.delivery.json = json;
    const std::string syxName = syx ? parser.value(options.syx) : std::string();
    if (syx && syxName.empty()) throw BadInput{"--syx needs a file name, or - for standard output"};
    const bool syxToStdout = syx && ProducesMessages(what) && syxName == "-";
    if (json && syxToStdout) throw BadInput{"--json and --syx - both want standard output: choose one"};
    // decode reads its input from --syx; every other command writes it.
    if (syx && ProducesMessages(what)) inv.delivery.syxName = syxName;
    if (syx && what == Produces::Decode) inv.input = syxName;
    if (parser.isSet(options.mid)) {
        inv.delivery.midName = parser.value(options.mid);
        if (inv.delivery.midName.empty()) throw BadInput{"--mid needs a file name, or - for standard output"};
        if (inv.delivery.midName == "-" && (json || syxToStdout))
            throw BadInput{std::string(json ? "--json" : "--syx -") +
                           " and --mid - both want standard output: choose one"};
    }
    if (parser.isSet(options.send)) {
        inv.delivery.portName = parser.value(options.send);
        if (text::Trimmed(inv.delivery.portName).empty())
            throw BadInput{"--send needs a MIDI port: its number or name (see 'nolv-cli ports')"};
    }
    inv.deviceId = parser.isSet(options.deviceId)
                       ? static_cast<std::uint8_t>(ParseDeviceId(parser.value(options.deviceId)))
                       : gs::kDefaultDeviceId;
    if (parser.isSet(options.type)) inv.type = parser.value(options.type);
    inv.reset = parser.isSet(options.reset);
    inv.controllers = parser.isSet(options.controllers);
    if (inv.controllers && syx)
        throw BadInput{"--controllers writes control changes, which a .syx file cannot hold: use --mid"};
    if (listens) {
        if (!parser.isSet(options.in) || text::Trimmed(parser.value(options.in)).empty())
            throw BadInput{"'" + name +
                           "' needs --in PORT: the MIDI input port the module's messages arrive at (see "
                           "'nolv-cli ports')"};
        inv.inPort = parser.value(options.in);
    }
    if (what == Produces::Defaults && parser.isSet(options.in)) {
        inv.inPort = parser.value(options.in);
        if (text::Trimmed(inv.inPort).empty())
            throw BadInput{"--in needs a MIDI input port: its number or name (see 'nolv-cli ports')"};
    }
    inv.changesOnly = parser.isSet(options.changesOnly);
    if (what == Produces::Read && inv.delivery.portName.empty())
        throw BadInput{"'read' needs --send PORT: the MIDI output port the module listens to (see 'nolv-cli ports')"};
    inv.asSetting = parser.isSet(options.asSetting);
    if (inv.asSetting && what == Produces::Decode && (json || parser.isSet(options.mid) || parser.isSet(options.send)))
        throw BadInput{"--setting prints a command line: it does not go with --json, --mid or --send"};
    if (inv.asSetting && what == Produces::Read && (json || syxToStdout || inv.delivery.midName == "-"))
        throw BadInput{
            "--setting prints a command line on standard output: it goes with neither --json nor a file on standard "
            "output"};
    if (parser.isSet(options.timeout))
        inv.timeoutMs = static_cast<int>(ParseCount(parser.value(options.timeout), "--timeout", 50, 5000));
    if (parser.isSet(options.count)) inv.count = ParseCount(parser.value(options.count), "--count", 1, 1000000000);
    if (parser.isSet(options.seconds))
        inv.secondsLimit = ParseCount(parser.value(options.seconds), "--seconds", 1, 31536000);
    for (const Option* o : {&options.ppq, &options.midStart})
        if (parser.isSet(*o) && !parser.isSet(options.mid))
            throw BadInput{"--" + std::string(o->names.front()) + " is for the .mid file: it needs --mid FILE"};
    if (parser.isSet(options.ppq))
        inv.delivery.mid.ticksPerBeat =
            static_cast<int>(ParseCount(parser.value(options.ppq), "--ppq", 1, midi::kMaxTicksPerBeat));
    if (parser.isSet(options.midStart))
        inv.delivery.mid.startTick =
            static_cast<std::uint32_t>(ParseCount(parser.value(options.midStart), "--mid-start", 0, midi::kMaxMidTick));
    if (what == Produces::Play && inv.delivery.portName.empty())
        throw BadInput{"'play' needs --send PORT: the MIDI output port the module listens to (see 'nolv-cli ports')"};
    if (parser.isSet(options.from)) inv.playFrom = ParseCount(parser.value(options.from), "--from", 1, 1000000);
    if (parser.isSet(options.loop)) {
        const std::string loop = parser.value(options.loop);
        const std::size_t dash = loop.find('-');
        if (dash == std::string::npos || loop.find('-', dash + 1) != std::string::npos)
            throw BadInput{"--loop takes FROM-TO: the first and last bar, e.g. 5-8"};
        inv.playLoop = {ParseCount(loop.substr(0, dash), "--loop", 1, 1000000),
                        ParseCount(loop.substr(dash + 1), "--loop", 1, 1000000)};
        if (inv.playLoop->second < inv.playLoop->first)
            throw BadInput{"--loop " + loop + ": its last bar comes before its first"};
        if (inv.playFrom) throw BadInput{"--loop plays from its own first bar: it does not go with --from"};
    }
    if (what == Produces::Song || what == Produces::Play) {
        const auto value = [&](const Option& o) -> std::optional<std::string> {
            if (!parser.isSet(o)) return std::nullopt;
            std::string v = parser.value(o);
            if (v.empty()) throw BadInput{"--" + std::string(o.last()) + " needs a value"};
            return v;
        };
        inv.songSetup = value(options.setup);
        inv.songPreset = value(options.preset);
        inv.songOutput = value(options.output);
        inv.inPlace = parser.isSet(options.inPlace);
        inv.dryRun = parser.isSet(options.dryRun);
        inv.insertBar = parser.isSet(options.insertBar);
    }
    return inv;
}

Outcome RunChecked(const Args& args, const Io& io) {
    const Options options;
    Parser parser;
    options.AddTo(parser, nullptr);
    if (!parser.Parse(args)) throw BadInput{parser.errorText() + " (see 'nolv-cli --help')"};

    Args pos = parser.positional();
    const Command* command = pos.empty() ? nullptr : FindCommand(pos[0]);
    if (!pos.empty() && !command) throw BadInput{NoSuchCommand(pos[0])};

    if (parser.isSet(options.help) || (command && command->produces == Produces::Help))
        return Help(pos, command, options);
    if (parser.isSet(options.version)) {
        if (!pos.empty()) throw BadInput{"--version takes no command"};
        return {kExitOk, "nolv-cli " + std::string(version::kShown) + '\n', {}};
    }
    if (!command) throw BadInput{"no command given: expected one of " + CommandNames() + " (see 'nolv-cli --help')"};

    Invocation inv = Checked(parser, options, *command, std::move(pos));
    Output output(io);
    inv.io = &io;
    inv.output = &output;
    return command->run(inv);
}

}  // namespace

Outcome Run(const std::vector<std::string>& args, const Io& io) {
    try {
        return RunChecked(args, io);
    } catch (const BadInput& bad) {
        return {kExitBadInput, {}, "nolv-cli: " + bad.text + '\n'};
    } catch (const OutputFailure& failure) {
        return {kExitOutputFailed, {}, failure.line};
    }
}

}  // namespace nolv::cli
