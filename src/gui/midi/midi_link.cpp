#include "gui/midi/midi_link.hpp"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <mutex>

#include "gui/kit/dialogs.hpp"
#include "gui/midi/port_texts.hpp"
#include "midi/midi_sender.hpp"
#include "midi/port_module.hpp"

namespace nolv::gui {

namespace {

// About 50 auditioned messages a second at most, and never faster than the
// ordinary gap.
midi::AuditionQueue::Millis AuditionSpacing(const gs::SendGaps& gaps) {
    return midi::AuditionQueue::Millis(std::max(20, gaps.normalMs));
}

// Messages taken from the input at one turn of the event loop; more wait for the next.
constexpr std::size_t kInputBatch = 4096;
// Ports coming and going often come in a flurry (a program starting registers
// several); they are looked at once it has settled.
constexpr int kRecheckMs = 50;
// The longest wait between two looks for a system that is not there: a server started
// meanwhile is taken up within this.
constexpr int kLongestRetryMs = 8000;

constexpr std::size_t SystemIndex(midi::MidiSystem system) { return system == midi::MidiSystem::Jack ? 1 : 0; }

// Both systems' ports of that direction; on the port thread.
midi::PortListing ListPorts(PortDirection direction) {
    return direction == PortDirection::Output ? midi::Ports().list() : midi::Ports().listInputs();
}

QString PortWord(PortDirection direction) {
    return direction == PortDirection::Output ? QCoreApplication::translate("MidiLink", "MIDI 出力先")
                                              : QCoreApplication::translate("MidiLink", "MIDI 入力元");
}

// "MIDI 入力元「name」(JACK) を開けません。" and the reason; the output's own text as it always was.
QString OpenFailureText(PortDirection direction, const midi::PortInfo& port, const midi::Problem& problem) {
    if (direction == PortDirection::Output) return FailureText(port, midi::PortAction::Open, problem);
    return QCoreApplication::translate("MidiLink", "MIDI 入力元「%1」(%2) を開けません。\n%3")
        .arg(port.name, midi::SystemName(port.system), ReasonText(problem, port.system));
}

}  // namespace

// An opened port on its way from the port thread (or the reason it is not).
struct MidiLink::Opened {
    std::unique_ptr<midi::OutputPort> output;
    std::unique_ptr<midi::InputPort> input;
    midi::PortInfo port;  // the port found: a saved ALSA port may have other numbers now
    midi::Problem problem;
    bool found = true;  // the port was listed
};

// Passes a system's word that ports moved (from a thread of the system's) on to
// the link, for as long as the link is there.
struct MidiLink::Relay {
    std::mutex mutex;
    MidiLink* link = nullptr;
    void notify() {
        std::lock_guard lock(mutex);
        if (link) QMetaObject::invokeMethod(link, &MidiLink::portsMoved, Qt::QueuedConnection);
    }
};

MidiLink::MidiLink(Dialogs& dialogs, QWidget* boxParent)
    : QObject(nullptr),
      dialogs_(dialogs),
      boxParent_(boxParent),
      sender_(new midi::MidiSender(output_, this)),
      auditioner_(new midi::MidiAuditioner(output_, this)),
      recheckTimer_(new QTimer(this)),
      relay_(std::make_shared<Relay>()),
      portWorker_(new QObject) {
    relay_->link = this;
    output_.onClosing([this] { emit outputClosing(); });
    sender_->setGaps(gaps_);
    auditioner_->setSpacing(AuditionSpacing(gaps_));
    connect(sender_, &midi::MidiSender::failed, this, &MidiLink::reportFailure);
    connect(auditioner_, &midi::MidiAuditioner::failed, this, &MidiLink::reportFailure);
    recheckTimer_->setSingleShot(true);
    connect(recheckTimer_, &QTimer::timeout, this, &MidiLink::recheck);
    for (const PortDirection d : {PortDirection::Output, PortDirection::Input}) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, d] {
            ++attempts_[Index(d)];
            retry(d);
        });
        retryTimers_[Index(d)] = timer;
    }
    portThread_.setObjectName(QStringLiteral("MIDI ports"));
    portWorker_->moveToThread(&portThread_);
}

// The sender and auditioner go before the output they use. The ports are closed
// and the watches ended on the port thread after the jobs queued before (each
// waits at most midi::kPortWait on a system); answers still queued for this
// object are dropped with it.
MidiLink::~MidiLink() {
    {
        std::lock_guard lock(relay_->mutex);
        relay_->link = nullptr;
    }
    delete sender_;
    delete auditioner_;
    delete inputReady_;
    inputReady_ = nullptr;
    // Without the port thread no port was ever opened.
    if (portThread_.isRunning()) {
        QMetaObject::invokeMethod(
            portWorker_,
            [output = output_.detach(), input = std::move(input_), watching = watching_]() mutable {
                if (watching[0]) midi::Ports().watch(midi::MidiSystem::Alsa, {});
                if (watching[1]) midi::Ports().watch(midi::MidiSystem::Jack, {});
                output.reset();
                input.reset();
            },
            Qt::BlockingQueuedConnection);
        portThread_.quit();
        portThread_.wait();
    }
    delete portWorker_;
}

// The thread starts with the first job: a run that never touches a port has none.
template <typename Job>
void MidiLink::onPortThread(Job job) {
    if (!portThread_.isRunning()) portThread_.start();
    QMetaObject::invokeMethod(portWorker_, std::move(job), Qt::QueuedConnection);
}

void MidiLink::listPorts(PortDirection direction) {
    onPortThread([this, direction] {
        const midi::PortListing listing = ListPorts(direction);
        QMetaObject::invokeMethod(
            this, [this, direction, listing] { emit portsListed(direction, listing); }, Qt::QueuedConnection);
    });
}

void MidiLink::choose(PortDirection direction, const std::optional<midi::PortInfo>& port) {
    const std::size_t i = Index(direction);
    if (direction == PortDirection::Output) sender_->cancel();
    ++requests_[i];
    retryTimers_[i]->stop();
    closePort(direction);
    if (direction == PortDirection::Output) emit openChanged(false);
    if (!port) {
        setState(direction, {});
        updateWatches();
        emit chosen(direction, std::nullopt, QString());
        return;
    }
    setState(direction, {LinkState::Kind::Opening, port, {}});
    open(direction, *port, Why::Choice);
}

void MidiLink::reopen(PortDirection direction, const QString& name, midi::MidiSystem system) {
    const std::size_t i = Index(direction);
    ++requests_[i];
    retryTimers_[i]->stop();
    const midi::PortInfo port{name, system};
    setState(direction, {LinkState::Kind::Opening, port, {}});
    open(direction, port, Why::Restore);
}

void MidiLink::open(PortDirection direction, const midi::PortInfo& port, Why why) {
    const std::uint64_t request = requests_[Index(direction)];
    onPortThread([this, direction, port, why, request] {
        auto opened = std::make_shared<Opened>();
        opened->port = port;
        if (why != Why::Choice) {
            // A saved or lost port is looked for by its name (an ALSA port also
            // under other client and port numbers).
            const midi::PortListing listing = ListPorts(direction);
            const QList<midi::PortInfo> named = midi::PortsNamed(port, listing.ports);
            if (named.isEmpty()) {
                opened->found = false;
                opened->problem =
                    midi::ProblemOf(listing, port.system).value_or(midi::Problem{midi::Fault::PortGone, {}});
            } else {
                opened->port = named.first();
            }
        }
        if (opened->found) {
            if (direction == PortDirection::Output)
                opened->output = midi::Ports().open(opened->port, opened->problem);
            else
                opened->input = midi::Ports().openInput(opened->port, opened->problem);
        }
        QMetaObject::invokeMethod(
            this, [this, direction, port, opened, request, why] { finishOpen(direction, port, opened, request, why); },
            Qt::QueuedConnection);
    });
}

void MidiLink::finishOpen(PortDirection direction, const midi::PortInfo& port, std::shared_ptr<Opened> opened,
                          std::uint64_t request, Why why) {
    const std::size_t i = Index(direction);
    if (request != requests_[i]) {
        // Another choice came since: this port is not wanted.
        if (opened->output || opened->input)
            onPortThread([opened] {
                opened->output.reset();
                opened->input.reset();
            });
        return;
    }
    const bool ok = opened->output || opened->input;
    if (ok) {
        closePort(direction);
        if (direction == PortDirection::Output) {
            output_.attach(opened->port, std::move(opened->output));
        } else {
            input_ = std::move(opened->input);
            inputReady_ = new QSocketNotifier(input_->readyFd(), QSocketNotifier::Read, this);
            connect(inputReady_, &QSocketNotifier::activated, this, &MidiLink::readInput);
        }
        attempts_[i] = 0;
        // A system that could not be watched before (a JACK server that was not
        // running) is asked again now that it answers.
        if (!watchHeard_[SystemIndex(opened->port.system)]) watching_[SystemIndex(opened->port.system)] = false;
        setState(direction, {LinkState::Kind::Open, opened->port, {}});
        if (direction == PortDirection::Output) emit openChanged(true);
        updateWatches();
        if (why == Why::Choice) emit chosen(direction, opened->port, QString());
        if (why == Why::Restore) emit reopened(direction, QString());
        return;
    }
    if (why == Why::Choice) {
        setState(direction, {});
        updateWatches();
        emit chosen(direction, std::nullopt, OpenFailureText(direction, port, opened->problem));
        return;
    }
    lose(direction, opened->problem);
    updateWatches();
    if (why == Why::Restore) {
        const QString notice = opened->found
                                   ? OpenFailureText(direction, port, opened->problem)
                                   : QCoreApplication::translate("MidiLink", "前回の %1「%2」(%3) が見つかりません。")
                                         .arg(PortWord(direction), port.name, midi::SystemName(port.system));
        emit reopened(direction, notice);
    }
}

void MidiLink::closePort(PortDirection direction) {
    if (direction == PortDirection::Output) {
        if (auto open = output_.detach())
            onPortThread([port = std::shared_ptr<midi::OutputPort>(std::move(open))]() mutable { port.reset(); });
        return;
    }
    delete inputReady_;
    inputReady_ = nullptr;
    if (input_) onPortThread([port = std::shared_ptr<midi::InputPort>(std::move(input_))]() mutable { port.reset(); });
}

void MidiLink::setState(PortDirection direction, LinkState state) {
    states_[Index(direction)] = std::move(state);
    emit stateChanged();
}

void MidiLink::lose(PortDirection direction, const midi::Problem& problem) {
    const std::size_t i = Index(direction);
    setState(direction, {LinkState::Kind::Lost, states_[i].port, problem});
    scheduleRetry(direction);
}

// A system that says when ports come needs looking at only now and then; one that
// is not there (a JACK server that stopped) is asked after 2 s, then ever more rarely
// up to every 8 s, since every question costs a client's worth of work and threads on
// the port thread; one that hangs, more rarely still, since every question waits out
// the bound there.
void MidiLink::scheduleRetry(PortDirection direction) {
    const std::size_t i = Index(direction);
    const LinkState& s = states_[i];
    if (s.kind != LinkState::Kind::Lost || !s.port) return;
    int ms = std::min(kLongestRetryMs, 2000 << std::min(attempts_[i], 2));
    if (s.problem.fault == midi::Fault::NoAnswer)
        ms = std::min(120000, 10000 << std::min(attempts_[i], 4));
    else if (s.problem.fault == midi::Fault::PortGone && watchHeard_[SystemIndex(s.port->system)])
        ms = 15000;
    retryTimers_[i]->start(ms);
}

void MidiLink::retry(PortDirection direction) {
    const LinkState& s = states_[Index(direction)];
    if (s.kind != LinkState::Kind::Lost || !s.port) return;
    ++requests_[Index(direction)];
    open(direction, *s.port, Why::Retry);
}

void MidiLink::portsMoved() { recheckTimer_->start(kRecheckMs); }

// A lost port is looked for; an open one is checked to be still there.
void MidiLink::recheck() {
    for (const PortDirection d : {PortDirection::Output, PortDirection::Input}) {
        const std::size_t i = Index(d);
        const LinkState& s = states_[i];
        if (s.kind == LinkState::Kind::Lost) {
            retry(d);
            continue;
        }
        if (s.kind != LinkState::Kind::Open || !s.port) continue;
        const std::uint64_t request = requests_[i];
        const auto gone = [this, d, request](const midi::Problem& problem) {
            if (request != requests_[Index(d)] || states_[Index(d)].kind != LinkState::Kind::Open) return;
            closePort(d);
            if (d == PortDirection::Output) {
                sender_->cancel();
                output_.close();
                emit openChanged(false);
            }
            lose(d, problem);
        };
        if (d == PortDirection::Output) {
            onPortThread([this, port = *s.port, gone] {
                const midi::PortListing found = midi::Ports().find(port.name);
                if (!found.ports.isEmpty()) return;
                const midi::Problem problem =
                    midi::ProblemOf(found, port.system).value_or(midi::Problem{midi::Fault::PortGone, {}});
                QMetaObject::invokeMethod(
                    this, [gone, problem] { gone(problem); }, Qt::QueuedConnection);
            });
        } else if (input_) {
            // The port is closed on this same thread, after this job, if at all.
            onPortThread([this, input = input_.get(), gone] {
                if (const auto problem = input->problem())
                    QMetaObject::invokeMethod(
                        this, [gone, problem = *problem] { gone(problem); }, Qt::QueuedConnection);
            });
        }
    }
}

// Each system of a chosen port is watched; the others are not.
void MidiLink::updateWatches() {
    std::array<bool, 2> wanted{};
    for (const LinkState& s : states_)
        if (s.kind != LinkState::Kind::None && s.port) wanted[SystemIndex(s.port->system)] = true;
    for (const midi::MidiSystem system : {midi::MidiSystem::Alsa, midi::MidiSystem::Jack}) {
        const std::size_t i = SystemIndex(system);
        if (wanted[i] == watching_[i]) continue;
        watching_[i] = wanted[i];
        watchHeard_[i] = false;
        if (!wanted[i]) {
            onPortThread([system] { midi::Ports().watch(system, {}); });
            continue;
        }
        onPortThread([this, system, relay = relay_] {
            const bool heard = midi::Ports().watch(system, [relay] { relay->notify(); });
            QMetaObject::invokeMethod(
                this,
                [this, system, heard] {
                    if (watching_[SystemIndex(system)]) watchHeard_[SystemIndex(system)] = heard;
                },
                Qt::QueuedConnection);
        });
    }
}

void MidiLink::readInput() {
    if (!input_) return;
    std::vector<midi::Incoming> batch;
    input_->take(batch, kInputBatch);
    dropped_ = input_->dropped();
    if (batch.empty()) return;
    QStringList notes;
    notes.reserve(static_cast<qsizetype>(batch.size()));
    for (const midi::Incoming& m : batch) notes << (judge_ ? judge_(m) : QString());
    emit received(batch, notes);
}

bool MidiLink::isOpen() const { return output_.isOpen(); }

std::optional<midi::PortInfo> MidiLink::port() const { return output_.isOpen() ? output_.port() : std::nullopt; }

void MidiLink::setGaps(const gs::SendGaps& gaps) {
    gaps_ = gaps;
    sender_->setGaps(gaps);
    auditioner_->setSpacing(AuditionSpacing(gaps));
}

void MidiLink::send(std::vector<gs::Bytes> messages) {
    if (!isOpen() || messages.empty()) return;
    sender_->send(std::move(messages));
}

void MidiLink::setAuditionOn(bool on) {
    auditionOn_ = on;
    emit stateChanged();
}

void MidiLink::hear(const gs::Bytes& message) {
    if (auditionOn_) audition(message);
}

void MidiLink::audition(const gs::Bytes& message) {
    if (isOpen()) auditioner_->submit(message);
}

void MidiLink::reportFailure(const midi::PortFailure& failure) {
    const QString text = FailureText(failure);
    // The port is given up until it can be opened again: Send waits for it.
    const midi::Problem problem = failure.port ? failure.problem : midi::Problem{midi::Fault::SendFailed, {}};
    sender_->cancel();
    closePort(PortDirection::Output);
    output_.close();
    emit openChanged(false);
    ++requests_[0];
    if (states_[0].port)
        lose(PortDirection::Output, problem);
    else
        setState(PortDirection::Output, {});
    dialogs_.tell(boxParent_, kProgramTitle, text, Dialogs::Icon::Warning);
}

}  // namespace nolv::gui
