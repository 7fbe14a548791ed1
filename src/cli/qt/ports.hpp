#pragma once
// MIDI ports on the command line (a part of the Qt part, cli/qt_part.hpp): listing them, choosing one by number, name or
// part of a name, and sending a list of messages with the windows' gaps. Every
// wait on a MIDI system is bounded by midi::kPortWait.

#include <signal.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "cli/common.hpp"
#include "midi/midi_output.hpp"
#include "midi/port_system.hpp"

namespace nolv::cli {

inline std::string Utf8(const QString& s) { return s.toStdString(); }
inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The commands of the Qt part.
Outcome PortsCommand(const Invocation& inv);  // ports.cpp
Outcome ReadCommand(const Invocation& inv);   // module_commands.cpp
Outcome MonitorCommand(const Invocation& inv);
Outcome PlayCommand(const Invocation& inv);   // play_command.cpp
Outcome LearnCommand(const Invocation& inv);  // learn_command.cpp

// The port named by its number in 'nolv-cli ports', by its name (an ALSA port's
// also without its client and port numbers), by its name in any case, or by a
// part of its name (e.g. the client's) that no other port's name has. Bad input
// when none or several match.
midi::PortInfo ChoosePort(const QString& arg, const midi::PortListing& listing);
// The same for ports numbered from `firstNumber` ("input" or "output" in the texts).
midi::PortInfo ChoosePort(const QString& arg, const midi::PortListing& listing, int firstNumber,
                          std::string_view direction);

// The port --send names, chosen from a listing of both systems. When none
// matches while a system did not answer in time, the line that says so (an
// output failure, not bad input).
struct PortLookup {
    std::optional<midi::PortInfo> port;
    std::string failure;
};
PortLookup LookUpPort(const QString& arg);
// The input port --in names: its number in 'nolv-cli ports' (after the output
// ports), its name or a part of it.
PortLookup LookUpInputPort(const QString& arg);

// "nolv-cli: cannot ACTION MIDI port "name" (JACK): the reason" and a line break.
std::string PortFailureLine(std::string_view action, const midi::PortInfo& port, const midi::Problem& problem);
// The reason in the command line's words.
std::string CliReason(const midi::Problem& problem, midi::MidiSystem system);

// Sends in order, each message once the system has taken the one before it and
// its gap has passed, and waits the gap after the last message too, so that a
// script's next command does not reach the module before it is ready. The error
// line, or nothing when all went out; a message counts as sent once the system
// has taken it.
std::optional<std::string> SendAll(const midi::PortInfo& port, const std::vector<gs::Bytes>& messages);

// While one lives, Ctrl+C and SIGTERM only set Requested() (cleared when it is
// made), which the command looks at to end in its own way; poll() returns early,
// as the handler is installed without SA_RESTART. The handlers before come back
// when it goes.
class SignalStop {
public:
    SignalStop();
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;
    static const std::atomic<bool>& Requested();

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Waits at most `ms` for the port to have messages.
void WaitForInput(const midi::InputPort& port, int ms);

}  // namespace nolv::cli
