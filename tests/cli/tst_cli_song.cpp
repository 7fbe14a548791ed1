// nolv-cli song, run as the real program on songs of other producers: show says
// where each song's setup sits and what it sets; apply puts another setup in many
// songs at once, each song on its own (one refused, the others still done).

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "midi/song.hpp"
#include "support/cli_run.hpp"
#include "support/songs.hpp"

using namespace nolv::test;
using nolv::gs::Bytes;

namespace {

// The data sets of a song's setup (its parts' mix controllers left out).
std::vector<Bytes> SetupOf(const QString& path) {
    std::vector<Bytes> out = nolv::midi::ReadSongFile(path.toStdString()).setupMessages();
    std::erase_if(out, [](const Bytes& m) { return m.front() != 0xF0; });
    return out;
}

std::vector<Bytes> NewSetupMessages() {
    std::vector<Bytes> out;
    for (const char* m : kNewSetup) out.push_back(Hex(m));
    return out;
}

}  // namespace

class TstCliSong : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString mido0_, mido1_, abc_, running_, smpte_, setupSyx_;

    // Fresh copies of the songs and the setup file for each test.
    bool MakeFiles() {
        mido0_ = dir_.filePath("mido0.mid");
        mido1_ = dir_.filePath("mido1.mid");
        abc_ = dir_.filePath("tune.mid");
        running_ = dir_.filePath("running.mid");
        smpte_ = dir_.filePath("smpte.mid");
        setupSyx_ = dir_.filePath("setup.syx");
        for (const QString& f : {mido0_, mido1_, abc_, running_, smpte_}) QFile::remove(f);
        Bytes setup;
        for (const Bytes& m : NewSetupMessages()) setup.insert(setup.end(), m.begin(), m.end());
        return WriteWithMido(kMidoFormat0, mido0_).isEmpty() && WriteWithMido(kMidoFormat1, mido1_).isEmpty() &&
               WriteWithAbc2midi(abc_).isEmpty() && WriteBytes(running_, RunningStatusSong()) &&
               WriteBytes(smpte_, SmpteSong()) && WriteBytes(setupSyx_, setup);
    }

private slots:
    void init() { QVERIFY(MakeFiles()); }

    void showSaysWhereAndWhat() {
        const QString notSong = dir_.filePath("notes.txt");
        QVERIFY(WriteBytes(notSong, Hex("41 42 43")));
        const Ran ran = RunCli({"song", "show", mido1_, notSong, abc_});
        QCOMPARE(ran.code, 1);
        // Part 2's pan as a controller before the first note is part of the setup.
        QCOMPARE(ran.text(), mido1_ + "\ttrack 2, ticks 480-700\tnolv-cli setting --reset 16 part1=on part2.pan=20\n" +
                                 abc_ + "\tno setup (first note at tick 1)\t-\n");
        QCOMPARE(ran.error(), "nolv-cli: " + notSong + ": cannot read: not a Standard MIDI File (no MThd header)\n");
    }

    // Five songs in place: the one without room is refused and left as it was, the
    // others carry the new setup, and every other event of theirs is untouched.
    void applyInPlaceToMany() {
        const Bytes tuneBefore = ReadBytes(abc_);
        const QString mido1Copy = dir_.filePath("mido1-before.mid");
        QVERIFY(QFile::copy(mido1_, mido1Copy));
        const Ran ran = RunCli(
            QStringList{"song", "apply", mido0_, mido1_, abc_, running_, smpte_, "--setup", setupSyx_, "--in-place"});
        QCOMPARE(ran.code, 1);
        QCOMPARE(ran.text(), mido0_ + ": wrote 3 messages at track 1, ticks 0-68 (was 2 at track 1, ticks 0-48)\n" +
                                 mido1_ +
                                 ": wrote 3 messages at track 2, ticks 480-592 (was 3 at track 2, ticks 480-700)\n" +
                                 running_ + ": wrote 3 messages at track 1, ticks 0-14 (was 1 at track 1, tick 0)\n" +
                                 smpte_ + ": wrote 3 messages at track 1, ticks 0-70 (was 1 at track 1, tick 0)\n");
        QCOMPARE(ran.error(), "nolv-cli: " + abc_ +
                                  ": no room before the first note: the setup needs ticks 0-72 (the last gap "
                                  "included), the first note is at tick 1; --insert-bar inserts one bar (1440 "
                                  "ticks) at the start\n");
        QCOMPARE(ReadBytes(abc_), tuneBefore);
        for (const QString& song : {mido0_, mido1_, running_, smpte_}) QCOMPARE(SetupOf(song), NewSetupMessages());

        // Read back with mido: the old setup's lines gone, the new ones in, the rest the same.
        QStringList before = MidoEvents(mido1Copy);
        QStringList after = MidoEvents(mido1_);
        for (const char* old : {"2 480 F0 41 10 42 12 40 00 7F 00 41 F7", "2 600 F0 41 10 42 12 40 03 00 01 40 7C F7",
                                "3 700 F0 41 10 42 12 40 41 22 01 5C F7"})
            QVERIFY2(before.removeOne(QString::fromLatin1(old)), old);
        for (const char* placed : {"2 480 F0 41 10 42 12 40 00 7F 00 41 F7", "2 560 F0 41 10 42 12 40 01 30 03 0C F7",
                                   "2 592 F0 41 10 42 12 40 01 38 01 06 F7"})
            QVERIFY2(after.removeOne(QString::fromLatin1(placed)), placed);
        QCOMPARE(after, before);

        // The same setup again changes nothing.
        const Bytes once = ReadBytes(mido1_);
        QCOMPARE(RunCli({"song", "apply", mido1_, "--setup", setupSyx_, "--in-place"}).code, 0);
        QCOMPARE(ReadBytes(mido1_), once);
    }

    void insertBarAndDryRun() {
        const Bytes tune = ReadBytes(abc_);
        const Ran dry = RunCli({"song", "apply", abc_, "--setup", setupSyx_, "--insert-bar", "--dry-run"});
        QCOMPARE(dry.code, 0);
        QCOMPARE(dry.text(), abc_ +
                                 ": would write 3 messages at track 1, ticks 0-56 (was none), one bar of 1440 ticks "
                                 "inserted at the start\n");
        QCOMPARE(ReadBytes(abc_), tune);

        const QString out = dir_.filePath("tune-setup.mid");
        const Ran ran = RunCli({"song", "apply", abc_, "--setup", setupSyx_, "--insert-bar", "-o", out});
        QCOMPARE(ran.code, 0);
        QCOMPARE(ran.text(), abc_ + " -> " + out +
                                 ": wrote 3 messages at track 1, ticks 0-56 (was none), one bar of 1440 ticks "
                                 "inserted at the start\n");
        QCOMPARE(ReadBytes(abc_), tune);
        const nolv::midi::Song song = nolv::midi::ReadSongFile(out.toStdString());
        QCOMPARE(song.setupMessages(), NewSetupMessages());
        QCOMPARE(song.firstNoteTick(), std::optional<std::uint64_t>(1441));
    }

    // The setup from a preset, or from another song: that song's setup before its first note.
    void setupFromPresetOrSong() {
        QTemporaryDir home;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        QCOMPARE(RunCli({"preset", "save", "Hall", "-", "reverb.macro=hall1", "--reset"}, {}, {}, env).code, 0);
        const Ran preset = RunCli({"song", "apply", running_, "--preset", "Hall", "--in-place"}, {}, {}, env);
        QCOMPARE(preset.code, 0);
        QCOMPARE(SetupOf(running_), (std::vector<Bytes>{Hex(kNewSetup[0]), Hex(kNewSetup[1])}));

        const Ran fromSong = RunCli({"song", "apply", smpte_, "--setup", mido1_, "--in-place"});
        QCOMPARE(fromSong.code, 0);
        QCOMPARE(RunCli({"song", "show", smpte_}).text(),
                 smpte_ + "\ttrack 1, ticks 0-120\tnolv-cli setting --reset 16 part1=on part2.pan=20\n");
    }

    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("no setup") << QStringList{"song", "apply", "a.mid", "--in-place"}
                                  << "nolv-cli: 'song apply' needs --setup SETUP or --preset NAME (one)\n";
        QTest::newRow("nowhere to write") << QStringList{"song", "apply", "a.mid", "--setup", "s.syx"}
                                          << "nolv-cli: 'song apply' writes to -o OUT (one song) or --in-place; "
                                             "--dry-run writes nothing\n";
        QTest::newRow("-o with two") << QStringList{"song", "apply", "a.mid", "b.mid", "--setup", "s.syx", "-o", "x"}
                                     << "nolv-cli: -o OUT takes one song; for many use --in-place\n";
        QTest::newRow("apply option on show") << QStringList{"song", "show", "a.mid", "--in-place"}
                                              << "nolv-cli: --setup, --preset, -o, --in-place, --dry-run and "
                                                 "--insert-bar are for 'song apply'\n";
        QTest::newRow("song option elsewhere")
            << QStringList{"gs", "--dry-run"} << "nolv-cli: --dry-run does not apply to 'gs': it is for song apply\n";
        QTest::newRow("no files") << QStringList{"song", "show"}
                                  << "nolv-cli: missing arguments: usage: nolv-cli song show FILE... | song apply "
                                     "FILE... (--setup SETUP | --preset NAME) (-o OUT | --in-place) [--dry-run] "
                                     "[--insert-bar]\n";
    }
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const Ran ran = RunCli(args);
        QCOMPARE(ran.code, 2);
        QCOMPARE(ran.error(), error);
        QVERIFY(ran.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCliSong)
#include "tst_cli_song.moc"
