// Hardware knobs in the Effect Setup window, on a recording input and output: a
// row's menu learns the next controller, turning it moves the row over its range
// and is heard (auditioning off), a fast knob is coalesced, the controller itself
// is never sent on, the binding survives a restart and can be forgotten.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include "gui/kit/value_scroll_bar.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/setting/mix_page.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "support/window_test.hpp"

using nolv::gui::RowsTable;
using nolv::gui::SettingWindow;
namespace es = nolv::effect_setting;

namespace {

const nolv::midi::PortInfo kModule{"nolv-test:in", nolv::midi::MidiSystem::Jack};
const nolv::midi::PortInfo kKnobs{"knobs:out", nolv::midi::MidiSystem::Jack};

nolv::gs::Bytes Hex(const char* text) { return nolv::gs::ReadHexText(text).bytes; }
QString Hex(const nolv::gs::Bytes& b) { return QString::fromStdString(nolv::gs::HexText(b)); }

}  // namespace

class TestSettingKnobs : public nolv::test::SettingWindowTest {
    Q_OBJECT

    // Both ports saved, auditioning off: a knob is heard all the same.
    void startWith(const QByteArray& more = {}) {
        writeIni("[Midi]\r\nPort=nolv-test:in\r\nSystem=JACK\r\nInPort=knobs:out\r\nInSystem=JACK\r\n" + more);
        restart();
    }
    // The program started (again) with the settings file as it is.
    void restart() {
        setting_ = nullptr;
        window_.reset();
        start();
        QVERIFY(
            QTest::qWaitFor([&] { return window_->midiLink().isOpen() && window_->midiLink().inputOpen(); }, 10000));
        QVERIFY(openSetting());
    }
    // Controllers turned; returns once the window has had them.
    void turn(const QList<nolv::gs::Bytes>& messages) {
        QSignalSpy arrived(&window_->midiLink(), &nolv::gui::MidiLink::received);
        ports_->deliver(kKnobs, messages);
        QVERIFY(arrived.wait(10000) || !arrived.isEmpty());
    }
    void menuEntry(const char* table, int row, const char* action) {
        const auto menu = nolv::test::Child<RowsTable>(setting_, table)->rowMenu(row);
        QVERIFY(menu);
        auto* entry = menu->findChild<QAction*>(QString::fromLatin1(action));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
    }
    QStringList heard(int count) {
        QStringList out;
        for (const auto& r : ports_->receiveExactly(count)) out << Hex(r.bytes);
        return out;
    }

private slots:
    void init() {
        openScratch();
        ports_->plugIn(kModule);
        ports_->plugInInput(kKnobs);
    }
    void cleanup() {
        setting_ = nullptr;
        closeScratch();
    }

    void aLearnedKnobMovesItsRow() {
        startWith();
        if (QTest::currentTestFailed()) return;
        auto* label = nolv::test::Child<QLabel>(setting_, "lblLearn");
        menuEntry("tblSub", 0, "actLearnController");  // EFX Send Level to Reverb
        QVERIFY(label->text().contains("EFX Send Level to Reverb"));
        // A note is no knob; the first controller is, and its turn moves nothing.
        turn({Hex("90 40 64"), Hex("B0 4A 10")});
        QTRY_VERIFY(label->text().isEmpty());
        QCOMPARE(QString::fromStdString(setting_->controllers().Text()), "reverb=1:74");
        QVERIFY(readIni().contains("Controllers=reverb=1:74"));
        QVERIFY(!setting_->setting().sub(es::SubRow::SendReverb));

        auto* stack = setting_->findChild<QUndoStack*>();
        const int steps = stack->count();
        turn({Hex("B0 4A 28")});
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 03 17 28 7E F7"});
        QCOMPARE(nolv::test::Child<RowsTable>(setting_, "tblSub")->bar(0)->value(), 40);
        // A fast knob: only the newest value is sure to be sent, and nothing piles up.
        QList<nolv::gs::Bytes> sweep;
        for (int v = 0; v < 128; ++v) sweep << nolv::gs::Bytes{0xB0, 0x4A, static_cast<std::uint8_t>(v)};
        turn(sweep);
        const auto got = ports_->receiveThrough(Hex("F0 41 10 42 12 40 03 17 7F 27 F7"));
        QVERIFY2(got.size() <= 3, qPrintable(QString::number(got.size())));
        for (const auto& r : got) QCOMPARE(r.bytes.front(), 0xF0);  // never the controller itself
        QCOMPARE(setting_->setting().sub(es::SubRow::SendReverb), 127);
        // One turn of the knob is one step to undo.
        QCOMPARE(stack->count(), steps + 1);
        // Another channel's controller 74 is another knob.
        turn({Hex("B1 4A 00")});
        QCOMPARE(setting_->setting().sub(es::SubRow::SendReverb), 127);
    }

    // An insertion parameter over its own range (01 Stereo-EQ's Low Gain, 52-76),
    // learned, still bound after a restart, forgotten from the Edit menu.
    void aBindingSurvivesARestartUntilForgotten() {
        startWith();
        if (QTest::currentTestFailed()) return;
        es::Setting s;
        s.SetType(1);
        setting_->setSetting(s);
        menuEntry("tblParams", 1, "actLearnController");
        turn({Hex("B1 07 40")});
        QCOMPARE(QString::fromStdString(setting_->controllers().Text()), "param2=2:7");

        restart();
        if (QTest::currentTestFailed()) return;
        setting_->setSetting(s);
        turn({Hex("B1 07 7F")});
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 03 04 4C 6D F7"});
        turn({Hex("B1 07 00")});
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 03 04 34 05 F7"});
        // The row's menu names its knob.
        const auto rowMenu = nolv::test::Child<RowsTable>(setting_, "tblParams")->rowMenu(1);
        QCOMPARE(rowMenu->findChild<QAction*>("actForgetController")->text(),
                 "ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&F） (Ch 2 CC 7)");

        auto* menu = setting_->findChild<QMenu*>(QStringLiteral("mnuControllers"));
        QVERIFY(menu);
        emit menu->aboutToShow();
        const auto entries = menu->actions();
        QVERIFY(!entries.isEmpty());
        QCOMPARE(entries.first()->text(), "解除: 「Low Gain」 ← Ch 2 CC 7");
        entries.first()->trigger();
        QVERIFY(setting_->controllers().empty());
        QVERIFY(!readIni().contains("param2"));
        turn({Hex("B1 07 7F")});
        QCOMPARE(setting_->setting().param(1), 52);
    }

    // A value of the Mix page learns from its own menu.
    void aMixValueLearnsFromItsMenu() {
        startWith();
        if (QTest::currentTestFailed()) return;
        const auto menu =
            nolv::test::Child<nolv::gui::MixPage>(setting_, "tblMix")->partMenu(1, nolv::tables::MixParam::Pan);  // A02
        menu->findChild<QAction*>("actLearnController")->trigger();
        QVERIFY(nolv::test::Child<QLabel>(setting_, "lblLearn")->text().contains("A02 ﾊﾟﾝ"));
        turn({Hex("B2 0A 40")});
        QCOMPARE(QString::fromStdString(setting_->controllers().Text()), "part2.pan=3:10");
        turn({Hex("B2 0A 00")});
        QCOMPARE(heard(1), QStringList{"F0 41 10 42 12 40 12 1C 00 12 F7"});
        QCOMPARE(nolv::test::Child<nolv::gui::MixSpinBox>(setting_, "spnPanA2")->value(), 0);
    }

    void learningWithoutAnInputSaysSo() {
        writeIni("[Midi]\r\nPort=nolv-test:in\r\nSystem=JACK\r\n");
        start();
        QApplication::setActiveWindow(window_.get());
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        setting_ = window_->findChild<SettingWindow*>(QStringLiteral("frmSetting"));
        QVERIFY(setting_);
        menuEntry("tblReverb", 0, "actLearnController");
        QCOMPARE(dialogs_->shown.size(), 1);
        QVERIFY(dialogs_->shown.last().text.contains("MIDI 入力元"));
        QVERIFY(nolv::test::Child<QLabel>(setting_, "lblLearn")->text().isEmpty());
    }
};

QTEST_MAIN(TestSettingKnobs)
#include "tst_setting_knobs.moc"
