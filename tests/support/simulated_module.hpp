#pragma once
// A GS module on a JACK server, for tests of reading and of the monitor: a JACK
// MIDI client "gs-module" with an input port "in" (what the program sends to) and
// an output port "out" (what the program listens to), wrapping the GsModule
// state machine. It applies DT1 messages, answers RQ1 with DT1 after a small
// delay (the packets of a long answer 40 ms apart), sends Active Sensing every
// 250 ms, and can be told to ignore addresses, to answer requests that touch an
// address late, only after the reader gave up on them (when the next request
// comes), or with other bytes (a bad checksum, another device ID), to drop
// one answer, to answer nothing at all, to hold a value the map does not allow,
// to chatter (a display message every few milliseconds, as another device on
// the same input might), and to send any messages at once (a burst). Everything
// arriving is kept for the test to look at.
//
// The process callback only copies bytes between the ports and ring buffers; a
// worker thread of the module's own does the rest, so the callback never waits.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "midi/port_module.hpp"
#include "support/gs_module.hpp"

namespace nolv::test {

class SimulatedModule {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimulatedModule(std::string client = "gs-module", std::uint8_t deviceId = gs::kDefaultDeviceId)
        : clientName_(std::move(client)), module_(deviceId) {}
    ~SimulatedModule() { close(); }
    SimulatedModule(const SimulatedModule&) = delete;
    SimulatedModule& operator=(const SimulatedModule&) = delete;

    // The ports as the program lists them.
    midi::PortInfo inPort() const { return {QString::fromStdString(name_ + ":in"), midi::MidiSystem::Jack}; }
    midi::PortInfo outPort() const { return {QString::fromStdString(name_ + ":out"), midi::MidiSystem::Jack}; }

    // Joins the server JACK_DEFAULT_SERVER names and waits until the program's
    // listings show both ports.
    bool open() {
        jack_status_t status{};
        client_ = jack_client_open(clientName_.c_str(), JackNoStartServer, &status);
        if (client_ == nullptr) return false;
        name_ = jack_get_client_name(client_);
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        inbound_ = jack_ringbuffer_create(1 << 20);
        outbound_ = jack_ringbuffer_create(1 << 20);
        jack_set_process_callback(client_, &SimulatedModule::Process, this);
        if (in_ == nullptr || out_ == nullptr || jack_activate(client_) != 0) return false;
        running_ = true;
        worker_ = std::thread([this] { work(); });
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (midi::ListOutputPorts().ports.contains(inPort()) && midi::ListInputPorts().ports.contains(outPort()))
                return true;
            QTest::qWait(5);
        }
        return false;
    }

    // Leaves the server: both ports go away.
    void close() {
        if (!client_) return;
        running_ = false;
        if (worker_.joinable()) worker_.join();
        jack_client_close(client_);
        client_ = nullptr;
        jack_ringbuffer_free(inbound_);
        jack_ringbuffer_free(outbound_);
        inbound_ = outbound_ = nullptr;
    }
    // Forgets a client whose server was killed (closing it would crash in libjack).
    void abandon() {
        running_ = false;
        if (worker_.joinable()) worker_.join();
        client_ = nullptr;
    }
    bool isOpen() const { return client_ != nullptr; }

    // Behaviour, any time.
    void setReplyDelay(std::chrono::milliseconds delay) { delayMs_ = int(delay.count()); }
    // Off returns only once no Active Sensing is left on its way: the worker has
    // gone round since, and the cycles after it have carried off what it handed
    // over. Otherwise one queued a moment before reaches a program that connects
    // right after, and a test counting what it received counts one too many.
    void setActiveSensing(bool on) {
        activeSensing_ = on;
        if (on || !client_) return;
        const std::uint64_t round = rounds_.load();
        (void)QTest::qWaitFor([&] { return rounds_.load() >= round + 2; }, 10000);
        const std::uint64_t cycle = cycles_.load();
        (void)QTest::qWaitFor([&] { return cycles_.load() >= cycle + 2; }, 10000);
    }
    void ignore(const gs::Address& a) {
        std::lock_guard lock(mutex_);
        module_.Ignore(a);
    }
    // Answers requests that touch `a` this much later than the others.
    void answerLate(const gs::Address& a, std::chrono::milliseconds extra) {
        std::lock_guard lock(mutex_);
        late_[a.key()] = int(extra.count());
    }
    // Answers a request that touches `a` only when the next request comes, which is
    // when the reader has given up waiting for it, however slow the machine.
    void answerAfterNext(const gs::Address& a) {
        std::lock_guard lock(mutex_);
        afterNext_.insert(a.key());
    }
    // Answers requests that touch `a` with these bytes instead.
    void answerWith(const gs::Address& a, const gs::Bytes& reply) {
        std::lock_guard lock(mutex_);
        replacements_[a.key()] = reply;
    }
    // The next answer to a request that touches `a` is lost on the way.
    void dropOnce(const gs::Address& a) {
        std::lock_guard lock(mutex_);
        drops_.insert(a.key());
    }
    // A type message loads the module's made-up defaults (GsModule).
    void setMadeUpDefaults(bool on) {
        std::lock_guard lock(mutex_);
        module_.SetMadeUpDefaults(on);
    }
    // Answers no request at all (switched off, another device ID, a cable missing).
    void setSilent(bool on) { silent_ = on; }
    // Holds `value` at `a` as it is: a value the setting cannot hold, say.
    void hold(const gs::Address& a, int value) {
        std::lock_guard lock(mutex_);
        module_.Hold(a, value);
    }
    // Sends a display message (model 45) this often; zero stops it.
    void setChatter(std::chrono::milliseconds every) { chatterMs_ = int(every.count()); }
    // Sends the messages as fast as the server takes them.
    void send(const std::vector<gs::Bytes>& messages) {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        for (const gs::Bytes& m : messages) due_.push_back({now, m});
    }

    std::optional<int> value(const gs::Address& a) const {
        std::lock_guard lock(mutex_);
        return module_.Value(a);
    }
    // Every message that arrived, in order.
    std::vector<gs::Bytes> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int requests() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const gs::Bytes& m : received_) n += gs::RequestOf(m) ? 1 : 0;
        return n;
    }
    void forgetReceived() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }
    // Messages handed to the output port.
    std::uint64_t sent() const { return sent_.load(); }
    // Ports listening to the output port (a program that opened it as its input).
    int listeners() const { return client_ ? jack_port_connected(out_) : 0; }

private:
    struct Due {
        Clock::time_point at;
        gs::Bytes message;
    };

    // The addresses a request asks for, as map keys (within its block; the
    // program asks for no more).
    static std::vector<std::uint32_t> Touched(const gs::Request& request) {
        std::vector<std::uint32_t> keys;
        gs::Address at = request.address;
        for (std::uint32_t i = 0; i < request.size && at.low < 0x80; ++i, ++at.low) keys.push_back(at.key());
        return keys;
    }

    static int Process(jack_nframes_t frames, void* arg) {
        auto& m = *static_cast<SimulatedModule*>(arg);
        void* in = jack_port_get_buffer(m.in_, frames);
        const std::uint32_t count = jack_midi_get_event_count(in);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, in, i) != 0) continue;
            const std::uint32_t size = static_cast<std::uint32_t>(e.size);
            if (jack_ringbuffer_write_space(m.inbound_) < sizeof size + size) continue;
            jack_ringbuffer_write(m.inbound_, reinterpret_cast<const char*>(&size), sizeof size);
            jack_ringbuffer_write(m.inbound_, reinterpret_cast<const char*>(e.buffer), size);
        }
        void* out = jack_port_get_buffer(m.out_, frames);
        jack_midi_clear_buffer(out);
        std::uint32_t size = 0;
        while (jack_ringbuffer_peek(m.outbound_, reinterpret_cast<char*>(&size), sizeof size) == sizeof size) {
            if (jack_ringbuffer_read_space(m.outbound_) < sizeof size + size) break;
            jack_midi_data_t* data = jack_midi_event_reserve(out, 0, size);
            if (data == nullptr) break;  // this cycle is full: the rest goes next time
            jack_ringbuffer_read_advance(m.outbound_, sizeof size);
            jack_ringbuffer_read(m.outbound_, reinterpret_cast<char*>(data), size);
            m.sent_.fetch_add(1);
        }
        m.cycles_.fetch_add(1);
        return 0;
    }

    // Answers what came, and hands what is due to the process callback.
    void work() {
        auto nextSensing = Clock::now();
        auto nextChatter = Clock::now();
        while (running_) {
            std::vector<gs::Bytes> arrived;
            std::uint32_t size = 0;
            while (jack_ringbuffer_peek(inbound_, reinterpret_cast<char*>(&size), sizeof size) == sizeof size &&
                   jack_ringbuffer_read_space(inbound_) >= sizeof size + size) {
                jack_ringbuffer_read_advance(inbound_, sizeof size);
                gs::Bytes m(size);
                jack_ringbuffer_read(inbound_, reinterpret_cast<char*>(m.data()), size);
                arrived.push_back(std::move(m));
            }
            const auto now = Clock::now();
            {
                std::lock_guard lock(mutex_);
                for (const gs::Bytes& m : arrived) {
                    received_.push_back(m);
                    const auto request = gs::RequestOf(m);
                    std::vector<gs::Bytes> reply = module_.HandleAll(m);
                    if (!request || silent_) continue;
                    // Held back until now, and so before this request's answer.
                    for (gs::Bytes& packet : held_) due_.push_back({now, std::move(packet)});
                    held_.clear();
                    int delay = delayMs_;
                    bool dropped = false;
                    bool hold = false;
                    for (const std::uint32_t key : Touched(*request)) {
                        if (const auto r = replacements_.find(key); r != replacements_.end()) reply = {r->second};
                        if (const auto l = late_.find(key); l != late_.end()) delay = delayMs_ + l->second;
                        if (!reply.empty() && drops_.erase(key) > 0) dropped = true;
                        if (afterNext_.count(key) != 0) hold = true;
                    }
                    if (dropped) continue;
                    if (hold) {
                        held_ = std::move(reply);
                        continue;
                    }
                    auto at = now + std::chrono::milliseconds(delay);
                    for (gs::Bytes& packet : reply) {
                        due_.push_back({at, std::move(packet)});
                        at += std::chrono::milliseconds(40);
                    }
                }
                if (activeSensing_ && now >= nextSensing) {
                    due_.push_back({now, gs::Bytes{0xFE}});
                    nextSensing = now + std::chrono::milliseconds(250);
                }
                if (chatterMs_ > 0 && now >= nextChatter) {
                    // "Nolv" on the display: F0 41 10 45 12 10 00 00 4E 6F 6C 76 51 F7.
                    due_.push_back({now, gs::Bytes{0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 0x4E, 0x6F, 0x6C,
                                                   0x76, 0x51, 0xF7}});
                    nextChatter = now + std::chrono::milliseconds(chatterMs_.load());
                }
                // In the order they fall due; those not yet due wait.
                std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
                while (!due_.empty() && due_.front().at <= now) {
                    const gs::Bytes& m = due_.front().message;
                    const std::uint32_t n = static_cast<std::uint32_t>(m.size());
                    if (jack_ringbuffer_write_space(outbound_) < sizeof n + n) break;
                    jack_ringbuffer_write(outbound_, reinterpret_cast<const char*>(&n), sizeof n);
                    jack_ringbuffer_write(outbound_, reinterpret_cast<const char*>(m.data()), n);
                    due_.pop_front();
                }
            }
            rounds_.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string clientName_;
    std::string name_;
    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    jack_ringbuffer_t* inbound_ = nullptr;
    jack_ringbuffer_t* outbound_ = nullptr;
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::atomic<int> delayMs_{5};
    std::atomic<bool> activeSensing_{true};
    std::atomic<bool> silent_{false};
    std::atomic<int> chatterMs_{0};
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> rounds_{0};  // of the worker
    std::atomic<std::uint64_t> cycles_{0};  // of the process callback

    mutable std::mutex mutex_;
    GsModule module_;
    std::map<std::uint32_t, int> late_;
    std::set<std::uint32_t> afterNext_;
    std::vector<gs::Bytes> held_;  // an answer waiting for the next request
    std::map<std::uint32_t, gs::Bytes> replacements_;
    std::set<std::uint32_t> drops_;
    std::deque<Due> due_;
    std::vector<gs::Bytes> received_;
};

}  // namespace nolv::test
