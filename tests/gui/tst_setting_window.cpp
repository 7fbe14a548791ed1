// The whole-setting window driven offscreen: Ctrl+E opens it, bars and keys set
// rows and Delete returns them to untouched, choices of type, macro and part,
// Calculate shows every message in one result window, auditioning, presets
// through the window, and a song's setup opened from a .mid file.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/calc/sheet.hpp"
#include "core/effect_setting/presets.hpp"
#include "gui/kit/value_scroll_bar.hpp"
#include "gui/results/sheet_file.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/shell/main_window.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"
#include "support/window_test.hpp"

using nolv::gui::MainWindow;
using nolv::gui::RowsTable;
using nolv::gui::SettingWindow;
using nolv::test::FakeDialogs;
namespace es = nolv::effect_setting;

Q_DECLARE_METATYPE(nolv::gs::Bytes)

namespace {

QString Hex(const nolv::gs::Bytes& b) { return QString::fromStdString(nolv::gs::HexText(b)); }

}  // namespace

class TestSettingWindow : public nolv::test::SettingWindowTest {
    Q_OBJECT

private slots:
    void init() {
        openScratch();
        start();
        QVERIFY(openSetting());
        setting_->setPresetFolder(dir_->filePath("presets").toStdString());
    }
    void cleanup() {
        setting_ = nullptr;
        closeScratch();
    }

    void opensUntouched() {
        QCOMPARE(setting_->windowTitle(), QStringLiteral("ｴﾌｪｸﾄ 設定"));
        QVERIFY(setting_->setting().empty());
        QVERIFY(!find<QCheckBox>("chkType")->isChecked());
        QVERIFY(!find<RowsTable>("tblParams")->isEnabled());
        QCOMPARE(text(find<RowsTable>("tblSub"), 0), QStringLiteral("—"));
        // The same window comes back with its setting.
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(window_->findChildren<SettingWindow*>().size(), 1);
    }

    void keysSetAndDeleteClears() {
        auto* type = find<QCheckBox>("chkType");
        type->click();  // the shown type, 01 Stereo -EQ, is now set
        QCOMPARE(setting_->setting().type(), std::optional<int>(1));
        auto* params = find<RowsTable>("tblParams");
        QVERIFY(params->isEnabled());
        params->bar(1)->setFocus();
        QTest::keyClick(params->bar(1), Qt::Key_End);  // Low Gain to its top, 76
        QCOMPARE(setting_->setting().param(1), es::Value(76));
        // Here the value reads with its unit; the Insertion tab keeps "12/±12".
        QCOMPARE(text(params, 1), QStringLiteral("+12 dB"));
        QTest::keyClick(params->bar(1), Qt::Key_Left);
        QCOMPARE(text(params, 1), QStringLiteral("+11 dB"));
        QCOMPARE(text(params, 0), QStringLiteral("—"));  // the others stay untouched
        QTest::keyClick(params->bar(1), Qt::Key_Delete);
        QCOMPARE(setting_->setting().param(1), es::Value());
        QCOMPARE(text(params, 1), QStringLiteral("—"));
    }

    void choicesAndCalculate() {
        QSignalSpy heard(setting_, &SettingWindow::valueMessage);
        find<QCheckBox>("chkReset")->click();
        auto* category = find<QComboBox>("cmbSetCategory");
        category->setCurrentIndex(4);
        emit category->activated(4);  // Chorus: 16 HexaChorus
        QCOMPARE(find<QComboBox>("cmbSetType")->currentText(), QStringLiteral("16 HexaChorus"));
        auto* params = find<RowsTable>("tblParams");
        QTest::keyClick(params->bar(0), Qt::Key_PageUp);  // Pre Dly 0 -> 12
        auto* macro = find<QComboBox>("cmbMacroReverb");
        macro->setCurrentIndex(4);
        emit macro->activated(4);  // Hall1
        auto* part = find<QComboBox>("cmbAssignB16");
        part->setCurrentIndex(2);
        emit part->activated(2);  // Off
        auto* sub = find<RowsTable>("tblSub");
        QTest::keyClick(sub->bar(7), Qt::Key_Left);  // send EQ switch at the bottom already: set, Off
        QCOMPARE(text(sub, 7), QStringLiteral("Off"));

        QCOMPARE(heard.size(), 5);
        QCOMPARE(Hex(heard.at(0).at(0).value<nolv::gs::Bytes>()),
                 QStringLiteral("F0 41 10 42 12 40 03 00 01 40 7C F7"));
        QCOMPARE(Hex(heard.at(1).at(0).value<nolv::gs::Bytes>()), QStringLiteral("F0 41 10 42 12 40 03 03 0C 2E F7"));
        QCOMPARE(Hex(heard.at(4).at(0).value<nolv::gs::Bytes>()), QStringLiteral("F0 41 10 42 12 40 03 1F 00 1E F7"));

        find<QPushButton>("cmdCalculate")->click();
        QCOMPARE(resultRows(), (QStringList{"GS Reset | F0 41 10 42 12 40 00 7F 00 41 F7",
                                            "Reverb ： Hall1 | F0 41 10 42 12 40 01 30 03 0C F7",
                                            "16 HexaChorus | F0 41 10 42 12 40 03 00 01 40 7C F7",
                                            " Pre Dly, value=12 | F0 41 10 42 12 40 03 03 0C 2E F7",
                                            "EFX Send EQ Switch: [OFF] | F0 41 10 42 12 40 03 1F 00 1E F7",
                                            "Part：B16 OFF | F0 41 10 42 12 50 4F 22 00 3F F7"}));
        QWidget* result = nolv::test::ShownTopLevel("frmSettingMsg");
        QCOMPARE(nolv::test::RowText(result, "lblHeading1"), QStringLiteral("Reverb"));
        // Clip copies exactly one message.
        nolv::test::Child<QPushButton>(result, "cmdClip3")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("F0 41 10 42 12 40 03 03 0C 2E F7"));
        // And says so in the main window's status bar, as a Clip of the tabs' results does.
        QCOMPARE(window_->statusBar()->currentMessage(),
                 QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ にｺﾋﾟｰしました：F0 41 10 42 12 40 03 03 0C 2E F7"));

        // Back to untouched: "—" and nothing sent for it.
        macro->setCurrentIndex(0);
        emit macro->activated(0);
        QVERIFY(!setting_->setting().macro(nolv::tables::EffectType::Reverb));
        QCOMPARE(heard.size(), 5);
    }

    // A system table's rows follow the EQ's two on/off entries: its second row is Low Gain.
    void systemRowIsHeardAtItsAddress() {
        QSignalSpy heard(setting_, &SettingWindow::valueMessage);
        find<RowsTable>("tblEQ")->bar(1)->setValue(64);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(Hex(heard.at(0).at(0).value<nolv::gs::Bytes>()), QStringLiteral("F0 41 10 42 12 40 02 01 40 7D F7"));
    }

    // The mix page: a row per part, each value untouched until a key sets it, heard
    // at once; Delete makes it untouched again; its switches are the Part page's.
    void mixPageSetsAndIsHeard() {
        QSignalSpy heard(setting_, &SettingWindow::valueMessage);
        auto* pages = find<QTabWidget>("tabSetting");
        QApplication::setActiveWindow(setting_);
        pages->setCurrentWidget(find<QTableWidget>("tblMix"));
        QCOMPARE(pages->tabText(pages->currentIndex()), QStringLiteral("&4 ﾐｯｸｽ"));
        auto* level = find<QSpinBox>("spnLevelA10");
        QCOMPARE(level->text(), QStringLiteral("—"));
        level->setFocus();
        QTest::keyClick(level, Qt::Key_Up);  // from untouched to the module's default
        QCOMPARE(level->text(), QStringLiteral("100"));
        QTest::keyClick(level, Qt::Key_Up);
        QCOMPARE(setting_->setting().mix(es::PartIndex(0, 10), nolv::tables::MixParam::Level), es::Value(101));
        // Tab goes on along the part's row.
        QTest::keyClick(level, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find<QSpinBox>("spnPanA10"));
        // A pan typed as the module shows it.
        auto* pan = find<QSpinBox>("spnPanB1");
        pan->setFocus();
        pan->selectAll();
        QTest::keyClicks(pan, QStringLiteral("L10"));
        QTest::keyClick(pan, Qt::Key_Return);
        QCOMPARE(setting_->setting().mix(es::PartIndex(1, 1), nolv::tables::MixParam::Pan), es::Value(54));
        auto* assign = find<QComboBox>("cmbMixAssignA11");
        assign->setCurrentIndex(1);
        emit assign->activated(1);
        QCOMPARE(find<QComboBox>("cmbAssignA11")->currentText(), QStringLiteral("On"));

        QStringList sent;
        for (const auto& args : heard) sent << Hex(args.at(0).value<nolv::gs::Bytes>());
        QCOMPARE(sent, (QStringList{"F0 41 10 42 12 40 10 19 64 33 F7", "F0 41 10 42 12 40 10 19 65 32 F7",
                                    "F0 41 10 42 12 50 11 1C 36 4D F7", "F0 41 10 42 12 40 4A 22 01 53 F7"}));
        find<QPushButton>("cmdCalculate")->click();
        QCOMPARE(resultRows(), (QStringList{"Part：11 ON | F0 41 10 42 12 40 4A 22 01 53 F7",
                                            "Part 10 Level: 101 | F0 41 10 42 12 40 10 19 65 32 F7",
                                            "Part B1 Pan: L10 | F0 41 10 42 12 50 11 1C 36 4D F7"}));
        // Delete: untouched again, and nothing is sent for it.
        level->setFocus();
        QTest::keyClick(level, Qt::Key_Delete);
        QCOMPARE(level->text(), QStringLiteral("—"));
        QCOMPARE(setting_->setting().mix(es::PartIndex(0, 10), nolv::tables::MixParam::Level), es::Value());
        QCOMPARE(heard.size(), 4);
    }

    void typesKeepTheirValues() {
        auto* category = find<QComboBox>("cmbSetCategory");
        emit category->activated(4);  // 16 HexaChorus
        find<RowsTable>("tblParams")->bar(0)->setValue(10);
        emit category->activated(5);  // 21 Stereo Delay
        QCOMPARE(text(find<RowsTable>("tblParams"), 0), QStringLiteral("—"));
        emit category->activated(4);
        QCOMPARE(text(find<RowsTable>("tblParams"), 0), QStringLiteral("1.0 ms"));
    }

    void presets() {
        find<QCheckBox>("chkType")->click();
        find<RowsTable>("tblParams")->bar(0)->setValue(1);
        dialogs_->textAnswers = {QStringLiteral("bad/name")};
        find<QPushButton>("cmdPresetSave")->click();
        QCOMPARE(dialogs_->texts().last(),
                 QStringLiteral("「bad/name」は ﾌﾟﾘｾｯﾄ の名前にできません。\na name cannot contain \"/\""));
        dialogs_->textAnswers = {QStringLiteral("Song A")};
        find<QPushButton>("cmdPresetSave")->click();
        auto* list = find<QListWidget>("lstPresets");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Song A"));
        QVERIFY(QFile::exists(dir_->filePath("presets/Song A.syx")));

        // Another setting, then the preset back.
        find<QPushButton>("cmdClear")->click();
        QVERIFY(setting_->setting().empty());
        find<QPushButton>("cmdPresetLoad")->click();
        QCOMPARE(setting_->setting().param(0), es::Value(1));

        // A file that is no setting is listed with its reason and cannot be loaded.
        QFile junk(dir_->filePath("presets/junk.syx"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("hello");
        junk.close();
        dialogs_->textAnswers = {QStringLiteral("Song B")};
        find<QPushButton>("cmdPresetRename")->click();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Song B"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("junk  (no effect setting in it)"));
        list->setCurrentRow(1);
        find<QPushButton>("cmdPresetLoad")->click();
        QCOMPARE(dialogs_->texts().last(), QStringLiteral("ﾌﾟﾘｾｯﾄ「junk」を読み込めません。\nno effect setting in it"));
        dialogs_->answers = {false};
        find<QPushButton>("cmdPresetDelete")->click();
        QCOMPARE(list->count(), 2);
        find<QPushButton>("cmdPresetDelete")->click();  // answered yes
        QCOMPARE(list->count(), 1);
    }

    // Names as the file system gives them: a preset whose file name is Shift-JIS
    // (copied from an old Windows machine) is shown readably and can be loaded,
    // renamed and deleted; a typed name is saved under exactly that name.
    void presetsNamedInShiftJis() {
        find<QCheckBox>("chkType")->click();
        find<RowsTable>("tblParams")->bar(0)->setValue(1);
        const std::filesystem::path folder = dir_->filePath("presets").toStdString();
        const std::string sjis =
            "\x8B\xC8"
            "A";  // 曲A in Shift-JIS: no UTF-8
        QCOMPARE(es::SavePreset(folder, sjis, setting_->setting(), 0x10), std::string());
        const auto exists = [&](const std::string& name) {
            return ::access((folder / (name + ".syx")).c_str(), F_OK) == 0;
        };
        setting_->setPresetFolder(folder);
        auto* list = find<QListWidget>("lstPresets");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("曲A"));

        find<QPushButton>("cmdClear")->click();
        list->setCurrentRow(0);
        find<QPushButton>("cmdPresetLoad")->click();
        QCOMPARE(dialogs_->shown.size(), 0);
        QCOMPARE(setting_->setting().param(0), es::Value(1));

        // Renamed to what is typed, in UTF-8.
        dialogs_->textAnswers = {QStringLiteral("曲B")};
        find<QPushButton>("cmdPresetRename")->click();
        QCOMPARE(dialogs_->shown.size(), 0);
        QVERIFY(!exists(sjis));
        QVERIFY(exists("曲B"));

        QCOMPARE(es::SavePreset(folder, sjis, setting_->setting(), 0x10), std::string());
        setting_->setPresetFolder(folder);
        QCOMPARE(list->count(), 2);
        list->setCurrentRow(0);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("曲A"));
        find<QPushButton>("cmdPresetDelete")->click();  // answered yes
        QCOMPARE(dialogs_->texts().last(), QStringLiteral("ﾌﾟﾘｾｯﾄ「曲A」を削除しますか？"));
        QVERIFY(!exists(sjis));
        QCOMPARE(list->count(), 1);

        // Half of a surrogate pair cannot be carried by a file name as typed: refused.
        dialogs_->textAnswers = {QString(QChar(0xD800)) + QStringLiteral("x")};
        find<QPushButton>("cmdPresetSave")->click();
        QVERIFY(dialogs_->texts().last().endsWith(QStringLiteral("\nthe name holds a character that is not text")));
        QCOMPARE(list->count(), 1);
    }

    // The next start finds the window where it was, open, and each file dialog in
    // the folder it was last used in.
    void keepsItsPlaceAndTheLastFolders() {
        QVERIFY(QDir(dir_->path()).mkpath("songs") && QDir(dir_->path()).mkpath("out"));
        const QString setup = dir_->filePath("songs/setup.syx");
        QFile file(setup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("F04110421240013004 0BF7"));
        file.close();
        dialogs_->openPaths = {setup, QString()};
        find<QPushButton>("cmdOpen")->click();
        find<QPushButton>("cmdOpen")->click();
        QCOMPARE(dialogs_->openFolders, (QStringList{QString(), dir_->filePath("songs")}));
        dialogs_->savePaths = {dir_->filePath("out/a.syx"), QString()};
        const auto sheet = nolv::calc::SettingSheet(setting_->setting(), 0x10);
        QVERIFY(nolv::gui::SaveSheetMessages(setting_, *dialogs_, sheet, {}));
        QVERIFY(!nolv::gui::SaveSheetMessages(setting_, *dialogs_, sheet, {}));
        QCOMPARE(dialogs_->saveFolders, (QStringList{QString(), dir_->filePath("out")}));

        setting_->resize(660, 540);
        setting_->move(40, 30);
        window_->close();
        const QByteArray ini = readIni();
        QVERIFY2(ini.contains("SetupLeft=40\r\nSetupTop=30\r\nSetupWidth=660\r\nSetupHeight=540\r\nSetupOpen=1"),
                 ini.constData());
        QVERIFY(ini.contains("[Folders]\r\nOpen=" + QFile::encodeName(dir_->filePath("songs"))));
        setting_ = nullptr;
        window_.reset();
        start();
        setting_ = window_->findChild<SettingWindow*>(QStringLiteral("frmSetting"));
        QVERIFY(setting_ && setting_->isVisible());
        QCOMPARE(setting_->pos(), QPoint(40, 30));
        QCOMPARE(setting_->size(), QSize(660, 540));
        // Closed at the end: not opened at the next start.
        setting_->close();
        window_->close();
        setting_ = nullptr;
        window_.reset();
        start();
        QVERIFY(!window_->findChild<SettingWindow*>(QStringLiteral("frmSetting")));
    }

    // On a screen of 1024x600 (logical pixels, at any scale) every button shows
    // without scrolling; smaller, the window still fits and the part between the
    // menu and the bottom row scrolls to each of them.
    void fitsASmallScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1024x600") << QSize(1024, 600) << false;
        QTest::newRow("1280x900 at twice the scale") << QSize(660, 420) << true;
    }
    void fitsASmallScreen() {
        QFETCH(QSize, screen);
        QFETCH(bool, scrolls);
        const QSize least = setting_->minimumSizeHint();
        QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        setting_->resize(screen);
        QTRY_COMPARE(setting_->size(), screen);
        auto* scroll = find<QScrollArea>("scrSetting");
        // The buttons not wholly in view (scrolled to first where the body scrolls);
        // asked until the layout has settled.
        auto unseen = [&] {
            QStringList out;
            const QRect window = setting_->rect();
            for (QAbstractButton* button : setting_->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(setting_) || qobject_cast<QTabBar*>(button->parentWidget())) continue;
                const bool inBody = scroll->widget()->isAncestorOf(button);
                if (inBody && scrolls) scroll->ensureWidgetVisible(button, 0, 0);
                const QRect where(button->mapTo(setting_, QPoint(0, 0)), button->size());
                const QRect seen(scroll->viewport()->mapTo(setting_, QPoint(0, 0)), scroll->viewport()->size());
                if (!window.contains(where) || (inBody && !seen.contains(where))) out << button->objectName();
            }
            return out;
        };
        QTRY_COMPARE(unseen(), QStringList());
    }

    // A FIFO chosen in Open… is refused at once: nothing may ever write to it.
    void opensNoFifo() {
        const QString path = dir_->filePath("setup.mid");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        dialogs_->openPaths = {path};
        find<QPushButton>("cmdOpen")->click();
        QCOMPARE(dialogs_->texts().last(),
                 QStringLiteral("「%1」を読み込めません。\n通常のﾌｧｲﾙ ではありません。").arg(path));
        QVERIFY(setting_->setting().empty());
    }

    void opensTheClipboard() {
        // A sequencer's event list, pasted: the messages are found among the words.
        QApplication::clipboard()->setText(
            QStringLiteral("Track 1\n"
                           "0001:01:000 SysEx F0 41 10 42 12 40 01 30 04 0B F7\n"
                           "0001:01:030 SysEx F0 41 10 42 12 40 03 1F 00 1E F7\n"));
        find<QPushButton>("cmdOpenClipboard")->click();
        QCOMPARE(setting_->setting().macro(nolv::tables::EffectType::Reverb), std::optional<int>(4));
        QCOMPARE(setting_->setting().sub(es::SubRow::SendEq), es::Value(0));
        QCOMPARE(dialogs_->shown.size(), 0);  // everything was used: nothing to say
    }

    // A song's event list with its mix as controllers: those before the first note
    // set port A's part of their channel.
    void opensTheMixControllers() {
        QApplication::clipboard()->setText(
            QStringLiteral("0001:01:000 CC B9 07 64\n"
                           "0001:01:010 CC B0 0A 36\n"
                           "0002:01:000 On 90 3C 64\n"
                           "0002:01:010 CC B9 07 10\n"));
        find<QPushButton>("cmdOpenClipboard")->click();
        QCOMPARE(setting_->setting().mix(es::PartIndex(0, 10), nolv::tables::MixParam::Level), es::Value(100));
        QCOMPARE(setting_->setting().mix(es::PartIndex(0, 1), nolv::tables::MixParam::Pan), es::Value(54));
        QCOMPARE(find<QSpinBox>("spnLevelA10")->text(), QStringLiteral("100"));
        QCOMPARE(find<QSpinBox>("spnPanA1")->text(), QStringLiteral("L10"));
        QCOMPARE(dialogs_->shown.size(), 0);
    }

    void opensASongsSetup() {
        const QString path = dir_->filePath("song.mid");
        QProcess python;
        python.start("/usr/bin/python3", {"-c", R"(
import sys, mido
f = mido.MidiFile(type=1)
a = mido.MidiTrack(); b = mido.MidiTrack(); f.tracks += [a, b]
a.append(mido.Message('sysex', data=[0x41,0x10,0x42,0x12,0x40,0x03,0x00,0x01,0x40,0x7C], time=0))
a.append(mido.Message('sysex', data=[0x41,0x10,0x42,0x12,0x40,0x03,0x03,0x0A,0x30], time=100))
b.append(mido.Message('sysex', data=[0x43,0x10,0x4C,0x00,0x00,0x7E,0x00], time=10))
b.append(mido.Message('sysex', data=[0x41,0x10,0x42,0x12,0x40,0x41,0x22,0x01,0x5C], time=20))
f.save(sys.argv[1])
)",
                                          path});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        dialogs_->openPaths = {path};
        find<QPushButton>("cmdOpen")->click();
        QCOMPARE(setting_->setting().type(), std::optional<int>(16));
        QCOMPARE(setting_->setting().param(0), es::Value(10));
        QCOMPARE(setting_->setting().assign(0), es::Switch::On);
        QCOMPARE(find<QComboBox>("cmbAssignA1")->currentText(), QStringLiteral("On"));
        QCOMPARE(dialogs_->texts().last(),
                 QStringLiteral("「%1」の 4 件のﾒｯｾｰｼﾞ のうち 3 件を使いました。使えなかったﾒｯｾｰｼﾞ:\n"
                                "2: F0 43 10 4C 00 00 7E 00 F7\n    manufacturer 43, expected 41 (Roland)")
                     .arg(path));
    }
};

QTEST_MAIN(TestSettingWindow)
#include "tst_setting_window.moc"
