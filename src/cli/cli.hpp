#pragma once
// nolv-cli: the messages of the windows for scripts, a reference sheet of every
// value, and a decoder for messages read back.

#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace nolv::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInvalidMessages = 1;  // decode found a message that is not right
inline constexpr int kExitBadInput = 2;         // unknown command, name or value, malformed hex, unreadable file
// The output could not be written or sent: a file, standard output, a MIDI port
// that cannot be opened or sent to; for 'ports', neither MIDI system answered.
inline constexpr int kExitOutputFailed = 3;

struct Outcome {
    int status = kExitOk;
    std::string out;  // for standard output: text, or raw bytes with "--syx -"
    std::string err;  // for standard error
};

// All of standard input, or nothing when it cannot be read.
using InputReader = std::function<std::optional<std::string>()>;

// Runs one command line (the arguments after the program name). The output comes
// back instead of being written, so a command that fails leaves standard output
// empty; .syx and .mid files named with --syx and --mid are written here,
// atomically, and --send sends here (waiting the gaps between messages).
Outcome Run(const QStringList& args, const InputReader& readStdin);

}  // namespace nolv::cli
