// nolv-cli asking the module and watching what arrives, as the real program
// against the simulated module on a private JACK server: read (lines, --setting,
// --syx, --json), unanswered rows, a module that does not answer, a lost answer,
// another device chattering on the same input, an answer the setting cannot
// hold, another device ID, the JACK server stopping during a read, monitor
// (until a count, a time or Ctrl+C; a port that goes away), and ports listing
// both directions.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include <memory>

#include "support/cli_run.hpp"
#include "support/jack_server.hpp"
#include "support/simulated_module.hpp"

using Message = nolv::gs::Bytes;
using nolv::test::Finish;
using nolv::test::Ran;
using nolv::test::RunCli;

namespace {

QStringList Lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Each reply is waited for as long as the program allows: on a loaded machine the
// module's answer may come after the usual 300 ms, and a row it never answers is
// still told, only later. A reply timeout itself is checked with a module that
// never answers.
const QStringList kRead{"read", "--in", "gs-module:out", "--send", "gs-module:in", "--timeout", "5000"};
// How long a request nolv-cli handed over may take to reach the module: a
// client leaving a synchronous server on a loaded machine holds up its cycles.
constexpr int kDeliveryMs = 20000;

}  // namespace

class TestCliModule : public QObject {
    Q_OBJECT

    nolv::test::JackFixture jack_{{.module = true}};

    // Starts 'monitor' with these options and waits until it listens.
    bool startMonitor(QProcess& p, const QStringList& more, nolv::test::SimulatedModule& module) {
        p.start(QStringLiteral(NOLV_CLI_EXE), QStringList{"monitor", "--in", module.outPort().name} + more);
        if (!p.waitForStarted()) return false;
        return QTest::qWaitFor([&] { return module.listeners() > 0; }, 10000);
    }

private slots:
    void init() {
        const QString failed = jack_.ready();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    void cleanupTestCase() { jack_.end(); }

    // Output ports first, numbered as before; then the input ports.
    void portsListsBothDirections() {
        const Ran r = RunCli({"ports"});
        QCOMPARE(r.code, 0);
        const QStringList lines = Lines(r.text());
        for (qsizetype i = 0; i < lines.size(); ++i) QVERIFY(lines[i].startsWith(QString::number(i + 1) + '\t'));
        const QStringList outs = lines.filter(QRegularExpression("\tout$"));
        const QStringList ins = lines.filter(QRegularExpression("\tin$"));
        QCOMPARE(outs.size() + ins.size(), lines.size());
        QVERIFY(lines.indexOf(outs.last()) < lines.indexOf(ins.first()));
        QVERIFY2(outs.filter(QRegularExpression("^\\d+\tgs-module:in\tJACK\tout$")).size() == 1, qPrintable(r.text()));
        QVERIFY2(ins.filter(QRegularExpression("^\\d+\tgs-module:out\tJACK\tin$")).size() == 1, qPrintable(r.text()));

        const Ran json = RunCli({"ports", "--json"});
        const QJsonArray ports = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(ports.size(), lines.size());
        const QJsonObject last = ports.last().toObject();
        QCOMPARE(last.value("name").toString(), QString("gs-module:out"));
        QCOMPARE(last.value("direction").toString(), QString("in"));
        QCOMPARE(last.value("number").toInt(), int(lines.size()));
        // The number of an input port is taken by --in.
        const Ran byNumber = RunCli({"read", "--in", QString::number(lines.size()), "--send", "gs-module:in",
                                     "--timeout", "5000", "--setting"});
        QCOMPARE(byNumber.code, 0);
        QVERIFY(byNumber.text().startsWith("nolv-cli setting "));
    }

    // What 'setting' sent is what 'read' gives back, in both its forms.
    void readsBackWhatWasSent() {
        const Ran sent =
            RunCli({"setting", "16", "1=100", "reverb=90", "part3=on", "chorus.level=99", "--send", "gs-module:in"});
        QCOMPARE(sent.error(), QString());
        QCOMPARE(sent.code, 0);
        QTRY_COMPARE_WITH_TIMEOUT(jack_.module().value({0x40, 0x01, 0x3A}), std::optional<int>(99), 10000);

        const Ran line = RunCli(kRead + QStringList{"--setting"});
        QCOMPARE(line.error(), QString());
        QCOMPARE(line.code, 0);
        QVERIFY2(line.text().startsWith("nolv-cli setting 16 ") && line.text().contains(" 1=100 "),
                 qPrintable(line.text()));
        QVERIFY2(line.text().contains(" reverb=90 "), qPrintable(line.text()));
        QVERIFY2(line.text().contains(" part3=on ") || line.text().contains(" part3=1 "), qPrintable(line.text()));
        QVERIFY(line.text().endsWith('\n'));

        // The command line sends what the module holds: its messages are the read's.
        QStringList args = line.text().trimmed().split(' ');
        args.removeFirst();  // nolv-cli
        const Ran again = RunCli(args);
        QVERIFY2(again.code == 0, qPrintable(again.error()));
        const Ran read = RunCli(kRead);
        QCOMPARE(read.error(), QString());
        QCOMPARE(read.code, 0);
        QCOMPARE(read.text(), again.text());
        QVERIFY(read.text().contains("16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"));
        QVERIFY(read.text().contains("\tF0 41 10 42 12 40 03 17 5A 4C F7"));
    }

    // The files hold the setting's data sets, never a request.
    void writesTheSettingReadToFiles() {
        QTemporaryDir dir;
        const QString syx = dir.filePath("read.syx");
        const Ran r = RunCli(kRead + QStringList{"--syx", syx, "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
        QVERIFY(rows.size() > 100);
        QFile f(syx);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        int messages = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (quint8(bytes[i]) == 0xF0) {
                ++messages;
                QCOMPARE(quint8(bytes[i + 4]), quint8(0x12));  // DT1, never RQ1 (11)
            }
        QCOMPARE(messages, int(rows.size()));
    }

    // Rows without an answer are noted and left out; the status says so.
    void notesUnansweredRows() {
        jack_.module().ignore({0x40, 0x03, 0x18});
        const Ran r = RunCli(kRead);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.error(), QString("nolv-cli: note: no answer for chorus (40 03 18)\n"));
        QVERIFY(!r.text().contains("F0 41 10 42 12 40 03 18 "));
        QVERIFY(r.text().contains("F0 41 10 42 12 40 03 17 "));
    }

    // A module that answers nothing is given up after three requests (the type
    // twice and the first block), not after every row.
    void saysSoonWhenTheModuleIsSilent() {
        nolv::test::SimulatedModule silent("gs-silent");
        QVERIFY(silent.open());
        silent.setSilent(true);
        const Ran r = RunCli({"read", "--in", "gs-silent:out", "--send", "gs-silent:in"});
        QCOMPARE(r.code, 3);
        QCOMPARE(r.error(), QString("nolv-cli: note: no answer for EFX type (40 03 00)\n"
                                    "nolv-cli: the module did not answer: check the ports, its device ID (10) and "
                                    "that it is switched on\n"));
        QTRY_COMPARE_WITH_TIMEOUT(silent.requests(), 3, kDeliveryMs);
    }

    // An answer lost on the way is asked for once more: every row is read.
    void asksAgainWhenAnAnswerIsLost() {
        nolv::test::SimulatedModule lossy("gs-lossy");
        QVERIFY(lossy.open());
        lossy.dropOnce({0x40, 0x01, 0x38});
        // A timeout no busy machine reaches, so that only the lost answer is asked again.
        const Ran r =
            RunCli({"read", "--in", "gs-lossy:out", "--send", "gs-lossy:in", "--setting", "--timeout", "5000"});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QVERIFY2(r.text().contains(" chorus.macro=2 "), qPrintable(r.text()));
        // The type, the system effects twice, the EQ, the sends, 32 parts' switches
        // and 32 parts' mix.
        QTRY_COMPARE_WITH_TIMEOUT(lossy.requests(), 1 + 2 + 1 + 1 + 32 + 32, kDeliveryMs);
    }

    // Another device on the same input sends a display message every 10 ms: the
    // reading keeps its pace and reads the same, and notes those messages up to a bound.
    void readsWhileAnotherDeviceChatters() {
        nolv::test::SimulatedModule chatty("gs-chatty");
        QVERIFY(chatty.open());
        const QStringList read{"read", "--in", "gs-chatty:out", "--send", "gs-chatty:in", "--timeout", "5000"};
        const Ran quiet = RunCli(read);
        QCOMPARE(quiet.code, 0);
        chatty.setChatter(std::chrono::milliseconds(10));
        const Ran r = RunCli(read);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.text().contains("\tF0 41 10 42 12 40 03 00 00 00 3D F7\n"), qPrintable(r.text() + r.error()));
        QCOMPARE(r.text(), quiet.text());
        const QStringList notes = Lines(r.error());
        QCOMPARE(notes.size(), 50 + 1);
        QCOMPARE(notes.first(), QString("nolv-cli: note: reply not used (model 45, expected 42 (GS)): "
                                        "F0 41 10 45 12 10 00 00 4E 6F 6C 76 51 F7"));
        QVERIFY2(QRegularExpression("^nolv-cli: note: \\d+ more replies not used$").match(notes.last()).hasMatch(),
                 qPrintable(notes.last()));
    }

    // An answer right in every byte but with a value the setting cannot hold is
    // refused with its reason: noted, left out, status 1.
    void refusesAnAnswerTheSettingCannotHold() {
        nolv::test::SimulatedModule odd("gs-odd");
        QVERIFY(odd.open());
        odd.hold({0x40, 0x01, 0x38}, 0x7F);
        const Ran r = RunCli({"read", "--in", "gs-odd:out", "--send", "gs-odd:in", "--timeout", "5000"});
        QCOMPARE(r.error(), QString("nolv-cli: note: answer for chorus.macro (40 01 38) refused (value 127 for Chorus "
                                    "macro is outside 0-7): F0 41 10 42 12 40 01 38 7F 08 F7\n"));
        QCOMPARE(r.code, 1);
        QVERIFY(!r.text().contains("40 01 38"));
        QVERIFY(r.text().contains("\tF0 41 10 42 12 40 01 30 04 0B F7"));  // the reverb macro, Hall2
    }

    // A module of another device ID does not answer ours; asked with its own, it does.
    void usesTheDeviceIdGiven() {
        nolv::test::SimulatedModule eleven("gs-eleven", 0x11);
        QVERIFY(eleven.open());
        const QStringList read{"read", "--in", "gs-eleven:out", "--send", "gs-eleven:in", "--timeout"};
        // It never answers: the shortest timeout is as sure as any.
        const Ran none = RunCli(read + QStringList{"50"});
        QCOMPARE(none.code, 3);
        QCOMPARE(none.out, QByteArray());
        QVERIFY2(none.error().endsWith("nolv-cli: the module did not answer: check the ports, its device ID (10) and "
                                       "that it is switched on\n"),
                 qPrintable(none.error()));
        QVERIFY(none.error().startsWith("nolv-cli: note: no answer for EFX type (40 03 00)\n"));
        const Ran r = RunCli(read + QStringList{"5000", "--device-id", "11", "--setting"});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QVERIFY2(r.text().startsWith("nolv-cli setting 0 ") && r.text().contains(" reverb=40 ") &&
                     r.text().endsWith(" --device-id 11\n"),
                 qPrintable(r.text()));
        QCOMPARE(eleven.received().back().at(2), std::uint8_t(0x11));
    }

    void refusesWhatDoesNotApply_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("--in elsewhere")
            << QStringList{"gs", "--in", "x"}
            << "nolv-cli: --in does not apply to 'gs': it is for read, monitor and defaults learn\n";
        QTest::newRow("read without --in") << QStringList{"read", "--send", "gs-module:in"}
                                           << "nolv-cli: 'read' needs --in PORT: the MIDI input port the module's "
                                              "messages arrive at (see 'nolv-cli ports')\n";
        QTest::newRow("read without --send") << QStringList{"read", "--in", "gs-module:out"}
                                             << "nolv-cli: 'read' needs --send PORT: the MIDI output port the module "
                                                "listens to (see 'nolv-cli ports')\n";
        QTest::newRow("--count elsewhere") << QStringList{"read", "--in", "a", "--send", "b", "--count", "3"}
                                           << "nolv-cli: --count does not apply to 'read': it is for monitor\n";
        QTest::newRow("timeout range") << QStringList{"read", "--in", "a", "--send", "b", "--timeout", "10"}
                                       << "nolv-cli: --timeout \"10\" is out of range: expected 50-5000\n";
    }
    void refusesWhatDoesNotApply() {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Ran r = RunCli(args);
        QCOMPARE(r.error(), err);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
    }

    // An input port that is not there is bad input, named as 'ports' lists them.
    void unknownInputPort() {
        const Ran r = RunCli({"monitor", "--in", "nothing-here"});
        QCOMPARE(r.code, 2);
        QVERIFY2(QRegularExpression("^nolv-cli: unknown MIDI port \"nothing-here\": expected \\d+(-\\d+)? or a name "
                                    "listed by 'nolv-cli ports'")
                     .match(r.error())
                     .hasMatch(),
                 qPrintable(r.error()));
    }

    // One line per message as it comes, heartbeats left out, until the count.
    void monitorPrintsUntilTheCount() {
        QProcess p;
        QVERIFY(startMonitor(p, {"--count", "3"}, jack_.module()));
        jack_.module().send({{0xFE},
                             {0x90, 60, 100},
                             {0xF8},
                             nolv::gs::ReadHexText("F0 41 10 42 12 40 00 7F 00 41 F7").bytes,
                             nolv::gs::ReadHexText("F0 41 10 42 12 40 00 7F 00 42 F7").bytes,
                             {0xC0, 1}});
        const Ran r = Finish(p, 10000);
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        const QStringList lines = Lines(r.text());
        QCOMPARE(lines.size(), 3);
        const QRegularExpression time("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\t");
        for (const QString& l : lines) QVERIFY2(time.match(l).hasMatch(), qPrintable(l));
        QCOMPARE(lines[0].mid(13), QString("Note On ch 1: note 60, 100\t90 3C 64"));
        QCOMPARE(lines[1].mid(13), QString("GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7"));
        QCOMPARE(lines[2].mid(13), QString("invalid: checksum 42, expected 41\tF0 41 10 42 12 40 00 7F 00 42 F7"));
    }

    void monitorStopsAfterTheSecondsOrWhenInterrupted() {
        // Only Active Sensing comes meanwhile: nothing to print. (A message sent
        // while it runs might come after the second on a busy machine.)
        QElapsedTimer took;
        took.start();
        QProcess timed;
        QVERIFY(startMonitor(timed, {"--seconds", "1"}, jack_.module()));
        const Ran r = Finish(timed, 10000);
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QVERIFY(took.elapsed() >= 1000);
        QCOMPARE(r.out, QByteArray());

        QProcess json;
        QVERIFY(startMonitor(json, {"--count", "1", "--json"}, jack_.module()));
        jack_.module().send({{0xB0, 7, 100}});
        const Ran one = Finish(json, 10000);
        QCOMPARE(one.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(one.out.trimmed()).object();
        QCOMPARE(o.value("description").toString(), QString("Control Change ch 1: CC7 = 100"));
        QCOMPARE(o.value("message").toString(), QString("B0 07 64"));
        QCOMPARE(o.value("valid").toBool(), true);

        QProcess interrupted;
        QVERIFY(startMonitor(interrupted, {}, jack_.module()));
        jack_.module().send({{0x80, 60, 0}});
        QTRY_VERIFY_WITH_TIMEOUT(interrupted.bytesAvailable() > 0 || interrupted.waitForReadyRead(100), 10000);
        ::kill(pid_t(interrupted.processId()), SIGINT);
        const Ran stopped = Finish(interrupted, 10000);
        QCOMPARE(stopped.code, 0);
        QCOMPARE(stopped.error(), QString());
        QVERIFY2(stopped.text().contains("\tNote Off ch 1: note 60, 0\t80 3C 00\n"), qPrintable(stopped.text()));
    }

    // The port listened to goes away: one line naming it and why, status 3.
    void monitorSaysWhenThePortGoes() {
        nolv::test::SimulatedModule gone("gs-gone");
        QVERIFY(gone.open());
        QProcess p;
        QVERIFY(startMonitor(p, {}, gone));
        gone.close();
        const Ran r = Finish(p, 10000);
        QCOMPARE(r.code, 3);
        QCOMPARE(r.error(), QString("nolv-cli: MIDI port \"gs-gone:out\" (JACK) stopped: the port is not there\n"));
    }

    // A burst, then the sending port goes away: every message that came is printed
    // (as JSON Lines with the fields decode gives) before the line that says so.
    void monitorPrintsEverythingBeforeThePortGoes() {
        nolv::test::SimulatedModule gone("gs-burst");
        QVERIFY(gone.open());
        QProcess p;
        QVERIFY(startMonitor(p, {"--json"}, gone));
        const std::uint64_t before = gone.sent();
        gone.send(std::vector<Message>(10000, nolv::gs::ReadHexText("F0 41 10 42 12 40 01 30 04 0B F7").bytes));
        QTRY_VERIFY_WITH_TIMEOUT(gone.sent() >= before + 10000, 60000);
        gone.close();
        const Ran r = Finish(p, 60000);
        QCOMPARE(r.error(), QString("nolv-cli: MIDI port \"gs-burst:out\" (JACK) stopped: the port is not there\n"));
        QCOMPARE(r.code, 3);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 10000);
        const QJsonObject o = QJsonDocument::fromJson(lines.last()).object();
        QCOMPARE(o.value("kind").toString(), QString("system_macro"));
        QCOMPARE(o.value("parameter").toString(), QString("Reverb"));
        QCOMPARE(o.value("value").toInt(), 4);
        QCOMPARE(o.value("text").toString(), QString("Hall2(Default)"));
        QCOMPARE(o.value("address").toString(), QString("40 01 30"));
        QCOMPARE(o.value("description").toString(), QString("Reverb: Hall2(Default)"));
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$").match(o.value("time").toString()).hasMatch());
    }

    // The JACK server stops (SIGSTOP) during a read: said once the request handed
    // over has waited the port wait, status 3, instead of asking every row.
    void saysWhenJackStopsDuringARead() {
        jack_.module().setReplyDelay(std::chrono::milliseconds(100));
        jack_.module().forgetReceived();
        QProcess p;
        p.start(QStringLiteral(NOLV_CLI_EXE), kRead);
        QVERIFY(p.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return jack_.module().requests() >= 2; }, 20000));
        jack_.server().freeze();
        const Ran r = Finish(p, 60000);
        QCOMPARE(r.code, 3);
        QVERIFY2(r.error().endsWith(" (JACK): the JACK server did not answer within 3 s\n") ||
                     r.error().endsWith(" (JACK) stopped: the JACK server did not answer within 3 s\n"),
                 qPrintable(r.error()));
        QCOMPARE(r.out, QByteArray());
    }

    // No JACK server at all.
    void saysWhenNoServerIsThere() {
        jack_.kill();
        const Ran r = RunCli({"monitor", "--in", "gs-module:out"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.error().startsWith(
                     "nolv-cli: unknown MIDI port \"gs-module:out\": no MIDI input port is there (not asked: "),
                 qPrintable(r.error()));
        QVERIFY2(r.error().contains("JACK: no JACK server is running"), qPrintable(r.error()));
    }
};

QTEST_GUILESS_MAIN(TestCliModule)
#include "tst_cli_module.moc"
