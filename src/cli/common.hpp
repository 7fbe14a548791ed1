#pragma once
// What every part of nolv-cli shares: bad input, text conversion, the rows a
// message command prints, standard output as the streaming commands write it, and
// one command line as parsed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "core/gs/bytes.hpp"
#include "core/messages/row.hpp"
#include "midi/file_forms.hpp"

namespace nolv::cli {

// Bad input: one line for standard error, status 2, nothing on standard output.
struct BadInput {
    std::string text;
};

// The output cannot go where it was asked to (a MIDI system that does not answer):
// the whole line for standard error, status 3.
struct OutputFailure {
    std::string line;
};

// The words of a command line, as given (UTF-8).
using Args = std::vector<std::string>;

inline std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A text of the windows as the command line prints it: plain ASCII colons (the
// windows' full-width "：", without the blanks before it), every blank (the
// ideographic one too) a single ASCII blank, none at either end, so that
// "Part：1 ON" reads "Part:1 ON" and " Low Freq" "Low Freq". The windows keep
// their own texts.
void AppendPlain(std::string& out, std::string_view text);
std::string Plain(std::string_view text);

// One printed message: description TAB message [TAB value text].
struct Row {
    std::string description;
    gs::Bytes bytes;
    std::string valueText;
    std::optional<bool> valid;                 // decoded rows only
    std::optional<messages::Setting> setting;  // what it sets, where that is known
    int line = 0;                              // decoded text: the line it was found on
};
using Rows = std::vector<Row>;

// Where the finished messages go besides the lines: a .syx file, a .mid file, a
// MIDI port; "-" puts a file's bytes on standard output instead of the lines.
struct Delivery {
    bool json = false;
    std::string syxName;   // empty: none
    std::string midName;   // empty: none
    std::string portName;  // empty: none
    midi::MidFileOptions mid;
};

// Standard output for the commands that write as they go: text gathers in a
// buffer that is written out in large pieces. Once a write fails nothing more is
// written and the command stops at its next check.
class Output {
public:
    explicit Output(const Io& io) : io_(io) { buffer_.reserve(kPiece + 4096); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::string& buffer() { return buffer_; }
    // Writes the buffer once it holds a piece's worth. False once a write failed.
    bool Spill() { return buffer_.size() < kPiece ? ok_ : Flush(); }
    bool Flush() {
        if (ok_ && !buffer_.empty()) ok_ = io_.writeStdout(buffer_);
        buffer_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    const Io& io_;
    std::string buffer_;
    bool ok_ = true;
};

// One command line, its options checked against the command.
struct Invocation {
    Args pos;  // the command and its arguments
    std::uint8_t deviceId = 0x10;
    Delivery delivery;
    std::optional<std::string> type;   // decode --type
    std::optional<std::string> input;  // decode --syx FILE: raw bytes to read ("-": standard input)
    const Io* io = nullptr;
    Output* output = nullptr;               // standard output for 'table' and 'decode'
    bool reset = false;                     // setting: GS Reset first
    bool controllers = false;               // setting, preset: port A's mix as control changes
    bool asSetting = false;                 // decode, read --setting: the setting command line
    std::string inPort;                     // read, monitor: the MIDI input port --in names
    int timeoutMs = 300;                    // read --timeout: how long each reply is waited for
    std::optional<long long> count;         // monitor --count: stop after this many messages
    std::optional<long long> secondsLimit;  // monitor --seconds: stop after this many seconds
    std::optional<std::string> songSetup;   // song apply --setup: a .syx, .mid or text file of the new setup
    std::optional<std::string> songPreset;  // song apply --preset: the preset of the new setup
    std::optional<std::string> songOutput;  // song apply -o: where the one song goes
    bool inPlace = false;                   // song apply --in-place: every song written over itself
    bool dryRun = false;                    // song apply --dry-run: say what would change, write nothing
    bool insertBar = false;                 // song apply --insert-bar: one bar at the start where room is short
    bool changesOnly = false;               // setting, preset, song apply: leave out what the type sets anyway
    std::optional<long long> playFrom;      // play --from: the first bar
    std::optional<std::pair<long long, long long>> playLoop;  // play --loop: the first and last bar of the loop
};

// Fails with the usage line unless the command has exactly `count` words.
void ExpectArgs(const Args& pos, std::size_t count, std::string_view usage);

}  // namespace nolv::cli
