// JACK MIDI ports through libjack itself: a module of its own
// (nolv-midi-jack.so) that needs no other library. RtMidi's JACK back end cannot
// give what the program needs here: it opens a client of its own for every
// listing and every port (each open costs a round trip to the server), it has
// no way to tell when the process cycle has actually taken a message from its
// buffer, and its calls wait for a server with no time limit. So one client per
// server lists and opens, messages go through a ring buffer that the process
// callback empties (counting what it takes), and every request to the server is
// bounded by kPortWait. Input ports work the other way round: the process
// callback copies what arrives into a ring buffer and wakes the reader through an
// eventfd. The same client watches the server's ports come and go.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#include "midi/module/bounded.hpp"
#include "midi/port_system.hpp"

namespace nolv::midi::module {

namespace {

constexpr const char* kClientName = "Nolv Manager";
constexpr std::size_t kSlots = 4;              // output ports open at once on one client
constexpr std::size_t kRingBytes = 64 * 1024;  // messages waiting for the process cycle
// Messages waiting for the program: room for some 300,000 GS messages (a header
// and 11 bytes each), so a burst at JACK's speed waits here whole while the
// reader names and prints them.
constexpr std::size_t kInputRingBytes = 8 * 1024 * 1024;

void Quiet(const char*) {}

// libjack reports a missing server on stderr by itself; the caller gets our
// problem instead. A JACK server is never started on our behalf.
void PrepareJack() {
    static std::once_flag once;
    std::call_once(once, [] {
        ::setenv("JACK_NO_START_SERVER", "1", 0);
        jack_set_error_function(Quiet);
        jack_set_info_function(Quiet);
    });
}

// The server libjack talks to: the one JACK_DEFAULT_SERVER names, else the default.
std::string ServerName() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name ? name : "";
}

// One message in the ring: its size, then its bytes.
using Header = std::uint32_t;

// One message in the ring of timed messages: its size and when it is due (the
// steady clock), then its bytes.
struct TimedHeader {
    std::uint32_t size;
    Clock::rep due;
};

}  // namespace

// What the process callback and the sending thread share about one output port.
struct JackPortState {
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* ring = nullptr;   // messages to go out at once
    jack_ringbuffer_t* timed = nullptr;  // messages to go out at their time
    std::string target;
    std::atomic<bool> closing{false};  // take nothing more
    std::atomic<bool> drop{false};     // empty the timed ring, then clear this
    // The process callback's own: where timed messages are counted from.
    bool anchored = false;
    jack_nframes_t anchorFrame = 0;
    Clock::rep anchorSteady = 0;
    std::atomic<std::uint64_t> taken{0};
    std::atomic<Clock::rep> lastTaken{0};          // steady clock
    std::atomic<std::uint64_t> lastTakenCycle{0};  // the session's cycle that took the last message
    ~JackPortState() {
        if (ring) jack_ringbuffer_free(ring);
        if (timed) jack_ringbuffer_free(timed);
    }
};

// What arrives at one input port, on its way from the process callback to the reader.
struct JackInputState {
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* ring = nullptr;
    int wake = -1;  // eventfd: readable while messages wait
    std::string source;
    std::atomic<bool> closing{false};    // keep nothing more
    std::atomic<bool> signalled{false};  // the eventfd has been written since the reader last emptied it
    std::atomic<std::uint64_t> dropped{0};
    ~JackInputState() {
        if (ring) jack_ringbuffer_free(ring);
        if (wake >= 0) ::close(wake);
    }
};

// Who is told when ports come and go; shared by every session of the module.
struct WatchHub {
    std::mutex mutex;
    std::function<void()> changed;
    void notify() {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex);
            call = changed;
        }
        if (call) call();
    }
};

// One client of one server.
struct JackSession {
    jack_client_t* client = nullptr;
    std::string server;               // JACK_DEFAULT_SERVER when it was opened
    std::string ownPrefix;            // "client name:", the start of this client's own port names
    std::atomic<bool> gone{false};    // the server shut down: libjack must not be asked again
    std::atomic<bool> stuck{false};   // a request did not come back in time: given up
    std::atomic<bool> active{false};  // its process cycle has been started
    std::array<std::atomic<JackPortState*>, kSlots> outputs{};
    std::array<std::atomic<JackInputState*>, kSlots> inputs{};
    std::shared_ptr<WatchHub> hub;
    std::atomic<bool> inCycle{false};
    std::atomic<Clock::rep> lastCycle{0};  // when the process callback last ran
    std::atomic<std::uint64_t> cycles{0};  // process cycles completed
    std::size_t maxMessage = 0;
    double rate = 48000;  // the server's frames a second

    bool usable() const { return !gone && !stuck; }
    // Activated, and its process callback has not run for a second: even a large
    // buffer is a fraction of that, so its server has stopped or is frozen.
    bool stalled() const {
        return active && Clock::now() - Clock::time_point(Clock::duration(lastCycle.load())) > std::chrono::seconds(1);
    }
};

namespace {

// The cycle being processed.
struct Cycle {
    std::uint64_t index = 0;  // the session's cycles completed before this one
    Clock::rep steadyNow = 0;
    jack_nframes_t first = 0;  // the cycle's first frame
    jack_nframes_t frames = 0;
    double rate = 48000;  // frames a second
};

Cycle CycleNow(const JackSession& s, jack_nframes_t frames) {
    return {s.cycles.load(), Clock::now().time_since_epoch().count(), jack_last_frame_time(s.client), frames, s.rate};
}

// The frame of this cycle a message due at `due` goes at, or nothing when it is
// for a later cycle; an overdue one goes at the cycle's start. Timed messages
// are counted in frames from an anchor (a frame and the steady time it was
// taken at), so their spacing is the sample clock's, which is what the module
// hears, even where the server's cycles come late against the system's clock.
std::optional<jack_nframes_t> FrameOf(JackPortState& p, const Cycle& c, Clock::rep due) {
    if (!p.anchored) {
        // A first message already overdue (a loaded machine woke the sender or
        // this callback late) is where the run starts: the whole run comes that
        // much later, and the gap after the first message stays whole.
        p.anchorFrame = c.first;
        p.anchorSteady = std::min(c.steadyNow, due);
        p.anchored = true;
    }
    const double fromAnchor = std::chrono::duration<double>(Clock::duration(due - p.anchorSteady)).count() * c.rate;
    // Frames wrap after 2^32; the difference of two does not.
    const auto cycleFromAnchor = static_cast<double>(static_cast<std::int32_t>(c.first - p.anchorFrame));
    const double into = std::floor(fromAnchor - cycleFromAnchor);
    if (into >= c.frames) return std::nullopt;
    if (into <= 0) return 0;
    return static_cast<jack_nframes_t>(into);
}

// Moves the timed messages due within this cycle into the buffer, each at its
// frame, none before `from`.
void TakeTimed(JackPortState& p, void* buffer, const Cycle& c, jack_nframes_t from) {
    TimedHeader h{};
    while (jack_ringbuffer_peek(p.timed, reinterpret_cast<char*>(&h), sizeof h) == sizeof h) {
        if (jack_ringbuffer_read_space(p.timed) < sizeof h + h.size) break;
        const auto frame = FrameOf(p, c, h.due);
        if (!frame) break;
        from = std::max(from, *frame);
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, from, h.size);
        if (data == nullptr) break;  // this cycle's buffer is full: the rest waits
        jack_ringbuffer_read_advance(p.timed, sizeof h);
        jack_ringbuffer_read(p.timed, reinterpret_cast<char*>(data), h.size);
        p.lastTaken.store(Clock::now().time_since_epoch().count());
        p.lastTakenCycle.store(c.index);
        p.taken.fetch_add(1);
    }
}

void DropIfAsked(JackPortState& p) {
    if (!p.drop.load()) return;
    jack_ringbuffer_read_advance(p.timed, jack_ringbuffer_read_space(p.timed));
    p.anchored = false;  // the next messages are counted from their own start
    p.drop.store(false);
}

// Moves the messages that are due from one port's rings into its buffer.
void Take(JackPortState& p, jack_nframes_t frames, const Cycle& cycle) {
    void* buffer = jack_port_get_buffer(p.port, frames);
    jack_midi_clear_buffer(buffer);
    if (p.closing.load()) return;
    // jack_connect returns once the server has recorded the connection; the graph
    // this cycle runs may not have it yet, and a message written now would reach
    // no one. Messages wait until it has.
    if (jack_port_connected(p.port) <= 0) {
        DropIfAsked(p);  // nothing was taken this cycle to come after
        return;
    }
    // Each message of the moment (send()) goes at the start of the cycle that takes it. (Placing it by
    // the frame it was handed over at would keep its spacing finer, but a server
    // that runs late, as one without real-time scheduling does, makes that frame
    // a poor guess and holds messages back for several cycles.) The senders keep
    // the gaps from the time a message was taken. Timed messages (sendAt()) go
    // at their own frame, after these.
    Header size = 0;
    while (jack_ringbuffer_peek(p.ring, reinterpret_cast<char*>(&size), sizeof size) == sizeof size) {
        if (jack_ringbuffer_read_space(p.ring) < sizeof size + size) break;
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, size);
        if (data == nullptr) break;  // this cycle's buffer is full: the rest waits
        jack_ringbuffer_read_advance(p.ring, sizeof size);
        jack_ringbuffer_read(p.ring, reinterpret_cast<char*>(data), size);
        p.lastTaken.store(Clock::now().time_since_epoch().count());
        p.lastTakenCycle.store(cycle.index);
        p.taken.fetch_add(1);
    }
    // Dropped only after the messages of the moment are taken: a player's
    // notes-off handed over after dropTimed() must never be followed by a note
    // that was handed over before it.
    DropIfAsked(p);
    TakeTimed(p, buffer, cycle, 0);
}

// One message in an input ring: its size and when it came, then its bytes.
struct InputHeader {
    std::uint32_t size;
    Clock::rep at;
};

// Copies what arrived at one input port this cycle into its ring.
void Receive(JackInputState& p, jack_nframes_t frames) {
    void* buffer = jack_port_get_buffer(p.port, frames);
    if (p.closing.load()) return;
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    if (count == 0) return;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    bool kept = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
        const InputHeader h{static_cast<std::uint32_t>(event.size), now};
        if (jack_ringbuffer_write_space(p.ring) < sizeof h + event.size) {
            p.dropped.fetch_add(1);
            continue;
        }
        jack_ringbuffer_write(p.ring, reinterpret_cast<const char*>(&h), sizeof h);
        jack_ringbuffer_write(p.ring, reinterpret_cast<const char*>(event.buffer), event.size);
        kept = true;
    }
    // One write wakes the reader; more would only cost system calls in the cycle.
    if (kept && !p.signalled.exchange(true)) {
        const std::uint64_t one = 1;
        (void)!::write(p.wake, &one, sizeof one);
    }
}

int Process(jack_nframes_t frames, void* arg) {
    auto& s = *static_cast<JackSession*>(arg);
    s.inCycle.store(true);
    const Cycle cycle = CycleNow(s, frames);
    for (auto& slot : s.outputs)
        if (JackPortState* p = slot.load()) Take(*p, frames, cycle);
    for (auto& slot : s.inputs)
        if (JackInputState* p = slot.load()) Receive(*p, frames);
    s.lastCycle.store(Clock::now().time_since_epoch().count());
    s.cycles.fetch_add(1);
    s.inCycle.store(false);
    return 0;
}

// Until the process callback is outside its cycle once, so that from then on it
// sees what was changed before; false when the deadline came first.
bool WaitOutOfCycle(const JackSession& s, Deadline deadline) {
    while (s.inCycle.load()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

// Until the cycle after the one that took a port's last message has run, so
// that a port which reads ours one cycle late has had it: JACK breaks a loop
// (we send to a client that also sends to us, as a module's bridge does) by
// running that client first, on what we wrote the cycle before. False when the
// deadline came first or the server stopped cycling.
bool WaitCycleAfterLastTaken(const JackSession& s, const JackPortState& p, Deadline deadline) {
    if (p.taken.load() == 0) return true;
    const std::uint64_t last = p.lastTakenCycle.load();
    while (s.cycles.load() < last + 2) {
        if (s.gone || s.stalled() || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The last owner of a session closes its client, unless libjack still holds it:
// after a shutdown closing crashes inside libjack, and a request that never came
// back may still be using it. Those are left as they are (a few bytes, once).
void Dispose(JackSession* s) {
    if (s->client == nullptr) {
        delete s;
        return;
    }
    if (!s->usable()) return;
    jack_client_t* client = s->client;
    const auto closed = Bounded<int>(
        Clock::now() + kPortWait, [client] { return jack_client_close(client); }, [s](int) { delete s; });
    if (closed) delete s;
}

class JackOutputPort final : public OutputPort {
public:
    JackOutputPort(std::shared_ptr<JackSession> session, std::unique_ptr<JackPortState> state, std::size_t slot)
        : session_(std::move(session)), state_(std::move(state)), slot_(slot) {}
    ~JackOutputPort() override { close(); }

    std::optional<Problem> send(gs::ByteView message) override {
        if (auto problem = refuses(message)) return problem;
        std::vector<char> record(sizeof(Header) + message.size());
        const Header h = static_cast<Header>(message.size());
        std::memcpy(record.data(), &h, sizeof h);
        std::memcpy(record.data() + sizeof h, message.data(), message.size());
        // One writer at a time (the window and a player may both send); the
        // record goes in with one write, so the callback sees it whole or not at all.
        std::lock_guard lock(sending_);
        // Full only when the process cycle has long stopped taking messages.
        if (jack_ringbuffer_write_space(state_->ring) < record.size()) return Problem{Fault::NoAnswer, {}};
        jack_ringbuffer_write(state_->ring, record.data(), record.size());
        return std::nullopt;
    }

    bool timed() const override { return true; }

    std::optional<Problem> sendAt(gs::ByteView message, Clock::time_point due) override {
        if (auto problem = refuses(message)) return problem;
        std::vector<char> record(sizeof(TimedHeader) + message.size());
        const TimedHeader h{static_cast<std::uint32_t>(message.size()), due.time_since_epoch().count()};
        std::memcpy(record.data(), &h, sizeof h);
        std::memcpy(record.data() + sizeof h, message.data(), message.size());
        std::lock_guard lock(sendingTimed_);
        if (jack_ringbuffer_write_space(state_->timed) < record.size()) return Problem{Fault::NoAnswer, {}};
        jack_ringbuffer_write(state_->timed, record.data(), record.size());
        return std::nullopt;
    }

    void dropTimed() override {
        if (closed_ || !session_->usable()) return;
        std::lock_guard lock(sendingTimed_);
        state_->drop.store(true);
        // Until the callback has emptied the ring, so that nothing handed over
        // after this is dropped with it; a server that stopped cycling is not waited for.
        const Deadline deadline = Clock::now() + kPortWait;
        while (state_->drop.load() && session_->usable() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    Progress progress() const override {
        if (closed_) return final_;
        Progress p = counted();
        if (session_->gone)
            p.problem = Problem{Fault::NoJackServer, {}};
        else if (session_->stuck)
            p.problem = Problem{Fault::NoAnswer, {}};
        else if ((jack_ringbuffer_read_space(state_->ring) > 0 || jack_ringbuffer_read_space(state_->timed) > 0) &&
                 jack_port_by_name(session_->client, state_->target.data()) == nullptr)
            p.problem = Problem{Fault::PortGone, {}};
        return p;
    }

    Progress close() override {
        if (closed_) return final_;
        JackSession& s = *session_;
        const Deadline deadline = Clock::now() + kPortWait;
        state_->closing.store(true);
        // Asking a stalled server to close anything would only wait out the bound again.
        if (s.stalled()) s.stuck = true;
        // The callback may be taking a message this moment: the count is final
        // only once it is out of its cycle.
        if (!s.gone) WaitOutOfCycle(s, deadline);
        final_ = counted();
        closed_ = true;
        if (s.gone) {
            (void)state_.release();  // libjack is gone with its port; nothing to close
            return final_;
        }
        // The last message taken reaches a port that reads ours a cycle late only
        // in the next cycle: the port stays connected until that has run.
        if (s.usable()) WaitCycleAfterLastTaken(s, *state_, deadline);
        jack_client_t* client = s.client;
        jack_port_t* port = state_->port;
        // Disconnected first: once its slot is empty the callback no longer clears
        // the port's buffer, and what is left in it must reach no one.
        if (s.usable() && !Bounded<int>(deadline, [client, port] { return jack_port_disconnect(client, port); })) {
            s.stuck = true;
        }
        if (!s.usable()) {
            // The slot stays, so the buffer is still cleared every cycle should the
            // server come back; the state stays with it.
            (void)state_.release();
            return final_;
        }
        s.outputs[slot_].store(nullptr);
        if (!WaitOutOfCycle(s, deadline)) (void)state_.release();  // rather leaked than freed in use
        if (!Bounded<int>(deadline, [client, port] { return jack_port_unregister(client, port); })) s.stuck = true;
        state_.reset();
        return final_;
    }

private:
    // Why a message cannot be handed over, or nothing.
    std::optional<Problem> refuses(gs::ByteView message) const {
        if (closed_) return Problem{Fault::PortGone, {}};
        if (session_->gone) return Problem{Fault::NoJackServer, {}};
        if (session_->stuck) return Problem{Fault::NoAnswer, {}};
        // A port that went away takes no message and says nothing; look before sending.
        if (jack_port_by_name(session_->client, state_->target.data()) == nullptr) return Problem{Fault::PortGone, {}};
        if (message.size() > session_->maxMessage)
            return Problem{Fault::SendFailed, QStringLiteral("longer than a JACK MIDI buffer")};
        return std::nullopt;
    }

    Progress counted() const {
        Progress p;
        p.taken = state_->taken.load();
        p.lastTaken = Clock::time_point(Clock::duration(state_->lastTaken.load()));
        return p;
    }

    std::shared_ptr<JackSession> session_;
    std::unique_ptr<JackPortState> state_;
    std::size_t slot_;
    std::atomic<bool> closed_ = false;
    Progress final_;
    std::mutex sending_;       // writers of the ring of messages of the moment
    std::mutex sendingTimed_;  // writers of the timed ring
};

// Whether the named port is there, as it is, of the MIDI type and of the kind
// given (JackPortIsInput: one to send to; JackPortIsOutput: one to listen to),
// and not one of this client's own.
bool OthersPort(jack_client_t* client, const char* name, unsigned long kind) {
    const jack_port_t* port = jack_port_by_name(client, name);
    return port != nullptr && (jack_port_flags(port) & kind) != 0 && !jack_port_is_mine(client, port) &&
           std::strcmp(jack_port_type(port), JACK_DEFAULT_MIDI_TYPE) == 0;
}

class JackInputPort final : public InputPort {
public:
    JackInputPort(std::shared_ptr<JackSession> session, std::unique_ptr<JackInputState> state, std::size_t slot)
        : session_(std::move(session)), state_(std::move(state)), slot_(slot) {}
    ~JackInputPort() override { close(); }

    std::size_t take(std::vector<Incoming>& out, std::size_t max) override {
        if (closed_) return 0;
        std::size_t taken = 0;
        jack_ringbuffer_t* ring = state_->ring;
        const auto takeWaiting = [&] {
            InputHeader h{};
            while (taken < max && jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&h), sizeof h) == sizeof h) {
                if (jack_ringbuffer_read_space(ring) < sizeof h + h.size) break;
                jack_ringbuffer_read_advance(ring, sizeof h);
                Incoming in;
                in.bytes.resize(h.size);
                jack_ringbuffer_read(ring, reinterpret_cast<char*>(in.bytes.data()), h.size);
                in.at = Clock::time_point(Clock::duration(h.at));
                out.push_back(std::move(in));
                ++taken;
            }
        };
        takeWaiting();
        if (taken < max) {
            // Emptied: quiet the eventfd, then look once more, since the callback
            // may have written between the last read and now without waking anyone.
            state_->signalled.store(false);
            std::uint64_t count = 0;
            (void)!::read(state_->wake, &count, sizeof count);
            if (jack_ringbuffer_read_space(ring) > 0 && !state_->signalled.exchange(true)) {
                const std::uint64_t one = 1;
                (void)!::write(state_->wake, &one, sizeof one);
            }
        }
        return taken;
    }

    int readyFd() const override { return closed_ ? -1 : state_->wake; }
    std::uint64_t dropped() const override { return closed_ ? finalDropped_ : state_->dropped.load(); }

    std::optional<Problem> problem() const override {
        if (closed_) return Problem{Fault::PortGone, {}};
        if (session_->gone) return Problem{Fault::NoJackServer, {}};
        if (session_->stuck) return Problem{Fault::NoAnswer, {}};
        if (!OthersPort(session_->client, state_->source.data(), JackPortIsOutput)) return Problem{Fault::PortGone, {}};
        return std::nullopt;
    }

    void close() override {
        if (closed_) return;
        closed_ = true;
        finalDropped_ = state_->dropped.load();
        JackSession& s = *session_;
        const Deadline deadline = Clock::now() + kPortWait;
        state_->closing.store(true);
        if (s.stalled()) s.stuck = true;
        if (s.gone) {
            (void)state_.release();  // libjack is gone with its port; nothing to close
            return;
        }
        jack_client_t* client = s.client;
        jack_port_t* port = state_->port;
        if (s.usable() && !Bounded<int>(deadline, [client, port] { return jack_port_disconnect(client, port); }))
            s.stuck = true;
        if (!s.usable()) {
            (void)state_.release();  // the callback may still look at it
            return;
        }
        s.inputs[slot_].store(nullptr);
        if (!WaitOutOfCycle(s, deadline)) {
            (void)state_.release();
            return;
        }
        if (!Bounded<int>(deadline, [client, port] { return jack_port_unregister(client, port); })) s.stuck = true;
        state_.reset();
    }

private:
    std::shared_ptr<JackSession> session_;
    std::unique_ptr<JackInputState> state_;
    std::size_t slot_;
    bool closed_ = false;
    std::uint64_t finalDropped_ = 0;
};

}  // namespace

class JackPorts final : public PortSystem {
public:
    JackPorts() = default;
    ~JackPorts() override;
    JackPorts(const JackPorts&) = delete;
    JackPorts& operator=(const JackPorts&) = delete;

    // The MIDI input ports of the running server: what an output can be connected to.
    PortListing list() override;
    PortListing find(const QString& name) override;
    std::unique_ptr<OutputPort> open(const PortInfo& port, Problem& problem) override;
    // The MIDI output ports of the running server: what an input can listen to.
    PortListing listInputs() override;
    PortListing findInput(const QString& name) override;
    std::unique_ptr<InputPort> openInput(const PortInfo& port, Problem& problem) override;
    bool watch(MidiSystem system, std::function<void()> changed) override;

private:
    template <typename T>
    std::optional<T> withClient(const std::function<T(JackSession&)>& work, Problem& problem);
    PortListing listKind(unsigned long kind);
    PortListing findKind(const QString& name, unsigned long kind);
    // Opens a port of ours of that kind: Port over State (output or input).
    template <typename Port, typename State>
    std::unique_ptr<Port> openKind(const PortInfo& info, Problem& problem);

    std::mutex mutex_;
    std::shared_ptr<JackSession> session_;
    std::shared_ptr<WatchHub> hub_ = std::make_shared<WatchHub>();
};

// Runs as the program ends. A client the server is cycling is closed, so that
// no cycle of a synchronous server waits for it. Any other is left to the system,
// which closes the program's connection to the server: its server may have gone
// without libjack hearing of it (a listing reads memory the server shared, which
// outlives the server), and closing such a client crashes inside libjack. A client
// that never ran in a cycle holds up no cycle when it goes that way.
JackPorts::~JackPorts() {
    std::lock_guard lock(mutex_);
    if (session_ && (!session_->active || session_->stalled())) session_->stuck = true;
    session_.reset();
}

namespace {

// A client of the server named now, set up for sending; nothing when no server
// is there. Called inside a bounded job.
JackSession* OpenSession(const std::string& server, const std::shared_ptr<WatchHub>& hub) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open(kClientName, JackNoStartServer, &status);
    if (client == nullptr) return nullptr;
    auto* s = new JackSession;
    s->client = client;
    s->server = server;
    // Asked once, while the client is surely alive: libjack reads it from memory
    // the server shares, which a later call could find gone with the server.
    s->ownPrefix = std::string(jack_get_client_name(client)) + ':';
    s->hub = hub;
    jack_on_shutdown(
        client,
        [](void* arg) {
            auto* session = static_cast<JackSession*>(arg);
            session->gone = true;
            session->hub->notify();
        },
        s);
    jack_set_process_callback(client, Process, s);
    // Set before the client is first activated, as libjack wants; called on its
    // notification thread, which may not call libjack back.
    jack_set_port_registration_callback(
        client, [](jack_port_id_t, int, void* arg) { static_cast<JackSession*>(arg)->hub->notify(); }, s);
    s->maxMessage = jack_port_type_get_buffer_size(client, JACK_DEFAULT_MIDI_TYPE) / 2;
    s->rate = jack_get_sample_rate(client);
    return s;
}

}  // namespace

// Every operation is one job on a thread of its own, the client's opening
// included when there is no client yet: each hand-over between threads costs a
// turn of the scheduler, which on a busy machine is more than the work itself.
template <typename T>
std::optional<T> JackPorts::withClient(const std::function<T(JackSession&)>& work, Problem& problem) {
    const std::string server = ServerName();
    // A session whose server went, or that stopped answering, or that belongs to
    // another server than the one now named, is given up for a new one.
    if (session_ && (!session_->usable() || session_->server != server)) session_.reset();
    if (!session_) PrepareJack();
    struct Done {
        JackSession* opened = nullptr;  // a session the job had to open
        std::optional<T> result;        // nothing: no server
    };
    const std::shared_ptr<JackSession> existing = session_;
    const auto done = Bounded<std::shared_ptr<Done>>(
        Clock::now() + kPortWait,
        [existing, server, work, hub = hub_] {
            auto d = std::make_shared<Done>();
            JackSession* s = existing.get();
            if (s == nullptr) s = d->opened = OpenSession(server, hub);
            if (s != nullptr) d->result = work(*s);
            return d;
        },
        [](std::shared_ptr<Done> late) {
            if (late->opened) Dispose(late->opened);  // opened for no one
        });
    if (!done) {
        if (existing) existing->stuck = true;
        problem = {Fault::NoAnswer, {}};
        return std::nullopt;
    }
    if ((*done)->opened) session_ = std::shared_ptr<JackSession>((*done)->opened, Dispose);
    if (!(*done)->result) problem = {Fault::NoJackServer, {}};
    return std::move((*done)->result);
}

PortListing JackPorts::listKind(unsigned long kind) {
    std::lock_guard lock(mutex_);
    PortListing listing;
    Problem problem;
    const auto names = withClient<std::vector<std::string>>(
        [kind](JackSession& s) {
            std::vector<std::string> found;
            // The client's own ports by their prefix: looking each port up by name
            // would go through the server's table once per port.
            const std::string& own = s.ownPrefix;
            if (const char** list = jack_get_ports(s.client, nullptr, JACK_DEFAULT_MIDI_TYPE, kind)) {
                for (const char** name = list; *name != nullptr; ++name)
                    if (std::strncmp(*name, own.data(), own.size()) != 0) found.emplace_back(*name);
                jack_free(list);
            }
            return found;
        },
        problem);
    if (!names) {
        listing.problems.append({MidiSystem::Jack, problem});
        return listing;
    }
    for (const std::string& name : *names) listing.ports.append({QString::fromStdString(name), MidiSystem::Jack});
    return listing;
}

// One port by its name, which libjack looks up at once, where a listing goes
// through the server's whole table of ports.
PortListing JackPorts::findKind(const QString& name, unsigned long kind) {
    std::lock_guard lock(mutex_);
    PortListing listing;
    Problem problem;
    const std::string wanted = name.toStdString();
    const auto found =
        withClient<bool>([wanted, kind](JackSession& s) { return OthersPort(s.client, wanted.data(), kind); }, problem);
    if (!found)
        listing.problems.append({MidiSystem::Jack, problem});
    else if (*found)
        listing.ports.append({name, MidiSystem::Jack});
    return listing;
}

PortListing JackPorts::list() { return listKind(JackPortIsInput); }
PortListing JackPorts::find(const QString& name) { return findKind(name, JackPortIsInput); }
PortListing JackPorts::listInputs() { return listKind(JackPortIsOutput); }
PortListing JackPorts::findInput(const QString& name) { return findKind(name, JackPortIsOutput); }

bool JackPorts::watch(MidiSystem, std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    {
        std::lock_guard hubLock(hub_->mutex);
        hub_->changed = changed;
    }
    if (!changed) return true;
    // Only an active client hears of ports coming and going.
    Problem problem;
    const auto active = withClient<bool>(
        [](JackSession& s) {
            if (!s.active) s.active = jack_activate(s.client) == 0;
            return s.active.load();
        },
        problem);
    return active && *active;
}

namespace {

// How far opening a port got, step by step. The port's state is in the process
// callback's slot once made; it is freed only by the port that takes it over,
// never with an opening whose answer came too late (the callback may use it).
template <typename State>
struct Opening {
    std::optional<Problem> problem;
    State* state = nullptr;
    std::size_t slot = 0;
};

// Makes a port of ours, starts the client's cycle if it is not running yet, and
// connects it with `other`: an output port (JackPortState) to the port it sends
// to, an input port (JackInputState) from the port it listens to. Called inside
// a bounded job.
template <typename State>
std::shared_ptr<Opening<State>> OpenPort(JackSession& s, const std::string& other) {
    constexpr bool output = std::is_same_v<State, JackPortState>;
    std::array<std::atomic<State*>, kSlots>* used = nullptr;  // the process callback's slots
    if constexpr (output)
        used = &s.outputs;
    else
        used = &s.inputs;
    auto o = std::make_shared<Opening<State>>();
    if (!OthersPort(s.client, other.data(), output ? JackPortIsInput : JackPortIsOutput)) {
        o->problem = Problem{Fault::PortGone, {}};
        return o;
    }
    while (o->slot < kSlots && (*used)[o->slot].load() != nullptr) ++o->slot;
    if (o->slot == kSlots) {
        o->problem = Problem{Fault::OpenFailed, QStringLiteral("too many ports open")};
        return o;
    }
    auto state = std::make_unique<State>();
    if constexpr (!output) {
        state->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (state->wake < 0) {
            o->problem = Problem{Fault::OpenFailed, QStringLiteral("no eventfd")};
            return o;
        }
    }
    const std::string kind = output ? "out" : "in";
    const std::string own = o->slot == 0 ? kind : kind + "-" + std::to_string(o->slot + 1);
    state->port = jack_port_register(s.client, own.data(), JACK_DEFAULT_MIDI_TYPE,
                                     output ? JackPortIsOutput : JackPortIsInput, 0);
    if (state->port == nullptr) {
        o->problem = Problem{Fault::OpenFailed, QStringLiteral("JACK would not make a port")};
        return o;
    }
    state->ring = jack_ringbuffer_create(output ? kRingBytes : kInputRingBytes);
    if constexpr (output) state->timed = jack_ringbuffer_create(kRingBytes);
    if constexpr (output)
        state->target = other;
    else
        state->source = other;
    o->state = state.release();
    (*used)[o->slot].store(o->state);
    if (!s.active) {
        if (jack_activate(s.client) != 0) {
            o->problem = Problem{Fault::OpenFailed, QStringLiteral("JACK would not activate the client")};
            return o;
        }
        s.active = true;
    }
    const char* ours = jack_port_name(o->state->port);
    const int connected =
        output ? jack_connect(s.client, ours, other.data()) : jack_connect(s.client, other.data(), ours);
    if (connected != 0 && connected != EEXIST) {
        o->problem = jack_port_by_name(s.client, other.data()) == nullptr
                         ? Problem{Fault::PortGone, {}}
                         : Problem{Fault::OpenFailed, QStringLiteral("JACK would not connect to the port")};
    }
    return o;
}

}  // namespace

template <typename Port, typename State>
std::unique_ptr<Port> JackPorts::openKind(const PortInfo& info, Problem& problem) {
    std::lock_guard lock(mutex_);
    const std::string other = info.name.toStdString();
    const auto opening = withClient<std::shared_ptr<Opening<State>>>(
        [other](JackSession& s) { return OpenPort<State>(s, other); }, problem);
    if (!opening) return nullptr;
    Opening<State>& o = **opening;
    if (!o.state) {
        problem = *o.problem;
        return nullptr;
    }
    // From here a failure closes the port the way any port is closed.
    auto port = std::make_unique<Port>(session_, std::unique_ptr<State>(o.state), o.slot);
    if (o.problem) {
        port->close();
        problem = *o.problem;
        return nullptr;
    }
    return port;
}

std::unique_ptr<OutputPort> JackPorts::open(const PortInfo& info, Problem& problem) {
    return openKind<JackOutputPort, JackPortState>(info, problem);
}

std::unique_ptr<InputPort> JackPorts::openInput(const PortInfo& info, Problem& problem) {
    return openKind<JackInputPort, JackInputState>(info, problem);
}

}  // namespace nolv::midi::module

extern "C" __attribute__((visibility("default"))) nolv::midi::PortSystem* nolv_midi_create_port_system(int version) {
    if (version != nolv::midi::kPortModuleVersion) return nullptr;
    return new nolv::midi::module::JackPorts;
}
