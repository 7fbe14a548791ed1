// read and monitor: asking the module for its current effect setting, and
// printing what arrives at a MIDI input port.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "cli/delivery.hpp"
#include "cli/qt/ports.hpp"
#include "core/decode/decode.hpp"
#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "midi/incoming.hpp"
#include "midi/module_reader.hpp"

namespace nolv::cli {

namespace es = effect_setting;

namespace {

using Clock = std::chrono::steady_clock;

// How often an input port is asked whether it is still there.
constexpr std::chrono::milliseconds kHealthEvery{500};
// How often a request handed over is looked at until the system has taken it.
constexpr int kSettleWait = 2;

// Opens the input port --in names; the failure line when it cannot.
std::unique_ptr<midi::InputPort> OpenInput(const Invocation& inv, midi::PortInfo& port) {
    PortLookup found = LookUpInputPort(Q(inv.inPort));
    if (!found.port) throw OutputFailure{std::move(found.failure)};
    port = *found.port;
    midi::Problem problem;
    auto input = midi::Ports().openInput(port, problem);
    if (!input) throw OutputFailure{PortFailureLine("listen to", port, problem)};
    return input;
}

std::string StoppedLine(const midi::PortInfo& port, const midi::Problem& problem) {
    return "nolv-cli: MIDI port " + Quoted(Utf8(port.name)) + " (" + Utf8(midi::SystemName(port.system)) +
           ") stopped: " + CliReason(problem, port.system) + '\n';
}

// A word as a shell reads it back: as it is when it is plain, else in single quotes.
std::string ShellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_=.:+,/@%") == std::string::npos;
    if (plain) return word;
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The local time of day of an arrival, HH:MM:SS.mmm. The wall clock is read once:
// arrivals are stamped on the steady clock, and the local time of a second is
// worked out once per second, not once per message.
class TimeOfDay {
public:
    TimeOfDay() : steady_(Clock::now()), wall_(std::chrono::system_clock::now()) {}
    void Append(std::string& out, Clock::time_point at) {
        const auto wall = wall_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(at - steady_);
        const auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(wall).time_since_epoch().count();
        const long long second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        if (second != second_) {
            second_ = second;
            const std::time_t t = static_cast<std::time_t>(second);
            std::tm local{};
            ::localtime_r(&t, &local);
            std::snprintf(hms_, sizeof hms_, "%02d:%02d:%02d.", local.tm_hour, local.tm_min, local.tm_sec);
        }
        char text[24];
        const int n = std::snprintf(text, sizeof text, "%s%03lld", hms_, ms - second * 1000);
        out.append(text, static_cast<std::size_t>(n));
    }

private:
    Clock::time_point steady_;
    std::chrono::system_clock::time_point wall_;
    long long second_ = -1;
    char hms_[16] = {};
};

}  // namespace

Outcome ReadCommand(const Invocation& inv) {
    ExpectArgs(inv.pos, 1, "read --in PORT --send PORT");
    // --send names where the requests go; the setting read is not sent anywhere.
    Delivery delivery = inv.delivery;
    delivery.portName.clear();
    const PortHandle chosen = ChosenPort(inv.delivery);
    const auto* sendPort = static_cast<const midi::PortInfo*>(chosen.get());
    midi::PortInfo inPort;
    const std::unique_ptr<midi::InputPort> input = OpenInput(inv, inPort);
    midi::MidiOutput output;
    if (!output.open(*sendPort)) return {kExitOutputFailed, {}, PortFailureLine("open", *sendPort, *output.problem())};

    midi::ModuleReader reader(inv.deviceId, {std::chrono::milliseconds(40), std::chrono::milliseconds(inv.timeoutMs)});
    std::vector<midi::Incoming> arrived;
    Clock::time_point nextHealth = Clock::now() + kHealthEvery;
    for (;;) {
        // The next request waits until the system has taken the one before: a JACK
        // server that stopped taking them is then found out kPortWait after it,
        // not after every row was asked.
        if (!output.settled()) {
            if (!output.healthy())
                return {kExitOutputFailed, {}, PortFailureLine("send to", *sendPort, *output.problem())};
            WaitForInput(*input, kSettleWait);
            arrived.clear();
            while (input->take(arrived, 256) > 0) {}
            for (const midi::Incoming& m : arrived) (void)reader.offer(m.bytes, m.at);
            continue;
        }
        const auto now = Clock::now();
        const midi::ModuleReader::Step step = reader.step(now);
        if (step.send) {
            if (!output.send(*step.send))
                return {kExitOutputFailed, {}, PortFailureLine("send to", *sendPort, *output.problem())};
        }
        if (step.finished) break;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(step.wake - Clock::now()).count();
        WaitForInput(*input, static_cast<int>(std::min<long long>(wait, kHealthEvery.count())));
        arrived.clear();
        while (input->take(arrived, 256) > 0) {}
        for (const midi::Incoming& m : arrived) (void)reader.offer(m.bytes, m.at);
        if (Clock::now() >= nextHealth) {
            nextHealth = Clock::now() + kHealthEvery;
            if (const auto problem = input->problem()) return {kExitOutputFailed, {}, StoppedLine(inPort, *problem)};
            if (!output.healthy())
                return {kExitOutputFailed, {}, PortFailureLine("send to", *sendPort, *output.problem())};
        }
    }
    // The last request has been taken before the port closes.
    while (!output.settled() && output.healthy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::string notes;
    for (const std::string& row : reader.unanswered()) notes += "nolv-cli: note: no answer for " + row + '\n';
    for (const midi::Refused& r : reader.refused())
        notes +=
            "nolv-cli: note: answer for " + r.row + " refused (" + r.reason + "): " + gs::HexText(r.message) + '\n';
    for (const midi::Rejected& r : reader.rejected())
        notes += "nolv-cli: note: reply not used (" + r.reason + "): " + gs::HexText(r.message) + '\n';
    if (reader.rejectedCount() > reader.rejected().size())
        notes += "nolv-cli: note: " + std::to_string(reader.rejectedCount() - reader.rejected().size()) +
                 " more replies not used\n";
    if (reader.replies().empty() && reader.refused().empty())
        return {kExitOutputFailed,
                {},
                notes + "nolv-cli: the module did not answer: check the ports, its device ID (" +
                    gs::HexByte(inv.deviceId) + ") and that it is switched on\n"};
    const int status = reader.unanswered().empty() && reader.refused().empty() ? kExitOk : kExitInvalidMessages;
    const es::Setting setting = reader.setting();
    if (inv.asSetting) {
        std::string line = "nolv-cli setting";
        for (const std::string& word : es::CommandArguments(setting)) line += ' ' + ShellWord(word);
        if (inv.deviceId != gs::kDefaultDeviceId) line += " --device-id " + gs::HexByte(inv.deviceId);
        Outcome done = Deliver(SettingToRows(setting, inv.deviceId), delivery, status);
        if (done.status != status) return done;
        return {status, line + '\n', notes};
    }
    Outcome done = Deliver(SettingToRows(setting, inv.deviceId), delivery, status);
    done.err = notes + done.err;
    return done;
}

Outcome MonitorCommand(const Invocation& inv) {
    ExpectArgs(inv.pos, 1, "monitor --in PORT");
    midi::PortInfo inPort;
    const std::unique_ptr<midi::InputPort> input = OpenInput(inv, inPort);
    const SignalStop stop;  // Ctrl+C ends monitor as its normal end: what was taken is printed, status 0
    const auto start = Clock::now();
    const std::optional<Clock::time_point> end =
        inv.secondsLimit ? std::optional(start + std::chrono::seconds(*inv.secondsLimit)) : std::nullopt;
    midi::IncomingNamer namer;
    TimeOfDay times;
    long long printed = 0;
    Clock::time_point nextHealth = start + kHealthEvery;
    std::vector<midi::Incoming> arrived;
    std::string out;
    std::string time;
    // Prints one batch of what is waiting, or with `until` everything that arrived
    // by then (a flood that goes on cannot hold up the end); false once standard
    // output cannot be written.
    const auto printWaiting = [&](std::optional<Clock::time_point> until) {
        do {
            arrived.clear();
            if (input->take(arrived, 4096) == 0) return true;
            out.clear();
            bool past = false;
            for (const midi::Incoming& m : arrived) {
                if (until && m.at > *until) {
                    past = true;
                    break;
                }
                if (midi::IsHeartbeat(m.bytes)) continue;
                if (inv.count && printed >= *inv.count) break;
                midi::Described d = namer.describe(m.bytes);
                time.clear();
                times.Append(time, m.at);
                if (inv.delivery.json) {
                    Row row{std::move(d.description), m.bytes, std::move(d.valueText), d.valid,
                            std::move(d.setting),     0};
                    out += JsonObject(row, time);
                    out += '\n';
                } else {
                    out += time;
                    out += '\t';
                    AppendPlain(out, d.description);
                    out += '\t';
                    decode::AppendShownMessage(out, m.bytes);
                    if (!d.valueText.empty()) {
                        out += '\t';
                        AppendPlain(out, d.valueText);
                    }
                    out += '\n';
                }
                ++printed;
            }
            // Each batch as it comes, so a reader sees the lines at once.
            if (!out.empty() && !inv.io->writeStdout(out)) return false;
            if (past || (inv.count && printed >= *inv.count)) return true;
        } while (until);
        return true;
    };
    // Every path out says how many messages were lost, when any were: they came
    // while the port's buffer was full.
    const auto lostNote = [&] {
        const std::uint64_t lost = input->dropped();
        if (lost == 0) return std::string();
        return "nolv-cli: note: " + std::to_string(lost) + " message" + (lost == 1 ? "" : "s") +
               " came faster than they could be taken and " + (lost == 1 ? "was" : "were") + " lost\n";
    };
    for (;;) {
        if (SignalStop::Requested()) break;
        if (inv.count && printed >= *inv.count) break;
        const auto now = Clock::now();
        if (end && now >= *end) break;
        int waitMs = static_cast<int>(kHealthEvery.count());
        if (end)
            waitMs = static_cast<int>(
                std::min<long long>(waitMs, std::chrono::ceil<std::chrono::milliseconds>(*end - now).count()));
        WaitForInput(*input, waitMs);
        if (!printWaiting(std::nullopt)) return {kExitOutputFailed, {}, {}};
        if (Clock::now() >= nextHealth) {
            nextHealth = Clock::now() + kHealthEvery;
            if (const auto problem = input->problem()) {
                // What came before the port went away is still waiting: it is printed first.
                if (!printWaiting(Clock::now())) return {kExitOutputFailed, {}, {}};
                return {kExitOutputFailed, {}, lostNote() + StoppedLine(inPort, *problem)};
            }
        }
    }
    // What arrived before the end is printed too (up to --count).
    if (!printWaiting(Clock::now())) return {kExitOutputFailed, {}, {}};
    return {kExitOk, {}, lostNote()};
}

}  // namespace nolv::cli
