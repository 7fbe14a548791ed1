#pragma once
// A song as a document: a Standard MIDI File opened to change its effect setup in
// place. Every chunk and every event keeps the bytes it was read as (delta time
// encoding, running status, meta and system-exclusive lengths, unknown chunks,
// anything after End of Track or after the last chunk), so a song saved without
// a change is the file it was. Replacing the setup takes out the old setup events
// and puts the new ones where the old began; every other event keeps its bytes,
// its order and its absolute tick.
//
// The setup is the system-exclusive messages an effect setting uses (GS Reset,
// the insertion effect, the system effects, the part switches and mix) and the
// parts' mix controllers (CC7, CC10, CC91, CC93, CC94) that come before the first
// note-on of any channel. Other messages before the first note (a GM System On,
// a program change, other controllers) are no part of it and stay where they are.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/effect_setting/read_setup.hpp"
#include "core/gs/bytes.hpp"
#include "core/gs/timing.hpp"

namespace nolv::midi {

// A song larger than this is not opened: songs are a few hundred kilobytes.
inline constexpr std::uint64_t kMaxSongBytes = 64u << 20;

// Where a song's setup sits: its track (from 0, counting track chunks) and the
// ticks of its first and last message.
struct SongPlace {
    std::size_t track = 0;
    std::uint64_t firstTick = 0;
    std::uint64_t lastTick = 0;
    friend bool operator==(const SongPlace&, const SongPlace&) = default;
};

// One message of the setup as it sits in the song.
struct SetupEvent {
    std::size_t track;    // from 0
    std::size_t ordinal;  // the event's position in its track, from 0
    std::uint64_t tick;   // absolute
    gs::Bytes message;    // F0 … F7, or a controller's three bytes with its status
};

// How a new setup goes in.
struct SongEdit {
    std::vector<gs::Bytes> setup;  // the new messages, in sending order (data sets, or a part's mix controllers)
    gs::SendGaps gaps;             // the time the module needs after each, counted with the song's tempo
    bool insertBar = false;        // one bar of the song's own time signature first, everything after it later
};

// A song with another setup, or why not.
struct SongEdited {
    gs::Bytes bytes;             // the whole file; empty when refused
    std::string error;           // why it is refused; empty on success
    bool noRoom = false;         // refused only because the setup does not fit before the first note
    SongPlace place;             // where the new setup sits
    std::uint64_t barTicks = 0;  // the ticks of the bar inserted (or that --insert-bar would insert)
    bool ok() const { return error.empty(); }
};

class Song {
public:
    // Reads a song. `error()` says why bytes are no song at all; a song whose
    // tracks cannot all be walked event by event to their end (cut short, an event
    // that cannot be read) or that is of format 2 stays readable (its setup as far
    // as it could be read) and says why in `saveProblem()`: only a song read whole
    // is written back.
    static Song Read(gs::Bytes bytes);
    // No song: `why` is the error.
    static Song Refused(std::string why);

    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }
    const std::string& saveProblem() const { return saveProblem_; }
    bool saveable() const { return ok() && saveProblem_.empty(); }

    const gs::Bytes& bytes() const { return bytes_; }
    int format() const { return format_; }
    std::size_t trackCount() const { return tracks_.size(); }
    std::uint16_t division() const { return division_; }  // as in the header (top bit: SMPTE time)
    std::optional<std::uint64_t> firstNoteTick() const { return firstNote_; }

    // Every complete system-exclusive message and mix controller before the first
    // note, in time order (across tracks, a tick's events in the order of their
    // tracks): the setup and whatever else a song sends there.
    const std::vector<gs::Bytes>& beforeFirstNote() const { return beforeNote_; }
    // The setup: its messages in time order, where it sits, and the setting they make.
    const std::vector<SetupEvent>& setup() const { return setup_; }
    std::vector<gs::Bytes> setupMessages() const;
    std::optional<SongPlace> setupPlace() const;
    // The setup events a new setup takes the place of: every data set of the old
    // setup, and each mix controller whose part and value the new setup sets too.
    // A controller the new setup leaves alone is the song's own mix and stays.
    std::vector<SetupEvent> ReplacedBy(const std::vector<gs::Bytes>& setup) const;
    const effect_setting::Setting& setting() const { return setting_; }

    // The ticks of one bar of the song's own time signature at its start (4/4
    // when it has none; for SMPTE time, at the standard's 120 BPM).
    std::uint64_t barTicks() const;

    // The song with `edit.setup` in place of its own setup. The new messages go
    // where the old setup began (in its track), or at tick 0 of the first track
    // after its leading meta events when the song has none, each on a tick of its
    // own at least its gap after the one before. They must end (the last gap
    // included) by the first note; otherwise it is refused with noRoom, unless
    // `edit.insertBar`: then one bar goes in at the start (the meta events at tick 0
    // stay there, everything else moves one bar later) and the setup starts at
    // tick 0 of that bar.
    SongEdited WithSetup(const SongEdit& edit) const;

    // The song through the writer with nothing to change, every event on its own
    // (no track copied whole): the file as it was read. Empty when not saveable.
    gs::Bytes Rewritten() const;

private:
    struct Chunk {
        std::size_t begin;  // the chunk's header in bytes_
        std::size_t end;    // past its body
        bool track;
    };
    struct Tempo {
        std::uint64_t tick;
        std::uint32_t usPerQuarter;
    };
    struct Plan;

    gs::ByteView TrackBody(std::size_t track) const;
    std::size_t LeadingMetaCount(std::size_t track) const;
    std::uint64_t TicksFor(int ms, std::uint64_t from, std::uint64_t shiftAfterZero) const;
    gs::Bytes Emit(const Plan& plan, std::string& error) const;
    // One track chunk as the plan makes it, appended to `out`.
    void EmitTrack(std::size_t track, const Plan& plan, gs::Bytes& out, std::string& error) const;

    gs::Bytes bytes_;
    std::string error_;
    std::string saveProblem_;
    int format_ = 0;
    std::uint16_t division_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<std::size_t> tracks_;  // the index in chunks_ of each track chunk
    std::optional<std::uint64_t> firstNote_;
    std::vector<Tempo> tempos_;  // in tick order
    int barNumerator_ = 4;
    int barDenominatorPower_ = 2;
    std::vector<gs::Bytes> beforeNote_;
    std::vector<SetupEvent> setup_;
    effect_setting::Setting setting_;
};

// Reads a song file (at most kMaxSongBytes); error() says why it could not be.
Song ReadSongFile(const std::filesystem::path& path);

}  // namespace nolv::midi
