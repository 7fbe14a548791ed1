// Process start to the first message arriving at a JACK port: "nolv-cli gm --send
// PORT" against the floor, bench_send_floor, a bare libjack program that opens,
// connects and writes once. Both are started again and again as new processes,
// in turn, against a private JACK server this benchmark starts itself (dummy
// backend, no real-time, no sound card; Debian package jackd2) and an input port
// of its own whose process callback notes when a message arrives. Prints the
// medians and their ratio.
//   bench_send [runs]
// It measures; it passes or fails nothing.

#include <fcntl.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_jack.hpp"
#include "median.hpp"

extern char** environ;

namespace {

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

jack_port_t* gIn = nullptr;
std::atomic<std::int64_t> gArrived{0};

// Notes the time of the first message after it was reset to 0.
int Process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(gIn, frames);
    if (jack_midi_get_event_count(buffer) > 0 && gArrived.load() == 0) gArrived = NowNs();
    return 0;
}

pid_t Spawn(const std::vector<std::string>& args, bool quiet) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Milliseconds from start to arrival, or a negative number when it failed.
double RunOnce(const std::vector<std::string>& args) {
    gArrived = 0;
    const std::int64_t start = NowNs();
    const pid_t pid = Spawn(args, false);
    if (pid < 0) return -1;
    while (gArrived.load() == 0 && NowNs() - start < 10'000'000'000)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const std::int64_t arrived = gArrived.load();
    int status = 0;
    waitpid(pid, &status, 0);
    if (arrived == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(arrived - start) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    nolv::bench::JackServer jackd("bench-send");
    jack_client_t* client = nolv::bench::JackServer::OpenClient("bench");
    const auto stopServer = [&] {
        if (client) jack_client_close(client);
        jackd.Stop();
    };
    if (client == nullptr) {
        std::fprintf(stderr, "bench_send: jackd (Debian package jackd2) did not start\n");
        stopServer();
        return 1;
    }
    gIn = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, Process, nullptr);
    jack_activate(client);

    const std::vector<std::string> cli{NOLV_CLI_EXE, "gm", "--send", "bench:in"};
    const std::vector<std::string> floor{NOLV_SEND_FLOOR_EXE, "bench:in"};
    std::vector<double> floorMs, cliMs;
    // One of each first, unmeasured, so both find their libraries in the page cache.
    for (int i = -1; i < runs; ++i) {
        // In turn, each first every other time.
        const bool floorFirst = i % 2 == 0;
        const double a = RunOnce(floorFirst ? floor : cli);
        const double b = RunOnce(floorFirst ? cli : floor);
        const double f = floorFirst ? a : b, c = floorFirst ? b : a;
        if (f < 0 || c < 0) {
            std::fprintf(stderr, "bench_send: %s failed\n", f < 0 ? "bench_send_floor" : "nolv-cli gm --send");
            stopServer();
            return 1;
        }
        if (i < 0) continue;
        floorMs.push_back(f);
        cliMs.push_back(c);
    }
    stopServer();
    const double floorMedian = Median(floorMs), cliMedian = Median(cliMs);
    std::printf(
        "start to first message at a JACK port, median of %d: "
        "floor %.1f ms, nolv-cli --send %.1f ms, ratio %.2f\n",
        runs, floorMedian, cliMedian, cliMedian / floorMedian);
    return 0;
}
