#include "cli/qt/ports.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "core/gs/timing.hpp"

namespace nolv::cli {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> gStopRequested{false};

std::string WaitText() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(midi::kPortWait).count()) + " s";
}

}  // namespace

SignalStop::SignalStop() {
    gStopRequested = false;
    struct sigaction action {};
    action.sa_handler = [](int) { gStopRequested = true; };
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
}

SignalStop::~SignalStop() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

const std::atomic<bool>& SignalStop::Requested() { return gStopRequested; }

void WaitForInput(const midi::InputPort& port, int ms) {
    pollfd fd{port.readyFd(), POLLIN, 0};
    (void)::poll(&fd, 1, std::max(0, ms));
}

// The windows' reasons in the command line's own words.
std::string CliReason(const midi::Problem& problem, midi::MidiSystem system) {
    const std::string detail = problem.detail.isEmpty() ? std::string() : " (" + Utf8(problem.detail) + ")";
    switch (problem.fault) {
    case midi::Fault::NoAlsaSequencer: return "no ALSA sequencer device (/dev/snd/seq)";
    case midi::Fault::NoJackServer: return "no JACK server is running";
    case midi::Fault::NoAnswer:
        return std::string(system == midi::MidiSystem::Jack ? "the JACK server" : "the ALSA sequencer") +
               " did not answer within " + WaitText();
    case midi::Fault::PortGone: return "the port is not there";
    case midi::Fault::OpenFailed: return "the port could not be opened" + detail;
    case midi::Fault::SendFailed: return "the message could not be sent" + detail;
    case midi::Fault::ListFailed: return Utf8(problem.detail);
    case midi::Fault::NoModule: return "MIDI support could not be loaded" + detail;
    }
    return Utf8(problem.detail);
}

namespace {

// "JACK: no JACK server is running": one per system that could not be asked.
std::vector<std::string> ProblemTexts(const midi::PortListing& listing) {
    std::vector<std::string> out;
    for (const midi::SystemProblem& p : listing.problems)
        out.push_back(Utf8(midi::SystemName(p.system)) + ": " + CliReason(p.problem, p.system));
    return out;
}

bool NeitherSystemAsked(const midi::PortListing& listing) {
    const auto failed = [&](midi::MidiSystem system) {
        return std::any_of(listing.problems.begin(), listing.problems.end(),
                           [&](const midi::SystemProblem& p) { return p.system == system; });
    };
    return listing.ports.isEmpty() && failed(midi::MidiSystem::Alsa) && failed(midi::MidiSystem::Jack);
}

// A system that is there but did not answer in time: a failure, unlike one that is not there.
bool SomeSystemHung(const midi::PortListing& listing) {
    return std::any_of(listing.problems.begin(), listing.problems.end(),
                       [](const midi::SystemProblem& p) { return p.problem.fault == midi::Fault::NoAnswer; });
}

// "name" (JACK): the reason.
std::string PortFailure(std::string_view action, const midi::PortInfo& port, const midi::Problem& problem) {
    return "nolv-cli: cannot " + std::string(action) + " MIDI port " + Quoted(Utf8(port.name)) + " (" +
           Utf8(midi::SystemName(port.system)) + "): " + CliReason(problem, port.system) + '\n';
}

std::optional<int> PortNumber(const QString& arg) {
    bool ok = false;
    const int n = arg.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// "name" (JACK), "other" (ALSA)
std::string Candidates(const QList<midi::PortInfo>& ports) {
    std::string out;
    for (const midi::PortInfo& port : ports)
        out += (out.empty() ? "" : ", ") + Quoted(Utf8(port.name)) + " (" + Utf8(midi::SystemName(port.system)) + ")";
    return out;
}

}  // namespace

// Ports are numbered from 1 in the listing's order (ALSA, then JACK): the output
// ports first, so that their numbers are what they were before input ports were
// listed, then the input ports. A system that could not be asked is noted once.
Outcome PortsCommand(const Invocation& inv) {
    ExpectArgs(inv.pos, 1, "ports");
    const midi::PortListing outputs = midi::ListOutputPorts();
    // A system that hung once would only hang again for the bound.
    midi::PortListing inputs = SomeSystemHung(outputs) ? midi::PortListing{} : midi::ListInputPorts();
    std::string out;
    QJsonArray array;
    int number = 0;
    using Group = std::pair<const midi::PortListing*, const char*>;
    for (const auto& [listing, direction] : {Group{&outputs, "out"}, Group{&inputs, "in"}})
        for (const midi::PortInfo& port : listing->ports) {
            ++number;
            out += std::to_string(number) + '\t' + Utf8(port.name) + '\t' + Utf8(midi::SystemName(port.system)) + '\t' +
                   direction + '\n';
            array.append(QJsonObject{{QStringLiteral("number"), number},
                                     {QStringLiteral("name"), port.name},
                                     {QStringLiteral("system"), midi::SystemName(port.system)},
                                     {QStringLiteral("direction"), QString::fromLatin1(direction)}});
        }
    if (inv.delivery.json) out = QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString() + '\n';
    std::string err;
    for (const std::string& problem : ProblemTexts(outputs)) err += "nolv-cli: note: " + problem + '\n';
    // The inputs' problems are the same systems' again, unless one went away in between.
    inputs.problems.removeIf([&](const midi::SystemProblem& p) { return outputs.problems.contains(p); });
    for (const std::string& problem : ProblemTexts(inputs)) err += "nolv-cli: note: " + problem + '\n';
    const bool failed =
        (NeitherSystemAsked(outputs) && inputs.ports.isEmpty()) || SomeSystemHung(outputs) || SomeSystemHung(inputs);
    return {failed ? kExitOutputFailed : kExitOk, out, err};
}

midi::PortInfo ChoosePort(const QString& arg, const midi::PortListing& listing) {
    return ChoosePort(arg, listing, 1, "output");
}

midi::PortInfo ChoosePort(const QString& arg, const midi::PortListing& listing, int firstNumber,
                          std::string_view direction) {
    std::string notAsked;
    for (const std::string& problem : ProblemTexts(listing)) notAsked += (notAsked.empty() ? "" : "; ") + problem;
    if (!notAsked.empty()) notAsked = " (not asked: " + notAsked + ")";
    const qsizetype count = listing.ports.size();
    const int last = firstNumber + static_cast<int>(count) - 1;
    const std::string numbers =
        count == 1 ? std::to_string(firstNumber) : std::to_string(firstNumber) + "-" + std::to_string(last);
    const std::string expected = count == 0 ? ": no MIDI " + std::string(direction) + " port is there"
                                            : ": expected " + numbers + " or a name listed by 'nolv-cli ports'";
    if (const auto n = PortNumber(arg)) {
        if (*n < firstNumber || *n > last)
            throw BadInput{"MIDI port " + std::to_string(*n) + " is out of range" + expected + notAsked};
        return listing.ports[*n - firstNumber];
    }
    // An ALSA port also without its client and port numbers, as the window finds a
    // saved port again.
    const QList<midi::PortInfo> same = midi::PortsNamed(arg, listing.ports);
    if (same.size() == 1) return same.front();
    if (same.size() > 1)
        throw BadInput{"MIDI port " + Quoted(Utf8(arg)) + " is ambiguous: it names " + std::to_string(same.size()) +
                       " ports; give its number or its whole name (see 'nolv-cli ports')"};
    // Then, in any case, the whole name, and else a part of it that only one port has
    // (the client's name, as other MIDI tools take it).
    const QString wanted = arg.trimmed();
    QList<midi::PortInfo> whole, part;
    for (const midi::PortInfo& port : listing.ports) {
        if (port.name.compare(wanted, Qt::CaseInsensitive) == 0) whole.append(port);
        if (!wanted.isEmpty() && port.name.contains(wanted, Qt::CaseInsensitive)) part.append(port);
    }
    if (whole.size() == 1) return whole.front();
    if (part.size() == 1) return part.front();
    if (part.size() > 1)
        throw BadInput{"MIDI port " + Quoted(Utf8(arg)) + " is ambiguous: it is part of " +
                       std::to_string(part.size()) + " port names: " + Candidates(part) +
                       "; give more of the name or its number (see 'nolv-cli ports')"};
    throw BadInput{"unknown MIDI port " + Quoted(Utf8(arg)) + expected + notAsked};
}

namespace {

// A lookup given up because a MIDI system did not answer: which, and why.
PortLookup Hung(const QString& arg, const midi::PortListing& listing) {
    std::string why;
    for (const midi::SystemProblem& p : listing.problems)
        if (p.problem.fault == midi::Fault::NoAnswer)
            why += (why.empty() ? "" : "; ") + Utf8(midi::SystemName(p.system)) + ": " + CliReason(p.problem, p.system);
    return {std::nullopt, "nolv-cli: cannot look up MIDI port " + Quoted(Utf8(arg)) + ": " + why + '\n'};
}

}  // namespace

PortLookup LookUpPort(const QString& arg) {
    // A whole name is looked for directly: it costs far less than listing every port.
    if (!PortNumber(arg)) {
        const midi::PortListing exact = midi::Ports().find(arg);
        if (!exact.ports.isEmpty()) return {exact.ports.front(), {}};
        if (SomeSystemHung(exact)) return Hung(arg, exact);
    }
    const midi::PortListing listing = midi::ListOutputPorts();
    try {
        return {ChoosePort(arg, listing), {}};
    } catch (const BadInput&) {
        if (!SomeSystemHung(listing)) throw;
        return Hung(arg, listing);
    }
}

PortLookup LookUpInputPort(const QString& arg) {
    if (!PortNumber(arg)) {
        const midi::PortListing exact = midi::Ports().findInput(arg);
        if (!exact.ports.isEmpty()) return {exact.ports.front(), {}};
        if (SomeSystemHung(exact)) return Hung(arg, exact);
    }
    // Input ports are numbered after the output ports, as 'ports' lists them.
    const int outputs = PortNumber(arg) ? static_cast<int>(midi::ListOutputPorts().ports.size()) : 0;
    const midi::PortListing listing = midi::ListInputPorts();
    try {
        return {ChoosePort(arg, listing, outputs + 1, "input"), {}};
    } catch (const BadInput&) {
        if (!SomeSystemHung(listing)) throw;
        return Hung(arg, listing);
    }
}

std::string PortFailureLine(std::string_view action, const midi::PortInfo& port, const midi::Problem& problem) {
    return PortFailure(action, port, problem);
}

std::optional<std::string> SendAll(const midi::PortInfo& port, const std::vector<gs::Bytes>& messages) {
    midi::MidiOutput output;
    if (!output.open(port)) return PortFailure("open", port, *output.problem());
    const gs::SendGaps gaps;
    const auto failure = [&] {
        std::string line = PortFailure("send to", port, *output.problem());
        line.insert(line.size() - 1, " (" + std::to_string(output.taken()) + " of " + std::to_string(messages.size()) +
                                         " messages sent)");
        return line;
    };
    // Until the system has taken every message handed over, at most kPortWait.
    const auto settle = [&] {
        while (!output.settled()) {
            if (!output.healthy()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    std::chrono::milliseconds gap{0};
    for (const gs::Bytes& message : messages) {
        if (!settle()) return failure();
        std::this_thread::sleep_until(output.earliestNext(gap));
        if (!output.send(message)) return failure();
        gap = std::chrono::milliseconds(gs::GapAfterMs(message, gaps));
    }
    if (!settle()) return failure();
    if (!messages.empty()) std::this_thread::sleep_until(output.earliestNext(gap));
    return std::nullopt;
}

}  // namespace nolv::cli
