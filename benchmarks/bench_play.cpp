// How exactly a song's events reach a JACK port when played: the program's player
// (SongPlayer through the program's JACK module) against the floor, a bare
// libjack client that writes the same events from memory, each at its frame.
// Both play the same song, in turn, to an input port of this benchmark's own on a
// private JACK server it starts itself (dummy backend, no real-time; Debian
// package jackd2); the port notes the frame each message came at. The error of
// an event is how far its time there (from the first event's) is from the song's
// schedule. Prints each run, the mean and worst error of both, and their ratio.
//   bench_play [runs]
// It measures; it passes or fails nothing.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_jack.hpp"
#include "midi/port_module.hpp"
#include "midi/song_player.hpp"

namespace {

using nolv::gs::Bytes;

constexpr int kPpq = 480;
constexpr double kMsPerTick = 500.0 / kPpq;  // 120 BPM
constexpr int kEvents = 400;

struct Event {
    std::uint32_t tick;
    Bytes message;
};

// The song: notes on and off with gaps of 0 to 40 ticks (a fixed sequence), about 8 s.
std::vector<Event> Events() {
    std::vector<Event> out;
    std::uint32_t seed = 12345;
    std::uint32_t tick = 0;
    for (int i = 0; i < kEvents; ++i) {
        seed = seed * 1103515245u + 12345u;
        tick += (seed >> 16) % 41;
        const auto key = static_cast<std::uint8_t>(48 + i / 2 % 24);
        out.push_back({tick, {static_cast<std::uint8_t>(i % 2 ? 0x80 : 0x90), key, std::uint8_t(i % 2 ? 0 : 100)}});
    }
    return out;
}

Bytes SongFile(const std::vector<Event>& events) {
    Bytes track{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    std::uint32_t last = 0;
    for (const Event& e : events) {
        std::uint32_t delta = e.tick - last;
        last = e.tick;
        Bytes v{static_cast<std::uint8_t>(delta & 0x7F)};
        while (delta >>= 7) v.insert(v.begin(), static_cast<std::uint8_t>(0x80 | (delta & 0x7F)));
        track.insert(track.end(), v.begin(), v.end());
        track.insert(track.end(), e.message.begin(), e.message.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kPpq >> 8, kPpq & 0xFF, 'M', 'T', 'r', 'k'};
    const auto n = static_cast<std::uint32_t>(track.size());
    file.insert(file.end(), {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// The benchmark's input port: every message and its frame.
struct Receiver {
    jack_port_t* port = nullptr;
    std::mutex mutex;
    std::vector<std::pair<Bytes, jack_nframes_t>> heard;
};

// The floor: a bare client writing the events from memory, each at its frame
// counted from the cycle it starts in.
struct Floor {
    jack_port_t* port = nullptr;
    const std::vector<Event>* events = nullptr;
    double rate = 48000;
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    bool started = false;
    jack_nframes_t start = 0;
    std::size_t next = 0;
};

Receiver gReceiver;
Floor gFloor;

int Process(jack_nframes_t frames, void* arg) {
    auto* client = static_cast<jack_client_t*>(arg);
    const jack_nframes_t first = jack_last_frame_time(client);
    // The floor.
    void* out = jack_port_get_buffer(gFloor.port, frames);
    jack_midi_clear_buffer(out);
    if (gFloor.go && !gFloor.done) {
        if (!gFloor.started) {
            gFloor.start = first + frames;  // from the next cycle, as a sender a moment ahead
            gFloor.started = true;
        }
        const auto& events = *gFloor.events;
        while (gFloor.next < events.size()) {
            const double at = std::floor(events[gFloor.next].tick * kMsPerTick * gFloor.rate / 1000.0);
            const double into = at - static_cast<double>(static_cast<std::int32_t>(first - gFloor.start));
            if (into >= frames) break;
            const Bytes& m = events[gFloor.next].message;
            jack_midi_event_write(out, into < 0 ? 0 : static_cast<jack_nframes_t>(into), m.data(), m.size());
            ++gFloor.next;
        }
        if (gFloor.next == events.size()) gFloor.done = true;
    }
    // The receiver.
    void* in = jack_port_get_buffer(gReceiver.port, frames);
    const std::uint32_t count = jack_midi_get_event_count(in);
    if (count > 0) {
        std::lock_guard lock(gReceiver.mutex);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, in, i) == 0)
                gReceiver.heard.push_back({Bytes(e.buffer, e.buffer + e.size), first + e.time});
        }
    }
    return 0;
}

struct Errors {
    double mean = 0;
    double worst = 0;
    bool complete = false;
};

// The errors of the first kEvents messages heard against the song's schedule.
Errors Judge(const std::vector<Event>& events, double rate) {
    std::lock_guard lock(gReceiver.mutex);
    Errors e;
    if (gReceiver.heard.size() < events.size()) return e;
    e.complete = true;
    const jack_nframes_t first = gReceiver.heard[0].second;
    double sum = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (gReceiver.heard[i].first != events[i].message) e.complete = false;
        const double ms = static_cast<std::int32_t>(gReceiver.heard[i].second - first) * 1000.0 / rate;
        const double error = std::abs(ms - (events[i].tick - events[0].tick) * kMsPerTick);
        sum += error;
        e.worst = std::max(e.worst, error);
    }
    e.mean = sum / static_cast<double>(events.size());
    return e;
}

void WaitHeard(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(gReceiver.mutex);
            if (gReceiver.heard.size() >= count) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    nolv::midi::SetPortModuleFolder(QStringLiteral(NOLV_MIDI_MODULE_DIR));

    nolv::bench::JackServer jackd("bench-play");
    jack_client_t* client = nolv::bench::JackServer::OpenClient("bench");
    if (client == nullptr) {
        std::fprintf(stderr, "bench_play: jackd (Debian package jackd2) did not start\n");
        jackd.Stop();
        return 1;
    }
    const double rate = jack_get_sample_rate(client);
    const double periodMs = jack_get_buffer_size(client) * 1000.0 / rate;
    const std::vector<Event> events = Events();
    gReceiver.port = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    gFloor.port = jack_port_register(client, "floor", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    gFloor.events = &events;
    gFloor.rate = rate;
    jack_set_process_callback(client, Process, client);
    jack_activate(client);
    jack_connect(client, "bench:floor", "bench:in");

    const nolv::midi::Song song = nolv::midi::Song::Read(SongFile(events));
    auto timeline = std::make_shared<const nolv::midi::SongTimeline>(song);
    nolv::midi::Problem problem;
    auto port = nolv::midi::Ports().open({QStringLiteral("bench:in"), nolv::midi::MidiSystem::Jack}, problem);
    if (!port) {
        std::fprintf(stderr, "bench_play: cannot open bench:in: %s\n", qPrintable(problem.detail));
        return 1;
    }

    std::printf("bench_play: %d events over %.1f s, %d runs each, period %.2f ms\n", kEvents,
                events.back().tick * kMsPerTick / 1000, runs, periodMs);
    std::vector<Errors> floors, players;
    for (int i = 0; i < runs; ++i) {
        // In turn, each first every other time.
        for (int k = 0; k < 2; ++k) {
            const bool floorNow = (i + k) % 2 == 0;
            {
                std::lock_guard lock(gReceiver.mutex);
                gReceiver.heard.clear();
            }
            if (floorNow) {
                gFloor.done = false;
                gFloor.next = 0;
                gFloor.started = false;
                gFloor.go = true;
                WaitHeard(events.size());
                gFloor.go = false;
                floors.push_back(Judge(events, rate));
            } else {
                nolv::midi::SongPlayer player(timeline, *port, {});
                player.start();
                while (player.playing()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                WaitHeard(events.size());
                players.push_back(Judge(events, rate));
            }
            const Errors& e = floorNow ? floors.back() : players.back();
            std::printf("  run %d %-7s mean %.6f ms  worst %.6f ms%s\n", i + 1, floorNow ? "floor" : "program", e.mean,
                        e.worst, e.complete ? "" : "  (messages missing or out of order)");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    const auto summary = [](const std::vector<Errors>& all) {
        Errors s;
        for (const Errors& e : all) {
            s.mean += e.mean / static_cast<double>(all.size());
            s.worst = std::max(s.worst, e.worst);
        }
        return s;
    };
    const Errors f = summary(floors), p = summary(players);
    std::printf("floor    mean %.6f ms  worst %.6f ms\n", f.mean, f.worst);
    std::printf("program  mean %.6f ms  worst %.6f ms\n", p.mean, p.worst);
    std::printf("program - floor: mean %+.4f ms (within 0.5 ms: %s), worst %+.4f ms (within one period, %.2f ms: %s)\n",
                p.mean - f.mean, p.mean - f.mean <= 0.5 ? "yes" : "no", p.worst - f.worst, periodMs,
                p.worst - f.worst <= periodMs ? "yes" : "no");
    // Both may be exact to the frame: a ratio of nothing to nothing is 1.
    const auto ratio = [](double a, double b) { return b > 1e-6 ? a / b : (a > 1e-6 ? INFINITY : 1.0); };
    std::printf("ratio program/floor: mean %.3f  worst %.3f\n", ratio(p.mean, f.mean), ratio(p.worst, f.worst));
    port->close();
    jack_client_close(client);
    jackd.Stop();
    return 0;
}
