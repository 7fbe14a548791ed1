// nolv-cli play on a real MIDI path: a private JACK server with the dummy backend,
// a port of the test's own that notes the frame each message came at, and the
// real program playing a song to it, stopped by Ctrl+C, SIGTERM or a port that
// goes away.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include <memory>

#include "support/cli_run.hpp"
#include "support/jack_server.hpp"
#include "support/play_song.hpp"

using namespace nolv::test;

class TstCliPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void playsFromABarToTheEnd();
    void refusesBarsTheSongHasNot_data();
    void refusesBarsTheSongHasNot();
    void aSignalStopsItClean_data();
    void aSignalStopsItClean();
    void saysWhenThePortGoesAway();

private:
    // nolv-cli play started on the test song with these arguments after --send.
    void start(QProcess& p, const QStringList& more);

    std::unique_ptr<PrivateJackServer> server_;
    std::unique_ptr<FrameInput> input_;
    QTemporaryDir dir_;
    QString song_;
};

void TstCliPlay::initTestCase() {
    QVERIFY(dir_.isValid());
    song_ = dir_.filePath("song.mid");
    QVERIFY(WriteBytes(song_, TestSong()));
    server_ = std::make_unique<PrivateJackServer>();
    if (!server_->start()) QFAIL(qPrintable("jackd (Debian package jackd2) did not start: " + server_->output()));
}

void TstCliPlay::init() {
    if (!input_ || !input_->ok()) input_ = std::make_unique<FrameInput>();
    QVERIFY(input_->ok());
    input_->clear();
}

void TstCliPlay::cleanupTestCase() {
    input_.reset();
    server_.reset();
}

void TstCliPlay::start(QProcess& p, const QStringList& more) {
    p.start(QStringLiteral(NOLV_CLI_EXE),
            QStringList{"play", song_, "--send", QString::fromStdString(input_->portName())} + more);
    QVERIFY(p.waitForStarted());
}

void TstCliPlay::playsFromABarToTheEnd() {
    QProcess p;
    start(p, {"--from", "2"});
    const Ran ran = Finish(p);
    QCOMPARE(ran.error(), QString());
    QCOMPARE(ran.code, 0);
    QCOMPARE(ran.text(), song_ + "\tplayed to the end\n");
    // The song's own setup (GS Reset and part 1's CC7 before the first note), the
    // program and volume before bar 2, then bar 2 on.
    Check(input_->waitQuiet(), WithCleanStop({{kGsReset, 0},
                                              {"B0 07 64", 50},
                                              {"C0 19", 70},
                                              {"B0 07 50", 70},
                                              {"90 43 64", 70},
                                              {"90 48 64", 71},
                                              {"80 40 00", 262},
                                              {"80 43 00", 454},
                                              {"80 48 00", 454},
                                              {"90 30 64", 646},
                                              {"80 30 00", 790}},
                                             790));
}

void TstCliPlay::refusesBarsTheSongHasNot_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    QTest::newRow("from past the end") << QStringList{"--from", "4"} << "--from 4: " + song_ + " has 3 bars";
    QTest::newRow("loop backwards") << QStringList{"--loop", "3-2"}
                                    << QStringLiteral("--loop 3-2: its last bar comes before its first");
    QTest::newRow("loop and from") << QStringList{"--loop", "1-2", "--from", "2"}
                                   << QStringLiteral("--loop plays from its own first bar: it does not go with --from");
}

void TstCliPlay::refusesBarsTheSongHasNot() {
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    QProcess p;
    start(p, args);
    const Ran ran = Finish(p);
    QCOMPARE(ran.code, 2);
    QVERIFY2(ran.error().contains(said), qPrintable(ran.error()));
    QVERIFY(input_->waitQuiet(300).empty());
}

void TstCliPlay::aSignalStopsItClean_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TstCliPlay::aSignalStopsItClean() {
    QFETCH(int, signal);
    QProcess p;
    start(p, {"--loop", "2-3"});
    // The setup and the first notes of bar 2 have come: the song is playing.
    QVERIFY(input_->waitFor(5).size() >= 5);
    ::kill(pid_t(p.processId()), signal);
    const Ran ran = Finish(p);
    QCOMPARE(ran.code, 0);
    QVERIFY2(ran.text().startsWith(song_ + "\tstopped at bar "), qPrintable(ran.text()));
    const std::vector<Heard> heard = input_->waitQuiet();
    QVERIFY2(heard.size() >= 5 + 48,
             qPrintable(QString::number(heard.size()) + " heard; " + HexOf(heard.back().bytes)));
    // The clean stop last: nothing handed ahead comes after it.
    const std::vector<nolv::gs::Bytes> clean = nolv::midi::CleanStopMessages();
    for (std::size_t i = 0; i < clean.size(); ++i)
        QCOMPARE(HexOf(heard[heard.size() - clean.size() + i].bytes), HexOf(clean[i]));
}

void TstCliPlay::saysWhenThePortGoesAway() {
    QProcess p;
    start(p, {"--loop", "1-3"});
    QVERIFY(input_->waitFor(5).size() >= 5);
    const QString port = QString::fromStdString(input_->portName());
    input_->close();
    const Ran ran = Finish(p);
    QCOMPARE(ran.code, 3);
    QCOMPARE(ran.text(), QString());
    QVERIFY2(ran.error().startsWith("nolv-cli: cannot send to MIDI port \"" + port +
                                    "\" (JACK): the port is not there; "
                                    "stopped playing " +
                                    song_ + " at bar "),
             qPrintable(ran.error()));
}

QTEST_GUILESS_MAIN(TstCliPlay)
#include "tst_cli_play.moc"
