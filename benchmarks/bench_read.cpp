// Reading the module back, on the tests' simulated module (support/
// simulated_module.hpp: a JACK client answering after 24 ms, Active Sensing on)
// on a private JACK server this benchmark starts itself (dummy backend; Debian
// package jackd2):
// - the whole effect setting with the 32 parts' mix (level, pan, chorus, reverb
//   and delay send of A01-B16, 40 1x / 50 1x; given to the reader as rows after
//   the plan's own), read as 'nolv-cli read' and the window read it, against its
//   floor: the very requests the reading sent, sent bare over the same ports,
//   each once the reply to the one before is in and at least 40 ms after it.
//   The two run in turn; the medians and their ratio are printed, and the floor
//   as reckoned (requests x 40 ms + one reply delay);
// - the setting alone, and a module that answers nothing (how long until the
//   reading says so).
//   bench_read [runs]
// It measures; it passes or fails nothing.

#include <jack/jack.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_jack.hpp"
#include "median.hpp"
#include "midi/midi_output.hpp"
#include "midi/module_reader.hpp"
#include "midi/port_module.hpp"
#include "support/simulated_module.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace es = nolv::effect_setting;

constexpr auto kReplyDelay = 24ms;
constexpr auto kGap = 40ms;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Take(nolv::midi::InputPort& in, int waitMs, std::vector<nolv::midi::Incoming>& arrived) {
    pollfd fd{in.readyFd(), POLLIN, 0};
    (void)::poll(&fd, 1, std::max(0, waitMs));
    arrived.clear();
    while (in.take(arrived, 256) > 0) {}
}

struct Reading {
    double ms = 0;
    std::vector<nolv::gs::Bytes> requests;
    bool silent = false;
    std::size_t unanswered = 0;
    std::size_t rows = 0;
};

// The reader as 'nolv-cli read' drives it.
Reading Read(nolv::midi::MidiOutput& out, nolv::midi::InputPort& in, std::vector<es::PlannedRequest> more) {
    std::vector<nolv::midi::Incoming> arrived;
    Take(in, 0, arrived);  // nothing left over from the run before
    nolv::midi::ModuleReader reader(0x10, {kGap, 300ms}, std::move(more));
    Reading r;
    const auto start = Clock::now();
    for (;;) {
        if (!out.settled()) {
            Take(in, 1, arrived);
            for (const auto& m : arrived) reader.offer(m.bytes, m.at);
            continue;
        }
        const auto now = Clock::now();
        const auto step = reader.step(now);
        if (step.send) {
            out.send(*step.send);
            r.requests.push_back(*step.send);
        }
        if (step.finished) break;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(step.wake - Clock::now()).count();
        Take(in, int(std::min<long long>(wait, 50)), arrived);
        for (const auto& m : arrived) reader.offer(m.bytes, m.at);
    }
    r.ms = Ms(Clock::now() - start);
    r.silent = reader.silent();
    r.unanswered = reader.unanswered().size();
    // Rows the setting cannot hold come back refused, read all the same.
    r.rows = reader.replies().size() + reader.refused().size();
    return r;
}

// The floor: the same requests, each once the reply to the one before is in and
// at least the gap after the one before; until the last reply is in.
double Floor(nolv::midi::MidiOutput& out, nolv::midi::InputPort& in, const std::vector<nolv::gs::Bytes>& requests) {
    std::vector<nolv::midi::Incoming> arrived;
    Take(in, 0, arrived);
    const auto start = Clock::now();
    Clock::time_point lastSent{};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        while (i > 0 && Clock::now() < lastSent + kGap)
            Take(in, int(std::chrono::ceil<std::chrono::milliseconds>(lastSent + kGap - Clock::now()).count()),
                 arrived);
        out.send(requests[i]);
        lastSent = Clock::now();
        const auto asked = nolv::gs::RequestOf(requests[i]);
        bool in_ = false;
        while (!in_ && Clock::now() < lastSent + 2s) {
            Take(in, 50, arrived);
            for (const auto& m : arrived) in_ = in_ || nolv::gs::DataSetAddress(m.bytes) == asked->address;
        }
    }
    return Ms(Clock::now() - start);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    nolv::midi::SetPortModuleFolder(QStringLiteral(NOLV_MIDI_MODULE_DIR));

    nolv::bench::JackServer jackd("bench-read");
    int status = 1;
    {
        nolv::test::SimulatedModule module;
        bool opened = false;
        for (int i = 0; i < 100 && !opened; ++i) {
            std::this_thread::sleep_for(100ms);
            opened = module.open();
            if (!opened) module.close();
        }
        nolv::midi::MidiOutput out;
        nolv::midi::Problem problem;
        std::unique_ptr<nolv::midi::InputPort> in;
        if (opened && out.open(module.inPort())) in = nolv::midi::Ports().openInput(module.outPort(), problem);
        if (!in) {
            std::fprintf(stderr, "bench_read: the simulated module on jackd (Debian package jackd2) did not start\n");
        } else {
            module.setReplyDelay(kReplyDelay);
            // The plan holds the parts' mix itself; nothing is read after it.
            const std::vector<es::PlannedRequest> mix;
            std::vector<double> readMs, floorMs, aloneMs, silentMs;
            std::size_t requests = 0, rows = 0, aloneRequests = 0;
            bool right = true;
            // One of each first, unmeasured.
            for (int i = -1; i < runs; ++i) {
                const Reading r = Read(out, *in, mix);
                const double f = Floor(out, *in, r.requests);
                const Reading alone = Read(out, *in, {});
                module.setSilent(true);
                const Reading silent = Read(out, *in, {});
                module.setSilent(false);
                right = right && r.unanswered == 0 && !r.silent && alone.unanswered == 0 && silent.silent;
                if (i < 0) continue;
                readMs.push_back(r.ms);
                floorMs.push_back(f);
                aloneMs.push_back(alone.ms);
                silentMs.push_back(silent.ms);
                requests = r.requests.size();
                rows = r.rows;
                aloneRequests = alone.requests.size();
            }
            if (!right) {
                std::fprintf(stderr, "bench_read: a reading did not read every row\n");
            } else {
                const double reckoned = double(requests) * Ms(kGap) + Ms(kReplyDelay);
                std::printf(
                    "whole setting with the 32-part mix, %zu rows in %zu requests, median of %d: "
                    "floor %.0f ms, read %.0f ms, ratio %.2f; reckoned floor %.0f ms, ratio %.2f\n",
                    rows, requests, runs, Median(floorMs), Median(readMs), Median(readMs) / Median(floorMs), reckoned,
                    Median(readMs) / reckoned);
                std::printf("whole setting alone, %zu requests: read %.0f ms\n", aloneRequests, Median(aloneMs));
                std::printf("a module that answers nothing: said after %.0f ms\n", Median(silentMs));
                status = 0;
            }
        }
        out.close();
        if (in) in->close();
    }
    jackd.Stop();
    return status;
}
