// nolv-cli learning the insertion types' defaults from the module, and leaving
// them out with --changes-only: learned from a simulated module whose defaults
// are made up (no real table has them), shown, the module left as it was also
// when learning is cancelled or the module stops answering, and the rows left
// out of 'setting' (lines and .syx), 'preset' and 'song apply'.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include "support/cli_run.hpp"
#include "support/jack_server.hpp"
#include "support/simulated_module.hpp"

using nolv::test::Args;
using nolv::test::Finish;
using nolv::test::Ran;
using nolv::test::RunCli;

namespace {

const QStringList kLearn{"defaults", "learn", "--in", "gs-module:out", "--send", "gs-module:in", "--timeout", "5000"};

// The made-up defaults of Stereo -EQ (01 00) and Enhancer (01 02), worked out by
// hand: the lowest value plus (MSB*5 + LSB*3 + position*7 + 1) within the range.
const char* const kStereoEqLine =
    "01 00  03=00 04=41 05=00 06=36 07=22 08=01 09=4B 0A=37 0B=02 0C=47 16=4C  # Stereo -EQ\n";
const char* const kEnhancerLine = "01 02  03=0C 04=13 13=35 14=3C 16=28  # Enhancer\n";

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class TestCliDefaults : public QObject {
    Q_OBJECT

    nolv::test::JackFixture jack_{{.module = true}};
    QTemporaryDir data_;
    bool underWay_ = false;

    QString file() const { return data_.filePath("nolv-manager/defaults-10.txt"); }

    // The module holds Stereo -EQ with two parameters and the send to reverb
    // other than its defaults: what learning must leave as it was.
    void setUpModule() {
        const Ran set = RunCli(Args({"setting", "1", "0=1", "1=60", "reverb=90", "--send", "gs-module:in"}));
        QVERIFY2(set.code == 0, qPrintable(set.error()));
        QTRY_COMPARE_WITH_TIMEOUT(jack_.module().value({0x40, 0x03, 0x17}), std::optional<int>(90), 10000);
    }
    void checkModuleAsItWas() {
        nolv::test::SimulatedModule& m = jack_.module();
        const std::pair<nolv::gs::Address, int> expected[] = {
            {{0x40, 0x03, 0x00}, 0x01}, {{0x40, 0x03, 0x01}, 0x00}, {{0x40, 0x03, 0x03}, 1}, {{0x40, 0x03, 0x04}, 60},
            {{0x40, 0x03, 0x06}, 54},   {{0x40, 0x03, 0x16}, 76},   {{0x40, 0x03, 0x17}, 90}};
        for (const auto& [address, value] : expected)
            QTRY_COMPARE_WITH_TIMEOUT(m.value(address), std::optional<int>(value), 10000);
    }
    // Learning started, and stopped by `stop` once it is well under way.
    Ran learnStopped(const std::function<void(QProcess&)>& stop) {
        jack_.module().forgetReceived();
        QProcess p;
        // A module that stops answering is given up on sooner.
        p.start(QStringLiteral(NOLV_CLI_EXE), kLearn.mid(0, kLearn.size() - 1) << "1000");
        if (!p.waitForStarted()) return {};
        // Once ten type messages have come, learning is well under way.
        const auto types = [&] {
            int n = 0;
            for (const nolv::gs::Bytes& m : jack_.module().received())
                n += nolv::gs::DataSetAddress(m) == nolv::gs::kInsTypeAddress ? 1 : 0;
            return n;
        };
        underWay_ = QTest::qWaitFor([&] { return types() >= 10; }, 60000);
        stop(p);
        return Finish(p);
    }

private slots:
    void initTestCase() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    }
    void init() {
        QString failed = jack_.ready();
        if (failed.isEmpty()) failed = jack_.newModule(0x10);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        jack_.module().setMadeUpDefaults(true);
        QFile::remove(file());
    }
    void cleanupTestCase() { jack_.end(); }

    void learnsAndShows() {
        setUpModule();
        const Ran learned = RunCli(kLearn);
        QVERIFY2(learned.code == 0, qPrintable(learned.error()));
        QCOMPARE(learned.text(), "learned the defaults of 64 types, kept in " + file() + "\n");
        QVERIFY2(learned.error().contains("nolv-cli: 1/64 01 Stereo -EQ\n") &&
                     learned.error().contains("nolv-cli: 64/64 64 PH / AutoWah\n"),
                 qPrintable(learned.error()));
        checkModuleAsItWas();

        const QByteArray text = Read(file());
        QVERIFY2(text.startsWith("# Nolv Manager: the insertion types' defaults, learned from the module of device "
                                 "ID 10.\n"),
                 text.constData());
        QVERIFY2(text.contains(kStereoEqLine) && text.contains(kEnhancerLine), text.constData());
        QCOMPARE(text.count('\n'), 3 + 64);

        const Ran shown = RunCli(Args({"defaults", "show", "Enhancer"}));
        QCOMPARE(shown.error(), QString());
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.text(), QString("03 Enhancer\t0\t+Sens\t40 03 03\t12\t12/127\n"
                                       "03 Enhancer\t1\t#Mix\t40 03 04\t19\t19/127\n"
                                       "03 Enhancer\t2\tLow Gain\t40 03 13\t53\t-11/±12\n"
                                       "03 Enhancer\t3\tHi Gain\t40 03 14\t60\t-4/±12\n"
                                       "03 Enhancer\t4\tLevel\t40 03 16\t40\t40/127\n"));
        QCOMPARE(RunCli(Args({"defaults", "show"})).text().count('\n'), 770);
    }

    // Nothing learned for the device ID: said, and nothing printed.
    void showsWhenNothingWasLearned() {
        const Ran shown = RunCli(Args({"defaults", "show", "--device-id", "11"}));
        QCOMPARE(shown.code, 2);
        QCOMPARE(shown.text(), QString());
        QCOMPARE(shown.error(), "nolv-cli: no defaults learned for device ID 11 (" +
                                    data_.filePath("nolv-manager/defaults-11.txt") +
                                    " does not exist): 'nolv-cli defaults learn --in PORT --send PORT --device-id "
                                    "11' learns them\n");
    }

    // Ctrl+C, or a module that stops answering: the module is set back and the
    // file stays as it was.
    void stoppedLeavesEverythingAsItWas_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << true << 1 << "nolv-cli: learning cancelled; nothing was stored.";
        QTest::newRow("silent") << false << 3 << "nolv-cli: learning stopped: the module did not take the type";
    }
    void stoppedLeavesEverythingAsItWas() {
        QFETCH(bool, cancel);
        QFETCH(int, code);
        QFETCH(QString, error);
        setUpModule();
        const QByteArray before = QByteArray("# kept\n") + kEnhancerLine;
        QVERIFY(QDir().mkpath(data_.filePath("nolv-manager")) && Write(file(), before));
        const Ran r = learnStopped([&](QProcess& p) {
            if (cancel)
                ::kill(static_cast<pid_t>(p.processId()), SIGINT);
            else
                jack_.module().setSilent(true);
        });
        QVERIFY(underWay_);
        QCOMPARE(r.code, code);
        QVERIFY2(r.error().contains(error) && r.error().endsWith(" The module was set back as it was.\n"),
                 qPrintable(r.error()));
        QCOMPARE(r.text(), QString());
        checkModuleAsItWas();
        QCOMPARE(Read(file()), before);
    }

    void changesOnlyLeavesOutTheDefaults() {
        QVERIFY(QDir().mkpath(data_.filePath("nolv-manager")));
        QVERIFY(Write(file(), QByteArray(kStereoEqLine) + kEnhancerLine));
        const QString note = "nolv-cli: note: --changes-only left out 2 rows equal to the type's default\n";
        const Ran lines = RunCli(Args({"setting", "1", "0=0", "1=65", "3=66", "--changes-only"}));
        QCOMPARE(lines.error(), note);
        QCOMPARE(lines.text(), QString("01 Stereo -EQ\tF0 41 10 42 12 40 03 00 01 00 3C F7\n"
                                       "Hi Gain, value=66\tF0 41 10 42 12 40 03 06 42 75 F7\t2/±12\n"));
        const Ran syx = RunCli(Args({"setting", "1", "0=0", "1=65", "3=66", "--changes-only", "--syx", "-"}));
        QCOMPARE(syx.error(), note);
        QCOMPARE(syx.out.toHex(' ').toUpper(),
                 QByteArray("F0 41 10 42 12 40 03 00 01 00 3C F7 F0 41 10 42 12 40 03 06 42 75 F7"));

        // A preset saved so holds what was printed.
        const Ran saved = RunCli(Args({"preset", "save", "eq", "1", "0=0", "3=66", "--changes-only"}));
        QCOMPARE(saved.error(), "nolv-cli: note: --changes-only left out 1 row equal to the type's default\n");
        const Ran shown = RunCli(Args({"preset", "show", "eq"}));
        QCOMPARE(shown.text(), lines.text());
        const Ran shownOnly = RunCli(Args({"preset", "show", "eq", "--changes-only"}));
        QCOMPARE(shownOnly.text(), lines.text());
        QCOMPARE(shownOnly.error(), "nolv-cli: note: --changes-only left out 0 rows equal to the type's default\n");

        // A song's new setup: a note at 1920 of 480 ticks a quarter, no setup of its own.
        QTemporaryDir dir;
        const QString song = dir.filePath("song.mid"), out = dir.filePath("out.mid"), setup = dir.filePath("s.syx");
        QVERIFY(Write(song,
                      QByteArray::fromHex("4d546864000000060000000101e04d54726b0000000e8f00903c5a8360803c0000ff2f00")));
        QVERIFY(Write(setup, QByteArray::fromHex("F0 41 10 42 12 40 03 00 01 00 3C F7 F0 41 10 42 12 40 03 03 00 3A F7 "
                                                 "F0 41 10 42 12 40 03 06 42 75 F7")));
        const Ran applied = RunCli(Args({"song", "apply"}) << song << "--setup" << setup << "--changes-only"
                                                           << "-o" << out);
        QCOMPARE(applied.error(), "nolv-cli: note: --changes-only left out 1 row equal to the type's default\n");
        QVERIFY2(applied.text().startsWith(song + " -> " + out + ": wrote 2 messages at track 1"),
                 qPrintable(applied.text()));
        const Ran back = RunCli(Args({"song", "show"}) << out);
        QVERIFY2(back.text().endsWith("\tnolv-cli setting 1 3=66\n"), qPrintable(back.text()));

        // A type whose defaults were never learned, and no file at all, are refused.
        const Ran notLearned = RunCli(Args({"setting", "2", "0=60", "--changes-only"}));
        QCOMPARE(notLearned.code, 2);
        QCOMPARE(notLearned.error(),
                 QString("nolv-cli: no defaults learned for type 02 Spectrum on device ID 10: 'nolv-cli defaults "
                         "learn --in PORT --send PORT' learns them\n"));
        QFile::remove(file());
        const Ran none = RunCli(Args({"setting", "1", "3=66", "--changes-only"}));
        QCOMPARE(none.code, 2);
        QVERIFY2(none.error().startsWith("nolv-cli: no defaults learned for device ID 10 ("), qPrintable(none.error()));
        QCOMPARE(none.text(), QString());
    }
};

QTEST_GUILESS_MAIN(TestCliDefaults)
#include "tst_cli_defaults.moc"
