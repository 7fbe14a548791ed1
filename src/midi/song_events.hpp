#pragma once
// A song as something to play: its events in time order across its tracks, each
// with its absolute tick, its own effect setup left out (the player sends the
// setup being edited instead); its tempo map from ticks to time; and its bars
// from its time signatures. The events are read as they are played, a cursor
// walking the tracks side by side, so a long song costs its bytes and nothing
// more.

#include <cstdint>
#include <string>
#include <vector>

#include "core/gs/bytes.hpp"
#include "midi/song.hpp"

namespace nolv::midi {

// One event as it goes to a port: a channel message with its status byte, a
// system-exclusive message F0 … F7, or the bytes of an F7 escape as they are.
struct SongEvent {
    std::uint64_t tick = 0;
    gs::Bytes message;
};

// A place in a song; both from 1.
struct BarBeat {
    int bar = 1;
    int beat = 1;
    friend bool operator==(const BarBeat&, const BarBeat&) = default;
};

class SongTimeline {
public:
    // `setup`: what is sent before the song instead of its own setup (the song's
    // mix controllers it does not set are played as the song's own); without it,
    // the song's own setup.
    explicit SongTimeline(const Song& song);
    SongTimeline(const Song& song, const std::vector<gs::Bytes>& setup);

    // Events in time order from the start; a tick's events in the order of their
    // tracks, each track's in its own order. Meta events and the song's setup are
    // left out.
    class Cursor {
    public:
        bool next(SongEvent& event);

    private:
        friend class SongTimeline;
        struct Track {
            std::size_t at = 0;   // in the song's bytes
            std::size_t end = 0;  // past the track's body
            std::uint64_t tick = 0;
            std::size_t ordinal = 0;  // of the event read next
            std::size_t skipped = 0;  // setup ordinals passed
            std::uint8_t running = 0;
            bool ended = false;
            bool pending = false;  // `event` holds the track's next event
            SongEvent event;
        };
        explicit Cursor(const SongTimeline& song);
        bool read(std::size_t t);
        const SongTimeline* song_ = nullptr;
        std::vector<Track> tracks_;
    };
    Cursor events() const { return Cursor(*this); }

    // The tick of the song's last event (End of Track included).
    std::uint64_t endTick() const { return endTick_; }
    // Microseconds from tick 0 to `tick` on the tempo map (120 BPM before the first
    // tempo; SMPTE time has no tempo).
    double microsAt(std::uint64_t tick) const;
    // The tick at `micros` from tick 0.
    std::uint64_t tickAt(double micros) const;
    // Where bar `bar` (from 1) begins.
    std::uint64_t barStart(int bar) const;
    // The bar and beat `tick` falls in.
    BarBeat barBeatAt(std::uint64_t tick) const;
    // The bars the song spans: the bar its last event falls in.
    int barCount() const { return barBeatAt(endTick_ == 0 ? 0 : endTick_ - 1).bar; }

private:
    struct Tempo {
        std::uint64_t tick;
        double usPerTick;
        double micros;  // at `tick`
    };
    struct Meter {
        std::uint64_t tick;
        int bar;  // the bar that starts at `tick`, from 1
        std::uint64_t beatTicks;
        int beats;
    };

    gs::Bytes bytes_;
    std::vector<std::pair<std::size_t, std::size_t>> tracks_;  // each track's body in bytes_
    std::vector<std::vector<std::size_t>> setup_;              // per track: the ordinals of the setup, in order
    std::vector<Tempo> tempos_;
    std::vector<Meter> meters_;
    std::uint64_t endTick_ = 0;
};

}  // namespace nolv::midi
