#include "midi/midi_output.hpp"

#include <algorithm>

#include "midi/port_name.hpp"

namespace nolv::midi {

QString SystemName(MidiSystem system) {
    return system == MidiSystem::Jack ? QStringLiteral("JACK") : QStringLiteral("ALSA");
}

QList<PortInfo> PortsNamed(const QString& name, const QList<PortInfo>& ports) {
    for (const PortInfo& port : ports)
        if (port.name == name) return {port};
    const std::string wanted = name.toStdString();
    QList<PortInfo> same;
    for (const PortInfo& port : ports)
        if (SamePort(wanted, port.name.toStdString(), port.system == MidiSystem::Alsa)) same.append(port);
    return same;
}

QList<PortInfo> PortsNamed(const PortInfo& port, const QList<PortInfo>& ports) {
    QList<PortInfo> ofSystem = ports;
    ofSystem.removeIf([&](const PortInfo& p) { return p.system != port.system; });
    return PortsNamed(port.name, ofSystem);
}

std::optional<Problem> ProblemOf(const PortListing& listing, MidiSystem system) {
    for (const SystemProblem& p : listing.problems)
        if (p.system == system) return p.problem;
    return std::nullopt;
}

MidiOutput::~MidiOutput() { release(); }

bool MidiOutput::open(const PortInfo& port) {
    release();
    port_ = port;
    handed_ = 0;
    closedTaken_ = 0;
    Problem problem;
    out_ = Ports().open(port, problem);
    if (!out_) return fail(PortAction::Open, problem);
    failure_.reset();
    return true;
}

void MidiOutput::attach(const PortInfo& port, std::unique_ptr<OutputPort> opened) {
    release();
    port_ = port;
    out_ = std::move(opened);
    handed_ = 0;
    closedTaken_ = 0;
    failure_.reset();
}

std::unique_ptr<OutputPort> MidiOutput::detach() {
    if (out_ && closing_) closing_();
    port_.reset();
    failure_.reset();
    return std::move(out_);
}

void MidiOutput::close() {
    release();
    port_.reset();
    failure_.reset();
}

bool MidiOutput::send(gs::ByteView message) {
    if (!port_) {
        failure_ = PortFailure{std::nullopt, PortAction::Send, {Fault::PortGone, {}}};
        return false;
    }
    if (!out_) {
        handed_ = 0;
        closedTaken_ = 0;
        Problem problem;
        out_ = Ports().open(*port_, problem);
        if (!out_) return fail(PortAction::Send, problem);
    }
    if (const auto problem = out_->send(message)) return fail(PortAction::Send, *problem);
    ++handed_;
    lastHanded_ = Clock::now();
    failure_.reset();
    return true;
}

bool MidiOutput::settled() const { return !out_ || out_->progress().taken >= handed_; }

bool MidiOutput::healthy() {
    if (!out_) return true;
    const Progress progress = out_->progress();
    if (progress.taken >= handed_) return true;
    if (progress.problem) return fail(PortAction::Send, *progress.problem);
    if (Clock::now() - lastHanded_ > kPortWait) return fail(PortAction::Send, {Fault::NoAnswer, {}});
    return true;
}

MidiOutput::Clock::time_point MidiOutput::earliestNext(std::chrono::milliseconds gap) const {
    if (!out_ || handed_ == 0) return lastHanded_ + gap;
    // The system sends a message when it takes it; a JACK cycle may take it a
    // little after it was handed over.
    return std::max(lastHanded_, out_->progress().lastTaken) + gap;
}

std::uint64_t MidiOutput::taken() const { return out_ ? out_->progress().taken : closedTaken_; }

bool MidiOutput::fail(PortAction action, const Problem& problem) {
    release();
    failure_ = PortFailure{port_, action, problem};
    return false;
}

void MidiOutput::release() {
    if (!out_) return;
    if (closing_) closing_();
    closedTaken_ = out_->close().taken;
    out_.reset();
}

}  // namespace nolv::midi
