// decode: messages read back (hex text, .syx bytes or a .mid file's system-exclusive
// events), checked and named as they are read, so that input of any length is
// decoded in the same small memory: a .mid file is held whole (its tracks are
// merged by time), but none of its events is kept.

#include <array>
#include <cstring>

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "cli/delivery.hpp"
#include "cli/files.hpp"
#include "cli/text.hpp"
#include "core/decode/decode.hpp"
#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/mix_controllers.hpp"
#include "core/effect_setting/read_setup.hpp"
#include "midi/smf_read.hpp"

namespace nolv::cli {

namespace {

std::string LimitText() {
    return "input refused: decode reads at most " + std::to_string(kDecodeInputLimit >> 20) + " MiB (" +
           std::to_string(kDecodeInputLimit) + " bytes)";
}

gs::ByteView View(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }
std::string_view Chars(gs::ByteView b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// What the input holds.
enum class Content { Text, Raw, Midi };

// A file named as decode's argument is told by its first bytes: "MThd" starts a
// Standard MIDI File; the byte F0 raw messages, unless 90-BF follows it (in UTF-8
// text F0 can only lead a four-byte character, whose next byte is one of those);
// anything else is text.
Content ContentOf(std::string_view start, bool raw) {
    if (midi::IsMidiFile(View(start))) return Content::Midi;
    if (raw) return Content::Raw;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(start[i]); };
    if (!start.empty() && at(0) == gs::kSysexStart && (start.size() < 2 || at(1) < 0x90 || at(1) > 0xBF))
        return Content::Raw;
    return Content::Text;
}

// Standard input or a file, read a piece at a time.
class Input {
public:
    Input(const Invocation& inv, const std::optional<std::string>& path) : io_(*inv.io) {
        if (!path || *path == "-") {
            name_ = "standard input";
            if (const auto size = io_.stdinSize(); size && *size > kDecodeInputLimit) throw BadInput{LimitText()};
            return;
        }
        name_ = *path;
        std::string error;
        if (!file_.Open(*path, error)) throw BadInput{"cannot read " + name_ + ": " + error};
        // A file known to be too large is refused before anything is printed.
        if (const auto size = file_.regularSize(); size && *size > kDecodeInputLimit) throw BadInput{LimitText()};
    }

    const std::string& name() const { return name_; }

    // The next piece; empty at the end.
    std::string_view Next() {
        std::ptrdiff_t n = 0;
        if (file_.isOpen()) {
            std::string error;
            n = file_.Read(buffer_.data(), buffer_.size(), error);
            if (n < 0) throw BadInput{"cannot read " + name_ + ": " + error};
        } else {
            n = io_.readStdin(buffer_);
            if (n < 0) throw BadInput{"cannot read standard input"};
        }
        total_ += static_cast<std::uint64_t>(n);
        if (total_ > kDecodeInputLimit) throw BadInput{LimitText()};
        return {buffer_.data(), static_cast<std::size_t>(n)};
    }

    // `first` and everything after it, whole (a .mid file's tracks are merged by time).
    std::string Rest(std::string_view first) {
        std::string all;
        if (const auto size = file_.regularSize()) all.reserve(static_cast<std::size_t>(*size));
        for (std::string_view piece = first; !piece.empty(); piece = Next()) all += piece;
        return all;
    }

private:
    const Io& io_;
    InFile file_;
    std::string name_;
    std::array<char, 64 * 1024> buffer_{};
    std::uint64_t total_ = 0;
};

// Where decode's input comes from: --syx FILE (raw bytes or a .mid file), the one
// argument that names a file (told by its content), standard input or the
// arguments (text).
struct Source {
    std::optional<std::string> path;
    bool raw = false;       // --syx: raw bytes unless a .mid file
    bool fromArgs = false;  // the arguments are the text
};

Source SourceOf(const Invocation& inv) {
    const Args& pos = inv.pos;
    if (inv.input) {
        if (pos.size() > 1) throw BadInput{"decode reads either --syx FILE or MESSAGE arguments, not both"};
        return {inv.input, true, false};
    }
    if (pos.size() == 2 && NamesFile(pos[1])) return {pos[1], false, false};
    return {std::nullopt, false, pos.size() > 1};
}

const std::string kNothing = "nothing to decode: expected hex bytes such as F0 41 10 42 12 ... F7";

}  // namespace

// decode --setting: every message read, applied as the module applies them, and
// the one command line that sends the same; a message that could not be used is
// said on standard error as it is found and gives status 1. Text around the
// messages (the descriptions of nolv-cli's own lines, a sequencer's event list) is
// passed over: only what starts with F0 is taken for a message, and the parts' mix
// controllers before the first note. No message is kept, so memory does not grow
// with the input.
Outcome RunDecodeSetting(const Invocation& inv) {
    const Source source = SourceOf(inv);
    effect_setting::SetupReader reader(0);
    const auto add = [&](gs::ByteView m) {
        const std::string& why = reader.Add(m);
        if (!why.empty())
            inv.io->writeStderr("nolv-cli: message " + std::to_string(reader.result().read) + " not used: " + why +
                                '\n');
    };
    effect_setting::SetupTextPieces pieces;
    decode::StreamDecoder text(
        decode::StreamDecoder::Form::Text, std::nullopt, [&](decode::DecodedRow&& d) { pieces.Add(d.bytes, add); },
        [](decode::Finding&&) {});
    if (source.fromArgs) {
        for (std::size_t i = 1; i < inv.pos.size(); ++i) {
            text.Feed(inv.pos[i]);
            text.Feed("\n");
        }
        text.Finish();
    } else {
        Input input(inv, source.path);
        std::string_view piece = input.Next();
        const Content content = source.path ? ContentOf(piece, source.raw) : Content::Text;
        if (content == Content::Midi) {
            const std::string bytes = input.Rest(piece);
            if (std::string error = midi::ForEachSysexOfMidiFile(View(bytes), add, true); !error.empty())
                throw BadInput{"cannot read " + input.name() + ": " + error};
        } else if (content == Content::Raw) {
            decode::MessageSplitter splitter([&](gs::Bytes&& m) { add(m); });
            for (; !piece.empty(); piece = input.Next()) splitter.Feed(View(piece));
            splitter.Finish();
        } else {
            for (; !piece.empty(); piece = input.Next()) text.Feed(piece);
            text.Finish();
        }
    }
    const effect_setting::ReadSetup& read = reader.result();
    if (read.read == 0) throw BadInput{kNothing};
    if (read.setting.empty()) return {kExitInvalidMessages, {}, "nolv-cli: the messages set nothing\n"};
    std::string line = "nolv-cli setting";
    for (const std::string& arg : effect_setting::CommandArguments(read.setting)) line += ' ' + arg;
    return {read.unusedCount == 0 ? kExitOk : kExitInvalidMessages, line + '\n', {}};
}

Outcome RunDecode(const Invocation& inv) {
    if (inv.asSetting) return RunDecodeSetting(inv);
    const Args& pos = inv.pos;
    const Delivery& delivery = inv.delivery;
    std::optional<int> type;
    if (inv.type) type = ChooseType(*inv.type, true);
    const Source source = SourceOf(inv);
    // What is looked up or refused comes before the first line is printed.
    const PortHandle port = ChosenPort(delivery);
    std::optional<Input> input;
    if (!source.fromArgs) input.emplace(inv, source.path);
    std::string_view piece = input ? input->Next() : std::string_view();
    const Content content = input && source.path ? ContentOf(piece, source.raw) : Content::Text;

    // With --send or --mid the messages are kept (the input limit bounds them) and
    // the lines wait until they have gone out, so that a failed send or write
    // leaves standard output empty; they are made again from the kept messages,
    // decoded as before. Otherwise every line goes out as soon as it is known.
    const bool keep = !delivery.midName.empty() || port;
    Output& out = *inv.output;
    std::size_t rows = 0;
    std::size_t findings = 0;
    bool allValid = true;
    std::vector<gs::Bytes> kept;
    std::vector<int> keptLines;
    const auto print = [&](Row&& row) {
        if (delivery.json) {
            out.buffer() += rows == 0 ? '[' : ',';
            out.buffer() += JsonObject(row);
        } else {
            AppendLine(out.buffer(), row);
        }
        ++rows;
        out.Spill();
    };
    const auto onRow = [&](decode::DecodedRow&& d) {
        allValid = allValid && d.valid;
        if (keep) {
            kept.push_back(std::move(d.bytes));
            keptLines.push_back(d.line);
            return;
        }
        print({std::move(d.description), std::move(d.bytes), std::move(d.valueText), d.valid, std::move(d.setting),
               d.line});
    };
    const auto onFinding = [&](decode::Finding&& f) {
        ++findings;
        allValid = false;
        inv.io->writeStderr("nolv-cli: " + decode::FindingText(f) + '\n');
    };
    decode::StreamDecoder decoder(
        content == Content::Text ? decode::StreamDecoder::Form::Text : decode::StreamDecoder::Form::Bytes, type, onRow,
        onFinding);
    // A message whose name was made before is not named again, and its texts are
    // made plain once: the line is put together from them and the message's bytes,
    // as AppendLine makes it. The whole line first made for a name is kept, after
    // the sizes of its parts (so that one look finds both): a message met again
    // with the same bytes (the same device ID) takes it whole.
    struct Sizes {
        std::uint16_t head;  // "description TAB"
        std::uint16_t hex;   // the message as shown
        std::uint16_t tail;  // "[TAB value text] NL"
    };
    std::vector<std::uint32_t> made;  // by the decoder's name number: where its sizes and line are kept
    std::string madeTexts;
    std::string hex;
    if (!keep && !delivery.json) {
        decoder.OnSharedRows([&](const decode::Decoder::Shared& d, int) {
            allValid = allValid && d.valid;
            std::string& line = out.buffer();
            std::string_view shown = d.shown;
            if (d.name != decode::Decoder::kNoName && shown.empty() && d.bytes.size() <= decode::kShownBytes) {
                hex.clear();
                decode::AppendShownMessage(hex, d.bytes);
                shown = hex;
            }
            if (d.name == decode::Decoder::kNoName || shown.empty()) {
                AppendLine(line, d.description, d.bytes, d.valueText);
                ++rows;
                out.Spill();
                return;
            }
            if (d.fresh) {  // names are numbered in the order they are made: this one is made.size()
                const std::size_t at = madeTexts.size();
                madeTexts.append(sizeof(Sizes), '\0');
                text::AppendPlainInPlace(madeTexts, d.description);
                madeTexts += '\t';
                const std::size_t hexAt = madeTexts.size();
                madeTexts += shown;
                const std::size_t tailAt = madeTexts.size();
                if (!d.valueText.empty()) {
                    madeTexts += '\t';
                    text::AppendPlainInPlace(madeTexts, d.valueText);
                }
                madeTexts += '\n';
                const Sizes sizes{static_cast<std::uint16_t>(hexAt - at - sizeof(Sizes)),
                                  static_cast<std::uint16_t>(tailAt - hexAt),
                                  static_cast<std::uint16_t>(madeTexts.size() - tailAt)};
                std::memcpy(madeTexts.data() + at, &sizes, sizeof(Sizes));
                made.push_back(static_cast<std::uint32_t>(at));
            }
            const char* at = madeTexts.data() + made[d.name];
            Sizes sizes;
            std::memcpy(&sizes, at, sizeof(Sizes));
            const std::string_view kept(at + sizeof(Sizes), std::size_t{sizes.head} + sizes.hex + sizes.tail);
            if (kept.substr(sizes.head, sizes.hex) == shown) {
                line += kept;
            } else {
                line += kept.substr(0, sizes.head);
                line += shown;
                line += kept.substr(std::size_t{sizes.head} + sizes.hex);
            }
            ++rows;
            out.Spill();
        });
    }
    const auto stopped = [&] { return Outcome{kExitOutputFailed, {}, {}}; };
    try {
        if (!input) {
            for (std::size_t i = 1; i < pos.size() && out.ok(); ++i) {
                decoder.Feed(pos[i]);
                decoder.Feed("\n");
            }
        } else if (content == Content::Midi) {
            // A Standard MIDI File: its system-exclusive events, in time order,
            // are the messages (the rest of the file is not theirs to decode).
            const std::string bytes = input->Rest(piece);
            const std::string error = midi::ForEachSysexOfMidiFile(View(bytes), [&](gs::ByteView m) {
                if (!out.ok()) return;
                decoder.Feed(Chars(m));
                out.Spill();
            });
            if (!error.empty()) throw BadInput{"cannot read " + input->name() + ": " + error};
        } else {
            // Each piece's lines go out before the next read waits, so a live
            // input (a pipe, a MIDI device) is decoded as it arrives.
            for (; !piece.empty() && out.ok(); piece = input->Next()) {
                decoder.Feed(piece);
                out.Flush();
            }
        }
    } catch (const BadInput&) {
        out.Flush();  // what was decoded before stands
        throw;
    }
    if (!out.ok()) return stopped();
    decoder.Finish();
    if (rows == 0 && kept.empty() && findings == 0) throw BadInput{kNothing};
    const int status = allValid ? kExitOk : kExitInvalidMessages;
    std::string fileBytes;
    std::string err;
    if (keep && allValid) {
        if (auto failed = DeliverMessages(kept, delivery, port, fileBytes)) return {kExitOutputFailed, {}, *failed};
    } else if (keep) {
        // Nothing invalid is ever sent on or saved: what the module would make of
        // it is anybody's guess.
        err = "nolv-cli: nothing sent or written: --send and --mid take only valid messages\n";
    }
    if (!fileBytes.empty()) return {status, std::move(fileBytes), std::move(err)};  // --mid -: the file, not the lines
    decode::Decoder again(type);
    for (std::size_t i = 0; i < kept.size() && out.ok(); ++i) {
        decode::DecodedRow d = again.Decode(kept[i]);
        print({std::move(d.description), std::move(kept[i]), std::move(d.valueText), d.valid, std::move(d.setting),
               keptLines[i]});
    }
    if (delivery.json) out.buffer() += rows == 0 ? "[]\n" : "]\n";
    if (!out.Flush()) return stopped();
    return {status, {}, std::move(err)};
}

}  // namespace nolv::cli
