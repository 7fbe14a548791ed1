#include "midi/song_events.hpp"

#include <algorithm>
#include <cmath>

namespace nolv::midi {

namespace {

using gs::Bytes;
using gs::ByteView;

std::uint32_t BigEndian(ByteView bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

// One event as read: where its payload is, and what it is.
struct Raw {
    std::uint8_t status = 0;  // channel status in force, F0, F7 or FF
    std::uint8_t metaType = 0;
    std::size_t data = 0;  // first data byte (channel) or payload (sysex, meta)
    std::size_t end = 0;
};

// The reader of song.cpp, read the same way: running status carries over meta
// and system-exclusive events. False at End of Track, at the end of the body, or
// at bytes that are no event (the track ends there, as far as playing goes).
bool ReadRaw(ByteView bytes, std::size_t& at, std::size_t end, std::uint64_t& tick, std::uint8_t& running, Raw& raw) {
    const auto varLen = [&]() -> std::optional<std::uint32_t> {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && at < end; ++i) {
            const std::uint8_t b = bytes[at++];
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    };
    if (at >= end) return false;
    const auto delta = varLen();
    if (!delta || at >= end) return false;
    tick += *delta;
    const std::uint8_t first = bytes[at];
    raw = Raw{};
    if (first == 0xF0 || first == 0xF7 || first == 0xFF) {
        ++at;
        raw.status = first;
        if (first == 0xFF) {
            if (at >= end) return false;
            raw.metaType = bytes[at++];
        }
        const auto length = varLen();
        if (!length || end - at < *length) return false;
        raw.data = at;
        at += *length;
        raw.end = at;
        return !(first == 0xFF && raw.metaType == 0x2F);
    }
    if (first > 0xF0) return false;
    if (first & 0x80) {
        running = first;
        ++at;
    } else if (running == 0) {
        return false;
    }
    raw.status = running;
    raw.data = at;
    const std::size_t count = (running & 0xE0) == 0xC0 ? 1 : 2;
    if (end - at < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[at + i] & 0x80) return false;
    at += count;
    raw.end = at;
    return true;
}

double TicksPerSecond(std::uint16_t division) {
    const int fps = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    return (fps == 29 ? 30000.0 / 1001.0 : fps) * (division & 0xFF);
}

}  // namespace

SongTimeline::SongTimeline(const Song& song) : SongTimeline(song, song.setupMessages()) {}

SongTimeline::SongTimeline(const Song& song, const std::vector<gs::Bytes>& setup) : bytes_(song.bytes()) {
    const ByteView all(bytes_);
    if (!song.ok()) return;
    // The track chunks, as the song found them (a cut-short one up to the file's end).
    std::size_t at = 8 + BigEndian(all, 4, 4);
    while (at <= all.size() && all.size() - at >= 8) {
        const std::size_t length = BigEndian(all, at + 4, 4);
        const std::size_t end = std::min(all.size(), at + 8 + length);
        if (BigEndian(all, at, 4) == 0x4D54726Bu) tracks_.push_back({at + 8, end});
        at = end;
    }
    setup_.resize(tracks_.size());
    for (const SetupEvent& e : song.ReplacedBy(setup))
        if (e.track < setup_.size()) setup_[e.track].push_back(e.ordinal);
    for (auto& ordinals : setup_) std::sort(ordinals.begin(), ordinals.end());

    const std::uint16_t division = song.division();
    const bool smpte = division & 0x8000;
    // A quarter note in ticks; SMPTE time counts it at the standard's 120 BPM.
    const double quarter = smpte ? TicksPerSecond(division) / 2 : division;
    struct RawTempo {
        std::uint64_t tick;
        std::uint32_t us;
    };
    struct RawMeter {
        std::uint64_t tick;
        int numerator;
        int power;
    };
    std::vector<RawTempo> tempos;
    std::vector<RawMeter> meters;
    for (const auto& [begin, end] : tracks_) {
        std::size_t pos = begin;
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        Raw raw;
        while (ReadRaw(all, pos, end, tick, running, raw)) {
            if (raw.status == 0xFF && raw.metaType == 0x51 && raw.end - raw.data == 3)
                tempos.push_back({tick, BigEndian(all, raw.data, 3)});
            else if (raw.status == 0xFF && raw.metaType == 0x58 && raw.end - raw.data >= 2)
                meters.push_back({tick, std::max(1, static_cast<int>(all[raw.data])),
                                  std::min(6, static_cast<int>(all[raw.data + 1]))});
        }
        endTick_ = std::max(endTick_, tick);  // End of Track's tick too
    }
    const auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    std::stable_sort(tempos.begin(), tempos.end(), byTick);
    std::stable_sort(meters.begin(), meters.end(), byTick);

    const double smpteUsPerTick = smpte ? 1e6 / TicksPerSecond(division) : 0;
    tempos_.push_back({0, smpte ? smpteUsPerTick : 500000.0 / quarter, 0});
    if (!smpte)
        for (const RawTempo& t : tempos) {
            const Tempo& last = tempos_.back();
            const double micros = last.micros + static_cast<double>(t.tick - last.tick) * last.usPerTick;
            if (t.tick == last.tick) tempos_.pop_back();
            tempos_.push_back({t.tick, t.us / quarter, micros});
        }

    const auto meter = [&](std::uint64_t tick, int bar, int numerator, int power) {
        const auto beat = static_cast<std::uint64_t>(std::max(1.0, std::round(quarter * 4 / (1 << power))));
        return Meter{tick, bar, beat, numerator};
    };
    meters_.push_back(meter(0, 1, 4, 2));
    for (const RawMeter& m : meters) {
        const Meter& last = meters_.back();
        const std::uint64_t barTicks = last.beatTicks * static_cast<std::uint64_t>(last.beats);
        // A change that falls inside a bar starts a new bar there.
        const int bar = last.bar + static_cast<int>((m.tick - last.tick + barTicks - 1) / barTicks);
        if (m.tick == last.tick) meters_.pop_back();
        meters_.push_back(meter(m.tick, bar, m.numerator, m.power));
    }
}

double SongTimeline::microsAt(std::uint64_t tick) const {
    const auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                                     [](std::uint64_t t, const Tempo& x) { return t < x.tick; });
    const Tempo& t = *std::prev(it);
    return t.micros + static_cast<double>(tick - t.tick) * t.usPerTick;
}

std::uint64_t SongTimeline::tickAt(double micros) const {
    if (micros <= 0) return 0;
    const auto it =
        std::upper_bound(tempos_.begin(), tempos_.end(), micros, [](double m, const Tempo& x) { return m < x.micros; });
    const Tempo& t = *std::prev(it);
    return t.tick + static_cast<std::uint64_t>((micros - t.micros) / t.usPerTick);
}

std::uint64_t SongTimeline::barStart(int bar) const {
    if (bar <= 1) return 0;
    const auto it =
        std::upper_bound(meters_.begin(), meters_.end(), bar, [](int b, const Meter& m) { return b < m.bar; });
    const Meter& m = *std::prev(it);
    return m.tick +
           static_cast<std::uint64_t>(std::max(0, bar - m.bar)) * m.beatTicks * static_cast<std::uint64_t>(m.beats);
}

BarBeat SongTimeline::barBeatAt(std::uint64_t tick) const {
    const auto it = std::upper_bound(meters_.begin(), meters_.end(), tick,
                                     [](std::uint64_t t, const Meter& m) { return t < m.tick; });
    const Meter& m = *std::prev(it);
    const std::uint64_t beats = (tick - m.tick) / m.beatTicks;
    return {m.bar + static_cast<int>(beats / static_cast<std::uint64_t>(m.beats)),
            1 + static_cast<int>(beats % static_cast<std::uint64_t>(m.beats))};
}

SongTimeline::Cursor::Cursor(const SongTimeline& song) : song_(&song) {
    tracks_.resize(song.tracks_.size());
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        tracks_[t].at = song.tracks_[t].first;
        tracks_[t].end = song.tracks_[t].second;
        read(t);
    }
}

// Reads track t's next event to play into its slot; false when it has none.
bool SongTimeline::Cursor::read(std::size_t t) {
    Track& k = tracks_[t];
    const ByteView all(song_->bytes_);
    const std::vector<std::size_t>& setup = song_->setup_[t];
    Raw raw;
    while (!k.ended) {
        if (!ReadRaw(all, k.at, k.end, k.tick, k.running, raw)) {
            k.ended = true;
            break;
        }
        const std::size_t ordinal = k.ordinal++;
        if (k.skipped < setup.size() && setup[k.skipped] == ordinal) {
            ++k.skipped;
            continue;
        }
        if (raw.status == 0xFF) continue;
        Bytes& m = k.event.message;
        m.clear();
        if (raw.status == 0xF0 || (raw.status & 0xF0) != 0xF0) m.push_back(raw.status);
        m.insert(m.end(), all.begin() + static_cast<std::ptrdiff_t>(raw.data),
                 all.begin() + static_cast<std::ptrdiff_t>(raw.end));
        if (m.empty()) continue;
        k.event.tick = k.tick;
        k.pending = true;
        return true;
    }
    k.pending = false;
    return false;
}

bool SongTimeline::Cursor::next(SongEvent& event) {
    Track* first = nullptr;
    std::size_t index = 0;
    for (std::size_t t = 0; t < tracks_.size(); ++t)
        if (tracks_[t].pending && (!first || tracks_[t].event.tick < first->event.tick)) {
            first = &tracks_[t];
            index = t;
        }
    if (!first) return false;
    event = first->event;
    read(index);
    return true;
}

}  // namespace nolv::midi
