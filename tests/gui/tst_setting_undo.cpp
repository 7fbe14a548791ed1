// The Effect Setup window's history and its A/B versions, heard on a recording
// port: every kind of change undone and redone sends just the rows that changed,
// consecutive moves of one row are one step, switching A/B sends the rows that
// differ, and a copy followed by a switch sends nothing.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>

#include "core/effect_setting/presets.hpp"
#include "gui/kit/value_scroll_bar.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/setting/mix_page.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "support/window_test.hpp"

using nolv::gui::RowsTable;
using nolv::gui::SettingWindow;
namespace es = nolv::effect_setting;
using nolv::tables::EffectType;
using nolv::tables::MixParam;

namespace {

const nolv::midi::PortInfo kModule{"nolv-test:in", nolv::midi::MidiSystem::Jack};

// The setting each case starts from, and its messages as the module needs them.
es::Setting Base() {
    es::Setting s;
    s.SetMacro(EffectType::Reverb, 3);  // Hall1
    s.SetType(1);                       // 01 Stereo-EQ
    s.SetParam(1, 76);                  // Low Gain +12
    s.SetSub(es::SubRow::SendReverb, 40);
    s.SetAssign(0, es::Switch::On);     // A1
    s.SetMix(0, MixParam::Level, 100);  // A01
    return s;
}
const QString kMacroHall1 = "F0 41 10 42 12 40 01 30 03 0C F7";
const QString kTypeStereoEq = "F0 41 10 42 12 40 03 00 01 00 3C F7";
const QString kLowGain12 = "F0 41 10 42 12 40 03 04 4C 6D F7";
const QString kSendReverb40 = "F0 41 10 42 12 40 03 17 28 7E F7";
const QString kAssignA1On = "F0 41 10 42 12 40 41 22 01 5C F7";
const QString kLevelA01 = "F0 41 10 42 12 40 11 19 64 32 F7";
const QString kSendReverb39 = "F0 41 10 42 12 40 03 17 27 7F F7";
const QStringList kBase{kMacroHall1, kTypeStereoEq, kLowGain12, kSendReverb40, kAssignA1On, kLevelA01};

// The kinds of change the window makes.
enum class Change {
    SetRow,
    ClearRow,
    Type,
    Macro,
    PartSwitch,
    Mix,
    StripDefaults,
    StripClear,
    ClearAll,
    Clipboard,
    File,
    Preset,
    Module
};

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestSettingUndo : public nolv::test::SettingWindowTest {
    Q_OBJECT

    QUndoStack* stack() { return setting_->findChild<QUndoStack*>(); }
    // What the port took: `count` messages, and then nothing more for a while.
    QStringList heard(int count) {
        QStringList out;
        for (const auto& r : ports_->receiveExactly(count)) out << QString::fromStdString(nolv::gs::HexText(r.bytes));
        return out;
    }
    // Everything heard through the message `last` and after it (the edits of a
    // test's own; auditioning may send a row moved twice once, in its first place).
    void drainThrough(const QString& last) {
        const auto got = ports_->receiveThrough(nolv::gs::ReadHexText(last.toStdString()).bytes);
        QVERIFY(std::any_of(got.begin(), got.end(),
                            [&](const auto& r) { return QString::fromStdString(nolv::gs::HexText(r.bytes)) == last; }));
    }
    void choose(const char* combo, int index) {
        auto* box = find<QComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void trigger(const char* action) { find<QAction>(action)->trigger(); }

private slots:
    void init() {
        openScratch();
        ports_->plugIn(kModule);
        writeIni("[Midi]\r\nPort=nolv-test:in\r\nSystem=JACK\r\nAudition=1\r\n");
        start();
        QTRY_VERIFY_WITH_TIMEOUT(window_->midiLink().isOpen(), 10000);
        QVERIFY(openSetting());
        setting_->setPresetFolder(dir_->filePath("presets").toStdString());
        QApplication::setActiveWindow(setting_);
    }
    void cleanup() {
        setting_ = nullptr;
        closeScratch();
    }

    // Each kind of change: undone, the rows it changed are heard as they were;
    // redone, as it left them. The Edit menu names the step.
    void undoAndRedoAreHeard_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("undone");
        QTest::addColumn<QStringList>("redone");
        QTest::newRow("row set") << Change::SetRow << "「EFX Send Level to Reverb」の変更" << QStringList{kSendReverb40}
                                 << QStringList{kSendReverb39};
        // Untouched sends nothing: only undoing it is heard.
        QTest::newRow("row untouched") << Change::ClearRow << "「EFX Send Level to Reverb」を未設定に戻す"
                                       << QStringList{kSendReverb40} << QStringList{};
        // A type loads its defaults: the parameters set for it come again after it.
        QTest::newRow("type") << Change::Type << "ﾀｲﾌﾟ の選択" << QStringList{kTypeStereoEq, kLowGain12}
                              << QStringList{"F0 41 10 42 12 40 03 00 01 40 7C F7"};
        QTest::newRow("macro") << Change::Macro << "「Reverb Macro」の変更" << QStringList{kMacroHall1}
                               << QStringList{"F0 41 10 42 12 40 01 30 00 0F F7"};
        QTest::newRow("part switch") << Change::PartSwitch << "「A1 ｱｻｲﾝ・ﾊﾟｰﾄ」の変更" << QStringList{kAssignA1On}
                                     << QStringList{"F0 41 10 42 12 40 41 22 00 5D F7"};
        QTest::newRow("mix") << Change::Mix << "「A01 ﾚﾍﾞﾙ」の変更" << QStringList{kLevelA01}
                             << QStringList{"F0 41 10 42 12 40 11 19 65 31 F7"};
        // A01's strip: the level is at its default already; the rest is sent.
        QTest::newRow("mix strip defaults")
            << Change::StripDefaults << "A01 を音源の初期値に" << QStringList{}
            << QStringList{"F0 41 10 42 12 40 11 1C 40 53 F7", "F0 41 10 42 12 40 11 21 00 0E F7",
                           "F0 41 10 42 12 40 11 22 28 65 F7", "F0 41 10 42 12 40 11 2C 00 03 F7"};
        QTest::newRow("mix strip untouched")
            << Change::StripClear << "A01 をすべて未設定に戻す" << QStringList{kAssignA1On, kLevelA01} << QStringList{};
        QTest::newRow("clear all") << Change::ClearAll << "すべて未設定" << kBase << QStringList{};
        // The clipboard's setting: Room1 and nothing else.
        QTest::newRow("clipboard") << Change::Clipboard << "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ から" << kBase
                                   << QStringList{"F0 41 10 42 12 40 01 30 00 0F F7"};
        // A setup file: the base with the send at 39; only that row differs.
        QTest::newRow("file") << Change::File << "「setup.syx」を開く" << QStringList{kSendReverb40}
                              << QStringList{kSendReverb39};
        QTest::newRow("preset") << Change::Preset << "ﾌﾟﾘｾｯﾄ「Song A」の読み込み" << QStringList{kSendReverb40}
                                << QStringList{kSendReverb39};
        QTest::newRow("from the module") << Change::Module << "音源から読み込み" << QStringList{kSendReverb40}
                                         << QStringList{kSendReverb39};
    }
    void undoAndRedoAreHeard() {
        QFETCH(Change, change);
        QFETCH(QString, step);
        QFETCH(QStringList, undone);
        QFETCH(QStringList, redone);
        setting_->setSetting(Base());
        QVERIFY(ports_->receiveUntilQuiet(300).isEmpty());  // shown, not heard
        es::Setting minus1 = Base();
        minus1.SetSub(es::SubRow::SendReverb, 39);

        auto* sub = find<RowsTable>("tblSub");
        switch (change) {
        case Change::SetRow:
            QTest::keyClick(sub->bar(0), Qt::Key_Left);
            drainThrough(redone.last());
            break;
        case Change::ClearRow: QTest::keyClick(sub->bar(0), Qt::Key_Delete); break;
        case Change::Type:
            choose("cmbSetCategory", 4);  // Chorus: 16 HexaChorus
            drainThrough(redone.last());
            break;
        case Change::Macro:
            choose("cmbMacroReverb", 1);  // Room1
            drainThrough(redone.last());
            break;
        case Change::PartSwitch:
            choose("cmbAssignA1", 2);  // Off
            drainThrough(redone.last());
            break;
        case Change::Mix:
            QTest::keyClick(find<nolv::gui::MixSpinBox>("spnLevelA1"), Qt::Key_Up);
            drainThrough(redone.last());
            break;
        case Change::StripDefaults:
        case Change::StripClear: {
            const auto menu = find<nolv::gui::MixPage>("tblMix")->partMenu(0, std::nullopt);
            menu->findChild<QAction*>(change == Change::StripClear ? "actStripClear" : "actStripDefaults")->trigger();
            if (!redone.isEmpty()) drainThrough(redone.last());
            break;
        }
        case Change::ClearAll: find<QPushButton>("cmdClear")->click(); break;
        case Change::Clipboard: setting_->openText("F0 41 10 42 12 40 01 30 00 0F F7"); break;
        case Change::File: {
            QFile file(dir_->filePath("setup.syx"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QStringList messages = kBase;
            messages.replaceInStrings(kSendReverb40, kSendReverb39);
            for (const QString& m : messages) file.write(QByteArray::fromHex(m.toLatin1()));
            file.close();
            setting_->openFile(file.fileName());
            break;
        }
        case Change::Preset: {
            QVERIFY(es::SavePreset(dir_->filePath("presets").toStdString(), "Song A", minus1, 0x10).empty());
            setting_->setPresetFolder(dir_->filePath("presets").toStdString());
            find<QListWidget>("lstPresets")->setCurrentRow(0);
            find<QPushButton>("cmdPresetLoad")->click();
            break;
        }
        case Change::Module: setting_->setSetting(minus1); break;
        }
        QCOMPARE(dialogs_->shown.size(), 0);
        QCOMPARE(stack()->count(), 2);
        QCOMPARE(find<QAction>("actUndo")->text(), "元に戻す（&U）: " + step);

        trigger("actUndo");
        QVERIFY(setting_->setting() == Base());
        QCOMPARE(heard(static_cast<int>(undone.size())), undone);
        QCOMPARE(find<QAction>("actRedo")->text(), "やり直し（&R）: " + step);

        trigger("actRedo");
        QVERIFY(!(setting_->setting() == Base()));
        QCOMPARE(heard(static_cast<int>(redone.size())), redone);
    }

    // Moves of one row in a row are one step, whatever else came before; the keys
    // undo and redo wherever the focus is.
    void movesOfOneRowAreOneStep() {
        auto* sub = find<RowsTable>("tblSub");
        sub->bar(0)->setFocus();
        QTest::keyClick(sub->bar(0), Qt::Key_End);                               // 127
        QTest::keyClick(sub->bar(1), Qt::Key_End);                               // chorus send 127
        for (int i = 0; i < 3; ++i) QTest::keyClick(sub->bar(0), Qt::Key_Left);  // 124
        drainThrough("F0 41 10 42 12 40 03 17 7C 2A F7");
        QCOMPARE(stack()->count(), 3);

        QTest::keyClick(sub->bar(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(setting_->setting().sub(es::SubRow::SendReverb), es::Value(127));
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 03 17 7F 27 F7"});
        QTest::keyClick(sub->bar(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(setting_->setting().sub(es::SubRow::SendChorus), es::Value());
        QVERIFY(ports_->receiveUntilQuiet(300).isEmpty());  // untouched again: nothing to send
        QTest::keyClick(sub->bar(0), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 03 18 7F 26 F7"});
        QTest::keyClick(sub->bar(0), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 03 17 7C 2A F7"});
        QVERIFY(!find<QAction>("actRedo")->isEnabled());

        // On the mix page too, where a number can be typed.
        auto* level = find<nolv::gui::MixSpinBox>("spnLevelA1");
        level->setFocus();
        QTest::keyClick(level, Qt::Key_Up);
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 11 19 64 32 F7"});
        QTest::keyClick(level, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(level->text(), QStringLiteral("—"));
        QCOMPARE(stack()->index(), 3);

        // A move there and back again is no step.
        QTest::keyClick(sub->bar(1), Qt::Key_Left);
        QCOMPARE(stack()->count(), 4);
        QTest::keyClick(sub->bar(1), Qt::Key_Right);
        QCOMPARE(stack()->count(), 3);
        QCOMPARE(find<QAction>("actUndo")->text(),
                 QStringLiteral("元に戻す（&U）: 「EFX Send Level to Reverb」の変更"));
    }

    // A/B: switching sends the rows where the versions differ, as Send All sends;
    // the window says which one it shows; the switch and the copies are steps.
    void abSendsTheRowsThatDiffer() {
        auto* letter = find<QLabel>("lblAB");
        setting_->setSetting(Base());
        QCOMPARE(letter->text(), QStringLiteral("表示中: A"));
        trigger("actCopyAToB");
        QVERIFY(ports_->receiveUntilQuiet(300).isEmpty());  // A is shown: nothing changed on the module
        find<QPushButton>("btnAB")->click();
        QCOMPARE(letter->text(), QStringLiteral("表示中: B"));
        QVERIFY(ports_->receiveUntilQuiet(300).isEmpty());  // a copy: nothing differs

        // B: the reverb send one down and part A01 one louder.
        QTest::keyClick(find<RowsTable>("tblSub")->bar(0), Qt::Key_Left);
        QTest::keyClick(find<nolv::gui::MixSpinBox>("spnLevelA1"), Qt::Key_Up);
        drainThrough("F0 41 10 42 12 40 11 19 65 31 F7");

        QTest::keyClick(setting_, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(letter->text(), QStringLiteral("表示中: A"));
        QVERIFY(setting_->setting() == Base());
        QCOMPARE(heard(2), (QStringList{kSendReverb40, kLevelA01}));
        find<QPushButton>("btnAB")->click();
        QCOMPARE(heard(2), (QStringList{kSendReverb39, "F0 41 10 42 12 40 11 19 65 31 F7"}));
        // Undoing the switch is a switch too.
        QCOMPARE(find<QAction>("actUndo")->text(), QStringLiteral("元に戻す（&U）: A/B の切り替え"));
        trigger("actUndo");
        QCOMPARE(letter->text(), QStringLiteral("表示中: A"));
        QCOMPARE(heard(2), (QStringList{kSendReverb40, kLevelA01}));

        // B onto A, A shown: A changes and is heard as an edit; undone, as it was.
        trigger("actCopyBToA");
        QCOMPARE(heard(2), (QStringList{kSendReverb39, "F0 41 10 42 12 40 11 19 65 31 F7"}));
        QCOMPARE(find<QAction>("actUndo")->text(), QStringLiteral("元に戻す（&U）: B を A にｺﾋﾟｰ"));
        trigger("actUndo");
        QCOMPARE(heard(2), (QStringList{kSendReverb40, kLevelA01}));
        QVERIFY(setting_->setting() == Base());
    }
};

QTEST_MAIN(TestSettingUndo)
#include "tst_setting_undo.moc"
