#pragma once
// The chosen MIDI output port, over the port seam (port_system.hpp): opening it,
// sending to it at the pace the system takes messages, and every failure as data
// (the port, what was being done, the problem) for the front ends to word in their
// own languages. Nothing throws, nothing is printed, nothing ends the program.

#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/gs/bytes.hpp"
#include "midi/port_module.hpp"
#include "midi/port_system.hpp"

namespace nolv::midi {

// "ALSA" or "JACK", as shown beside a port's name: the systems' own names, the
// same in every language.
QString SystemName(MidiSystem system);

enum class PortAction { Open, Send };

// Why the chosen port could not be used.
struct PortFailure {
    std::optional<PortInfo> port;  // none: no port was chosen
    PortAction action = PortAction::Send;
    Problem problem;
    friend bool operator==(const PortFailure&, const PortFailure&) = default;
};

// The listed ports a saved or typed name means: the port of exactly that name, or
// else every ALSA port that differs from it only in its client and port numbers
// (they change when a device is plugged in again). In listing order.
QList<PortInfo> PortsNamed(const QString& name, const QList<PortInfo>& ports);
// The listed ports a chosen port is now: those of its own system its name means.
QList<PortInfo> PortsNamed(const PortInfo& port, const QList<PortInfo>& ports);
// Why the listing could not ask the system, if it could not.
std::optional<Problem> ProblemOf(const PortListing& listing, MidiSystem system);

class MidiOutput {
public:
    using Clock = std::chrono::steady_clock;

    MidiOutput() = default;
    ~MidiOutput();
    MidiOutput(const MidiOutput&) = delete;
    MidiOutput& operator=(const MidiOutput&) = delete;

    // Opens the port through Ports() (closing any other first); waits at most
    // kPortWait for each step. On failure failure() says why, and the port
    // stays chosen: a later send() tries to open it again.
    bool open(const PortInfo& port);
    // Takes a port opened elsewhere (e.g. off the window's thread) as the chosen one.
    void attach(const PortInfo& port, std::unique_ptr<OutputPort> opened);
    // Gives up the open port for closing elsewhere, keeping its count; the choice is forgotten.
    std::unique_ptr<OutputPort> detach();
    // Closes the port and forgets the choice.
    void close();

    bool isOpen() const { return out_ != nullptr; }
    const std::optional<PortInfo>& port() const { return port_; }
    // The open port itself, for a song player that sends to it beside this output
    // (OutputPort::send keeps each message whole). Valid until `closing` is called.
    OutputPort* openPort() const { return out_.get(); }
    // Called whenever the open port is about to be closed or given up (a choice, a
    // failure, detach()), before it goes: whoever else sends to it stops first.
    void onClosing(std::function<void()> closing) { closing_ = std::move(closing); }

    // Hands one message to the chosen port, opening it first if a previous
    // failure closed it. On failure failure() names the port and the problem and
    // the port is closed (to be reopened by the next send).
    bool send(gs::ByteView message);

    // Whether every message handed over has been taken by the system.
    bool settled() const;
    // False, with failure() saying why and the port closed, when a message
    // handed over cannot be taken any more or has waited longer than kPortWait.
    bool healthy();
    // When the next message may be handed over so that it leaves `gap` after the
    // last one was taken. Meaningful once settled().
    Clock::time_point earliestNext(std::chrono::milliseconds gap) const;
    // Messages the system has taken since the port was opened (or attached).
    std::uint64_t taken() const;

    // The last failure; empty after a success.
    const std::optional<PortFailure>& failure() const { return failure_; }
    // Its problem, when a port was chosen.
    std::optional<Problem> problem() const {
        return failure_ && failure_->port ? std::optional<Problem>(failure_->problem) : std::nullopt;
    }

private:
    bool fail(PortAction action, const Problem& problem);
    void release();

    std::unique_ptr<OutputPort> out_;
    std::function<void()> closing_;
    std::optional<PortInfo> port_;
    std::optional<PortFailure> failure_;
    std::uint64_t handed_ = 0;
    std::uint64_t closedTaken_ = 0;  // the count of a port that was closed
    Clock::time_point lastHanded_{};
};

}  // namespace nolv::midi
