// defaults learn: every insertion type's defaults read from the module, the
// module set back as it was, and the defaults kept in the user's data folder.

#include <chrono>
#include <thread>

#include "cli/commands.hpp"
#include "cli/delivery.hpp"
#include "cli/qt/ports.hpp"
#include "core/tables/catalogue.hpp"
#include "midi/defaults_learner.hpp"
#include "midi/incoming.hpp"

namespace nolv::cli {

namespace es = effect_setting;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kHealthEvery{500};

std::string ProgressLine(const midi::DefaultsLearner::Progress& p) {
    using Phase = midi::DefaultsLearner::Phase;
    switch (p.phase) {
    case Phase::ReadingBefore: return "nolv-cli: reading the module's current setting first\n";
    case Phase::Learning:
        if (p.type == 0) return "nolv-cli: learning the defaults of " + std::to_string(p.total) + " types\n";
        return "nolv-cli: " + std::to_string(p.learned) + "/" + std::to_string(p.total) + " " +
               Plain(tables::kTypes[static_cast<std::size_t>(p.type)].text) + '\n';
    case Phase::SettingBack: return "nolv-cli: setting the module back as it was\n";
    case Phase::Done: break;
    }
    return {};
}

}  // namespace

Outcome LearnCommand(const Invocation& inv) {
    const PortHandle chosen = ChosenPort(inv.delivery);
    const auto* sendPort = static_cast<const midi::PortInfo*>(chosen.get());
    PortLookup found = LookUpInputPort(Q(inv.inPort));
    if (!found.port) throw OutputFailure{std::move(found.failure)};
    const midi::PortInfo inPort = *found.port;
    midi::Problem problem;
    const std::unique_ptr<midi::InputPort> input = midi::Ports().openInput(inPort, problem);
    if (!input) return {kExitOutputFailed, {}, PortFailureLine("listen to", inPort, problem)};
    midi::MidiOutput output;
    if (!output.open(*sendPort)) return {kExitOutputFailed, {}, PortFailureLine("open", *sendPort, *output.problem())};

    const SignalStop stop;  // Ctrl+C cancels: the module is still set back before the program ends
    midi::DefaultsLearner::Options options;
    options.timing = {std::chrono::milliseconds(40), std::chrono::milliseconds(inv.timeoutMs)};
    options.cancel = &SignalStop::Requested();
    options.progress = [&](const midi::DefaultsLearner::Progress& p) {
        if (const std::string line = ProgressLine(p); !line.empty()) inv.io->writeStderr(line);
    };
    midi::DefaultsLearner learner(inv.deviceId, std::move(options));
    std::vector<midi::Incoming> arrived;
    const auto takeArrived = [&] {
        arrived.clear();
        while (input->take(arrived, 256) > 0) {}
        for (const midi::Incoming& m : arrived) (void)learner.offer(m.bytes, m.at);
    };
    Clock::time_point nextHealth = Clock::now() + kHealthEvery;
    for (;;) {
        // As 'read' does: the next message once the system has taken the one before.
        if (!output.settled()) {
            if (!output.healthy())
                return {kExitOutputFailed, {}, PortFailureLine("send to", *sendPort, *output.problem())};
            WaitForInput(*input, 2);
            takeArrived();
            continue;
        }
        const midi::DefaultsLearner::Step step = learner.step(Clock::now());
        if (step.send && !output.send(*step.send))
            return {kExitOutputFailed, {}, PortFailureLine("send to", *sendPort, *output.problem())};
        if (step.finished) break;
        if (step.send) continue;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(step.wake - Clock::now()).count();
        WaitForInput(*input, static_cast<int>(std::min<long long>(wait, kHealthEvery.count())));
        takeArrived();
        if (Clock::now() >= nextHealth) {
            nextHealth = Clock::now() + kHealthEvery;
            if (const auto stopped = input->problem())
                return {kExitOutputFailed,
                        {},
                        "nolv-cli: MIDI port " + Quoted(Utf8(inPort.name)) +
                            " stopped: " + CliReason(*stopped, inPort.system) + '\n'};
            if (!output.healthy())
                return {kExitOutputFailed, {}, PortFailureLine("send to", *sendPort, *output.problem())};
        }
    }
    while (!output.settled() && output.healthy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::string back = learner.setBack() ? " The module was set back as it was." : std::string();
    const std::filesystem::path path = es::DefaultsPath(inv.deviceId);
    if (learner.cancelled())
        return {kExitInvalidMessages, {}, "nolv-cli: learning cancelled; nothing was stored." + back + '\n'};
    if (!learner.succeeded())
        return {kExitOutputFailed,
                {},
                "nolv-cli: learning stopped: " + learner.failure() + "; nothing was stored." + back + '\n'};
    if (const std::string error = es::SaveDefaults(path, learner.defaults(), inv.deviceId); !error.empty())
        return {kExitOutputFailed, {}, "nolv-cli: cannot store the defaults in " + path.string() + ": " + error + '\n'};
    return {kExitOk,
            "learned the defaults of " + std::to_string(learner.total()) + " types, kept in " + path.string() + '\n',
            {}};
}

}  // namespace nolv::cli
