#include "midi/song.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>

#include "core/effect_setting/mix_controllers.hpp"
#include "midi/file_forms.hpp"

namespace nolv::midi {

namespace {

using gs::Bytes;
using gs::ByteView;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// One event of a track, as offsets into the track's body.
struct Event {
    std::size_t begin = 0;    // its delta time
    std::size_t body = 0;     // past the delta: the status byte, or the first data byte under running status
    std::size_t data = 0;     // channel events: the first data byte; sysex and meta: the payload
    std::size_t end = 0;      // past the event
    std::uint32_t delta = 0;  // as read
    std::uint64_t tick = 0;   // absolute
    std::uint8_t status = 0;  // the channel status in force, or F0, F7, FF
    std::uint8_t metaType = 0;
    bool running = false;  // the status byte was left out
};

bool IsChannel(std::uint8_t status) { return status >= 0x80 && status < 0xF0; }
bool IsEndOfTrack(const Event& e) { return e.status == 0xFF && e.metaType == 0x2F; }

// Reads a track's events one by one. Running status carries over meta and
// system-exclusive events, as the readers of most sequencers take it.
class Events {
public:
    explicit Events(ByteView body) : body_(body) {}

    // The next event: false after End of Track, at the end of the bytes, or at a fault.
    bool Next(Event& e) {
        if (ended_ || at_ >= body_.size()) return false;
        // Most events of a song are notes under running status after a one-byte delta:
        // read at once, as the steps below would read them.
        if (body_.size() - at_ >= 3 && running_ != 0 && (running_ & 0xE0) != 0xC0 &&
            (body_[at_] | body_[at_ + 1] | body_[at_ + 2]) < 0x80) {
            e.begin = at_;
            e.running = true;
            e.metaType = 0;
            e.delta = body_[at_];
            tick_ += e.delta;
            e.tick = tick_;
            e.body = e.data = at_ + 1;
            e.status = running_;
            at_ += 3;
            e.end = at_;
            return true;
        }
        e.begin = at_;
        e.running = false;
        e.metaType = 0;
        // Most delta times take one byte.
        if (body_[at_] < 0x80) {
            e.delta = body_[at_++];
        } else {
            const auto delta = VarLen();
            if (!delta) return Fail("a delta time runs past the end of the track");
            e.delta = *delta;
        }
        tick_ += e.delta;
        e.tick = tick_;
        e.body = at_;
        if (at_ >= body_.size()) return Fail("an event is missing after the last delta time");
        const std::uint8_t first = body_[at_];
        if (first == 0xF0 || first == 0xF7 || first == 0xFF) {
            ++at_;
            e.status = first;
            if (first == 0xFF) {
                if (at_ >= body_.size()) return Fail("a meta event is cut short");
                e.metaType = body_[at_++];
            }
            const auto length = VarLen();
            if (!length || body_.size() - at_ < *length)
                return Fail(first == 0xFF ? "a meta event runs past the end of the track"
                                          : "a system-exclusive event runs past the end of the track");
            e.data = at_;
            at_ += *length;
            e.end = at_;
            ended_ = IsEndOfTrack(e);
            return true;
        }
        if (first >= 0xF0) return Fail("status byte " + gs::HexByte(first) + " has no place in a track");
        if (first & 0x80) {
            running_ = first;
            ++at_;
        } else if (running_ == 0) {
            return Fail("a data byte without a status byte");
        } else {
            e.running = true;
        }
        e.status = running_;
        e.data = at_;
        const std::size_t count = (running_ & 0xE0) == 0xC0 ? 1 : 2;  // program change and channel pressure: 1
        if (body_.size() - at_ < count) return Fail("a channel event runs past the end of the track");
        if ((body_[at_] | body_[at_ + count - 1]) & 0x80) return Fail("a channel event is cut short by a status byte");
        at_ += count;
        e.end = at_;
        return true;
    }

    // Passes over the events Next reads in one step (notes under running status
    // after a one-byte delta), keeping the time: how many there were.
    std::size_t SkipRunningNotes() {
        if (ended_ || running_ == 0 || (running_ & 0xE0) == 0xC0) return 0;
        std::size_t n = 0;
        while (body_.size() - at_ >= 3 && (body_[at_] | body_[at_ + 1] | body_[at_ + 2]) < 0x80) {
            tick_ += body_[at_];
            at_ += 3;
            ++n;
        }
        return n;
    }

    const std::string& fault() const { return fault_; }
    std::size_t at() const { return at_; }

private:
    std::optional<std::uint32_t> VarLen() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && at_ < body_.size(); ++i) {
            const std::uint8_t b = body_[at_++];
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    }
    bool Fail(std::string why) {
        ended_ = true;
        fault_ = "at byte " + std::to_string(at_) + " of the track: " + std::move(why);
        return false;
    }

    ByteView body_;
    std::size_t at_ = 0;
    std::uint64_t tick_ = 0;
    std::uint8_t running_ = 0;
    bool ended_ = false;
    std::string fault_;
};

std::uint32_t BigEndian(ByteView bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

void AppendVarLen(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

void Append(Bytes& out, ByteView bytes, std::size_t from, std::size_t to) {
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

double TicksPerSecond(std::uint16_t division) {
    const int fps = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    return (fps == 29 ? 30000.0 / 1001.0 : fps) * (division & 0xFF);
}

}  // namespace

// What an edit does to the tracks.
struct Song::Plan {
    std::vector<std::vector<std::size_t>> removed;                 // per track: the ordinals taken out, in order
    std::size_t track = kNone;                                     // the track the new messages go into
    std::size_t anchor = 0;                                        // before this event of it (kNone: at its end)
    std::vector<std::pair<std::uint64_t, const Bytes*>> inserted;  // tick and message
    std::uint64_t endTick = 0;                                     // End of Track of that track no earlier than this
    std::uint64_t bar = 0;                                         // ticks every track moves from shiftFrom on
    std::vector<std::size_t> shiftFrom;                            // per track
    bool everyEvent = false;  // no track copied whole: every event goes through the writer
};

Song Song::Read(Bytes bytes) {
    Song s;
    s.bytes_ = std::move(bytes);
    const ByteView all(s.bytes_);
    if (all.size() < 14 || BigEndian(all, 0, 4) != 0x4D546864u) {
        s.error_ = "not a Standard MIDI File (no MThd header)";
        return s;
    }
    const std::uint32_t headerLength = BigEndian(all, 4, 4);
    if (headerLength < 6 || all.size() - 8 < headerLength) {
        s.error_ = "the MThd header is cut short";
        return s;
    }
    s.format_ = static_cast<int>(BigEndian(all, 8, 2));
    s.division_ = static_cast<std::uint16_t>(BigEndian(all, 12, 2));
    if (s.division_ == 0) {
        s.error_ = "the header gives a division of 0 ticks";
        return s;
    }
    // Every chunk as it is; a cut-short one ends the file (readable, not writable).
    std::size_t at = 8 + headerLength;
    while (all.size() - at >= 8) {
        const std::uint32_t length = BigEndian(all, at + 4, 4);
        const bool track = BigEndian(all, at, 4) == 0x4D54726Bu;
        std::size_t end = at + 8 + length;
        if (all.size() - at - 8 < length) {
            s.saveProblem_ = "chunk " + std::to_string(s.chunks_.size() + 2) + " is cut short: it claims " +
                             std::to_string(length) + " bytes, the file holds " + std::to_string(all.size() - at - 8);
            end = all.size();
        }
        if (track) s.tracks_.push_back(s.chunks_.size());
        s.chunks_.push_back({at, end, track});
        at = end;
    }
    if (s.format_ == 2 && s.saveProblem_.empty())
        s.saveProblem_ = "a format 2 file holds independent patterns, not one song";

    // One pass over every track: the first note, the tempo map, the time signature
    // at the start, and the complete system-exclusive messages before each track's
    // first note.
    std::vector<SetupEvent> candidates;
    bool timeSignature = false;
    for (std::size_t t = 0; t < s.tracks_.size(); ++t) {
        const ByteView body = s.TrackBody(t);
        Events events(body);
        Event e;
        bool noteSeen = false;
        for (std::size_t ordinal = 0; events.Next(e); ++ordinal) {
            const std::size_t length = e.end - e.data;
            if (e.status == 0xFF && e.metaType == 0x51 && length == 3) {
                s.tempos_.push_back({e.tick, BigEndian(body, e.data, 3)});
            } else if (e.status == 0xFF && e.metaType == 0x58 && length >= 2 && e.tick == 0 && !timeSignature) {
                timeSignature = true;
                s.barNumerator_ = std::max(1, static_cast<int>(body[e.data]));
                s.barDenominatorPower_ = std::min(6, static_cast<int>(body[e.data + 1]));
            } else if ((e.status & 0xF0) == 0x90 && body[e.data + 1] != 0) {
                if (!noteSeen && (!s.firstNote_ || e.tick < *s.firstNote_)) s.firstNote_ = e.tick;
                noteSeen = true;
            } else if (e.status == 0xF0 && !noteSeen && length > 0 && body[e.end - 1] == 0xF7) {
                Bytes message{0xF0};
                Append(message, body, e.data, e.end);
                candidates.push_back({t, ordinal, e.tick, std::move(message)});
            } else if ((e.status & 0xF0) == 0xB0 && !noteSeen) {
                // A part's level, pan or send as a controller belongs to the setup too:
                // left in the song, it would undo the setup's own value for that part.
                Bytes message{e.status, body[e.data], body[e.data + 1]};
                if (effect_setting::MixControlOf(message))
                    candidates.push_back({t, ordinal, e.tick, std::move(message)});
            }
            // After a track's first note its notes and controllers change nothing here.
            if (noteSeen) ordinal += events.SkipRunningNotes();
        }
        if (!events.fault().empty() && s.saveProblem_.empty())
            s.saveProblem_ = "track " + std::to_string(t + 1) + " cannot be read " + events.fault();
    }
    std::stable_sort(s.tempos_.begin(), s.tempos_.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });

    // The setup: of the messages before the first note, those a setting uses.
    std::erase_if(candidates, [&](const SetupEvent& c) { return s.firstNote_ && c.tick >= *s.firstNote_; });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SetupEvent& a, const SetupEvent& b) { return a.tick < b.tick; });
    s.beforeNote_.reserve(candidates.size());
    for (const SetupEvent& c : candidates) s.beforeNote_.push_back(c.message);
    const effect_setting::ReadSetup read = effect_setting::ReadMessages(s.beforeNote_);
    s.setting_ = read.setting;
    std::size_t u = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (u < read.unused.size() && read.unused[u].index == i) {
            ++u;
            continue;
        }
        s.setup_.push_back(std::move(candidates[i]));
    }

    return s;
}

Bytes Song::Rewritten() const {
    if (!saveable()) return {};
    Plan keep;
    keep.removed.resize(tracks_.size());
    keep.everyEvent = true;
    std::string error;
    return Emit(keep, error);
}

std::vector<Bytes> Song::setupMessages() const {
    std::vector<Bytes> out;
    out.reserve(setup_.size());
    for (const SetupEvent& e : setup_) out.push_back(e.message);
    return out;
}

std::vector<SetupEvent> Song::ReplacedBy(const std::vector<Bytes>& setup) const {
    // Each part's five values as one bit each.
    std::array<std::uint8_t, 17> covered{};
    for (const Bytes& m : setup)
        if (const auto mix = effect_setting::MixSetBy(m)) covered[mix->part] |= 1u << static_cast<int>(mix->param);
    std::vector<SetupEvent> out;
    for (const SetupEvent& e : setup_) {
        const auto control = e.message.front() == 0xF0 ? std::nullopt : effect_setting::MixControlOf(e.message);
        if (!control || covered[control->part] & 1u << static_cast<int>(control->param)) out.push_back(e);
    }
    return out;
}

std::optional<SongPlace> Song::setupPlace() const {
    if (setup_.empty()) return std::nullopt;
    return SongPlace{setup_.front().track, setup_.front().tick, setup_.back().tick};
}

std::uint64_t Song::barTicks() const {
    // A bar is numerator × 4 / 2^power quarter notes.
    const std::uint64_t per = std::uint64_t{1} << barDenominatorPower_;
    const std::uint64_t quarterFourths = static_cast<std::uint64_t>(barNumerator_) * 4;
    if (division_ & 0x8000) {
        // No quarter notes in SMPTE time: the bar at the standard's 120 BPM, half a second a quarter.
        const double seconds = static_cast<double>(quarterFourths) / static_cast<double>(per) * 0.5;
        return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(seconds * TicksPerSecond(division_))));
    }
    return std::max<std::uint64_t>(1, (quarterFourths * division_ + per - 1) / per);
}

ByteView Song::TrackBody(std::size_t track) const {
    const Chunk& c = chunks_[tracks_[track]];
    return ByteView(bytes_).subspan(c.begin + 8, c.end - c.begin - 8);
}

std::size_t Song::LeadingMetaCount(std::size_t track) const {
    Events events(TrackBody(track));
    Event e;
    std::size_t n = 0;
    while (events.Next(e) && e.tick == 0 && e.status == 0xFF && !IsEndOfTrack(e)) ++n;
    return n;
}

std::uint64_t Song::TicksFor(int ms, std::uint64_t from, std::uint64_t bar) const {
    if (ms <= 0) return 0;
    if (division_ & 0x8000)
        return static_cast<std::uint64_t>(std::ceil(ms * TicksPerSecond(division_) / 1000.0 - 1e-9));
    // Microseconds × ticks per quarter, so that tempo / that gives whole ticks exactly.
    std::uint64_t rest = static_cast<std::uint64_t>(ms) * 1000 * division_;
    std::uint64_t t = from;
    const auto tickOf = [bar](const Tempo& x) { return x.tick == 0 ? 0 : x.tick + bar; };
    for (;;) {
        std::uint64_t tempo = 500000;  // the standard's 120 BPM until a tempo event says otherwise
        std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
        for (const Tempo& x : tempos_) {
            if (tickOf(x) > t) {
                next = tickOf(x);
                break;
            }
            tempo = std::max<std::uint32_t>(1, x.usPerQuarter);
        }
        const std::uint64_t needed = (rest + tempo - 1) / tempo;
        if (next - t >= needed) return t + needed - from;
        rest -= (next - t) * tempo;
        t = next;
    }
}

SongEdited Song::WithSetup(const SongEdit& edit) const {
    SongEdited out;
    out.barTicks = barTicks();
    if (!ok()) return out.error = error_, out;
    if (!saveProblem_.empty()) return out.error = saveProblem_, out;
    if (tracks_.empty()) return out.error = "the song has no track", out;
    for (const Bytes& m : edit.setup)
        if ((m.size() < 2 || m.front() != 0xF0 || m.back() != 0xF7) && !effect_setting::MixControlOf(m))
            return out.error =
                       "a setup message is neither a complete system-exclusive message nor a part's mix controller",
                   out;

    Plan plan;
    plan.removed.resize(tracks_.size());
    for (const SetupEvent& e : ReplacedBy(edit.setup)) plan.removed[e.track].push_back(e.ordinal);
    for (auto& r : plan.removed) std::sort(r.begin(), r.end());
    std::uint64_t start = 0;
    if (edit.insertBar) {
        plan.bar = out.barTicks;
        for (std::size_t t = 0; t < tracks_.size(); ++t) plan.shiftFrom.push_back(LeadingMetaCount(t));
        plan.track = setup_.empty() ? 0 : setup_.front().track;
        plan.anchor = plan.shiftFrom[plan.track];
    } else if (!setup_.empty()) {
        plan.track = setup_.front().track;
        plan.anchor = setup_.front().ordinal;
        start = setup_.front().tick;
    } else {
        plan.track = 0;
        plan.anchor = LeadingMetaCount(0);
    }
    std::uint64_t tick = start;
    for (const Bytes& m : edit.setup) {
        plan.inserted.emplace_back(tick, &m);
        tick += std::max<std::uint64_t>(1, TicksFor(gs::GapAfterMs(m, edit.gaps), tick, plan.bar));
    }
    plan.endTick = edit.setup.empty() ? 0 : tick;
    out.place = {plan.track, start, plan.inserted.empty() ? start : plan.inserted.back().first};
    if (firstNote_ && !edit.setup.empty()) {
        const std::uint64_t firstNote = *firstNote_ + plan.bar;
        if (tick > firstNote) {
            out.noRoom = true;
            out.error = "no room before the first note: the setup needs ticks " + std::to_string(start) + "-" +
                        std::to_string(tick) + " (the last gap included), the first note is at tick " +
                        std::to_string(firstNote);
            return out;
        }
    }
    std::string error;
    out.bytes = Emit(plan, error);
    if (!error.empty()) {
        out.bytes.clear();
        out.error = error;
    }
    return out;
}

void Song::EmitTrack(std::size_t track, const Plan& plan, Bytes& out, std::string& error) const {
    const Chunk& chunk = chunks_[tracks_[track]];
    const ByteView body = TrackBody(track);
    const std::size_t lengthAt = out.size() + 4;
    Append(out, ByteView(bytes_), chunk.begin, chunk.begin + 8);  // "MTrk" and the length, set below
    const std::size_t bodyAt = out.size();

    const bool inserting = track == plan.track;
    const std::vector<std::size_t>& removed = plan.removed[track];
    const std::size_t shiftFrom = plan.bar != 0 ? plan.shiftFrom[track] : kNone;
    std::size_t removedAt = 0;
    std::size_t next = 0;  // the next new message to write
    bool anchorReached = false;
    std::uint64_t outTick = 0;
    std::uint8_t outChannel = 0;  // the channel status last written
    bool intact = true;           // the event written last is the one before this in the file
    bool restCopied = false;
    // Events written as they are gather into one run of the body, copied at once.
    std::size_t runFrom = 0, runTo = 0;
    const auto flush = [&] {
        Append(out, body, runFrom, runTo);
        runFrom = runTo;
    };
    const auto putDelta = [&](std::uint64_t tick) {
        flush();
        const std::uint64_t delta = tick - outTick;
        if (delta > kMaxMidTick) error = "a delta time would exceed " + std::to_string(kMaxMidTick) + " ticks";
        AppendVarLen(out, static_cast<std::uint32_t>(delta));
        outTick = tick;
    };
    const auto putNew = [&] {
        const auto& [tick, m] = plan.inserted[next++];
        putDelta(tick);
        if (m->front() == 0xF0) {
            out.push_back(0xF0);
            AppendVarLen(out, static_cast<std::uint32_t>(m->size() - 1));
            out.insert(out.end(), m->begin() + 1, m->end());
        } else {
            out.insert(out.end(), m->begin(), m->end());  // a controller, with its status written out
        }
        intact = false;  // a running status after it is written out
    };

    Events events(body);
    Event e;
    for (std::size_t ordinal = 0; events.Next(e); ++ordinal) {
        const bool end = IsEndOfTrack(e);
        std::uint64_t tick = e.tick + (ordinal >= shiftFrom ? plan.bar : 0);
        if (inserting) {
            anchorReached = anchorReached || ordinal == plan.anchor || end;
            // The first new message where the old setup began, each later one
            // after the events of its tick or earlier.
            while (anchorReached && next < plan.inserted.size() &&
                   (next == 0 || end || plan.inserted[next].first < tick))
                putNew();
            if (end) tick = std::max({tick, outTick, plan.endTick});
        }
        if (removedAt < removed.size() && removed[removedAt] == ordinal) {
            flush();
            ++removedAt;
            intact = false;
            continue;
        }
        const bool channel = IsChannel(e.status);
        const bool keepsRunning = e.running && intact && outChannel == e.status;
        const bool verbatim = tick - outTick == e.delta && (!e.running || keepsRunning);
        if (verbatim) {
            if (runFrom == runTo) runFrom = e.begin;
            runTo = e.end;
            outTick = tick;
        } else {
            putDelta(tick);
            if (channel) {
                if (!keepsRunning) out.push_back(e.status);
                Append(out, body, e.data, e.end);
            } else {
                Append(out, body, e.body, e.end);
            }
        }
        if (channel) outChannel = e.status;
        intact = true;
        // Nothing more to change in this track: the rest goes as it is.
        const bool done = removedAt == removed.size() && (plan.bar == 0 || ordinal >= shiftFrom) &&
                          (!inserting || (next == plan.inserted.size() && outTick >= plan.endTick));
        if (done && verbatim && !plan.everyEvent) {
            runTo = body.size();
            restCopied = true;
            break;
        }
    }
    if (!events.fault().empty()) {
        error = "track " + std::to_string(track + 1) + " cannot be read " + events.fault();
        return;
    }
    if (!restCopied) {
        if (inserting) {
            anchorReached = true;
            while (next < plan.inserted.size()) putNew();  // a track without End of Track
        }
        flush();
        runFrom = events.at();  // whatever follows End of Track
        runTo = body.size();
    }
    flush();
    if (!error.empty()) return;
    const std::uint64_t length = out.size() - bodyAt;
    if (length > 0xFFFFFFFFu) {
        error = "track " + std::to_string(track + 1) + " would exceed 4 GiB";
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
}

Bytes Song::Emit(const Plan& plan, std::string& error) const {
    const ByteView all(bytes_);
    Bytes out;
    std::size_t insertedBytes = 0;
    for (const auto& [tick, m] : plan.inserted) insertedBytes += m->size() + 8;
    out.reserve(bytes_.size() + insertedBytes + 8 * tracks_.size());
    const std::size_t headerEnd = chunks_.empty() ? bytes_.size() : chunks_.front().begin;
    Append(out, all, 0, headerEnd);

    for (std::size_t c = 0, t = 0; c < chunks_.size(); ++c) {
        const Chunk& chunk = chunks_[c];
        if (!chunk.track) {
            Append(out, all, chunk.begin, chunk.end);
            continue;
        }
        const std::size_t track = t++;
        const bool touched = plan.everyEvent || plan.bar != 0 || track == plan.track || !plan.removed[track].empty();
        if (!touched) {
            Append(out, all, chunk.begin, chunk.end);
            continue;
        }
        EmitTrack(track, plan, out, error);
        if (!error.empty()) return {};
    }
    const std::size_t tail = chunks_.empty() ? bytes_.size() : chunks_.back().end;
    Append(out, all, tail, bytes_.size());  // bytes after the last chunk
    return out;
}

Song Song::Refused(std::string why) {
    Song s;
    s.error_ = std::move(why);
    return s;
}

Song ReadSongFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Song::Refused(ec.message());
    if (size > kMaxSongBytes)
        return Song::Refused("a song of more than " + std::to_string(kMaxSongBytes >> 20) + " MiB is not read");
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Song::Refused("it cannot be read");
    return Song::Read(std::move(bytes));
}

}  // namespace nolv::midi
