// song: a song's effect setup shown, or replaced in place in many songs at once.

#include <algorithm>

#include "cli/commands.hpp"
#include "cli/files.hpp"
#include "core/decode/decode.hpp"
#include "core/decode/sysex_check.hpp"
#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/presets.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "core/io/atomic_file.hpp"
#include "midi/smf_read.hpp"
#include "midi/song.hpp"

namespace nolv::cli {

namespace es = effect_setting;

namespace {

constexpr std::string_view kUsage =
    "song show FILE... | song apply FILE... (--setup SETUP | --preset NAME) (-o OUT | --in-place) [--dry-run] "
    "[--insert-bar]";

std::string Ticks(std::uint64_t first, std::uint64_t last) {
    return first == last ? "tick " + std::to_string(first)
                         : "ticks " + std::to_string(first) + "-" + std::to_string(last);
}

std::string PlaceText(const midi::SongPlace& p) {
    return "track " + std::to_string(p.track + 1) + ", " + Ticks(p.firstTick, p.lastTick);
}

std::string WhereText(const midi::Song& song) {
    if (const auto place = song.setupPlace()) return PlaceText(*place);
    if (const auto note = song.firstNoteTick()) return "no setup (first note at tick " + std::to_string(*note) + ")";
    return "no setup (no notes)";
}

std::string CommandLine(const es::Setting& s) {
    if (s.empty()) return "-";
    std::string line = "nolv-cli setting";
    for (const std::string& arg : es::CommandArguments(s)) line += ' ' + arg;
    return line;
}

void RefuseApplyOptions(const Invocation& inv) {
    if (inv.songSetup || inv.songPreset || inv.songOutput || inv.inPlace || inv.dryRun || inv.insertBar)
        throw BadInput{"--setup, --preset, -o, --in-place, --dry-run and --insert-bar are for 'song apply'"};
    if (inv.changesOnly) throw BadInput{"--changes-only is for 'song apply'"};
}

Outcome Show(const Invocation& inv, std::span<const std::string> files) {
    RefuseApplyOptions(inv);
    Outcome outcome;
    for (const std::string& file : files) {
        const std::string& name = file;
        const midi::Song song = midi::ReadSongFile(file);
        if (!song.ok()) {
            outcome.err += "nolv-cli: " + name + ": cannot read: " + song.error() + '\n';
            outcome.status = kExitInvalidMessages;
            continue;
        }
        outcome.out += name + '\t' + WhereText(song) + '\t' + CommandLine(song.setting()) + '\n';
        if (!song.saveProblem().empty())
            outcome.err += "nolv-cli: " + name + ": read, but it cannot be written back: " + song.saveProblem() + '\n';
    }
    return outcome;
}

}  // namespace

// The messages of the setup SETUP or the preset names, in the module's order.
std::vector<gs::Bytes> NewSetup(const Invocation& inv, std::string* note) {
    es::ReadSetup read;
    std::string source;
    if (inv.songPreset) {
        const auto folder = es::DefaultPresetFolder();
        if (folder.empty()) throw BadInput{"no folder for presets: neither XDG_DATA_HOME nor HOME is set"};
        es::LoadedPreset loaded = es::LoadPreset(folder, *inv.songPreset);
        if (!loaded.error.empty()) throw BadInput{"preset " + Quoted(*inv.songPreset) + ": " + loaded.error};
        read = std::move(loaded.read);
        source = "preset " + Quoted(*inv.songPreset);
    } else {
        source = *inv.songSetup;
        InFile file;
        std::string error;
        if (!file.Open(source, error)) throw BadInput{"cannot read " + source + ": " + error};
        if (file.regularSize().value_or(0) > midi::kMaxSongBytes)
            throw BadInput{"cannot read " + source + ": it is larger than a setup or song can be"};
        std::string all;
        char buffer[64 * 1024];
        for (long n; (n = file.Read(buffer, sizeof buffer, error)) != 0;) {
            if (n < 0) throw BadInput{"cannot read " + source + ": " + error};
            all.append(buffer, static_cast<std::size_t>(n));
        }
        const gs::ByteView bytes(reinterpret_cast<const std::uint8_t*>(all.data()), all.size());
        std::vector<gs::Bytes> messages;
        if (midi::IsMidiFile(bytes)) {
            // A setup .mid or another song: its setup before the first note.
            const midi::Song song = midi::Song::Read(gs::Bytes(bytes.begin(), bytes.end()));
            if (!song.ok()) throw BadInput{"cannot read " + source + ": " + song.error()};
            messages = song.setupMessages();
        } else if (!all.empty() && static_cast<std::uint8_t>(all.front()) == 0xF0) {
            messages = decode::SplitMessages(bytes);
        } else {
            messages = decode::MessagesInText(all);
        }
        read = es::ReadMessages(messages);
        for (const es::Unused& u : read.unused)
            throw BadInput{source + ": message " + std::to_string(u.index + 1) +
                           " is no part of an effect setting: " + u.reason};
    }
    if (read.setting.empty()) throw BadInput{source + " sets nothing"};
    std::string reducedNote;
    const es::Setting setting = inv.changesOnly ? ChangesOnly(read.setting, inv, reducedNote) : read.setting;
    if (note) *note = std::move(reducedNote);
    std::vector<gs::Bytes> out;
    for (auto& row : es::SettingRows(setting, inv.deviceId)) out.push_back(std::move(row.bytes));
    return out;
}

namespace {

std::string AppliedText(const midi::Song& song, const midi::SongEdited& edited, const std::vector<gs::Bytes>& setup,
                        bool insertBar) {
    std::string text = std::to_string(setup.size()) + " messages at " + PlaceText(edited.place) + " (was ";
    // What the new setup took the place of: the song's mix controllers it does not set stay.
    const std::vector<midi::SetupEvent> replaced = song.ReplacedBy(setup);
    if (!replaced.empty()) {
        std::uint64_t last = 0;
        for (const midi::SetupEvent& e : replaced) last = std::max(last, e.tick);
        text += std::to_string(replaced.size()) + " at " +
                PlaceText({replaced.front().track, replaced.front().tick, last}) + ")";
    } else {
        text += "none)";
    }
    if (insertBar) text += ", one bar of " + std::to_string(edited.barTicks) + " ticks inserted at the start";
    return text;
}

Outcome Apply(const Invocation& inv, std::span<const std::string> files) {
    if (!inv.songSetup == !inv.songPreset) throw BadInput{"'song apply' needs --setup SETUP or --preset NAME (one)"};
    if (inv.songOutput && inv.inPlace) throw BadInput{"-o and --in-place: choose one"};
    if (!inv.songOutput && !inv.inPlace && !inv.dryRun)
        throw BadInput{"'song apply' writes to -o OUT (one song) or --in-place; --dry-run writes nothing"};
    if (inv.songOutput && files.size() != 1) throw BadInput{"-o OUT takes one song; for many use --in-place"};
    std::string note;
    const std::vector<gs::Bytes> setup = NewSetup(inv, &note);

    Outcome outcome;
    outcome.err = note;
    for (const std::string& file : files) {
        const std::string& name = file;
        const auto fail = [&](const std::string& why) {
            outcome.err += "nolv-cli: " + name + ": " + why + '\n';
            outcome.status = kExitInvalidMessages;
        };
        std::string line;
        // The song with the new setup, or why not.
        const auto change = [&](const midi::Song& song, gs::Bytes& out) -> std::string {
            if (!song.ok()) return "cannot read: " + song.error();
            if (!song.saveProblem().empty()) return "cannot be written back: " + song.saveProblem();
            midi::SongEdit edit{setup, {}, false};
            midi::SongEdited edited = song.WithSetup(edit);
            if (edited.noRoom && inv.insertBar) {
                edit.insertBar = true;
                edited = song.WithSetup(edit);
            }
            if (edited.noRoom)
                return edited.error + "; --insert-bar inserts one bar (" + std::to_string(edited.barTicks) +
                       " ticks) at the start";
            if (!edited.ok()) return edited.error;
            line = AppliedText(song, edited, setup, edit.insertBar);
            out = std::move(edited.bytes);
            return {};
        };
        const std::filesystem::path path = file;
        io::WriteResult written;
        std::string refused;
        if (inv.inPlace && !inv.dryRun) {
            // Read and written in one step under the folder's lock, so a song is
            // never written from a copy that was changed in between.
            written = io::EditFileAtomically(path, midi::kMaxSongBytes, [&](const std::optional<std::string>& current) {
                if (!current) return io::Edited{{}, refused = "there is no such file"};
                gs::Bytes out;
                refused = change(midi::Song::Read(gs::Bytes(current->begin(), current->end())), out);
                return io::Edited{std::string(out.begin(), out.end()), refused};
            });
        } else {
            gs::Bytes out;
            refused = change(midi::ReadSongFile(path), out);
            if (refused.empty() && inv.dryRun) {
                outcome.out += name + ": would write " + line + '\n';
                continue;
            }
            if (refused.empty()) written = io::WriteFileAtomically(*inv.songOutput, out);
        }
        if (!refused.empty()) {
            fail(refused);
        } else if (!written.ok()) {
            fail("cannot write " + inv.songOutput.value_or(file) + ": " + written.error);
        } else {
            outcome.out +=
                name + (inv.songOutput ? " -> " + *inv.songOutput : std::string()) + ": wrote " + line + '\n';
        }
    }
    return outcome;
}

}  // namespace

Outcome RunSong(const Invocation& inv) {
    const Args& pos = inv.pos;
    const std::string what = pos.size() > 1 ? pos[1] : std::string();
    const std::span<const std::string> files =
        pos.size() > 2 ? std::span(pos).subspan(2) : std::span<const std::string>();
    if ((what != "show" && what != "apply") || files.empty())
        throw BadInput{(what.empty() || what == "show" || what == "apply"
                            ? std::string("missing arguments")
                            : "unknown song command " + Quoted(what) + ": expected show or apply") +
                       ": usage: nolv-cli " + std::string(kUsage)};
    return what == "show" ? Show(inv, files) : Apply(inv, files);
}

}  // namespace nolv::cli
