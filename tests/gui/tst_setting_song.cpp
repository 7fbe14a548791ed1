// The Effect Setup window with a song as its document: a .mid opened names the
// window, Ctrl+S ("曲に保存") writes the song back (the same bytes when nothing
// changed, the window's setting as its setup otherwise), and asks first where the
// song changed on disk or has no room before its first note.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "gui/setting/setting_window.hpp"
#include "gui/shell/main_window.hpp"
#include "midi/song.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"
#include "support/songs.hpp"

using nolv::gs::Bytes;
using nolv::gui::MainWindow;
using nolv::gui::SettingWindow;
using nolv::test::FakeDialogs;
using namespace nolv::test;

class TestSettingSong : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<MainWindow> main_;
    SettingWindow* window_ = nullptr;
    QString song_;

    // Opens the song with the window's Open… and makes the window the active one.
    void open(const QString& path) {
        dialogs_->openPaths = {path};
        Child<QPushButton>(window_, "cmdOpen")->click();
        QApplication::setActiveWindow(window_);
    }
    void chooseReverbMacro(int index) {
        auto* macro = Child<QComboBox>(window_, "cmbMacroReverb");
        macro->setCurrentIndex(index);
        emit macro->activated(index);
    }
    void pressCtrlS() { QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier); }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(dir_->path()));
        dialogs_ = std::make_unique<FakeDialogs>();
        main_ = std::make_unique<MainWindow>(*dialogs_);
        main_->startUp();
        window_ = main_->openSettingWindow();
        window_->setPresetFolder(dir_->filePath("presets").toStdString());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        song_ = dir_->filePath("song.mid");
        QCOMPARE(WriteWithMido(kMidoFormat0, song_), QString());
    }
    void cleanup() {
        main_.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    void unchangedSaveIsTheSameFile() {
        QVERIFY(!Child<QPushButton>(window_, "cmdSaveSong")->isEnabled());
        const Bytes before = ReadBytes(song_);
        open(song_);
        QCOMPARE(window_->windowTitle(), QStringLiteral("song.mid - ｴﾌｪｸﾄ 設定"));
        QVERIFY(Child<QPushButton>(window_, "cmdSaveSong")->isEnabled());
        QCOMPARE(window_->setting().macro(nolv::tables::EffectType::Reverb), std::optional<int>(4));  // Hall2
        const int boxes = dialogs_->shown.size();  // the XG message not used is said on opening
        pressCtrlS();
        QCOMPARE(dialogs_->shown.size(), boxes);
        QCOMPARE(ReadBytes(song_), before);
    }

    // The worked example: open a song, change the reverb, save into the song.
    void changedReverbGoesIntoTheSong() {
        open(song_);
        chooseReverbMacro(4);  // Hall1
        const int boxes = dialogs_->shown.size();
        Child<QPushButton>(window_, "cmdSaveSong")->click();
        QCOMPARE(dialogs_->shown.size(), boxes);
        const nolv::midi::Song saved = nolv::midi::ReadSongFile(song_.toStdString());
        // The song's CC7 before the first note is part 1's level in the setup: it
        // goes in as a data set, in the controller's place.
        QCOMPARE(saved.setupMessages(),
                 (std::vector<Bytes>{Hex("F0 41 10 42 12 40 00 7F 00 41 F7"), Hex("F0 41 10 42 12 40 01 30 03 0C F7"),
                                     Hex("F0 41 10 42 12 40 11 19 64 32 F7")}));
        QCOMPARE(saved.setupPlace(), std::optional(nolv::midi::SongPlace{0, 0, 68}));
        // Saved again without a change: the file stays as it is now.
        const Bytes now = ReadBytes(song_);
        pressCtrlS();
        QCOMPARE(ReadBytes(song_), now);
    }

    void noRoomAsksToInsertABar() {
        const QString tune = dir_->filePath("tune.mid");
        QCOMPARE(WriteWithAbc2midi(tune), QString());
        const Bytes before = ReadBytes(tune);
        open(tune);
        QCOMPARE(window_->windowTitle(), QStringLiteral("tune.mid - ｴﾌｪｸﾄ 設定"));
        chooseReverbMacro(4);
        dialogs_->answers = {false};
        pressCtrlS();
        QCOMPARE(
            dialogs_->shown.last().text,
            QStringLiteral("「%1」には最初の音符の前に ｾｯﾄｱｯﾌﾟ を置く時間がありません。\n"
                           "先頭に 1 小節（1440 ﾃｨｯｸ）を挿入し、曲のほかのｲﾍﾞﾝﾄ をすべて 1 小節後ろにずらしますか？")
                .arg(tune));
        QCOMPARE(ReadBytes(tune), before);

        dialogs_->answers = {true};
        pressCtrlS();
        const nolv::midi::Song saved = nolv::midi::ReadSongFile(tune.toStdString());
        QCOMPARE(saved.setupMessages(), std::vector<Bytes>{Hex("F0 41 10 42 12 40 01 30 03 0C F7")});
        QCOMPARE(saved.firstNoteTick(), std::optional<std::uint64_t>(1441));
    }

    void changedOnDiskAsksFirst() {
        open(song_);
        chooseReverbMacro(4);
        QCOMPARE(WriteWithMido(kMidoFormat1, song_), QString());  // another program saved it meanwhile
        const Bytes theirs = ReadBytes(song_);
        const int boxes = dialogs_->shown.size();
        dialogs_->answers = {false};
        pressCtrlS();
        QCOMPARE(dialogs_->shown.size(), boxes + 1);
        QCOMPARE(dialogs_->shown.last().text,
                 QStringLiteral("「%1」は開いた後で変更されています。上書きしますか？").arg(song_));
        QCOMPARE(dialogs_->shown.last().buttons, FakeDialogs::Buttons::YesNoDefaultNo);
        QCOMPARE(ReadBytes(song_), theirs);

        dialogs_->answers = {true};
        pressCtrlS();
        QCOMPARE(nolv::midi::ReadSongFile(song_.toStdString()).setupMessages(),
                 (std::vector<Bytes>{Hex("F0 41 10 42 12 40 00 7F 00 41 F7"), Hex("F0 41 10 42 12 40 01 30 03 0C F7"),
                                     Hex("F0 41 10 42 12 40 11 19 64 32 F7")}));
    }

    // A song the program could not write back as it is: read, shown, never written.
    void songThatCannotBeWrittenSaysWhy() {
        Bytes cut = Concat(
            {Header(0, 1, 480), Chunk("MTrk", Hex("00 F0 0A 41 10 42 12 40 00 7F 00 41 F7 00 90 3C 64 00 FF 2F 00"))});
        cut.resize(cut.size() - 6);
        const QString path = dir_->filePath("cut.mid");
        QVERIFY(WriteBytes(path, cut));
        open(path);
        QVERIFY(window_->setting().gsReset());
        chooseReverbMacro(4);
        pressCtrlS();
        QCOMPARE(
            dialogs_->shown.last().text,
            QStringLiteral("「%1」には保存できません。\nchunk 2 is cut short: it claims 21 bytes, the file holds 15")
                .arg(path));
        QCOMPARE(ReadBytes(path), cut);
    }
};

QTEST_MAIN(TestSettingSong)
#include "tst_setting_song.moc"
