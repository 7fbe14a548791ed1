// nolv-cli on a real MIDI path: a private JACK server with the dummy backend, an
// input port of the test's own, and the real program run with --send and ports.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <memory>

#include "cli/common.hpp"
#include "cli/qt/ports.hpp"
#include "support/cli_run.hpp"
#include "support/jack_server.hpp"

using Message = nolv::gs::Bytes;
// Registering PortListing as a metatype lets choosesAPort_data use it as a QTest column, because
// QFETCH can only hand back registered types.
Q_DECLARE_METATYPE(nolv::midi::PortListing)
using nolv::test::Args;
using nolv::test::Finish;
using nolv::test::MsSince;
using nolv::test::Ran;
using nolv::test::Received;

namespace {

// These are the four messages that kSetting holds, in the same order, and
// sendsAWholeSettingInOrderWithGaps expects them to arrive in that order. kReverbMacro is also the
// message repeated in the long lists, so portGoesAwayWhileSending expects it first.
const Message kGsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
const Message kReverbMacro{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 0x04, 0x0B, 0xF7};
const Message kChorusMacro{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x38, 0x02, 0x05, 0xF7};
const Message kHexaChorus{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x40, 0x7C, 0xF7};

// The spaces and newlines are only separators for reading. sendsAWholeSettingInOrderWithGaps
// strips both before fromHex, leaving the 11+11+11+12 = 45 bytes of the four messages back to
// back.
const char* const kSetting =
    "F0 41 10 42 12 40 00 7F 00 41 F7  F0 41 10 42 12 40 01 30 04 0B F7\n"
    "F0 41 10 42 12 40 01 38 02 05 F7  F0 41 10 42 12 40 03 00 01 40 7C F7\n";

// Whether this device exists decides every ALSA note in the expected texts. Without it, listings
// and lookup errors carry an ALSA note; with it they carry none.
bool AlsaSequencerHere() { return std::filesystem::exists("/dev/snd/seq"); }

// Keeps only the bytes of each received message and drops when it came, so a list compares against
// plain messages with QCOMPARE.
QList<Message> Bytes(const QList<Received>& got) {
    QList<Message> bytes;
    for (const Received& r : got) bytes << r.bytes;
    return bytes;
}

// A hung step is given up after kPortWait; this much more is allowed for a busy machine.
constexpr qint64 kBoundMs = std::chrono::milliseconds(nolv::midi::kPortWait).count() + 3000;

// What ChoosePort says, or the port it chose as "name (system)".
QString Chosen(const QString& arg, const nolv::midi::PortListing& listing) {
    // ChoosePort throws BadInput for an argument it cannot resolve. The text it carries has no
    // "nolv-cli: " prefix and no newline, which is why the choosesAPort_data rows lack both while
    // the program's stderr has them.
    try {
        const nolv::midi::PortInfo port = nolv::cli::ChoosePort(arg, listing);
        // For example, {"nolv-test:in", Jack} gives "nolv-test:in (JACK)".
        return port.name + " (" + nolv::midi::SystemName(port.system) + ")";
    } catch (const nolv::cli::BadInput& bad) {
        return QString::fromStdString(bad.text);
    }
}

// What every listing says on this machine besides the JACK ports.
QString AlsaNote() {
    // Empty when the sequencer device exists, so callers can prepend it to other expected stderr
    // unconditionally.
    return AlsaSequencerHere() ? QString()
                               : QStringLiteral("nolv-cli: note: ALSA: no ALSA sequencer device (/dev/snd/seq)\n");
}

// This run's JACK server (the environment the fixture set), or another.
QProcessEnvironment OnServer(const QString& jackServer) {
    // Starting from the full system environment keeps everything else the program needs. An empty
    // name leaves JACK_DEFAULT_SERVER as inherited, while noJackServer passes a name no server
    // uses.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!jackServer.isEmpty()) env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), jackServer);
    return env;
}

// Starts without waiting, for tests that must receive, write or freeze the server while the
// program runs. Callers follow with waitForStarted and collect the result with Finish.
void Start(QProcess& p, const QStringList& args, const QString& jackServer) {
    p.setProcessEnvironment(OnServer(jackServer));
    p.start(QStringLiteral(NOLV_CLI_EXE), args);
}

// Runs the program to its end on the chosen server, giving input as its stdin.
Ran RunCli(const QStringList& args, const QByteArray& input = {}, const QString& jackServer = {}) {
    return nolv::test::RunCli(args, input, {}, OnServer(jackServer));
}

}  // namespace

// Every test runs against one JackFixture that owns a private server and the test's own input port
// "nolv-test:in". Tests that freeze or stop the server rely on init to bring up a fresh one before
// the next test.
class TestCliMidi : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function. ready() returns an empty string when server and
    // port are usable, otherwise the reason, which becomes the failure text.
    void init() {
        const QString failed = jack_.ready();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // Discards anything left over from the previous test, so that receiveExactly and
        // receiveUntilQuiet see only this test's messages.
        input_.receiveUntilQuiet(50);
    }
    void cleanupTestCase() { jack_.end(); }

    // `ports` prints one line per port as "number\tname\tsystem\tdirection", numbered from 1 in
    // listing order. `--json` gives one object per line in the same order.
    void portsListsTheTestPort() {
        const Ran r = RunCli(Args({"ports"}));
        QCOMPARE(r.code, 0);
        // Exit 0 with only the ALSA note on stderr: JACK answering is enough even when ALSA has no
        // sequencer device.
        QCOMPARE(r.error(), AlsaNote());
        const QStringList lines = r.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int number = testPortNumber();
        QVERIFY2(number > 0, qPrintable(r.text()));
        // number - 1 indexes lines because numbering starts at 1 and skips none, which the loop
        // below checks for every line. The test's input is listed as "out" because it is a port
        // the program sends to.
        QCOMPARE(lines[number - 1], QStringLiteral("%1\tnolv-test:in\tJACK\tout").arg(number));
        for (qsizetype i = 0; i < lines.size(); ++i) QVERIFY(lines[i].startsWith(QString::number(i + 1) + '\t'));

        const Ran json = RunCli(Args({"ports", "--json"}));
        QCOMPARE(json.code, 0);
        // A reply that is not a JSON array gives an empty array here, which the size comparison
        // then catches.
        const QJsonArray ports = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(ports.size(), lines.size());
        const QJsonObject ours = ports[number - 1].toObject();
        QCOMPARE(ours.value(QStringLiteral("number")).toInt(), number);
        QCOMPARE(ours.value(QStringLiteral("name")).toString(), QStringLiteral("nolv-test:in"));
        QCOMPARE(ours.value(QStringLiteral("system")).toString(), QStringLiteral("JACK"));
        QCOMPARE(ours.value(QStringLiteral("direction")).toString(), QStringLiteral("out"));
    }

    // The whole port name as listed; stdout shows the decoded message, and exactly that message
    // arrives.
    void sendsByName() {
        const Ran r = RunCli(Args({"type", "HexaChorus", "--send", "nolv-test:in"}));
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.text(), QStringLiteral("16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"));
        const auto got = input_.receiveExactly(1);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].bytes, kHexaChorus);
    }

    // --device-id comes before the command and the port is given by its listed number; --json
    // prints a one-element array for the one message.
    void sendsByNumberWithTheDeviceId() {
        const QString number = QString::number(testPortNumber());
        const Ran r = RunCli({QStringLiteral("--device-id"), QStringLiteral("1A"), QStringLiteral("gs"),
                              QStringLiteral("--send"), number, QStringLiteral("--json")});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out).array().size(), 1);
        const auto got = input_.receiveExactly(1);
        QCOMPARE(got.size(), 1);
        // This differs from kGsReset only in the third byte: 0x10 becomes the given 1A.
        QCOMPARE(got[0].bytes, (Message{0xF0, 0x41, 0x1A, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
    }

    void sendsAWholeSettingInOrderWithGaps() {
        // A saved setting, read back as a .syx file and sent as it is.
        QTemporaryDir dir;
        const QString syx = dir.filePath(QStringLiteral("setting.syx"));
        QFile f(syx);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Spaces and newlines are removed first so that only hex pairs reach fromHex. The file
        // then holds the four messages as one stream of raw bytes.
        f.write(QByteArray::fromHex(QByteArray(kSetting).replace(' ', "").replace('\n', "")));
        f.close();
        // Received while the program runs, to see when each message came.
        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        Start(p,
              {QStringLiteral("decode"), QStringLiteral("--syx"), syx, QStringLiteral("--send"),
               QStringLiteral("nolv-test:in")},
              {});
        QVERIFY(p.waitForStarted());
        // Receiving happens before Finish, so arrival times are taken while the program is still
        // pacing its sends.
        const auto got = input_.receiveExactly(4);
        const Ran r = Finish(p);
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        // Decode prints one line per message, so four lines mean all four were read from the file.
        QCOMPARE(r.text().count(QLatin1Char('\n')), 4);
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[0].bytes, kGsReset);
        QCOMPARE(got[1].bytes, kReverbMacro);
        QCOMPARE(got[2].bytes, kChorusMacro);
        QCOMPARE(got[3].bytes, kHexaChorus);
        // 50 ms after the reset, 20 ms after the others. JACK may hand several over
        // in one cycle when it runs late, but none can arrive before it was sent.
        QVERIFY2(MsSince(start, got[1]) >= 50 - 1, qPrintable(QString::number(MsSince(start, got[1]))));
        // The bounds are cumulative: 50 ms after the reset, then 50+20 = 70, then 70+20 = 90.
        QVERIFY2(MsSince(start, got[2]) >= 70 - 1, qPrintable(QString::number(MsSince(start, got[2]))));
        QVERIFY2(MsSince(start, got[3]) >= 90 - 1, qPrintable(QString::number(MsSince(start, got[3]))));
    }

    // The first message is valid and the second differs from kReverbMacro only in its checksum
    // byte. Sending is all or nothing: exit 1 and nothing arrives, yet stdout still decodes both.
    void invalidMessagesAreNotSent() {
        const Ran r = RunCli(Args({"decode", "--send", "nolv-test:in", "F0 41 10 42 12 40 00 7F 00 41 F7",
                                   "F0 41 10 42 12 40 01 30 04 0C F7"}));
        QCOMPARE(r.code, 1);
        QCOMPARE(r.error(),
                 QStringLiteral("nolv-cli: nothing sent or written: --send and --mid take only valid messages\n"));
        QCOMPARE(r.text(), QStringLiteral("GS Reset\tF0 41 10 42 12 40 00 7F 00 41 F7\n"
                                          "invalid: checksum 0C, expected 0B\tF0 41 10 42 12 40 01 30 04 0C F7\n"));
        // The default quiet wait gives any stray send time to arrive before the list is checked
        // for emptiness.
        QVERIFY(input_.receiveUntilQuiet().isEmpty());
    }

    // The expected texts keep %1 and %2 open because the port range and the ALSA note depend on
    // the machine; unknownPort fills them in at run time.
    void unknownPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("err");  // %1: the port numbers, %2: what could not be asked
        QTest::newRow("name") << "nolv-test:nothing"
                              << "nolv-cli: unknown MIDI port \"nolv-test:nothing\": expected %1 or a name listed "
                                 "by 'nolv-cli ports'%2\n";
        QTest::newRow("number 0") << "0"
                                  << "nolv-cli: MIDI port 0 is out of range: expected %1 or a name listed by "
                                     "'nolv-cli ports'%2\n";
        QTest::newRow("number past the last") << "999"
                                              << "nolv-cli: MIDI port 999 is out of range: expected %1 or a name "
                                                 "listed by 'nolv-cli ports'%2\n";
    }
    // A bad name, number 0 and a number past the last all fail the same way: exit 2, empty stdout,
    // no files written and nothing sent.
    void unknownPort() {
        QFETCH(QString, port);
        QFETCH(QString, err);
        // The ports to send to: those marked out.
        const QString count = QString::number(RunCli(Args({"ports"})).text().count(QLatin1String("\tout\n")));
        // One port gives "1"; three give "1-3", matching the range the program prints.
        const QString numbers = count == "1" ? count : "1-" + count;
        const QString notAsked = AlsaSequencerHere()
                                     ? QString()
                                     : QStringLiteral(" (not asked: ALSA: no ALSA sequencer device (/dev/snd/seq))");
        // Nothing is written either: the port is looked up first.
        QTemporaryDir dir;
        // --syx and --mid are given too. An empty directory afterwards, together with exit 2,
        // shows the port is resolved before any file is written.
        const Ran r = RunCli({QStringLiteral("gs"), QStringLiteral("--send"), port, QStringLiteral("--syx"),
                              dir.filePath(QStringLiteral("x.syx")), QStringLiteral("--mid"),
                              dir.filePath(QStringLiteral("x.mid"))});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.error(), err.arg(numbers, notAsked));
        // Hidden entries are included so that a half-written temporary file would also fail the
        // check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(input_.receiveUntilQuiet().isEmpty());
    }

    // A port by a part of its name in any case, as other MIDI tools take it;
    // ambiguous parts and wrong numbers are bad input naming what would do.
    void choosesAPort_data() {
        using nolv::midi::MidiSystem;
        using nolv::midi::PortInfo;
        // These rows use listings built in memory, with no server, to test ChoosePort's matching
        // alone. A listing's second part pairs a system with a fault, which the error text reports
        // after "not asked:".
        QTest::addColumn<nolv::midi::PortListing>("listing");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("chosen");
        // The positions 1-4 follow this order, so "2" picks nolv-test:in and 5 is out of range.
        const nolv::midi::PortListing four{{{"Midi Through:Midi Through Port-0 14:0", MidiSystem::Alsa},
                                            {"nolv-test:in", MidiSystem::Jack},
                                            {"nolv-other:in", MidiSystem::Jack},
                                            {"synth:midi_in", MidiSystem::Jack}},
                                           {}};
        const nolv::midi::PortListing one{{{"nolv-test:in", MidiSystem::Jack}}, {}};
        const nolv::midi::PortListing none{{},
                                           {{MidiSystem::Alsa, {nolv::midi::Fault::NoAlsaSequencer, {}}},
                                            {MidiSystem::Jack, {nolv::midi::Fault::NoJackServer, {}}}}};
        QTest::newRow("number") << four << "2"
                                << "nolv-test:in (JACK)";
        QTest::newRow("whole name") << four << "nolv-other:in"
                                    << "nolv-other:in (JACK)";
        QTest::newRow("whole name in other case") << four << "NOLV-TEST:IN"
                                                  << "nolv-test:in (JACK)";
        QTest::newRow("client name") << four << "nolv-test"
                                     << "nolv-test:in (JACK)";
        QTest::newRow("part in other case") << four << "SYNTH"
                                            << "synth:midi_in (JACK)";
        QTest::newRow("ALSA client name") << four << "midi through"
                                          << "Midi Through:Midi Through Port-0 14:0 (ALSA)";
        // Only the trailing numbers differ from the listed ALSA name, and the listed port is still
        // chosen.
        QTest::newRow("ALSA name with other numbers") << four << "Midi Through:Midi Through Port-0 20:0"
                                                      << "Midi Through:Midi Through Port-0 14:0 (ALSA)";
        // "in" is part of the three JACK names but not the ALSA one, so the error names all three
        // in listing order.
        QTest::newRow("ambiguous part")
            << four << "in"
            << "MIDI port \"in\" is ambiguous: it is part of 3 port names: \"nolv-test:in\" (JACK), "
               "\"nolv-other:in\" (JACK), \"synth:midi_in\" (JACK); give more of the name or its number (see "
               "'nolv-cli ports')";
        QTest::newRow("no such part")
            << four << "nothing"
            << "unknown MIDI port \"nothing\": expected 1-4 or a name listed by 'nolv-cli ports'";
        QTest::newRow("number past the last") << four << "5"
                                              << "MIDI port 5 is out of range: expected 1-4 or a name listed by "
                                                 "'nolv-cli ports'";
        QTest::newRow("one port, number 2") << one << "2"
                                            << "MIDI port 2 is out of range: expected 1 or a name listed by "
                                               "'nolv-cli ports'";
        QTest::newRow("one port, part") << one << "test"
                                        << "nolv-test:in (JACK)";
        // With an empty listing there is no range to offer, so the message names each system's
        // fault instead.
        QTest::newRow("no port") << none << "1"
                                 << "MIDI port 1 is out of range: no MIDI output port is there (not asked: ALSA: no "
                                    "ALSA sequencer device (/dev/snd/seq); JACK: no JACK server is running)";
    }
    // Compares either the chosen port as "name (system)" or the BadInput text, whichever Chosen
    // returned.
    void choosesAPort() {
        QFETCH(nolv::midi::PortListing, listing);
        QFETCH(QString, arg);
        QFETCH(QString, chosen);
        QCOMPARE(Chosen(arg, listing), chosen);
    }

    // Names that are not the exact listed text but resolve to the test's port alone.
    void sendsByAPartOfTheName_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("client name") << "nolv-test";
        QTest::newRow("whole name in other case") << "NOLV-TEST:IN";
    }
    // Each row must reach the one test port and deliver exactly kGsReset.
    void sendsByAPartOfTheName() {
        QFETCH(QString, port);
        const Ran r = RunCli({QStringLiteral("gs"), QStringLiteral("--send"), port});
        QCOMPARE(r.error(), QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(Bytes(input_.receiveExactly(1)), QList<Message>{kGsReset});
    }

    // A second input "nolv-other" makes "NOLV" match two ports regardless of case. It is closed
    // right after the run so that a failing check below cannot skip the close.
    void refusesAnAmbiguousPart() {
        nolv::test::TestInput other("nolv-other");
        other.open();
        QVERIFY2(other.error().empty(), other.error().c_str());
        const Ran r = RunCli(Args({"gs", "--send", "NOLV"}));
        other.close();
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.error(), QStringLiteral("nolv-cli: MIDI port \"NOLV\" is ambiguous: it is part of 2 port names: "
                                           "\"nolv-test:in\" (JACK), \"nolv-other:in\" (JACK); give more of the name "
                                           "or its number (see 'nolv-cli ports')\n"));
        QVERIFY(input_.receiveUntilQuiet().isEmpty());
    }

    // The MIDI libraries are not linked to the program; a command that touches no
    // port loads none of its MIDI modules, and sending to JACK loads only JACK's.
    void loadsMidiSupportOnlyForPorts() {
        // ldd lists the libraries the program is linked against; none of Qt, JACK, rtmidi or ALSA
        // may be among them.
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(NOLV_CLI_EXE)});
        QVERIFY(ldd.waitForFinished(30000));
        const QString linked = QString::fromUtf8(ldd.readAllStandardOutput());
        // Qt too is the MIDI commands' own: the program links none of it.
        for (const char* library : {"libQt6Core", "libjack", "librtmidi", "libasound"})
            QVERIFY2(!linked.contains(QLatin1String(library)), qPrintable(linked));

        QTemporaryDir dir;
        // LD_DEBUG=files makes the dynamic loader log every file it loads. LD_DEBUG_OUTPUT names
        // the log after the command with a process-id suffix, hence the "args.first() + .*"
        // pattern that gathers all of that run's logs.
        const auto loaded = [&](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            const QString log = dir.filePath(args.first());
            env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
            env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), log);
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(NOLV_CLI_EXE), args);
            p.waitForFinished(30000);
            QString all;
            for (const QString& name : QDir(dir.path()).entryList({args.first() + ".*"})) {
                QFile f(dir.filePath(name));
                if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
            }
            return all;
        };
        const QString gs = loaded(Args({"gs"}));
        // libc is loaded by any run, so its absence means logging did not work and the negative
        // checks below would pass for nothing.
        QVERIFY2(gs.contains(QLatin1String("libc.so")), "LD_DEBUG wrote nothing");
        for (const char* file : {"nolv-cli-qt.so", "libQt6Core", "nolv-midi-", "libjack", "librtmidi", "libasound"})
            QVERIFY2(!gs.contains(QLatin1String(file)), file);
        // Sending to JACK must load the Qt plugin, the JACK module and libjack, and the message
        // must really arrive.
        const QString sent = loaded(Args({"gm", "--send", "nolv-test:in"}));
        QCOMPARE(Bytes(input_.receiveExactly(1)), (QList<Message>{{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
        QVERIFY(sent.contains(QLatin1String("nolv-cli-qt.so")));
        QVERIFY(sent.contains(QLatin1String("nolv-midi-jack.so")));
        QVERIFY(sent.contains(QLatin1String("libjack")));
        // With a sequencer device present the ALSA module may be loaded legitimately while
        // listing, so only a machine without one checks that it is absent.
        if (!AlsaSequencerHere()) {
            for (const char* file : {"nolv-midi-alsa.so", "librtmidi", "libasound"})
                QVERIFY2(!sent.contains(QLatin1String(file)), file);
        }
    }

    // A JACK server stopped with SIGSTOP never answers: listing and sending end
    // within the bound with status 3 and say so.
    void givesUpAHungServer_data() {
        // Each row's err is the whole expected stderr for that command against a frozen server.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("ports") << QStringList{"ports"}
                               << AlsaNote() + "nolv-cli: note: JACK: the JACK server did not answer within 3 s\n";
        QTest::newRow("send by number")
            << QStringList{"gm", "--send", "1"}
            << "nolv-cli: cannot look up MIDI port \"1\": JACK: the JACK server did not answer within 3 s\n";
        QTest::newRow("send by name")
            << QStringList{"gm", "--send", "nolv-test:in"}
            << "nolv-cli: cannot look up MIDI port \"nolv-test:in\": JACK: the JACK server did not answer within 3 s\n";
    }
    void givesUpAHungServer() {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        jack_.server().freeze();  // the next test has a new one
        // The timer starts after the freeze, so it measures only the program's run against a
        // server that never answers.
        QElapsedTimer took;
        took.start();
        const Ran r = RunCli(args);
        const qint64 ms = took.elapsed();
        // kBoundMs is the port wait plus 3 s of slack; going past it means the program did not
        // give up on its own.
        QVERIFY2(ms < kBoundMs, qPrintable(QString::number(ms)));
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.error(), err);
        QVERIFY(input_.receiveUntilQuiet().isEmpty());
    }

    // Stopped while a long list goes out: the program ends within the bound, and
    // the count it gives is what the server took from it, which is what arrives.
    void countsWhatAHungServerTook() {
        // 100 copies at 20 ms apart take about 2 s, leaving time to freeze the server partway
        // through the list.
        QByteArray many;
        for (int i = 0; i < 100; ++i) many += "F0 41 10 42 12 40 01 30 04 0B F7\n";  // 2 s at 20 ms apart
        QProcess p;
        Start(p, Args({"decode", "--send", "nolv-test:in"}), {});
        QVERIFY(p.waitForStarted());
        p.write(many);
        p.closeWriteChannel();
        // Waiting up to 10 s for the first message ensures sending has begun before the freeze.
        QCOMPARE(input_.receive(1, 10000).size(), 1);
        jack_.server().freeze();  // the next test has a new one
        QElapsedTimer took;
        took.start();
        const Ran r = Finish(p);
        const qint64 ms = took.elapsed();
        // A cycle under way when the server stopped runs to its end among the
        // clients, so what the program counted has arrived by the time it gave up.
        const qsizetype arrived = 1 + input_.receiveUntilQuiet(1000).size();
        QVERIFY2(ms < kBoundMs, qPrintable(QString::number(ms)));
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out, QByteArray());
        static const QRegularExpression line(QStringLiteral(
            R"(^nolv-cli: cannot send to MIDI port "nolv-test:in" \(JACK\): the JACK server did not answer within 3 s \((\d+) of 100 messages sent\)\n$)"));
        const auto match = line.match(r.error());
        QVERIFY2(match.hasMatch(), qPrintable(r.error()));
        // The program's count must equal exactly what arrived: no more counted than delivered, and
        // none delivered uncounted.
        QCOMPARE(match.captured(1).toInt(), int(arrived));
    }

    // A server name with "-absent" appended is one no server uses, so JACK is not found at all.
    void noJackServer() {
        const QString absent = jack_.server().name() + QStringLiteral("-absent");
        QTemporaryDir dir;
        const QString syx = dir.filePath(QStringLiteral("x.syx"));
        const Ran r = RunCli({QStringLiteral("gs"), QStringLiteral("--send"), QStringLiteral("nolv-test:in"),
                              QStringLiteral("--syx"), syx},
                             {}, absent);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        const QString alsa =
            AlsaSequencerHere() ? QString() : QStringLiteral("ALSA: no ALSA sequencer device (/dev/snd/seq); ");
        // Only the start and end of the text are fixed; what lies between depends on the machine's
        // ports.
        QVERIFY2(r.error().startsWith(QLatin1String("nolv-cli: unknown MIDI port \"nolv-test:in\": ")),
                 qPrintable(r.error()));
        QVERIFY2(r.error().endsWith(" (not asked: " + alsa + "JACK: no JACK server is running)\n"),
                 qPrintable(r.error()));
        // The port lookup fails before the .syx file is written, so it must not exist.
        QVERIFY(!QFile::exists(syx));

        const Ran ports = RunCli(Args({"ports"}), {}, absent);
        QCOMPARE(ports.error(), AlsaNote() + QStringLiteral("nolv-cli: note: JACK: no JACK server is running\n"));
        // Neither system answered: nothing listed and status 3; with ALSA the listing is its ports.
        QCOMPARE(ports.code, AlsaSequencerHere() ? 0 : 3);
        if (!AlsaSequencerHere()) QCOMPARE(ports.out, QByteArray());
        // Whether or not ALSA answered, no JACK port may appear in the listing.
        QVERIFY(!ports.text().contains(QLatin1String("JACK")));
    }

    // Closes the test's port while a long list is going out.
    void portGoesAwayWhileSending() {
        // The same 100-message, roughly 2-second list as in countsWhatAHungServerTook.
        QByteArray many;
        for (int i = 0; i < 100; ++i) many += "F0 41 10 42 12 40 01 30 04 0B F7\n";  // 2 s at 20 ms apart
        QProcess p;
        Start(p, Args({"decode", "--send", "nolv-test:in"}), {});
        QVERIFY(p.waitForStarted());
        p.write(many);
        p.closeWriteChannel();
        const auto first = input_.receive(1, 10000);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].bytes, kReverbMacro);
        // Closing the test's input removes the port while the program is still sending.
        input_.close();
        const Ran r = Finish(p);
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out, QByteArray());
        static const QRegularExpression line(QStringLiteral(
            R"(^nolv-cli: cannot send to MIDI port "nolv-test:in" \(JACK\): the port is not there \((\d+) of 100 messages sent\)\n$)"));
        const auto match = line.match(r.error());
        QVERIFY2(match.hasMatch(), qPrintable(r.error()));
        // At least the first message was sent, and the list cannot have been finished, so the
        // count lies in 1-99.
        QVERIFY(match.captured(1).toInt() >= 1 && match.captured(1).toInt() < 100);
    }

    // The server stops; the program says so in one line, exit status 3.
    void serverStopsWhileSending() {
        QByteArray many;
        // 100 copies of kChorusMacro, enough to still be sending when the server stops.
        for (int i = 0; i < 100; ++i) many += "F0 41 10 42 12 40 01 38 02 05 F7\n";
        QProcess p;
        Start(p, Args({"decode", "--send", "nolv-test:in"}), {});
        QVERIFY(p.waitForStarted());
        p.write(many);
        p.closeWriteChannel();
        QCOMPARE(input_.receive(1, 10000).size(), 1);
        // Stops the server outright rather than freezing it; the next test's init brings up a new
        // one.
        jack_.stop();
        const Ran r = Finish(p);
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out, QByteArray());
        static const QRegularExpression line(QStringLiteral(
            R"(^nolv-cli: cannot send to MIDI port "nolv-test:in" \(JACK\): (no JACK server is running|the port is not there) \(\d+ of 100 messages sent\)\n$)"));
        // The pattern accepts either failure text and does not check the count.
        QVERIFY2(line.match(r.error()).hasMatch(), qPrintable(r.error()));
    }

private:
    // The number `ports` gives the test's port.
    int testPortNumber() {
        // Finds the listing line that ends with the test port's name, system and direction, and
        // returns its first field. It returns -1 when the port is not listed, which
        // portsListsTheTestPort checks for.
        const QStringList lines = RunCli(Args({"ports"})).text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines)
            if (l.endsWith(QLatin1String("\tnolv-test:in\tJACK\tout")))
                return l.section(QLatin1Char('\t'), 0, 0).toInt();
        return -1;
    }

    // `.input = true` makes the fixture open the test's input port. jack_ is declared before
    // input_, and members initialize in declaration order, so the fixture exists before input_
    // binds to it.
    nolv::test::JackFixture jack_{{.input = true}};
    nolv::test::TestInput& input_ = jack_.input();
};

// A main with a QCoreApplication and no GUI, which is all that QProcess and the tests need.
QTEST_GUILESS_MAIN(TestCliMidi)
#include "tst_cli_midi.moc"
