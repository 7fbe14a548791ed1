// The Effect Setup window's transport: the open song played to the chosen output
// port (the recording stand-in for the MIDI systems), the window's setup first
// with its gaps, then the song's events without its own setup on its tempo map;
// every way of stopping leaves the module clean; an edit made while it plays is
// sent between the song's events; Space plays and stops; the port going away
// mid-song is said in the transport's status line.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <functional>

#include "gui/midi/midi_link.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/setting/song_playback.hpp"
#include "gui/setting/song_transport.hpp"
#include "support/songs.hpp"
#include "support/window_test.hpp"

using Message = nolv::gs::Bytes;
using nolv::gui::SettingWindow;
using nolv::test::Child;
using nolv::test::Hex;
using nolv::test::Received;

namespace {

const nolv::midi::PortInfo kPort{QStringLiteral("nolv-test:in"), nolv::midi::MidiSystem::Jack};
constexpr int kPatienceMs = nolv::test::Receiver::kPatienceMs;

const char* const kGsReset = "F0 41 10 42 12 40 00 7F 00 41 F7";
const char* const kReverbHall1 = "F0 41 10 42 12 40 01 30 03 0C F7";

// Format 0 at 100 ticks a quarter and 60 BPM (10 ms a tick): its own GS Reset (its
// setup, left out when played), a program change, then two notes.
nolv::gs::Bytes ShortSong() {
    return nolv::test::Concat(
        {nolv::test::Header(0, 1, 100), nolv::test::Chunk("MTrk", Hex("00 FF 51 03 0F 42 40"
                                                                      " 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7"
                                                                      " 00 C0 19"
                                                                      " 18 90 3C 64"  // tick 24: 240 ms
                                                                      " 18 80 3C 00"  // tick 48
                                                                      " 30 90 40 64"  // tick 96
                                                                      " 18 80 40 00"  // tick 120
                                                                      " 00 FF 2F 00"))});
}

// The same tempo: 30 notes, one every 200 ms (a bar is 4 s).
nolv::gs::Bytes LongSong() {
    nolv::gs::Bytes body = Hex("00 FF 51 03 0F 42 40");
    for (std::uint8_t i = 0; i < 30; ++i) {
        const auto key = static_cast<std::uint8_t>(0x30 + i);
        body.insert(body.end(), {std::uint8_t(i == 0 ? 0 : 10), 0x90, key, 0x64, 10, 0x80, key, 0x00});
    }
    const nolv::gs::Bytes end = Hex("00 FF 2F 00");
    body.insert(body.end(), end.begin(), end.end());
    return nolv::test::Concat({nolv::test::Header(0, 1, 100), nolv::test::Chunk("MTrk", body)});
}

// All Notes Off, Reset All Controllers and the sustain pedal up on each channel.
QList<Message> CleanSet() {
    QList<Message> out;
    for (std::uint8_t c = 0; c < 16; ++c) {
        const auto status = static_cast<std::uint8_t>(0xB0 | c);
        out << Message{status, 123, 0} << Message{status, 121, 0} << Message{status, 64, 0};
    }
    return out;
}

QList<Message> Bytes(const QList<Received>& got) {
    QList<Message> bytes;
    for (const Received& r : got) bytes << r.bytes;
    return bytes;
}

bool IsNoteOn(const Message& m) { return m.size() == 3 && (m[0] & 0xF0) == 0x90 && m[2] != 0; }

}  // namespace

class TstSettingPlay : public nolv::test::WindowTest {
    Q_OBJECT

    SettingWindow* setting_ = nullptr;

    QPushButton* playButton() { return Child<QPushButton>(setting_, "btnPlay"); }
    nolv::gui::SongPlayback& playback() { return setting_->transport().playback(); }
    QString openSong(const char* name, const nolv::gs::Bytes& bytes) {
        const QString path = dir_->filePath(QString::fromLatin1(name));
        if (!nolv::test::WriteBytes(path, bytes)) return {};
        setting_->openFile(path);
        return path;
    }
    void chooseReverbMacro(int index) {
        auto* macro = Child<QComboBox>(setting_, "cmbMacroReverb");
        macro->setCurrentIndex(index);
        emit macro->activated(index);
    }
    // Everything up to the first note on, once it came.
    QList<Received> untilNoteOn() {
        QList<Received> got;
        QElapsedTimer waited;
        waited.start();
        while ((got.isEmpty() || !IsNoteOn(got.last().bytes)) && waited.elapsed() < kPatienceMs)
            got += ports_->receive(1, kPatienceMs);
        return got;
    }

private slots:
    void init() {
        openScratch();
        ports_->plugIn(kPort);
        writeIni("[Midi]\r\nPort=nolv-test:in\r\nSystem=JACK\r\n");
        start();
        QTRY_VERIFY_WITH_TIMEOUT(window_->midiLink().isOpen(), kPatienceMs);
        setting_ = window_->openSettingWindow();
        setting_->show();
        QVERIFY(QTest::qWaitForWindowExposed(setting_));
        QApplication::setActiveWindow(setting_);
    }
    void cleanup() { closeScratch(); }

    // Greyed without a song or without an output port; the bars are the song's.
    void greyedWithoutSongOrPort() {
        QVERIFY(!playButton()->isEnabled());
        QVERIFY(!Child<QSpinBox>(setting_, "spnFromBar")->isEnabled());
        QVERIFY(!openSong("long.mid", LongSong()).isEmpty());
        QVERIFY(playButton()->isEnabled());
        QCOMPARE(playButton()->text(), QStringLiteral("再生（&P）"));
        QCOMPARE(Child<QSpinBox>(setting_, "spnFromBar")->maximum(), 2);
        QCOMPARE(Child<QLabel>(setting_, "lblPosition")->text(), QStringLiteral("1:1   00:00"));
        Child<QSpinBox>(setting_, "spnFromBar")->setValue(2);
        QCOMPARE(Child<QLabel>(setting_, "lblPosition")->text(), QStringLiteral("2:1   00:04"));
        // A loop starts at its first bar; the bar to start from is then not used.
        Child<QSpinBox>(setting_, "spnFromBar")->setValue(1);
        Child<QCheckBox>(setting_, "chkLoop")->setChecked(true);
        QVERIFY(!Child<QSpinBox>(setting_, "spnFromBar")->isEnabled());
        QVERIFY(Child<QSpinBox>(setting_, "spnLoopFrom")->isEnabled());
        Child<QSpinBox>(setting_, "spnLoopFrom")->setValue(2);
        QCOMPARE(Child<QLabel>(setting_, "lblPosition")->text(), QStringLiteral("2:1   00:04"));
        QCOMPARE(Child<QSpinBox>(setting_, "spnLoopTo")->value(), 2);
        ports_->unplug(kPort);
        QTRY_VERIFY_WITH_TIMEOUT(!playButton()->isEnabled(), kPatienceMs);
        ports_->plugIn(kPort);
        QTRY_VERIFY_WITH_TIMEOUT(playButton()->isEnabled(), kPatienceMs);
    }

    // A part's mix controller before the first note is the setup's: played when the
    // window's setup leaves that value untouched, left out when it sets it.
    void playsTheSongsOwnMixWhereTheSetupLeavesItUntouched() {
        const nolv::gs::Bytes song = nolv::test::Concat(
            {nolv::test::Header(0, 1, 100), nolv::test::Chunk("MTrk", Hex("00 FF 51 03 0F 42 40"
                                                                          " 00 F0 0A 41 10 42 12 40 00 7F 00 41 F7"
                                                                          " 00 B0 07 64"
                                                                          " 00 0A 20"
                                                                          " 18 90 3C 64"
                                                                          " 18 80 3C 00"
                                                                          " 00 FF 2F 00"))});
        QVERIFY(!openSong("mix.mid", song).isEmpty());
        setting_->setSetting(nolv::effect_setting::Setting{});
        ports_->receiveUntilQuiet(200);
        playButton()->click();
        QCOMPARE(Bytes(untilNoteOn()), (QList<Message>{Hex("B0 07 64"), Hex("B0 0A 20"), Hex("90 3C 64")}));
        QTRY_VERIFY_WITH_TIMEOUT(!playback().playing(), kPatienceMs);
        ports_->receiveUntilQuiet(200);
        // Opened again, the window's setup sets part 1's level and pan: the song's
        // controllers are not played after it.
        QVERIFY(!openSong("mix.mid", song).isEmpty());
        playButton()->click();
        QCOMPARE(Bytes(untilNoteOn()), (QList<Message>{Hex(kGsReset), Hex("F0 41 10 42 12 40 11 19 64 32 F7"),
                                                       Hex("F0 41 10 42 12 40 11 1C 20 73 F7"), Hex("90 3C 64")}));
    }

    // The window's setup (not the song's) with its gaps, then the song's events on
    // its tempo map, then the module left clean at the end.
    void playsTheSetupThenTheEventsOnTime() {
        QVERIFY(!openSong("short.mid", ShortSong()).isEmpty());
        chooseReverbMacro(4);  // Hall1: the window's setup is GS Reset and Hall1
        ports_->receiveUntilQuiet(200);
        playButton()->click();
        QVERIFY(playback().playing());
        QCOMPARE(playButton()->text(), QStringLiteral("停止（&P）"));
        const QList<Received> got = ports_->receiveExactly(7 + 48, kPatienceMs, 300);
        const QList<Message> bytes = Bytes(got);
        QCOMPARE(bytes.mid(0, 7), (QList<Message>{Hex(kGsReset), Hex(kReverbHall1), Hex("C0 19"), Hex("90 3C 64"),
                                                  Hex("80 3C 00"), Hex("90 40 64"), Hex("80 40 00")}));
        QCOMPARE(bytes.mid(7), CleanSet());
        // Times from the program change; the gaps after GS Reset (50 ms) and Hall1
        // (20 ms) before it. Judged around where most came, generously for a busy machine.
        const double expected[] = {-70, -20, 0, 240, 480, 960, 1200};
        QList<double> offsets;
        for (int i = 0; i < 7; ++i) offsets << nolv::test::MsSince(got[2].seen, got[i]) - expected[i];
        QList<double> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[3];
        for (int i = 0; i < 7; ++i)
            QVERIFY2(std::abs(offsets[i] - median) < 120,
                     qPrintable(QStringLiteral("message %1 came %2 ms off its time").arg(i).arg(offsets[i] - median)));
        // The song's end: not playing, the position back where Play starts.
        QTRY_VERIFY_WITH_TIMEOUT(!playback().playing(), kPatienceMs);
        QCOMPARE(playButton()->text(), QStringLiteral("再生（&P）"));
        QCOMPARE(Child<QLabel>(setting_, "lblTransportStatus")->text(), QString());
    }

    // Every way of stopping mid-song sends the clean set, and nothing after it.
    void stopsClean_data() {
        QTest::addColumn<std::function<void(TstSettingPlay&)>>("stop");
        QTest::newRow("Stop") << std::function<void(TstSettingPlay&)>(
            [](TstSettingPlay& t) { t.playButton()->click(); });
        QTest::newRow("window closed") << std::function<void(TstSettingPlay&)>(
            [](TstSettingPlay& t) { QVERIFY(t.setting_->close()); });
        QTest::newRow("another song") << std::function<void(TstSettingPlay&)>(
            [](TstSettingPlay& t) { QVERIFY(!t.openSong("short.mid", ShortSong()).isEmpty()); });
    }
    void stopsClean() {
        QFETCH(std::function<void(TstSettingPlay&)>, stop);
        QVERIFY(!openSong("long.mid", LongSong()).isEmpty());
        ports_->receiveUntilQuiet(100);
        playButton()->click();
        QVERIFY(!untilNoteOn().isEmpty());
        stop(*this);
        QVERIFY(!playback().playing());
        const QList<Message> rest = Bytes(ports_->receiveThrough(CleanSet().last(), kPatienceMs, 300));
        QVERIFY2(rest.size() >= 48, qPrintable(QString::number(rest.size())));
        QCOMPARE(rest.mid(rest.size() - 48), CleanSet());
        for (const Message& m : rest.mid(0, rest.size() - 48)) QVERIFY(m[0] == 0x80 || m[0] == 0x90);
    }

    // A value edited while the song plays goes out at once, whole, between its notes
    // (auditioning is off: the song plays the window's setting).
    void editWhilePlayingGoesBetweenEvents() {
        QVERIFY(!openSong("long.mid", LongSong()).isEmpty());
        QVERIFY(!window_->midiLink().auditionOn());
        ports_->receiveUntilQuiet(100);
        playButton()->click();
        QList<Received> got = untilNoteOn();
        QVERIFY(!got.isEmpty());
        chooseReverbMacro(4);
        // The edit, then the song plays on.
        QElapsedTimer waited;
        waited.start();
        while (Bytes(got).indexOf(Hex(kReverbHall1)) < 0 && waited.elapsed() < kPatienceMs)
            got += ports_->receive(1, kPatienceMs);
        const qsizetype edit = Bytes(got).indexOf(Hex(kReverbHall1));
        QVERIFY(edit > 0);
        got += ports_->receive(2, kPatienceMs);
        QCOMPARE(got.size(), edit + 3);
        QVERIFY(IsNoteOn(got[edit - 1].bytes) || got[edit - 1].bytes[0] == 0x80);
        QVERIFY(got[edit + 1].bytes[0] == 0x80 || IsNoteOn(got[edit + 1].bytes));
        QCOMPARE(Bytes(got).count(Hex(kReverbHall1)), 1);
        // The position follows the song: its second beat is a second in.
        QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(setting_, "lblPosition")->text(), QStringLiteral("1:2   00:01"),
                                  kPatienceMs);
        playButton()->click();
    }

    // Space plays and stops while the focus is not in a text field; in one it is typed.
    void spaceTogglesPlay() {
        QVERIFY(!openSong("long.mid", LongSong()).isEmpty());
        // The key goes where the focus is, as a key typed does.
        const auto pressSpace = [](QWidget* focus) {
            focus->setFocus();
            QTRY_VERIFY(focus->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        };
        pressSpace(Child<QTabWidget>(setting_, "tabSetting"));
        QVERIFY(playback().playing());
        QVERIFY(!untilNoteOn().isEmpty());
        pressSpace(Child<QTabWidget>(setting_, "tabSetting"));
        QVERIFY(!playback().playing());
        const QList<Message> rest = Bytes(ports_->receiveThrough(CleanSet().last(), kPatienceMs, 100));
        QCOMPARE(rest.mid(std::max<qsizetype>(0, rest.size() - 48)), CleanSet());
        pressSpace(Child<QSpinBox>(setting_, "spnFromBar")->findChild<QLineEdit*>());
        QVERIFY(!playback().playing());
        // On the button Space plays once, not twice (the shortcut, not also the button).
        pressSpace(playButton());
        QVERIFY(playback().playing());
        playButton()->click();
        QVERIFY(!playback().playing());
    }

    // The port going away mid-song stops it, and the transport says why.
    void portGoneMidSongIsSaid() {
        QVERIFY(!openSong("long.mid", LongSong()).isEmpty());
        playButton()->click();
        QVERIFY(!untilNoteOn().isEmpty());
        ports_->unplug(kPort);
        QTRY_VERIFY_WITH_TIMEOUT(!playback().playing(), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            Child<QLabel>(setting_, "lblTransportStatus")->text(),
            QStringLiteral(
                "MIDI 出力先「nolv-test:in」(JACK) に届かないため、演奏を止めました ─ ﾎﾟｰﾄ が見つかりません。"),
            kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(!playButton()->isEnabled(), kPatienceMs);
    }
};

QTEST_MAIN(TstSettingPlay)
#include "tst_setting_play.moc"
