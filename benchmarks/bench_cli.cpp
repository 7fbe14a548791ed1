// nolv-cli as scripts use it, each run a new process, each against a floor run
// as a new process too, the two alternating run by run; the medians and their
// ratio are printed:
//  - "nolv-cli table insertion" (the longest output: every value of every
//    insertion parameter) to the null device, against bench_table_floor, a
//    process that holds the same bytes in its read-only data (made by nolv-cli
//    when it is built) and writes them with one fwrite;
//  - "nolv-cli decode" of 1,000,000 messages of hex text on standard input to the
//    null device, against cat of the same file: copies of one message (what the
//    decoder's memory of the messages met last serves best), and varied messages
//    drawn from every value of every insertion parameter (each after its type's
//    message) and from the system effects', the Ins.Sub and the parts' rows;
//  - "nolv-cli setting TYPE 0=v 1=v …" for every insertion type with every
//    parameter set, against /bin/true; and the same settings built and printed
//    inside one process.
// Then memory: the peak resident memory of "nolv-cli decode" reading 100,000
// messages of hex text and ten times as many, and their ratio (decoding keeps the
// same memory whatever the input's size); and of reading files of tiny events (4
// MiB each: a .mid of empty system-exclusive events, a .syx of empty messages)
// with 'decode FILE' and 'decode --setting FILE', above the peak of a command
// that reads nothing ("nolv-cli gs"), as a multiple of the file's size.
//   bench_cli [runs]
// It measures; it passes or fails nothing.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/effect_setting/setting_messages.hpp"
#include "core/messages/messages.hpp"
#include "core/tables/insertion_params.hpp"
#include "median.hpp"

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Starts `argv` with standard input from `input` (none: the null device) and
// standard output to `output` (standard error to the null device when quiet), and
// waits for it.
Run Spawn(const std::vector<std::string>& argv, const std::string& input, const std::string& output,
          bool quiet = false) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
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

// Medians of two commands run in turn, each first every other time, after one
// unmeasured run of each (so both find their files in the page cache).
struct Pair {
    double program = 0;
    double floor = 0;
    bool ok = true;
};
Pair Interleaved(int runs, const std::vector<std::string>& program, const std::vector<std::string>& floor,
                 const std::string& input = {}) {
    std::vector<double> p, f;
    Pair out;
    for (int i = -1; i < runs && out.ok; ++i) {
        const bool floorFirst = i % 2 == 0;
        const Run a = Spawn(floorFirst ? floor : program, input, "/dev/null");
        const Run b = Spawn(floorFirst ? program : floor, input, "/dev/null");
        const Run& fr = floorFirst ? a : b;
        const Run& pr = floorFirst ? b : a;
        out.ok = fr.status == 0 && pr.status <= 1;  // decode of a file with a finding ends 1
        if (i < 0) continue;
        p.push_back(pr.ms);
        f.push_back(fr.ms);
    }
    out.program = Median(p);
    out.floor = Median(f);
    return out;
}

// The peak resident memory of one run, the middle of three.
long PeakKb(const std::vector<std::string>& argv, const std::string& input = {}) {
    std::vector<long> peaks;
    for (int i = 0; i < 3; ++i) peaks.push_back(Spawn(argv, input, "/dev/null", true).maxRssKb);
    std::sort(peaks.begin(), peaks.end());
    return peaks[1];
}

std::string Scratch(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_cli." + std::to_string(::getpid()) + "." + name;
}

// The last cell of each line after the first (the message, in every table).
std::vector<std::string> Messages(const std::string& path, std::vector<int>* types = nullptr) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        const std::size_t tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        out.push_back(line.substr(tab + 1));
        if (types) types->push_back(std::atoi(line.c_str()));  // "01 Stereo -EQ": the type's number
    }
    return out;
}

// A million messages, one a line, drawn by a fixed generator (so every run reads
// the same text): blocks of a type message followed by fifteen messages, each of
// them with odds 3 in 4 a value of a parameter of that type (any row of the
// insertion table of it) and otherwise any row of the system effects', the Ins.Sub
// and the parts' tables.
bool WriteVaried(const std::string& cli, const std::string& insertionTable, const std::string& path,
                 std::size_t& bytes) {
    std::vector<int> rowTypes;
    const std::vector<std::string> insertion = Messages(insertionTable, &rowTypes);
    std::vector<std::vector<std::string>> byType(65);
    for (std::size_t i = 0; i < insertion.size(); ++i)
        if (rowTypes[i] >= 1 && rowTypes[i] <= 64)
            byType[static_cast<std::size_t>(rowTypes[i])].push_back(insertion[i]);
    std::vector<std::string> others;
    for (const char* name : {"system", "sub", "part"}) {
        const std::string file = Scratch(name);
        if (Spawn({cli, "table", name}, {}, file).status != 0) return false;
        for (std::string& m : Messages(file)) others.push_back(std::move(m));
        std::remove(file.c_str());
    }
    for (int t = 1; t <= 64; ++t)
        if (byType[static_cast<std::size_t>(t)].empty()) return false;
    if (others.empty()) return false;
    std::uint64_t state = 12345;
    const auto draw = [&state](std::size_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;  // Knuth's MMIX generator
        return static_cast<std::size_t>((state >> 33) % n);
    };
    std::ofstream out(path, std::ios::binary);
    bytes = 0;
    const auto put = [&](const std::string& message) {
        out << message << '\n';
        bytes += message.size() + 1;
    };
    int count = 0;
    while (count < 1000000) {
        const std::size_t type = 1 + draw(64);
        put(nolv::messages::InsTypeRow(static_cast<int>(type), 0x10).message());
        ++count;
        for (int k = 0; k < 15 && count < 1000000; ++k, ++count) {
            const std::vector<std::string>& pool = draw(4) != 0 ? byType[type] : others;
            put(pool[draw(pool.size())]);
        }
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string cli = NOLV_CLI_EXE;

    // The table once to a file: its size, and the rows for the settings below.
    const std::string table = Scratch("table.tsv");
    if (Spawn({cli, "table", "insertion"}, {}, table).status != 0) {
        std::fprintf(stderr, "bench_cli: nolv-cli table insertion failed\n");
        return 1;
    }
    std::ifstream sized(table, std::ios::binary | std::ios::ate);
    const long long bytes = static_cast<long long>(sized.tellg());

    const Pair tableTimes = Interleaved(runs, {cli, "table", "insertion"}, {NOLV_TABLE_FLOOR_EXE});
    if (!tableTimes.ok) {
        std::fprintf(stderr, "bench_cli: a run of the table failed\n");
        return 1;
    }
    std::printf(
        "nolv-cli table insertion > /dev/null (%lld bytes): median %.1f ms; floor (bench_table_floor, a new "
        "process writing the same bytes from its read-only data with one fwrite): median %.1f ms; ratio %.2f (target "
        "2) over %d "
        "runs each, interleaved\n",
        bytes, tableTimes.program, tableTimes.floor, tableTimes.program / tableTimes.floor, runs);

    // Decoding a million messages against cat of the same text.
    const std::string message = "F0 41 10 42 12 40 03 00 01 40 7C F7\n";
    const std::string million = Scratch("million.txt");
    {
        std::ofstream out(million, std::ios::binary);
        for (int i = 0; i < 1000000; ++i) out << message;
    }
    const Pair decodeTimes = Interleaved(runs, {cli, "decode"}, {"/bin/cat"}, million);
    if (!decodeTimes.ok) {
        std::fprintf(stderr, "bench_cli: a run of decode failed\n");
        return 1;
    }
    const double mb = static_cast<double>(message.size());  // a million messages: this many MB
    std::printf(
        "nolv-cli decode < 1000000 messages (%.0f MB) > /dev/null: median %.1f ms (%.0f MB/s); floor cat of the "
        "same: median %.1f ms (%.0f MB/s); ratio %.2f (target 10) over %d runs each, interleaved\n",
        mb, decodeTimes.program, mb / decodeTimes.program * 1000, decodeTimes.floor, mb / decodeTimes.floor * 1000,
        decodeTimes.program / decodeTimes.floor, runs);

    // Decoding a million varied messages, as real files hold them, against cat of the same text.
    const std::string varied = Scratch("varied.txt");
    // Made by a child process: the rows it holds would otherwise raise this
    // process's peak, which the processes it starts count as their own (as the
    // files of tiny events below say), and the peaks measured would be its.
    const pid_t maker = ::fork();
    if (maker == 0) {
        std::size_t written = 0;
        ::_exit(WriteVaried(cli, table, varied, written) ? 0 : 1);
    }
    int makerStatus = -1;
    if (maker < 0 || ::waitpid(maker, &makerStatus, 0) != maker || !WIFEXITED(makerStatus) ||
        WEXITSTATUS(makerStatus) != 0) {
        std::fprintf(stderr, "bench_cli: the varied messages could not be made\n");
        return 1;
    }
    std::ifstream variedSized(varied, std::ios::binary | std::ios::ate);
    const auto variedBytes = static_cast<long long>(variedSized.tellg());
    const Pair variedTimes = Interleaved(runs, {cli, "decode"}, {"/bin/cat"}, varied);
    std::remove(varied.c_str());
    if (!variedTimes.ok) {
        std::fprintf(stderr, "bench_cli: a run of decode of the varied messages failed\n");
        return 1;
    }
    const double variedMb = static_cast<double>(variedBytes) / 1e6;
    std::printf(
        "nolv-cli decode < 1000000 varied messages (%.0f MB: insertion parameters after their type, system effects, "
        "Ins.Sub, part mix) > /dev/null: median %.1f ms (%.0f MB/s); floor cat of the same: median %.1f ms (%.0f "
        "MB/s); ratio %.2f (target 10) over %d runs each, interleaved\n",
        variedMb, variedTimes.program, variedMb / variedTimes.program * 1000, variedTimes.floor,
        variedMb / variedTimes.floor * 1000, variedTimes.program / variedTimes.floor, runs);

    // Decoding: the same peak memory for ten times the input.
    long rss[2] = {0, 0};
    const int counts[2] = {100000, 1000000};
    for (int k = 0; k < 2; ++k) {
        const std::string input = k == 1 ? million : Scratch("decode.txt");
        if (k == 0) {
            std::ofstream out(input, std::ios::binary);
            for (int i = 0; i < counts[k]; ++i) out << message;
        }
        rss[k] = PeakKb({cli, "decode"}, input);
        std::remove(input.c_str());
    }
    std::printf(
        "nolv-cli decode < %d messages (%zu bytes): peak resident %.1f MiB; %d messages: %.1f MiB; memory ratio "
        "%.2f for ten times the input\n",
        counts[0], message.size() * counts[0], rss[0] / 1024.0, counts[1], rss[1] / 1024.0,
        static_cast<double>(rss[1]) / static_cast<double>(rss[0]));

    // Files of tiny events: what reading them costs above a command that reads nothing.
    const long base = PeakKb({cli, "gs"});
    constexpr std::size_t kTiny = 4u << 20;
    const std::string mid = Scratch("tiny.mid");
    const std::string syx = Scratch("tiny.syx");
    {
        // Written piece by piece: a process this one starts counts this one's peak
        // as its own until it runs its program (posix_spawn shares the memory), so
        // this process stays small.
        const std::size_t events = (kTiny - 26) / 4;
        const std::size_t trackBytes = events * 4 + 4;
        std::ofstream m(mid, std::ios::binary);
        m.write("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18);
        for (int shift = 24; shift >= 0; shift -= 8) m.put(static_cast<char>((trackBytes >> shift) & 0xFF));
        for (std::size_t i = 0; i < events; ++i) m.write("\x00\xF0\x01\xF7", 4);
        m.write("\x00\xFF\x2F\x00", 4);
        std::ofstream x(syx, std::ios::binary);
        for (std::size_t i = 0; i < kTiny / 2; ++i) x.write("\xF0\xF7", 2);
    }
    std::printf("peak resident memory above nolv-cli gs (%.1f MiB), as a multiple of a 4 MiB file of tiny events:",
                base / 1024.0);
    const struct {
        const char* what;
        std::vector<std::string> argv;
    } tiny[] = {{"decode FILE.mid (1 M empty events)", {cli, "decode", mid}},
                {"decode --setting FILE.mid", {cli, "decode", "--setting", mid}},
                {"decode FILE.syx (2 M empty messages)", {cli, "decode", syx}},
                {"decode --setting FILE.syx", {cli, "decode", "--setting", syx}}};
    for (const auto& t : tiny) {
        const long peak = PeakKb(t.argv);
        std::printf("%s %s: %.1f MiB (%.2f)", &t == tiny ? "" : ";", t.what, peak / 1024.0,
                    static_cast<double>(std::max(0L, peak - base)) * 1024.0 / static_cast<double>(kTiny));
    }
    std::printf("\n");
    std::remove(mid.c_str());
    std::remove(syx.c_str());

    // A whole setting of every type, every parameter set (to its lowest value, as
    // the first row of each parameter in the table gives it).
    std::vector<std::vector<std::string>> settings(65);
    {
        std::ifstream rows(table);
        std::string line;
        std::getline(rows, line);  // the column names
        std::vector<std::string> last(65);
        while (std::getline(rows, line)) {
            // type, position, parameter, address, min, max, value, …
            std::vector<std::string> cells;
            std::size_t at = 0;
            for (int c = 0; c < 7; ++c) {
                const std::size_t tab = line.find('\t', at);
                cells.push_back(line.substr(at, tab - at));
                at = tab + 1;
            }
            const int type = std::atoi(cells[0].c_str());
            if (type < 1 || type > 64 || last[type] == cells[1]) continue;
            last[type] = cells[1];
            if (settings[type].empty()) settings[type] = {cli, "setting", std::to_string(type)};
            settings[type].push_back(cells[1] + "=" + cells[4]);
        }
    }
    std::vector<double> perType, truth;
    for (int round = 0; round < 3; ++round)
        for (int type = 1; type <= 64; ++type) {
            const bool trueFirst = type % 2 == 0;
            const Run a = Spawn(trueFirst ? std::vector<std::string>{"/bin/true"} : settings[type], {}, "/dev/null");
            const Run b = Spawn(trueFirst ? settings[type] : std::vector<std::string>{"/bin/true"}, {}, "/dev/null");
            const Run& r = trueFirst ? b : a;
            if (r.status != 0) {
                std::fprintf(stderr, "bench_cli: nolv-cli setting %d failed\n", type);
                return 1;
            }
            perType.push_back(r.ms);
            truth.push_back((trueFirst ? a : b).ms);
        }
    // The same settings built and printed in this process: what the program itself
    // spends on one, without starting a process.
    const auto start = std::chrono::steady_clock::now();
    std::size_t printed = 0;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round)
        for (int type = 1; type <= 64; ++type) {
            nolv::effect_setting::Setting s;
            s.SetType(type);
            const auto rows = nolv::tables::ParamTable(type);
            for (std::size_t p = 0; p < rows.size(); ++p) s.SetParam(static_cast<int>(p), rows[p].min);
            std::string out;
            for (const auto& row : nolv::effect_setting::SettingRows(s, 0x10)) {
                out += row.description + '\t' + row.message() + '\t' + row.valueText + '\n';
            }
            printed += out.size();
        }
    const double inProcessUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / (64.0 * kRounds);
    std::printf(
        "nolv-cli setting TYPE with every parameter set, each of the 64 types 3 times: median %.1f ms, "
        "slowest %.1f ms per type (a new process each); floor /bin/true: median %.2f ms; ratio %.2f (target 2.5), "
        "interleaved; "
        "built and printed in one process: %.1f us per type (%zu bytes)\n",
        Median(perType), *std::max_element(perType.begin(), perType.end()), Median(truth),
        Median(perType) / Median(truth), inProcessUs, printed / kRounds);
    std::remove(table.c_str());
    return 0;
}
