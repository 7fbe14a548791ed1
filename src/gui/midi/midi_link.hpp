#pragma once
// The program's MIDI ports: the chosen output (Send and Send All on a timer with
// the gaps from the settings, and value auditioning) and the chosen input (what
// arrives, for the monitor and for reading the module).
//
// A chosen port stays chosen when it goes away (its program quits, the JACK
// server stops, a saved port is not there at start-up): the link says so in its
// state, watches the system for ports coming and going, and opens the port again
// when it is back. A failure while sending is reported once in a box naming the
// port and the reason; choosing a port again (or the port coming back) makes
// sending possible again.
//
// Listing, opening, closing and watching wait on the MIDI systems (a JACK server
// that hangs is given up only after midi::kPortWait), so they run on a thread of
// their own and report back with a signal: the window's event loop never waits
// for them.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/gs/timing.hpp"
#include "midi/midi_output.hpp"

class QSocketNotifier;
class QWidget;

namespace nolv::midi {
class MidiAuditioner;
class MidiSender;
}  // namespace nolv::midi

namespace nolv::gui {

class Dialogs;

enum class PortDirection : std::uint8_t { Output, Input };

// Where one direction's port stands.
struct LinkState {
    enum class Kind : std::uint8_t {
        None,     // no port chosen
        Opening,  // chosen, being opened
        Open,     // open and in use
        Lost,     // chosen but not open: `problem` says why; opened again when it comes back
    };
    Kind kind = Kind::None;
    std::optional<midi::PortInfo> port;  // the chosen port
    midi::Problem problem;               // Lost: why
};

class MidiLink : public QObject {
    Q_OBJECT
public:
    // Failures are shown over `boxParent`.
    MidiLink(Dialogs& dialogs, QWidget* boxParent);
    ~MidiLink() override;

    // Lists both systems' ports of that direction; portsListed() brings them.
    void listPorts(PortDirection direction = PortDirection::Output);
    // Opens the port (nullopt: none) in place of the current one, which is closed
    // at once; chosen() says how it went.
    void choose(const std::optional<midi::PortInfo>& port) { choose(PortDirection::Output, port); }
    void choose(PortDirection direction, const std::optional<midi::PortInfo>& port);
    // Opens the saved port if it is listed (for ALSA also under other client and
    // port numbers); reopened() brings what to tell the user, if anything. A port
    // that is not there stays chosen and is opened once it comes.
    void reopen(const QString& name, midi::MidiSystem system) { reopen(PortDirection::Output, name, system); }
    void reopen(PortDirection direction, const QString& name, midi::MidiSystem system);

    // The output port is open and takes messages.
    bool isOpen() const;
    // The open output port, if any.
    std::optional<midi::PortInfo> port() const;
    // The open output port itself, for a song player sending beside the link;
    // outputClosing() says when to let go of it.
    midi::OutputPort* outputPort() const { return output_.openPort(); }
    // Where each direction stands; its port is the chosen one, open or not.
    const LinkState& state(PortDirection direction) const { return states_[Index(direction)]; }
    bool inputOpen() const { return input_ != nullptr; }

    void setGaps(const gs::SendGaps& gaps);
    const gs::SendGaps& gaps() const { return gaps_; }

    // Sends the messages in order with the gaps; nothing while no port is open.
    void send(std::vector<gs::Bytes> messages);

    // While on, hear() sends a changed value at once (coalesced).
    void setAuditionOn(bool on);
    bool auditionOn() const { return auditionOn_; }
    void hear(const gs::Bytes& message);
    // Sends a changed value at once (coalesced) whether auditioning is on or not:
    // a song playing with the edited setting hears every change.
    void audition(const gs::Bytes& message);

    // What a reading makes of each arriving message, as a note for the monitor
    // (empty: nothing to say); none while no reading runs.
    using Judge = std::function<QString(const midi::Incoming&)>;
    void setJudge(Judge judge) { judge_ = std::move(judge); }
    // A reading runs.
    bool judging() const { return bool(judge_); }

    // Messages lost at the input because they were not taken in time.
    std::uint64_t inputDropped() const { return dropped_; }

signals:
    // The output port was opened or closed, by a choice, a failure or its coming back.
    void openChanged(bool open);
    // The open output port is about to be closed (a choice, a failure, the port or
    // its system gone, the link going): emitted while it is still there, so that
    // whoever sends to it beside the link stops first.
    void outputClosing();
    void portsListed(nolv::gui::PortDirection direction, const nolv::midi::PortListing& listing);
    // A choice was applied: `error` is empty when the port (or none) is in use,
    // else why it could not be opened (nothing is open then).
    void chosen(nolv::gui::PortDirection direction, const std::optional<nolv::midi::PortInfo>& port,
                const QString& error);
    // The saved port was looked for: why it is not open, empty when it is.
    void reopened(nolv::gui::PortDirection direction, const QString& notice);
    // Either direction's state changed, or auditioning was turned on or off.
    void stateChanged();
    // Messages arrived at the input, each with the reading's note (or an empty one).
    void received(const std::vector<nolv::midi::Incoming>& messages, const QStringList& notes);

private:
    struct Opened;
    struct Relay;
    static constexpr std::size_t Index(PortDirection d) { return d == PortDirection::Output ? 0 : 1; }

    // Runs `job` on the port thread.
    template <typename Job>
    void onPortThread(Job job);
    // Looks the port up by its name and opens it, on the port thread; finishOpen()
    // takes the outcome back on this thread, unless a later request came meanwhile.
    enum class Why : std::uint8_t { Choice, Restore, Retry };
    void open(PortDirection direction, const midi::PortInfo& port, Why why);
    void finishOpen(PortDirection direction, const midi::PortInfo& port, std::shared_ptr<Opened> opened,
                    std::uint64_t request, Why why);
    // Closes the open port of that direction on the port thread.
    void closePort(PortDirection direction);
    void setState(PortDirection direction, LinkState state);
    // The chosen port is not open: why, and when to look for it again.
    void lose(PortDirection direction, const midi::Problem& problem);
    void scheduleRetry(PortDirection direction);
    void retry(PortDirection direction);
    // Ports came or went: each chosen port is looked at again.
    void portsMoved();
    void recheck();
    void updateWatches();
    void readInput();
    void reportFailure(const midi::PortFailure& failure);

    Dialogs& dialogs_;
    QWidget* boxParent_;
    midi::MidiOutput output_;
    midi::MidiSender* sender_;
    midi::MidiAuditioner* auditioner_;
    gs::SendGaps gaps_;
    bool auditionOn_ = false;

    std::unique_ptr<midi::InputPort> input_;
    QSocketNotifier* inputReady_ = nullptr;
    Judge judge_;
    std::uint64_t dropped_ = 0;

    std::array<LinkState, 2> states_{};
    std::array<std::uint64_t, 2> requests_{};  // the latest choice; an older one's answer is dropped
    std::array<QTimer*, 2> retryTimers_{};
    std::array<int, 2> attempts_{};     // retries since the port was lost
    std::array<bool, 2> watching_{};    // by system: ALSA, JACK
    std::array<bool, 2> watchHeard_{};  // the system said it will tell us of changes
    QTimer* recheckTimer_;
    std::shared_ptr<Relay> relay_;

    QThread portThread_;
    QObject* portWorker_;  // lives on portThread_: what jobs are queued to
};

}  // namespace nolv::gui
