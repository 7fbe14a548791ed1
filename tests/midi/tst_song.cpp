// A song as a document: songs of other producers (python3-mido, abc2midi) and
// hand-made files come back byte for byte when nothing changed, and with another
// setup every other event keeps its bytes and absolute tick as mido reads them back.

#include <QTemporaryDir>
#include <QTest>

#include "core/effect_setting/fields.hpp"
#include "midi/song.hpp"
#include "support/songs.hpp"

using nolv::gs::Bytes;
using nolv::midi::Song;
using nolv::midi::SongEdit;
using namespace nolv::test;

Q_DECLARE_METATYPE(nolv::gs::Bytes)

namespace {

enum class Producer { MidoFormat0, MidoFormat1, Abc2midi, RunningStatus, LongSysex, SeveralTracks, Smpte };

// The song of a producer as a file in `dir`; empty path when it could not be made.
QString MakeSong(const QTemporaryDir& dir, Producer producer) {
    const QString path = dir.filePath(QStringLiteral("song%1.mid").arg(int(producer)));
    QString failed;
    switch (producer) {
    case Producer::MidoFormat0: failed = WriteWithMido(kMidoFormat0, path); break;
    case Producer::MidoFormat1: failed = WriteWithMido(kMidoFormat1, path); break;
    case Producer::Abc2midi: failed = WriteWithAbc2midi(path); break;
    case Producer::RunningStatus: WriteBytes(path, RunningStatusSong()); break;
    case Producer::LongSysex: WriteBytes(path, LongSysexSong()); break;
    case Producer::SeveralTracks: WriteBytes(path, SeveralTracksSong()); break;
    case Producer::Smpte: WriteBytes(path, SmpteSong()); break;
    }
    if (!failed.isEmpty()) qWarning("%s", qPrintable(failed));
    return failed.isEmpty() ? path : QString();
}

SongEdit NewSetup(bool insertBar = false) {
    SongEdit edit;
    for (const char* m : kNewSetup) edit.setup.push_back(Hex(m));
    edit.insertBar = insertBar;
    return edit;
}

// The data sets of a song's setup, without its mix controllers.
std::vector<Bytes> DataSets(const Song& song) {
    std::vector<Bytes> out = song.setupMessages();
    std::erase_if(out, [](const Bytes& m) { return m.front() != 0xF0; });
    return out;
}

// A setup event as MidoEvents prints it.
QString Line(std::size_t track, std::uint64_t tick, const Bytes& message) {
    return QStringLiteral("%1 %2 %3").arg(track + 1).arg(tick).arg(QString::fromStdString(nolv::gs::HexText(message)));
}

}  // namespace

class TstSong : public QObject {
    Q_OBJECT

private slots:
    void unchangedIsTheFile_data() {
        QTest::addColumn<int>("producer");
        QTest::newRow("mido format 0") << int(Producer::MidoFormat0);
        QTest::newRow("mido format 1") << int(Producer::MidoFormat1);
        QTest::newRow("abc2midi") << int(Producer::Abc2midi);
        QTest::newRow("running status") << int(Producer::RunningStatus);
        QTest::newRow("long sysex, escape, long deltas") << int(Producer::LongSysex);
        QTest::newRow("several tracks, unknown chunk, trailing bytes") << int(Producer::SeveralTracks);
        QTest::newRow("SMPTE division") << int(Producer::Smpte);
    }
    void unchangedIsTheFile() {
        QFETCH(int, producer);
        QTemporaryDir dir;
        const QString path = MakeSong(dir, Producer(producer));
        QVERIFY(!path.isEmpty());
        const Bytes original = ReadBytes(path);
        const Song song = nolv::midi::ReadSongFile(path.toStdString());
        QVERIFY2(song.saveable(), (song.error() + song.saveProblem()).c_str());
        QCOMPARE(song.bytes(), original);
        QCOMPARE(song.Rewritten(), original);  // every event through the writer
    }

    // Every event that is not the setup keeps its bytes and absolute tick; the new
    // setup sits where the old one began, its gaps in the song's own ticks.
    void applyKeepsEveryOtherEvent_data() {
        QTest::addColumn<int>("producer");
        QTest::addColumn<QStringList>("placed");
        const auto lines = [](int track, std::initializer_list<int> ticks) {
            QStringList out;
            int i = 0;
            for (const int tick : ticks)
                out << QStringLiteral("%1 %2 %3").arg(track).arg(tick).arg(QString::fromLatin1(kNewSetup[i++]));
            return out;
        };
        // 480 ticks a quarter at 120 BPM: 50 ms are 48 ticks, 20 ms 19.2, so 20.
        QTest::newRow("mido format 0") << int(Producer::MidoFormat0) << lines(1, {0, 48, 68});
        // 960 at 100 BPM: 50 ms are 80 ticks, 20 ms 32; in track 2 where GS Reset was.
        QTest::newRow("mido format 1") << int(Producer::MidoFormat1) << lines(2, {480, 560, 592});
        // 96 at 120 BPM: 9.6 ticks, so 10, and 3.84, so 4.
        QTest::newRow("running status") << int(Producer::RunningStatus) << lines(1, {0, 10, 14});
        QTest::newRow("long sysex") << int(Producer::LongSysex) << lines(1, {5, 53, 73});
        QTest::newRow("several tracks") << int(Producer::SeveralTracks) << lines(2, {0, 48, 68});
        // 1000 ticks a second: a tick a millisecond.
        QTest::newRow("SMPTE division") << int(Producer::Smpte) << lines(1, {0, 50, 70});
    }
    void applyKeepsEveryOtherEvent() {
        QFETCH(int, producer);
        QFETCH(QStringList, placed);
        QTemporaryDir dir;
        const QString path = MakeSong(dir, Producer(producer));
        QVERIFY(!path.isEmpty());
        const Song song = nolv::midi::ReadSongFile(path.toStdString());
        QVERIFY(!song.setup().empty());
        const auto edited = song.WithSetup(NewSetup());
        QVERIFY2(edited.ok(), edited.error.c_str());
        const QString out = dir.filePath(QStringLiteral("out.mid"));
        QVERIFY(WriteBytes(out, edited.bytes));

        QStringList before = MidoEvents(path);
        QStringList after = MidoEvents(out);
        QCOMPARE(after.first(), before.first());  // type and track count
        for (const auto& e : song.ReplacedBy(NewSetup().setup))
            QVERIFY2(before.removeOne(Line(e.track, e.tick, e.message)), "old setup");
        for (const QString& line : placed) QVERIFY2(after.removeOne(line), qPrintable(line));
        QCOMPARE(after, before);
        // And read back, the setup is the one applied.
        const Song again = Song::Read(edited.bytes);
        QCOMPARE(DataSets(again), NewSetup().setup);
        QVERIFY(again.saveable());
    }

    // Where an event under running status loses the event before it, its status is
    // written out; where nothing around it changed, it stays as it was.
    void runningStatusWrittenOutWhereItsNeighbourChanged() {
        const auto edited = Song::Read(RunningStatusSong()).WithSetup(NewSetup());
        QVERIFY2(edited.ok(), edited.error.c_str());
        // Reverb at tick 10 lands between the controller at 0 and the one at 12
        // under running status: that one is written with its status, the next not.
        QCOMPARE(edited.bytes, Concat({Header(0, 1, 96), Chunk("MTrk", Hex("00 FF 51 03 07 A1 20"
                                                                           " 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7"
                                                                           " 00 B0 07 64"
                                                                           " 0A F0 0A 41 10 42 12 40 01 30 03 0C F7"
                                                                           " 02 B0 0A 40"
                                                                           " 00 5B 28"
                                                                           " 02 F0 0A 41 10 42 12 40 01 38 01 06 F7"
                                                                           " 82 77 90 3C 64"
                                                                           " 60 3C 00"
                                                                           " 00 FF 2F 00"))}));
    }

    // abc2midi puts the first note at tick 1: no room, unless a bar of the song's 3/4
    // goes in first; the meta events at tick 0 stay, everything else moves 1440 ticks.
    void noRoomUnlessABarGoesIn() {
        QTemporaryDir dir;
        const QString path = MakeSong(dir, Producer::Abc2midi);
        QVERIFY(!path.isEmpty());
        const Song song = nolv::midi::ReadSongFile(path.toStdString());
        QVERIFY(song.setup().empty());
        const auto refused = song.WithSetup(NewSetup());
        QVERIFY(!refused.ok());
        QVERIFY(refused.noRoom);
        QVERIFY(refused.bytes.empty());
        QCOMPARE(refused.error, std::string("no room before the first note: the setup needs ticks 0-72 (the last gap "
                                            "included), the first note is at tick 1"));
        QCOMPARE(refused.barTicks, 1440u);

        const auto edited = song.WithSetup(NewSetup(true));
        QVERIFY2(edited.ok(), edited.error.c_str());
        const QString out = dir.filePath(QStringLiteral("out.mid"));
        QVERIFY(WriteBytes(out, edited.bytes));
        QStringList expected;
        for (const QString& line : MidoEvents(path)) {
            QStringList f = line.split(QLatin1Char(' '));
            if (f[0] != QLatin1String("type") && !(f[1] == QLatin1String("0") && f[2] == QLatin1String("FF")))
                f[1] = QString::number(f[1].toInt() + 1440);
            expected << f.join(QLatin1Char(' '));
        }
        // 100 BPM: 50 ms are 40 ticks, 20 ms 16.
        QStringList after = MidoEvents(out);
        for (const QString& line : {QStringLiteral("1 0 F0 41 10 42 12 40 00 7F 00 41 F7"),
                                    QStringLiteral("1 40 F0 41 10 42 12 40 01 30 03 0C F7"),
                                    QStringLiteral("1 56 F0 41 10 42 12 40 01 38 01 06 F7")})
            QVERIFY2(after.removeOne(line), qPrintable(line));
        QCOMPARE(after, expected);
    }

    void setupBeforeTheFirstNoteOnly() {
        QTemporaryDir dir;
        const QString path = MakeSong(dir, Producer::MidoFormat1);
        QVERIFY(!path.isEmpty());
        const Song song = nolv::midi::ReadSongFile(path.toStdString());
        QCOMPARE(song.firstNoteTick(), std::optional<std::uint64_t>(3840));
        QCOMPARE(song.setupPlace(), std::optional(nolv::midi::SongPlace{1, 480, 700}));
        // Part 2's pan as a controller is part of it; the program change is not.
        QCOMPARE(song.setupMessages(), (std::vector<Bytes>{Hex("F0 41 10 42 12 40 00 7F 00 41 F7"), Hex("B1 0A 14"),
                                                           Hex("F0 41 10 42 12 40 03 00 01 40 7C F7"),
                                                           Hex("F0 41 10 42 12 40 41 22 01 5C F7")}));
        QCOMPARE(nolv::effect_setting::CommandArguments(song.setting()),
                 (std::vector<std::string>{"--reset", "16", "part1=on", "part2.pan=20"}));
        // The mido format 0 song: its XG message and the reverb after the first note stay the song's.
        const Song zero = nolv::midi::ReadSongFile(MakeSong(dir, Producer::MidoFormat0).toStdString());
        QCOMPARE(zero.setupMessages(), (std::vector<Bytes>{Hex("F0 41 10 42 12 40 00 7F 00 41 F7"),
                                                           Hex("F0 41 10 42 12 40 01 30 04 0B F7"), Hex("B0 07 64")}));
    }

    // A part's mix controller before the first note is the setup's: a new setup that
    // sets the same value takes its place (the next event under running status gets
    // its status written out); the controllers it leaves alone stay the song's.
    void mixControllersReplacedOnlyWhereTheNewSetupSetsThem() {
        const Song song = Song::Read(RunningStatusSong());
        QCOMPARE(song.setup().size(), std::size_t(4));
        SongEdit edit;
        edit.setup = {Hex("F0 41 10 42 12 40 00 7F 00 41 F7"), Hex("F0 41 10 42 12 40 11 19 50 46 F7")};
        const auto edited = song.WithSetup(edit);
        QVERIFY2(edited.ok(), edited.error.c_str());
        QCOMPARE(edited.bytes, Concat({Header(0, 1, 96), Chunk("MTrk", Hex("00 FF 51 03 07 A1 20"
                                                                           " 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7"
                                                                           " 0A F0 0A 41 10 42 12 40 11 19 50 46 F7"
                                                                           " 02 B0 0A 40"
                                                                           " 00 5B 28"
                                                                           " 82 79 90 3C 64"
                                                                           " 60 3C 00"
                                                                           " 00 FF 2F 00"))}));
        // A new setup of controllers goes in as controllers, each with its status.
        edit.setup = {Hex("F0 41 10 42 12 40 00 7F 00 41 F7"), Hex("B0 5B 10")};
        const auto controllers = song.WithSetup(edit);
        QVERIFY2(controllers.ok(), controllers.error.c_str());
        QCOMPARE(controllers.bytes,
                 Concat({Header(0, 1, 96), Chunk("MTrk", Hex("00 FF 51 03 07 A1 20"
                                                             " 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7"
                                                             " 00 B0 07 64"
                                                             " 0A B0 5B 10"
                                                             " 02 B0 0A 40"
                                                             " 82 79 90 3C 64"
                                                             " 60 3C 00"
                                                             " 00 FF 2F 00"))}));
    }

    // A file the writer cannot give back as it is stays readable, its setup as far
    // as it goes, and says why it is not saved.
    void brokenSongsReadableButNotSaved_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<int>("setupCount");
        QTest::addColumn<QString>("problem");
        const Bytes reset = Hex("00 F0 0A 41 10 42 12 40 00 7F 00 41 F7");
        Bytes cut = Concat({Header(0, 1, 480), Chunk("MTrk", Concat({reset, Hex("00 90 3C 64 00 FF 2F 00")}))});
        cut.resize(cut.size() - 6);
        QTest::newRow("cut short") << cut << 1 << "chunk 2 is cut short: it claims 21 bytes, the file holds 15";
        QTest::newRow("data byte without status")
            << Concat({Header(1, 2, 480), Chunk("MTrk", Concat({reset, Hex("00 FF 2F 00")})),
                       Chunk("MTrk", Hex("00 3C 64 00 FF 2F 00"))})
            << 1 << "track 2 cannot be read at byte 1 of the track: a data byte without a status byte";
        QTest::newRow("format 2") << Concat({Header(2, 1, 480), Chunk("MTrk", Concat({reset, Hex("00 FF 2F 00")}))})
                                  << 1 << "a format 2 file holds independent patterns, not one song";
    }
    void brokenSongsReadableButNotSaved() {
        QFETCH(Bytes, file);
        QFETCH(int, setupCount);
        QFETCH(QString, problem);
        const Song song = Song::Read(file);
        QVERIFY(song.ok());
        QCOMPARE(int(song.setup().size()), setupCount);
        QCOMPARE(QString::fromStdString(song.saveProblem()), problem);
        const auto edited = song.WithSetup(NewSetup());
        QVERIFY(edited.bytes.empty());
        QCOMPARE(QString::fromStdString(edited.error), problem);
    }
};

QTEST_GUILESS_MAIN(TstSong)
#include "tst_song.moc"
