// "nolv-cli monitor" under a burst: 100,000 GS messages (DT1, 11 bytes each)
// written to a JACK port as fast as the server takes them (every message that
// fits into each process cycle), against a private JACK server this benchmark
// starts itself (dummy backend, as bench_send). The monitor runs as a new process
// with --count 100000 and a time limit (20 s), its lines to a file. Each run prints how
// many lines it printed, how many messages it said were lost, and whether the two
// add up to what was sent; then the time from the first message sent to the
// monitor's end, and the messages per second that makes.
//   bench_monitor [runs] [messages]   (100000 unless given; more than the port's
//   buffer holds shows the lost ones counted)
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
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bench_jack.hpp"
#include "median.hpp"

extern char** environ;

namespace {

int gBurst = 100000;
// Reverb macro Hall2: a valid DT1 that the monitor names in full.
constexpr unsigned char kMessage[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7};

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

jack_port_t* gOut = nullptr;
std::atomic<int> gToSend{0};
std::atomic<int> gSent{0};
std::atomic<std::int64_t> gFirstSent{0};

// Writes as many of the messages still to go as this cycle's buffer takes.
int Process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(gOut, frames);
    jack_midi_clear_buffer(buffer);
    int left = gToSend.load();
    if (left > 0 && gFirstSent.load() == 0) gFirstSent = NowNs();
    int written = 0;
    while (written < left) {
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, sizeof kMessage);
        if (data == nullptr) break;
        std::copy(std::begin(kMessage), std::end(kMessage), data);
        ++written;
    }
    gToSend.fetch_sub(written);
    gSent.fetch_add(written);
    return 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2) gBurst = std::max(1, std::atoi(argv[2]));

    nolv::bench::JackServer jackd("bench-monitor");
    jack_client_t* client = nolv::bench::JackServer::OpenClient("bench");
    const auto stopServer = [&] {
        if (client) jack_client_close(client);
        jackd.Stop();
    };
    if (client == nullptr) {
        std::fprintf(stderr, "bench_monitor: jackd (Debian package jackd2) did not start\n");
        stopServer();
        return 1;
    }
    gOut = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, Process, nullptr);
    jack_activate(client);

    const char* tmp = std::getenv("TMPDIR");
    const std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_monitor." + std::to_string(getpid());
    const std::string out = base + ".out", err = base + ".err";
    std::vector<double> rates;
    int whole = 0, counted = 0;
    for (int run = 0; run < runs; ++run) {
        gSent = 0;
        gFirstSent = 0;
        const pid_t pid =
            Spawn({NOLV_CLI_EXE, "monitor", "--in", "bench:out", "--count", std::to_string(gBurst), "--seconds", "20"},
                  out, err);
        // The monitor listens once it is connected to the port.
        const std::int64_t started = NowNs();
        while (jack_port_connected(gOut) == 0 && NowNs() - started < 10'000'000'000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (pid < 0 || jack_port_connected(gOut) == 0) {
            std::fprintf(stderr, "bench_monitor: nolv-cli monitor did not connect\n");
            if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
            stopServer();
            return 1;
        }
        gToSend = gBurst;
        int status = 0;
        waitpid(pid, &status, 0);
        const double seconds = double(NowNs() - gFirstSent.load()) / 1e9;
        const std::string lines = Contents(out);
        const long printed = std::count(lines.begin(), lines.end(), '\n');
        const std::string said = Contents(err);
        std::smatch m;
        long lost = 0;
        if (std::regex_search(said, m, std::regex("note: (\\d+) messages? came faster"))) lost = std::stol(m[1]);
        const bool adds = printed + lost == gBurst;
        whole += printed == gBurst;
        counted += adds;
        rates.push_back(double(printed) / seconds);
        std::printf(
            "run %d: sent %d, printed %ld, said lost %ld (%s), status %d, %.3f s from the first message sent "
            "to the end: %.0f messages/s\n",
            run + 1, gSent.load(), printed, lost, adds ? "adds up" : "DOES NOT ADD UP",
            WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, double(printed) / seconds);
    }
    stopServer();
    std::remove(out.c_str());
    std::remove(err.c_str());
    std::printf(
        "%d of %d runs received the burst of %d whole, %d of %d accounted for every message; median %.0f "
        "messages/s\n",
        whole, runs, gBurst, counted, runs, Median(rates));
    return 0;
}
