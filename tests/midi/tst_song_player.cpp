// Playing a song to a real port: a private JACK server with the dummy backend, the
// program's JACK module, and a port of the test's own that notes the frame each
// message came at. Every message, its order and its time against the song's
// schedule; playing from a bar, looping, stopping and a port that goes away.

#include <QTest>

#include <memory>

#include "midi/port_module.hpp"
#include "midi/song_player.hpp"
#include "support/frame_input.hpp"
#include "support/jack_server.hpp"
#include "support/play_song.hpp"

using namespace nolv::midi;
using nolv::gs::Bytes;
using nolv::test::Heard;
using nolv::test::Hex;

using nolv::test::Check;
using nolv::test::Expected;
using nolv::test::HexOf;
using nolv::test::kGsReset;
using nolv::test::kReverbMacro;
using nolv::test::TestSong;
using nolv::test::WithCleanStop;

class TstSongPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanMessagesForEveryChannel();
    void playsEveryEventInOrderAndOnTime();
    void catchesUpWhenPlayingFromABar();
    void keepsTheGapAfterALateFirstMessage();
    void loopsTheBarsAndStopsClean();
    void endsWhenThePortGoesAway();

private:
    std::unique_ptr<OutputPort> openPort();

    std::unique_ptr<nolv::test::PrivateJackServer> server_;
    std::unique_ptr<nolv::test::FrameInput> input_;
    std::shared_ptr<const SongTimeline> song_;
};

void TstSongPlayer::initTestCase() {
    server_ = std::make_unique<nolv::test::PrivateJackServer>();
    if (!server_->start()) QFAIL(qPrintable("jackd (Debian package jackd2) did not start: " + server_->output()));
    const Song song = Song::Read(TestSong());
    QVERIFY2(song.ok(), song.error().c_str());
    QCOMPARE(song.setup().size(), std::size_t(2));  // GS Reset and part 1's CC7
    // The setups played here set no part's level: the song's own CC7 plays.
    song_ = std::make_shared<SongTimeline>(song, std::vector<Bytes>{Hex(kGsReset)});
}

void TstSongPlayer::cleanupTestCase() {
    input_.reset();
    server_.reset();
}

void TstSongPlayer::init() {
    if (!input_ || !input_->ok()) input_ = std::make_unique<nolv::test::FrameInput>();
    QVERIFY(input_->ok());
    input_->clear();
}

std::unique_ptr<OutputPort> TstSongPlayer::openPort() {
    Problem problem;
    const PortInfo target{QString::fromStdString(input_->portName()), MidiSystem::Jack};
    auto port = Ports().open(target, problem);
    if (!port) qWarning("cannot open %s: %s", qPrintable(target.name), qPrintable(problem.detail));
    return port;
}

void TstSongPlayer::cleanMessagesForEveryChannel() {
    const std::vector<Bytes> clean = CleanStopMessages();
    QCOMPARE(clean.size(), std::size_t(48));
    QCOMPARE(HexOf(clean[0]), QStringLiteral("B0 7B 00"));
    QCOMPARE(HexOf(clean[1]), QStringLiteral("B0 79 00"));
    QCOMPARE(HexOf(clean[2]), QStringLiteral("B0 40 00"));
    QCOMPARE(HexOf(clean[47]), QStringLiteral("BF 40 00"));
}

void TstSongPlayer::playsEveryEventInOrderAndOnTime() {
    auto port = openPort();
    QVERIFY(port);
    QVERIFY(port->timed());
    SongPlayer player(song_, *port, {{Hex(kGsReset), Hex(kReverbMacro)}, {}, {}});
    player.start();
    // The setup with its gaps (50 ms after GS Reset, 20 ms after the macro), then
    // the song from tick 0 at 70 ms: 2 ms a tick in bar 1, 1 ms from bar 2 on.
    const auto expected = WithCleanStop({{kGsReset, 0},
                                         {kReverbMacro, 50},
                                         {"C0 19", 70},
                                         {"B0 07 64", 70},
                                         {"90 3C 64", 166},
                                         {"90 40 64", 168},
                                         {"80 3C 00", 454},
                                         {"B0 07 50", 454},
                                         {"90 43 64", 838},
                                         {"90 48 64", 839},
                                         {"80 40 00", 1030},
                                         {"80 43 00", 1222},
                                         {"80 48 00", 1222},
                                         {"90 30 64", 1414},
                                         {"80 30 00", 1558}},
                                        1558);
    QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), 20000);
    QVERIFY(!player.problem());
    Check(input_->waitQuiet(), expected);
}

void TstSongPlayer::catchesUpWhenPlayingFromABar() {
    auto port = openPort();
    QVERIFY(port);
    SongPlayer player(song_, *port, {{Hex(kGsReset)}, {}, {2, {}}});
    player.start();
    // The program and the volume's last value before bar 2, then bar 2 from 50 ms.
    const auto expected = WithCleanStop({{kGsReset, 0},
                                         {"C0 19", 50},
                                         {"B0 07 50", 50},
                                         {"90 43 64", 50},
                                         {"90 48 64", 51},
                                         {"80 40 00", 242},
                                         {"80 43 00", 434},
                                         {"80 48 00", 434},
                                         {"90 30 64", 626},
                                         {"80 30 00", 770}},
                                        770);
    QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), 20000);
    Check(input_->waitQuiet(), expected);
}

// The first message already overdue when the port takes it (as on a loaded
// machine): the run starts that much later as a whole, and the gap after the
// first message stays whole instead of shrinking by the delay.
void TstSongPlayer::keepsTheGapAfterALateFirstMessage() {
    auto port = openPort();
    QVERIFY(port);
    QVERIFY(port->timed());
    const auto now = std::chrono::steady_clock::now();
    QVERIFY(!port->sendAt(Hex(kGsReset), now - std::chrono::milliseconds(40)));
    QVERIFY(!port->sendAt(Hex("C0 19"), now + std::chrono::milliseconds(10)));
    QVERIFY(!port->sendAt(Hex("B0 07 50"), now + std::chrono::milliseconds(30)));
    Check(input_->waitFor(3), {{kGsReset, 0}, {"C0 19", 50}, {"B0 07 50", 70}});
}

void TstSongPlayer::loopsTheBarsAndStopsClean() {
    auto port = openPort();
    QVERIFY(port);
    SongPlayer player(song_, *port, {{}, {}, {2, 2}});
    player.start();
    // Bar 2 again and again (384 ms a round); the notes still on at a round's end
    // are let go there.
    const std::vector<Expected> rounds{{"C0 19", 0},      {"B0 07 50", 0},   {"90 43 64", 0},   {"90 48 64", 1},
                                       {"80 40 00", 192}, {"80 43 00", 384}, {"80 48 00", 384}, {"90 43 64", 384},
                                       {"90 48 64", 385}, {"80 40 00", 576}, {"80 43 00", 768}, {"80 48 00", 768},
                                       {"90 43 64", 768}};
    std::vector<Heard> heard = input_->waitFor(rounds.size());
    QVERIFY(player.playing());
    player.stop();
    QVERIFY(!player.playing());
    heard = input_->waitQuiet();
    QVERIFY(heard.size() >= rounds.size() + 48);
    // Nothing handed ahead comes after the clean stop.
    const std::vector<Bytes> clean = CleanStopMessages();
    for (std::size_t i = 0; i < clean.size(); ++i) QCOMPARE(HexOf(heard[heard.size() - 48 + i].bytes), HexOf(clean[i]));
    heard.resize(rounds.size());
    Check(heard, rounds);
}

void TstSongPlayer::endsWhenThePortGoesAway() {
    auto port = openPort();
    QVERIFY(port);
    SongPlayer player(song_, *port, {{}, {}, {1, 3}});
    bool ended = false;
    player.onEnded([&ended] { ended = true; });
    player.start();
    input_->waitFor(3);
    input_->close();
    QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), 15000);
    QVERIFY(ended);
    QVERIFY(player.problem());
    QCOMPARE(player.problem()->fault, Fault::PortGone);
}

QTEST_GUILESS_MAIN(TstSongPlayer)
#include "tst_song_player.moc"
