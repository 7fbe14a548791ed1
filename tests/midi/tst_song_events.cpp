// A song as the player reads it: its events across tracks in time order with
// their ticks and whole messages (running status written out), its own setup left
// out; its tempo map both ways; its bars.

#include <QTest>

#include "midi/song_events.hpp"
#include "support/play_song.hpp"
#include "support/songs.hpp"

using namespace nolv::midi;
using nolv::test::HexOf;

namespace {

QStringList Played(const SongTimeline& song) {
    QStringList out;
    SongTimeline::Cursor cursor = song.events();
    SongEvent e;
    while (cursor.next(e)) out << QString::number(e.tick) + " " + HexOf(e.message);
    return out;
}

}  // namespace

class TstSongEvents : public QObject {
    Q_OBJECT

private slots:
    void eventsWithoutTheSetup();
    void eventsAcrossTracks();
    void tempoMapBothWays();
    void bars();
};

void TstSongEvents::eventsWithoutTheSetup() {
    // GS Reset at tick 0 is the setup. Played with a setup that sets no part's mix,
    // the song's own mix controllers play, whole under running status.
    const Song read = Song::Read(nolv::test::RunningStatusSong());
    const SongTimeline song(read, {nolv::test::Hex(nolv::test::kGsReset)});
    QCOMPARE(Played(song), QStringList({"0 B0 07 64", "12 B0 0A 40", "12 B0 5B 28", "389 90 3C 64", "485 90 3C 00"}));
    QCOMPARE(song.endTick(), std::uint64_t(485));
    // Played with its own setup, which holds their values, they are left out; a setup
    // that sets part 1's level leaves out only CC7.
    QCOMPARE(Played(SongTimeline(read)), QStringList({"389 90 3C 64", "485 90 3C 00"}));
    QCOMPARE(Played(SongTimeline(read, {nolv::test::Hex("F0 41 10 42 12 40 11 19 50 46 F7")})),
             QStringList({"12 B0 0A 40", "12 B0 5B 28", "389 90 3C 64", "485 90 3C 00"}));
}

void TstSongEvents::eventsAcrossTracks() {
    // Tracks 2 and 3 each begin with a setup message (GS Reset, Reverb Hall2): both
    // left out; the notes of both tracks in time order.
    const SongTimeline song(Song::Read(nolv::test::SeveralTracksSong()));
    QCOMPARE(Played(song), QStringList({"960 91 30 40", "960 92 34 40", "1056 81 30 00", "1056 92 34 00"}));
}

void TstSongEvents::tempoMapBothWays() {
    // 2 ms a tick in bar 1, 1 ms from tick 384 on.
    const SongTimeline song(Song::Read(nolv::test::TestSong()));
    QCOMPARE(song.microsAt(0), 0.0);
    QCOMPARE(song.microsAt(48), 96000.0);
    QCOMPARE(song.microsAt(384), 768000.0);
    QCOMPARE(song.microsAt(1152), 1536000.0);
    QCOMPARE(song.tickAt(96000), std::uint64_t(48));
    QCOMPARE(song.tickAt(1000000), std::uint64_t(616));
    QCOMPARE(song.tickAt(-5), std::uint64_t(0));
}

void TstSongEvents::bars() {
    const SongTimeline song(Song::Read(nolv::test::TestSong()));
    QCOMPARE(song.barStart(1), std::uint64_t(0));
    QCOMPARE(song.barStart(2), std::uint64_t(384));
    QCOMPARE(song.barStart(4), std::uint64_t(1152));
    QCOMPARE(song.barBeatAt(0), (BarBeat{1, 1}));
    QCOMPARE(song.barBeatAt(300), (BarBeat{1, 4}));
    QCOMPARE(song.barBeatAt(385), (BarBeat{2, 1}));
    QCOMPARE(song.barBeatAt(1151), (BarBeat{3, 4}));
    QCOMPARE(song.barCount(), 3);
}

QTEST_GUILESS_MAIN(TstSongEvents)
#include "tst_song_events.moc"
