#pragma once
// nolv-cli: the messages of the windows for scripts, a reference sheet of every
// value, and a decoder for messages read back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolv::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInvalidMessages = 1;  // decode found a message that is not right, or text that is none
inline constexpr int kExitBadInput = 2;         // unknown command, name or value, unreadable or too large input
// The output could not be written or sent: a file, standard output, a MIDI port
// that cannot be opened or sent to; for 'ports', neither MIDI system answered;
// the program ran out of memory.
inline constexpr int kExitOutputFailed = 3;

// decode reads at most this much (standard input or a file): beyond it the input
// is refused. A whole module's setting is a few kilobytes; this leaves room for a
// million messages as hex text.
inline constexpr std::uint64_t kDecodeInputLimit = 64u << 20;

struct Outcome {
    int status = kExitOk;
    std::string out;  // for standard output: text, or raw bytes with "--syx -"
    std::string err;  // for standard error
};

// The program's standard streams, as the commands use them.
struct Io {
    // Reads the next piece of standard input into `buffer`: the number of bytes
    // read, 0 at its end, -1 when it cannot be read.
    std::function<std::ptrdiff_t(std::span<char> buffer)> readStdin;
    // The size of standard input when it is a regular file (a redirection).
    std::function<std::optional<std::uint64_t>()> stdinSize = [] { return std::optional<std::uint64_t>(); };
    // Writes to standard output; false when it could not, and the command stops.
    std::function<bool(std::string_view)> writeStdout;
    // The program's own lines for standard error.
    std::function<void(std::string_view)> writeStderr;
};

// Runs one command line (the arguments after the program name). Most commands
// give their output back instead of writing it, so a command that fails leaves
// standard output empty. Two write as they go, so that their memory stays flat
// whatever the size: 'table' and 'decode' (whose findings go to standard error
// as they are found). .syx and .mid files named with --syx and --mid are written
// here, atomically, and --send sends here (waiting the gaps between messages).
Outcome Run(const std::vector<std::string>& args, const Io& io);

}  // namespace nolv::cli
