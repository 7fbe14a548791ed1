#pragma once
// What a list of system-exclusive messages does: each message checked, then named
// the way the result windows name what they compute (effect type, system entry
// with its value text, part setting, GS Reset, GM System On, insertion parameter
// of the type in force). Text is searched for messages wherever they stand in it:
// whatever is not a message is reported with its line, never taken for one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/decode/sysex_check.hpp"
#include "core/messages/row.hpp"

namespace nolv::decode {

struct DecodedRow {
    std::string description;  // what the message sets, or "invalid: " and its faults
    Bytes bytes;              // the message as read
    std::string valueText;    // the value as the tab shows it, where there is one
    bool valid = true;
    std::optional<messages::Setting> setting;  // what a valid message sets, as fields
    int line = 0;                              // the line of the text its first byte is on (0: raw bytes)
    std::string message() const { return gs::HexText(bytes); }
};

// The names a Decoder has made (see Decoder::DecodeShared), numbered in the order
// they were made, found by the row and value they name.
struct NameTable {
    std::vector<std::uint32_t> index;  // by row * 128 + value: 0 none, else 1 + the name's number
    std::size_t count = 0;             // names made
    // The row a one-byte data set names, by its address (40 or 50, mid, low), as
    // naming found it (-1: not yet); the insertion parameters' rows, which depend on
    // the type in force, and the type messages' are not kept here.
    std::vector<std::int16_t> rowOfAddress;
};

// Decodes messages one by one, in order. An insertion parameter is named for the
// type in force: the one given at the start, until a type message sets another.
class Decoder {
public:
    explicit Decoder(std::optional<int> type = std::nullopt) : type_(type) {}
    DecodedRow Decode(gs::ByteView message);
    std::optional<int> type() const { return type_; }

    // The same, from the names made before: a message whose name (the row and value
    // it names, whatever its device ID) was made once is not named again. What it
    // gives lives until the next call; there are no fields (lines do without
    // them). `name` numbers its description and value text, in the order they were
    // first made (0, 1, 2 …): the same number, the same texts, which are given only
    // the first time (`fresh`), so that a caller keeps what it makes of them; a
    // name met again gives its number alone. kNoName: a row made anew every time
    // (an invalid message, an address that is no effect setting), with its texts.
    // The names kept are bounded by the tables (every value of every row), not by
    // the input.
    struct Shared {
        gs::ByteView bytes;  // the message as read
        std::string_view description;
        std::string_view valueText;
        bool valid;
        std::size_t name;
        bool fresh;  // the name was made just now: its texts are given
        // The message as AppendShownMessage writes it, where the input held it so
        // (a StreamDecoder's line of it in capitals); empty otherwise.
        std::string_view shown = {};
    };
    static constexpr std::size_t kNoName = static_cast<std::size_t>(-1);
    Shared DecodeShared(gs::ByteView message);

private:
    // The name of a valid data set whose name was made before, by direct lookups
    // alone; kNoName for any other message. A type message sets the type in force,
    // as naming it does.
    std::size_t KnownName(gs::ByteView message);
    // Decodes into `out`, using its memory again; `fields`: with its `setting`;
    // `names`: see DecodeShared.
    void DecodeInto(gs::ByteView message, DecodedRow& out, bool fields, NameTable* names, std::size_t& name);

    std::optional<int> type_;
    Checked checked_;    // the message being named (its memory used again)
    DecodedRow shared_;  // the last row DecodeShared made
    NameTable names_;
};

std::vector<DecodedRow> DecodeMessages(std::span<const Bytes> messages, std::optional<int> type = std::nullopt);

// Something in a text that is not a message: a line without one, or a word that
// breaks off a message. `text` says what and shows it ("not a message: \"hello\"").
struct Finding {
    int line = 0;
    int column = 0;  // in characters, from 1
    std::string text;
};
// "line 3: not a message: \"hello\"" (the column where it helps: "line 1, column 4: …").
std::string FindingText(const Finding& finding);

// Text or raw bytes fed piece by piece. Each message is decoded and handed on as
// soon as it is complete, each finding as soon as it is certain, and nothing grows
// with the input: a stream of any length is decoded in the same small memory.
//
// Text: the messages are the runs of hex bytes from F0 to F7, wherever they stand
// and however they are written: any case, any spacing, commas or semicolons
// between bytes, a 0x before a byte, several messages on a line or one message
// over several lines, words around them (event-list time stamps, "SysEx", a
// label). A word of more than two hex digits outside a message counts as bytes
// only when it starts with F0 ("F0411042…"), so time stamps such as "0001" are
// not taken for bytes. Hex bytes outside F0…F7 are decoded as what they are (an
// invalid piece). A line with no hex byte at all is a finding; so is a word that
// is no hex byte inside an open message, which ends that message there.
class StreamDecoder {
public:
    enum class Form { Text, Bytes };
    using RowSink = std::function<void(DecodedRow&&)>;
    using FindingSink = std::function<void(Finding&&)>;

    StreamDecoder(Form form, std::optional<int> type, RowSink onRow, FindingSink onFinding);
    // Rows handed on as Decoder::DecodeShared gives them, instead of to `onRow`: a
    // message met again costs no naming.
    using SharedRowSink = std::function<void(const Decoder::Shared&, int line)>;
    void OnSharedRows(SharedRowSink sink) { onShared_ = std::move(sink); }
    void Feed(std::string_view piece);
    void Finish();  // the end of the input: hands on what is left

    // A word longer than this is no hex (and is shown shortened).
    static constexpr std::size_t kMaxWord = 2 * MessageSplitter::kMaxPiece;

private:
    void FeedChar(char c);
    void EndWord();
    void EndLine();
    void Byte(std::uint8_t b, int line);
    void Foreign();
    void HandOn(gs::ByteView piece, std::string_view shown = {});
    bool AtLineStart() const;
    bool PlainLine(std::string_view line);

    Form form_;
    Decoder decoder_;
    RowSink onRow_;
    FindingSink onFinding_;
    SharedRowSink onShared_;
    MessageSplitter splitter_;
    std::array<std::uint8_t, 4096> plain_{};  // the bytes of a plain line (see PlainLine)
    int pieceLine_ = 0;                       // the line the piece being gathered started on

    // Text only: where the scan stands, the word being read and what the line held.
    int line_ = 1;
    int column_ = 1;
    std::string word_;
    bool wordCut_ = false;  // the word ran past kMaxWord
    int wordLine_ = 1;
    int wordColumn_ = 1;
    bool lineHasBytes_ = false;
    bool lineReported_ = false;
    int firstForeignColumn_ = 0;  // 0: no word of the line is foreign
    std::string preview_;         // the line from its first non-blank character, shortened
};

// Hex text (see StreamDecoder) or raw bytes, split and decoded.
struct Decoded {
    std::vector<DecodedRow> rows;
    std::vector<Finding> findings;
    bool ok() const { return findings.empty(); }  // nothing in the text was other than messages
    bool allValid() const;                        // ok, and every message valid
};
Decoded DecodeText(std::string_view text, std::optional<int> type = std::nullopt);
Decoded DecodeBytes(gs::ByteView bytes, std::optional<int> type = std::nullopt);

// Messages longer than this are shown by their start and their length: a stream
// of anything (a file of zeros) is cut into pieces of MessageSplitter::kMaxPiece,
// each of which would otherwise fill a screen.
inline constexpr std::size_t kShownBytes = 1024;
inline constexpr std::size_t kShownStart = 32;
// The message as hex text, or for a longer one its first kShownStart bytes,
// " …" and "(N bytes)".
void AppendShownMessage(std::string& out, gs::ByteView bytes);

// One decoded row as a line "description TAB message [TAB value text]" with its
// line break, as the message window and the command line show them.
void AppendDecodedLine(std::string& out, const DecodedRow& row);
std::string DecodedLines(std::span<const DecodedRow> rows);

// The messages found in text (a clipboard, an event list): every F0 … F7 run, in
// order; text around them and stray bytes are passed over.
std::vector<Bytes> MessagesInText(std::string_view text);

}  // namespace nolv::decode
