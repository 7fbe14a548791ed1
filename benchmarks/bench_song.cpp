// "nolv-cli song apply" on a song of about 1 MB (format 1, three tracks of notes
// under running status, a GS setup before the first note), each run a new process,
// against its floor: cp of the same file, a new process too. A third run, the same
// command on a song of a few bytes, is what nolv-cli itself costs to start, read a
// setup and write a file; what the 1 MB song adds to it is the song's own work. The
// three alternate, run by run; the medians, their ratios and the peak resident
// memory against the file's size are printed. The songs go to new files with -o
// (written whole or not at all, flushed to the disk), cp to another.
//   bench_song [runs]
// It measures; it passes or fails nothing.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "median.hpp"

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

Run Spawn(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.maxRssKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

void VarLen(std::string& out, unsigned value) {
    char groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out += static_cast<char>(groups[--n] | 0x80);
    out += groups[0];
}

void Chunk(std::string& out, const char* type, const std::string& body) {
    out.append(type, 4);
    const auto n = static_cast<unsigned>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(n >> shift);
    out += body;
}

// About `bytes` of notes in three tracks after a setup bar: GS Reset and a reverb
// macro at the start of track 2.
std::string Song(std::size_t bytes) {
    std::string out = std::string("MThd\0\0\0\6\0\1\0\4\1\xE0", 14);
    Chunk(out, "MTrk", std::string("\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 11));
    for (int track = 0; track < 3; ++track) {
        std::string body;
        if (track == 0)
            body += std::string(
                "\0\xF0\x0A\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7"
                "\x30\xF0\x0A\x41\x10\x42\x12\x40\x01\x30\x04\x0B\xF7",
                26);
        VarLen(body, 1920);
        body += static_cast<char>(0x90 + track);
        for (unsigned i = 0; body.size() < bytes / 3; ++i) {
            if (i != 0) VarLen(body, i % 2 ? 120u : 0u);
            body += static_cast<char>(0x30 + i / 2 % 40);
            body += static_cast<char>(i % 2 ? 0 : 100);  // note-on, then note-off as velocity 0
        }
        body += std::string("\0\xFF\x2F\0", 4);
        Chunk(out, "MTrk", body);
    }
    return out;
}

std::string Scratch(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_song." + std::to_string(::getpid()) + "." + name;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string cli = NOLV_CLI_EXE;
    const std::string song = Scratch("song.mid");
    const std::string setup = Scratch("setup.syx");
    const std::string out = Scratch("out.mid");
    const std::string copy = Scratch("copy.mid");
    const std::string bytes = Song(1 << 20);
    std::ofstream(song, std::ios::binary) << bytes;
    std::ofstream(setup, std::ios::binary)
        << std::string("\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7\xF0\x41\x10\x42\x12\x40\x01\x30\x03\x0C\xF7", 22);

    const std::string tiny = Scratch("tiny.mid");
    std::ofstream(tiny, std::ios::binary) << std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\4\0\xFF\x2F\0", 26);
    const std::vector<std::string> apply{cli, "song", "apply", song, "--setup", setup, "-o", out};
    const std::vector<std::string> applyTiny{cli, "song", "apply", tiny, "--setup", setup, "-o", out};
    const std::vector<std::string> cp{"cp", song, copy};
    Spawn(apply);  // warm them up
    Spawn(applyTiny);
    Spawn(cp);
    std::vector<double> program, start, floor;
    std::vector<double> programRss, startRss;
    for (int i = 0; i < runs; ++i) {
        const Run p = Spawn(apply);
        const Run t = Spawn(applyTiny);
        const Run f = Spawn(cp);
        if (p.status != 0 || t.status != 0 || f.status != 0) {
            std::fprintf(stderr, "bench_song: run %d failed (song apply %d, tiny %d, cp %d)\n", i + 1, p.status,
                         t.status, f.status);
            return 1;
        }
        program.push_back(p.ms);
        start.push_back(t.ms);
        floor.push_back(f.ms);
        programRss.push_back(static_cast<double>(p.maxRssKb));
        startRss.push_back(static_cast<double>(t.maxRssKb));
    }
    const double mib = static_cast<double>(bytes.size()) / (1 << 20);
    const double p = Median(program), t = Median(start), f = Median(floor);
    std::printf(
        "nolv-cli song apply -o, a %zu-byte song: median %.1f ms; floor (cp of the same file): median %.1f ms; "
        "ratio %.2f (target 3) over %d runs each, interleaved\n",
        bytes.size(), p, f, p / f, runs);
    std::printf(
        "the same on a 26-byte song (nolv-cli's start, the setup read, a file written): median %.1f ms; the 1 MB "
        "song adds %.1f ms, against cp's %.1f ms: ratio %.2f\n",
        t, p - t, f, (p - t) / f);
    const double peak = Median(programRss) / 1024.0, startPeak = Median(startRss) / 1024.0;
    std::printf(
        "peak resident: %.1f MiB for the 1 MB song, %.1f MiB for the 26-byte one; the song adds %.1f MiB, %.2f "
        "times its %.2f MiB\n",
        peak, startPeak, peak - startPeak, (peak - startPeak) / mib, mib);
    for (const std::string& name : {song, tiny, setup, out, copy}) std::remove(name.c_str());
    return 0;
}
