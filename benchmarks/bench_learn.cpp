// Learning the insertion types' defaults, on the tests' simulated module
// (support/simulated_module.hpp: a JACK client answering after 24 ms, Active
// Sensing on, made-up defaults of its own) on a private JACK server this
// benchmark starts itself (dummy backend; Debian package jackd2): the learner
// driven as 'nolv-cli defaults learn' drives it (the setting read first, every
// type 01-64 sent and read back, the module set back), and how long it took,
// against the time it must take at least: for each type the 50 ms after its
// message, two requests 40 ms apart, the second's answer and 40 ms after it,
// plus the reading first.
//   bench_learn [runs]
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
#include "midi/defaults_learner.hpp"
#include "midi/midi_output.hpp"
#include "midi/module_reader.hpp"
#include "midi/port_module.hpp"
#include "support/simulated_module.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kReplyDelay = 24ms;
constexpr auto kGap = 40ms;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Take(nolv::midi::InputPort& in, int waitMs, std::vector<nolv::midi::Incoming>& arrived) {
    pollfd fd{in.readyFd(), POLLIN, 0};
    (void)::poll(&fd, 1, std::max(0, waitMs));
    arrived.clear();
    while (in.take(arrived, 256) > 0) {}
}

struct Learning {
    double ms = 0;
    double readFirstMs = 0;
    std::size_t sent = 0;
    std::size_t types = 0;
    bool succeeded = false;
};

// The learner as 'nolv-cli defaults learn' drives it.
Learning Learn(nolv::midi::MidiOutput& out, nolv::midi::InputPort& in) {
    std::vector<nolv::midi::Incoming> arrived;
    Take(in, 0, arrived);  // nothing left over from the run before
    nolv::midi::DefaultsLearner::Options options;
    options.timing = {kGap, 300ms};
    Learning r;
    const auto start = Clock::now();
    options.progress = [&](const nolv::midi::DefaultsLearner::Progress& p) {
        if (p.phase == nolv::midi::DefaultsLearner::Phase::Learning && p.type == 0)
            r.readFirstMs = Ms(Clock::now() - start);
    };
    nolv::midi::DefaultsLearner learner(0x10, options);
    for (;;) {
        if (!out.settled()) {
            Take(in, 1, arrived);
            for (const auto& m : arrived) learner.offer(m.bytes, m.at);
            continue;
        }
        const auto step = learner.step(Clock::now());
        if (step.send) {
            out.send(*step.send);
            continue;
        }
        if (step.finished) break;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(step.wake - Clock::now()).count();
        Take(in, int(std::min<long long>(wait, 50)), arrived);
        for (const auto& m : arrived) learner.offer(m.bytes, m.at);
    }
    r.ms = Ms(Clock::now() - start);
    r.sent = learner.sent();
    r.types = learner.learned();
    r.succeeded = learner.succeeded();
    return r;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    nolv::midi::SetPortModuleFolder(QStringLiteral(NOLV_MIDI_MODULE_DIR));

    nolv::bench::JackServer jackd("bench-learn");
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
            std::fprintf(stderr, "bench_learn: the simulated module on jackd (Debian package jackd2) did not start\n");
        } else {
            module.setReplyDelay(kReplyDelay);
            module.setMadeUpDefaults(true);
            std::vector<double> learnMs, firstMs;
            Learning last;
            bool right = true;
            // One first, unmeasured.
            for (int i = -1; i < runs; ++i) {
                last = Learn(out, *in);
                right = right && last.succeeded;
                if (i < 0) continue;
                learnMs.push_back(last.ms);
                firstMs.push_back(last.readFirstMs);
            }
            if (!right) {
                std::fprintf(stderr, "bench_learn: a learning did not learn every type\n");
            } else {
                // Per type: the wait after its message, the type asked for, its parameters
                // asked for the gap after that, and the next type's message the gap after
                // their answer (the gap lies between any two packets).
                const double perType = Ms(nolv::midi::kAfterTypeMs) + Ms(kGap) + Ms(kReplyDelay) + Ms(kGap);
                const double reckoned = Median(firstMs) + double(last.types) * perType;
                std::printf(
                    "learning %zu types (%zu messages and requests), median of %d: %.0f ms (%.0f ms a type), "
                    "of which reading the setting first %.0f ms; reckoned floor %.0f ms, ratio %.2f\n",
                    last.types, last.sent, runs, Median(learnMs),
                    (Median(learnMs) - Median(firstMs)) / double(last.types), Median(firstMs), reckoned,
                    Median(learnMs) / reckoned);
                status = 0;
            }
        }
        out.close();
        if (in) in->close();
    }
    jackd.Stop();
    return status;
}
