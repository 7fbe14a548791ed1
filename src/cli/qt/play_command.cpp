// play: a song played to a MIDI port, with its own setup or another, from a bar or
// looping bars, until its end or Ctrl+C; either way the module is left clean.

#include <pthread.h>
#include <signal.h>

#include <cstdio>

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "cli/qt/ports.hpp"
#include "midi/song.hpp"
#include "midi/song_player.hpp"

namespace nolv::cli {

namespace {

constexpr std::string_view kUsage =
    "play SONG --send PORT [--setup SETUP | --preset NAME] [--from BAR | --loop FROM-TO]";

// Ctrl+C and SIGTERM stop the song. They are blocked in every thread (those the
// MIDI systems start later inherit it) and taken by the waiting loop alone, so no
// signal ever lands in a MIDI system's thread in the middle of a wait, and nothing
// runs in a handler. Blocked before any port is looked up: that starts the threads.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, &old_);
    }
    ~StopSignals() {
        // One more Ctrl+C while stopping is taken here, not left to end the program.
        const timespec none{};
        while (sigtimedwait(&set_, nullptr, &none) > 0) {}
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Waits at most `ms` for one; true when one came.
    bool wait(int ms) {
        const timespec t{0, ms * 1000000L};
        return sigtimedwait(&set_, nullptr, &t) > 0;
    }

private:
    sigset_t set_{};
    sigset_t old_{};
};

std::string Place(const midi::SongTimeline& song, const midi::SongPlayer& player) {
    const midi::BarBeat at = song.barBeatAt(player.positionTick());
    const auto ms = static_cast<long long>(player.positionMicros() / 1000);
    char time[32];
    std::snprintf(time, sizeof time, "%lld:%02lld.%03lld", ms / 60000, ms / 1000 % 60, ms % 1000);
    return "bar " + std::to_string(at.bar) + ":" + std::to_string(at.beat) + " (" + time + ")";
}

}  // namespace

Outcome PlayCommand(const Invocation& inv) {
    ExpectArgs(inv.pos, 2, kUsage);
    if (inv.songSetup && inv.songPreset) throw BadInput{"--setup and --preset: choose one"};
    const std::string name = inv.pos[1];
    const midi::Song song = midi::ReadSongFile(inv.pos[1]);
    if (!song.ok()) throw BadInput{"cannot read " + name + ": " + song.error()};
    midi::PlayOptions options;
    options.setup = inv.songSetup || inv.songPreset ? NewSetup(inv) : song.setupMessages();
    auto timeline = std::make_shared<const midi::SongTimeline>(song, options.setup);
    const int bars = timeline->barCount();
    const auto bar = [&](long long b, std::string_view option) {
        if (b > bars)
            throw BadInput{std::string(option) + " " + std::to_string(b) + ": " + name + " has " +
                           std::to_string(bars) + " bars"};
        return static_cast<int>(b);
    };
    if (inv.playFrom) options.range.from = bar(*inv.playFrom, "--from");
    if (inv.playLoop) options.range = {bar(inv.playLoop->first, "--loop"), bar(inv.playLoop->second, "--loop")};

    StopSignals signalsWaited;
    PortLookup found = LookUpPort(Q(inv.delivery.portName));
    if (!found.port) throw OutputFailure{std::move(found.failure)};
    midi::Problem problem;
    std::unique_ptr<midi::OutputPort> port = midi::Ports().open(*found.port, problem);
    if (!port) throw OutputFailure{PortFailureLine("open", *found.port, problem)};

    midi::SongPlayer player(timeline, *port, std::move(options));
    player.start();
    bool stopped = false;
    while (player.playing() && !stopped) stopped = signalsWaited.wait(20);
    Outcome outcome;
    if (stopped) {
        const std::string where = Place(*timeline, player);
        player.stop();
        outcome.out = name + "\tstopped at " + where + '\n';
    } else if (const auto failed = player.problem()) {
        // Said as any port that failed is, and where the song stopped.
        outcome.err = PortFailureLine("send to", *found.port, *failed);
        outcome.err.insert(outcome.err.size() - 1, "; stopped playing " + name + " at " + Place(*timeline, player));
        outcome.status = kExitOutputFailed;
    } else {
        outcome.out = name + "\tplayed to the end\n";
    }
    port->close();
    return outcome;
}

}  // namespace nolv::cli
