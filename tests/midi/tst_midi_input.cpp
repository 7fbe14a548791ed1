// Listening through a real MIDI path: a private JACK server with the dummy
// backend, the simulated module's output port, and an input port of the
// program's module connected to it. Also the watch that says when ports come and
// go, and what an input port says when its source or its server goes away.

#include <QScopeGuard>
#include <QTest>

#include <poll.h>

#include <atomic>
#include <memory>
#include <thread>

#include "midi/port_module.hpp"
#include "support/jack_server.hpp"
#include "support/simulated_module.hpp"

using namespace nolv::midi;
using Message = nolv::gs::Bytes;

namespace {

// Everything the port has, waiting up to timeoutMs for `count` messages.
std::vector<Incoming> TakeAll(InputPort& port, std::size_t count, int timeoutMs = 10000) {
    std::vector<Incoming> got;
    QElapsedTimer waited;
    waited.start();
    while (got.size() < count && waited.elapsed() < timeoutMs) {
        pollfd fd{port.readyFd(), POLLIN, 0};
        ::poll(&fd, 1, 20);
        port.take(got, 1000);
    }
    return got;
}

std::vector<Message> Bytes(const std::vector<Incoming>& in, bool heartbeats = false) {
    std::vector<Message> out;
    for (const Incoming& m : in)
        if (heartbeats || (m.bytes != Message{0xFE} && m.bytes != Message{0xF8})) out.push_back(m.bytes);
    return out;
}

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

}  // namespace

class TstMidiInput : public QObject {
    Q_OBJECT

    nolv::test::JackFixture jack_{{.module = true}};
    nolv::test::SimulatedModule* module_ = nullptr;

private slots:
    void init() {
        const QString failed = jack_.ready();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        module_ = &jack_.module();
        module_->setActiveSensing(false);
    }
    void cleanupTestCase() { jack_.end(); }

    // Ports to listen to are the others' output ports; ports to send to their
    // input ports; the program's own are in neither list.
    void listsEachDirection() {
        const PortListing inputs = ListInputPorts();
        const PortListing outputs = ListOutputPorts();
        QVERIFY(inputs.ports.contains(module_->outPort()));
        QVERIFY(!inputs.ports.contains(module_->inPort()));
        QVERIFY(outputs.ports.contains(module_->inPort()));
        QVERIFY(!outputs.ports.contains(module_->outPort()));
        QCOMPARE(Ports().findInput("gs-module:out").ports, QList<PortInfo>{module_->outPort()});
        QVERIFY(Ports().findInput("gs-module:in").ports.isEmpty());

        Problem problem;
        auto in = Ports().openInput(module_->outPort(), problem);
        QVERIFY(in);
        for (const PortInfo& p : ListOutputPorts().ports + ListInputPorts().ports)
            QVERIFY2(!p.name.startsWith("Nolv Manager:"), qPrintable(p.name));
        in->close();
    }

    // Every kind of message arrives whole and in order; the file descriptor is
    // readable exactly while something waits.
    void receivesEveryKindOfMessage() {
        Problem problem;
        auto in = Ports().openInput(module_->outPort(), problem);
        QVERIFY(in);
        QVERIFY(!Readable(in->readyFd()));
        const std::vector<Message> sent{{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
                                        {0x90, 60, 100},
                                        {0xFE},
                                        {0xF8},
                                        {0xC0, 5},
                                        {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}};
        // Sent before the connection is in the server's graph, messages go nowhere.
        QTRY_VERIFY_WITH_TIMEOUT(module_->listeners() > 0, 10000);
        module_->send(sent);
        QVERIFY(QTest::qWaitFor([&] { return Readable(in->readyFd()); }, 10000));
        const std::vector<Incoming> got = TakeAll(*in, sent.size());
        QCOMPARE(Bytes(got, true), sent);
        QVERIFY(!Readable(in->readyFd()));
        QCOMPARE(in->dropped(), std::uint64_t(0));
        QCOMPARE(in->problem(), std::nullopt);
        in->close();
    }

    // Ten thousand messages as fast as the server takes them: none is lost.
    void takesABurst() {
        Problem problem;
        auto in = Ports().openInput(module_->outPort(), problem);
        QVERIFY(in);
        std::vector<Message> burst;
        for (int i = 0; i < 10000; ++i) burst.push_back({0xB0, std::uint8_t(i % 128), std::uint8_t(i / 128 % 128)});
        QTRY_VERIFY_WITH_TIMEOUT(module_->listeners() > 0, 10000);
        module_->send(burst);
        const std::vector<Incoming> got = TakeAll(*in, burst.size(), 30000);
        QCOMPARE(got.size(), burst.size());
        QVERIFY(Bytes(got) == burst);
        QCOMPARE(in->dropped(), std::uint64_t(0));
        in->close();
    }

    // A port that sends to a client which also sends to us (the module's in and
    // out, as a read uses them) hears our last message a cycle late, when JACK
    // breaks the loop: closing at once after it was taken still delivers it.
    void closingRightAfterTheLastMessageStillDeliversIt() {
        Problem problem;
        auto in = Ports().openInput(module_->outPort(), problem);
        QVERIFY(in);
        QTRY_VERIFY_WITH_TIMEOUT(module_->listeners() > 0, 10000);
        const int before = int(module_->received().size());
        for (int round = 0; round < 20; ++round) {
            auto out = Ports().open(module_->inPort(), problem);
            QVERIFY(out);
            const Message reset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
            QVERIFY(!out->send(reset));
            // Closed the moment it is taken, not up to an event loop's turn later.
            QElapsedTimer waited;
            waited.start();
            while (out->progress().taken == 0 && waited.elapsed() < 10000) std::this_thread::yield();
            QCOMPARE(out->progress().taken, std::uint64_t(1));
            out->close();
            QTRY_COMPARE_WITH_TIMEOUT(int(module_->received().size()), before + round + 1, 10000);
        }
        in->close();
    }

    // The watch is told when a port comes and when it goes; not after it ended.
    void watchHearsPortsComeAndGo() {
        std::atomic<int> heard{0};
        // Off again even when a check fails: it counts into this test's variable.
        const auto unwatch = qScopeGuard([] { Ports().watch(MidiSystem::Jack, {}); });
        QVERIFY(Ports().watch(MidiSystem::Jack, [&heard] { ++heard; }));
        nolv::test::TestInput other("nolv-watched");
        other.open();
        QTRY_VERIFY_WITH_TIMEOUT(heard > 0, 10000);
        const int beforeClosing = heard;
        other.close();
        QTRY_VERIFY_WITH_TIMEOUT(heard > beforeClosing, 10000);
        QVERIFY(Ports().watch(MidiSystem::Jack, {}));
        const int afterEnd = heard;
        other.open();
        other.close();
        QTest::qWait(200);
        QCOMPARE(int(heard), afterEnd);
    }

    // The port listened to goes away: the input says so.
    void saysWhenTheSourceIsGone() {
        nolv::test::SimulatedModule other("gs-other");
        QVERIFY(other.open());
        Problem problem;
        auto in = Ports().openInput(other.outPort(), problem);
        QVERIFY(in);
        QCOMPARE(in->problem(), std::nullopt);
        other.close();
        QTRY_COMPARE_WITH_TIMEOUT(in->problem(), std::optional<Problem>(Problem{Fault::PortGone, {}}), 10000);
        in->close();
        // Nothing there to open any more.
        QVERIFY(!Ports().openInput(other.outPort(), problem));
        QCOMPARE(problem.fault, Fault::PortGone);
    }

    // The server stops (the next test has a new one). The input says so, and so does the watch.
    void saysWhenTheServerStops() {
        Problem problem;
        auto in = Ports().openInput(module_->outPort(), problem);
        QVERIFY(in);
        std::atomic<int> heard{0};
        const auto unwatch = qScopeGuard([] { Ports().watch(MidiSystem::Jack, {}); });
        QVERIFY(Ports().watch(MidiSystem::Jack, [&heard] { ++heard; }));
        heard = 0;
        jack_.kill();
        QTRY_COMPARE_WITH_TIMEOUT(in->problem(), std::optional<Problem>(Problem{Fault::NoJackServer, {}}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(heard > 0, 10000);  // told just after the input can know
        in->close();
        QVERIFY(!Ports().watch(MidiSystem::Jack, [] {}));
        Ports().watch(MidiSystem::Jack, {});
        QVERIFY(ListInputPorts().ports.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstMidiInput)
#include "tst_midi_input.moc"
