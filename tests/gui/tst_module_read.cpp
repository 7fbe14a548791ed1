// Asking the module from the windows: "音源から読み込み" into the whole-setting
// window, and the "MIDI ﾓﾆﾀｰ" window. The monitor's lines, pause, clear, copy and
// .syx are checked through the recording stand-in for the MIDI systems; reading
// runs against the simulated module on a private JACK server: a setting written
// and read back, unanswered rows, Cancel, replies that must not be used, another
// device ID, answers the setting cannot hold, a module that answers nothing, a
// burst of ten thousand messages, no input port, and the input port going away.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "gui/midi/link_status.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/midi/module_read.hpp"
#include "gui/monitor/monitor_window.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/shell/main_window.hpp"
#include "support/config_home.hpp"
#include "support/fake_ports.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"
#include "support/jack_server.hpp"
#include "support/simulated_module.hpp"
#include "support/window_test.hpp"

using nolv::gui::MainWindow;
using nolv::gui::MonitorWindow;
using nolv::gui::PortDirection;
using nolv::gui::SettingWindow;
using Message = nolv::gs::Bytes;
using nolv::test::FakeDialogs;
using nolv::test::FakePorts;
namespace es = nolv::effect_setting;

namespace {

Message Hex(const char* text) { return nolv::gs::ReadHexText(text).bytes; }

const nolv::midi::PortInfo kFakeOut{"gs-module:out", nolv::midi::MidiSystem::Jack};
const nolv::midi::PortInfo kFakeIn{"gs-module:in", nolv::midi::MidiSystem::Jack};
constexpr int kPatienceMs = 20000;

// A setting with something in every part of it.
es::Setting Written() {
    es::Setting s;
    s.SetType(16);  // HexaChorus
    s.SetParam(0, 100);
    s.SetParam(3, 7);
    s.SetSub(es::SubRow::SendReverb, 90);
    s.SetSub(es::SubRow::Source1, 2);
    s.SetAssign(es::PartIndex(0, 3), es::Switch::On);
    s.SetEqSwitch(es::PartIndex(0, 5), es::Switch::Off);
    s.SetMacro(nolv::tables::EffectType::Reverb, 3);
    s.SetSysParam(nolv::tables::EffectType::Chorus, 1, 99);  // Level, 40 01 3A
    return s;
}

}  // namespace

class TstModuleRead : public nolv::test::WindowTest {
    Q_OBJECT

    nolv::test::JackFixture jack_{{}};
    nolv::test::SimulatedModule* module_ = nullptr;  // the fixture's, for a test on the real path
    // Both ports chosen as the user does: saved, and opened at the start. Each
    // reply is waited for as long as the program allows: on a loaded machine the
    // module's answer may come after the usual 300 ms, and a row it never answers
    // is still told, only later.
    void startWithPorts(const QByteArray& more = {}) {
        writeIni(
            "[Midi]\r\nPort=gs-module:in\r\nSystem=JACK\r\nInPort=gs-module:out\r\nInSystem=JACK\r\n"
            "ReplyTimeoutMs=5000\r\n" +
            more);
        start();
        QVERIFY(QTest::qWaitFor([&] { return window_->midiLink().isOpen() && window_->midiLink().inputOpen(); },
                                kPatienceMs));
    }
    MonitorWindow* monitor() {
        window_->findChild<QAction*>(QStringLiteral("mnuMonitor"))->trigger();
        return window_->findChild<MonitorWindow*>(QStringLiteral("frmMonitor"));
    }
    // Reads with the whole-setting window's button; the box that ends it.
    QString readFromModule(SettingWindow* setting) {
        const int boxes = dialogs_->shown.size();
        QTest::mouseClick(nolv::test::Child<QPushButton>(setting, "cmdReadModule"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return dialogs_->shown.size() > boxes; }, 90000)) return "<no box>";
        return dialogs_->shown.last().text;
    }
    QProgressDialog* progress() { return static_cast<QProgressDialog*>(nolv::test::ShownTopLevel("frmReadModule")); }

    // The real path: this run's JACK server and a new simulated module on it.
    void startJack(std::uint8_t deviceId = 0x10) {
        ports_.reset();
        QString failed = jack_.ready();
        if (failed.isEmpty()) failed = jack_.newModule(deviceId);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        module_ = &jack_.module();
    }

private slots:
    void cleanupTestCase() { jack_.end(); }
    void init() {
        openScratch();
        ports_->plugIn(kFakeIn);
        ports_->plugInInput(kFakeOut);
    }
    void cleanup() {
        window_.reset();
        module_ = nullptr;
        closeScratch();
    }

    // One line per message: time, the bytes, what it sets; invalid ones marked;
    // clocks and Active Sensing counted, not shown.
    void monitorShowsEachMessage() {
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        MonitorWindow* window = monitor();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("MIDI ﾓﾆﾀｰ"));
        ports_->deliver(kFakeOut, {Hex("F0 41 10 42 12 40 03 00 01 40 7C F7"),
                                   {0xFE},
                                   {0x90, 60, 100},
                                   Hex("F0 41 10 42 12 40 03 03 64 57 F7"),
                                   {0xF8},
                                   Hex("F0 41 10 42 12 40 03 03 64 56 F7")});
        QTRY_COMPARE(window->lineCount(), 4);
        const QStringList lines = window->lines();
        const QRegularExpression time("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d ");
        for (const QString& line : lines) QVERIFY2(time.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(lines[0].mid(12), QString("   F0 41 10 42 12 40 03 00 01 40 7C F7   EFX Type: 16 HexaChorus"));
        QCOMPARE(lines[1].mid(12), QString("   90 3C 64   Note On ch 1: note 60, 100"));
        QCOMPARE(lines[2].mid(12), QString(" × F0 41 10 42 12 40 03 03 64 57 F7   invalid: checksum 57, expected 56"));
        QVERIFY2(lines[3].mid(12).startsWith("   F0 41 10 42 12 40 03 03 64 56 F7   EFX Parameter: "),
                 qPrintable(lines[3]));
        const QString status = nolv::test::Child<QLabel>(window, "lblMonitorStatus")->text();
        QVERIFY2(status.contains("受信 6 件、表示 4 行 (最大 20000)、ｸﾛｯｸ/Active Sensing 2 件は非表示"),
                 qPrintable(status));
        // Shown when asked for.
        nolv::test::Child<QCheckBox>(window, "chkHeartbeat")->setChecked(true);
        ports_->deliver(kFakeOut, {{0xFE}});
        QTRY_COMPARE(window->lineCount(), 5);
        QVERIFY(window->lines()[4].endsWith("   FE   Active Sensing"));
    }

    void monitorPausesClearsCopiesAndSaves() {
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        MonitorWindow* window = monitor();
        auto* pause = nolv::test::Child<QPushButton>(window, "cmdPause");
        QTest::mouseClick(pause, Qt::LeftButton);
        ports_->deliver(kFakeOut, {{0x90, 60, 100}});
        QTest::qWait(100);
        QCOMPARE(window->lineCount(), 0);
        QTest::mouseClick(pause, Qt::LeftButton);
        const Message reset = Hex("F0 41 10 42 12 40 00 7F 00 41 F7");
        const Message request = Hex("F0 41 10 42 11 40 03 00 00 00 02 3B F7");
        ports_->deliver(kFakeOut, {reset, {0xC0, 5}, request});
        QTRY_COMPARE(window->lineCount(), 3);
        QVERIFY(window->lines()[2].endsWith("Data Request 1 (RQ1): 40 03 00, size 2"));

        QTest::mouseClick(nolv::test::Child<QPushButton>(window, "cmdCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), window->lines().join('\n'));

        // Only system-exclusive messages go into the file, and never a request.
        const QString path = dir_->filePath("monitor.syx");
        dialogs_->savePaths << path;
        QTest::mouseClick(nolv::test::Child<QPushButton>(window, "cmdSaveSyx"), Qt::LeftButton);
        QCOMPARE(nolv::test::ReadFile(path),
                 QByteArray(reinterpret_cast<const char*>(reset.data()), qsizetype(reset.size())));

        QTest::mouseClick(nolv::test::Child<QPushButton>(window, "cmdClear"), Qt::LeftButton);
        QCOMPARE(window->lineCount(), 0);
        QCOMPARE(window->lines(), QStringList());
        QCOMPARE(dialogs_->shown.size(), 0);
    }

    // At most the bound is kept: the oldest lines go.
    void monitorKeepsABoundedNumberOfLines() {
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        MonitorWindow* window = monitor();
        window->setMaxLines(100);
        QList<Message> many;
        for (int i = 0; i < 1000; ++i) many << Message{0xB0, 7, std::uint8_t(i % 128)};
        ports_->deliver(kFakeOut, many);
        QTRY_VERIFY(nolv::test::Child<QLabel>(window, "lblMonitorStatus")->text().contains("受信 1000 件"));
        QCOMPARE(window->lineCount(), 100);
        QCOMPARE(window->lines().size(), 100);
        QCOMPARE(window->kept().front(), (Message{0xB0, 7, std::uint8_t(900 % 128)}));
        QVERIFY(window->lines().last().endsWith(QString("Control Change ch 1: CC7 = %1").arg(999 % 128)));
    }

    // Without an input port nothing is asked: the box says which port to choose.
    void readNeedsAnInputPort() {
        writeIni("[Midi]\r\nPort=gs-module:in\r\nSystem=JACK\r\n");
        start();
        QTRY_VERIFY(window_->midiLink().isOpen());
        window_->findChild<QAction*>(QStringLiteral("mnuReadModule"))->trigger();
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown[0].caption, QString("音源から読み込み"));
        QCOMPARE(dialogs_->shown[0].text,
                 QString("MIDI 入力元 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」で音源の出力を選んでください。"));
        QVERIFY(ports_->receiveUntilQuiet(100).isEmpty());
        QVERIFY(!progress());
    }

    // A setting written to the module reads back the same, every row answered.
    void readsBackWhatWasWritten() {
        startJack();
        if (QTest::currentTestFailed()) return;
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        SettingWindow* setting = window_->openSettingWindow();
        window_->midiLink().send([] {
            std::vector<Message> messages;
            for (const auto& row : es::SettingRows(Written(), 0x10)) messages.push_back(row.bytes);
            return messages;
        }());
        QTRY_VERIFY_WITH_TIMEOUT(module_->value({0x40, 0x01, 0x3A}) == std::optional<int>(99), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            module_->value(nolv::gs::PartAddress(5, nolv::gs::kPartEqSwitchLow)) == std::optional<int>(0), kPatienceMs);
        module_->forgetReceived();

        const QString box = readFromModule(setting);
        QVERIFY2(box.startsWith("音源から "), qPrintable(box));
        QVERIFY2(!box.contains("応答のなかった"), qPrintable(box));
        const es::Setting read = setting->setting();
        const es::Setting written = Written();
        QCOMPARE(read.type(), written.type());
        for (int p = 0; p < 10; ++p)
            if (written.param(p)) QCOMPARE(read.param(p), written.param(p));
        for (const es::Field& f : es::Fields())
            if (es::FieldValue(written, f)) QCOMPARE(es::FieldValue(read, f), es::FieldValue(written, f));
        // Every row is set now, those not written at the module's defaults.
        QCOMPARE(read.sub(es::SubRow::SendChorus), std::optional<int>(0));
        QCOMPARE(read.assign(es::PartIndex(0, 1)), es::Switch::Off);
        // Only requests went out, one at a time, and none of them into a file.
        const auto received = module_->received();
        QVERIFY(!received.empty());
        for (const Message& m : received) QVERIFY(nolv::gs::RequestOf(m));
        QVERIFY(!progress());
    }

    // Rows the module does not answer stay untouched and are listed.
    void listsUnansweredRows() {
        startJack();
        if (QTest::currentTestFailed()) return;
        module_->ignore({0x40, 0x03, 0x17});
        module_->ignore(nolv::gs::PartAddress(1, nolv::gs::kPartAssignLow));
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        SettingWindow* setting = window_->openSettingWindow();
        const QString box = readFromModule(setting);
        QVERIFY2(box.contains("応答のなかった項目 (2) は未設定です:\n  reverb (40 03 17)\n  part1 (40 41 22)"),
                 qPrintable(box));
        QCOMPARE(setting->setting().sub(es::SubRow::SendReverb), std::nullopt);
        QCOMPARE(setting->setting().assign(es::PartIndex(0, 1)), es::Switch::Untouched);
        QCOMPARE(setting->setting().sub(es::SubRow::SendChorus), std::optional<int>(0));
    }

    // Cancel: nothing more is asked and the window keeps its setting.
    void cancelLeavesTheWindowAsItWas() {
        startJack();
        if (QTest::currentTestFailed()) return;
        module_->setReplyDelay(std::chrono::milliseconds(100));
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        SettingWindow* setting = window_->openSettingWindow();
        es::Setting before;
        before.SetSub(es::SubRow::SendDelay, 33);
        setting->setSetting(before);
        QTest::mouseClick(nolv::test::Child<QPushButton>(setting, "cmdReadModule"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(progress(), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(module_->requests() >= 3, kPatienceMs);
        QTest::mouseClick(nolv::test::Child<QPushButton>(progress(), "cmdReadCancel"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!progress(), kPatienceMs);
        const int asked = module_->requests();
        QTest::qWait(500);
        QCOMPARE(module_->requests(), asked);
        QVERIFY(setting->setting() == before);
        QCOMPARE(dialogs_->shown.size(), 0);
    }

    // Replies that are not right are shown in the monitor and never applied.
    void showsBadRepliesWithoutApplyingThem() {
        startJack();
        if (QTest::currentTestFailed()) return;
        // Reverb send level 90, but with a wrong checksum; part 1 answered with another device ID.
        module_->answerWith({0x40, 0x03, 0x17}, Hex("F0 41 10 42 12 40 03 17 5A 4D F7"));
        module_->answerWith(nolv::gs::PartAddress(1, nolv::gs::kPartAssignLow),
                            Hex("F0 41 11 42 12 40 41 22 01 5C F7"));
        // The send level to delay never answered. (An answer after its request timed
        // out is the reader's own test: here it would race the machine's load.)
        module_->ignore({0x40, 0x03, 0x19});
        // A timeout a busy machine does not reach: only the rows above go unanswered.
        startWithPorts("ReplyTimeoutMs=2000\r\n");
        if (QTest::currentTestFailed()) return;
        MonitorWindow* window = monitor();
        window->setMaxLines(5000);
        SettingWindow* setting = window_->openSettingWindow();
        const QString box = readFromModule(setting);
        // Each asked twice in its block and twice alone.
        QVERIFY2(box.contains("使えない返答が 8 件ありました (MIDI ﾓﾆﾀｰ に表示されます)。"), qPrintable(box));
        QVERIFY2(
            box.contains(
                "応答のなかった項目 (3) は未設定です:\n  reverb (40 03 17)\n  delay (40 03 19)\n  part1 (40 41 22)"),
            qPrintable(box));
        QCOMPARE(setting->setting().sub(es::SubRow::SendReverb), std::nullopt);
        QCOMPARE(setting->setting().sub(es::SubRow::SendDelay), std::nullopt);
        QCOMPARE(setting->setting().sub(es::SubRow::SendChorus), std::optional<int>(0));
        QCOMPARE(setting->setting().assign(es::PartIndex(0, 1)), es::Switch::Untouched);
        const QStringList lines = window->lines();
        QCOMPARE(lines
                     .filter("F0 41 10 42 12 40 03 17 5A 4D F7   invalid: checksum 4D, expected 4C   ← "
                             "読み込みには使いません: checksum 4D, expected 4C")
                     .size(),
                 4);
        QCOMPARE(lines.filter("← 読み込みには使いません: device ID 11, expected 10").size(), 4);
        // The type, the system effects, the EQ, the other 6 sends alone, part 1's EQ
        // switch alone, the other 31 parts' switches and the 32 parts' mix.
        QCOMPARE(lines.filter("← 読み込みの返答").size(), 1 + 1 + 1 + 6 + 1 + 31 + 32);
    }

    // An answer the setting cannot hold: the box names the row and why, and the
    // row stays untouched.
    void namesTheRowsItRefused() {
        startJack();
        if (QTest::currentTestFailed()) return;
        module_->hold({0x40, 0x01, 0x38}, 0x7F);
        startWithPorts("ReplyTimeoutMs=2000\r\n");
        if (QTest::currentTestFailed()) return;
        SettingWindow* setting = window_->openSettingWindow();
        const QString box = readFromModule(setting);
        QVERIFY2(box.contains("設定にできない値が返ってきた項目 (1) は未設定です:\n"
                              "  chorus.macro (40 01 38): value 127 for Chorus macro is outside 0-7"),
                 qPrintable(box));
        QVERIFY2(!box.contains("応答のなかった") && !box.contains("使えない返答"), qPrintable(box));
        QCOMPARE(dialogs_->shown.last().icon, nolv::gui::Dialogs::Icon::Warning);
        QCOMPARE(setting->setting().macro(nolv::tables::EffectType::Chorus), std::nullopt);
        QCOMPARE(setting->setting().macro(nolv::tables::EffectType::Reverb), std::optional<int>(4));
    }

    // A module that answers nothing: three requests, then the box says so and
    // the window keeps its setting.
    void saysSoonWhenTheModuleIsSilent() {
        startJack();
        if (QTest::currentTestFailed()) return;
        module_->setSilent(true);
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        SettingWindow* setting = window_->openSettingWindow();
        es::Setting before;
        before.SetSub(es::SubRow::SendDelay, 33);
        setting->setSetting(before);
        QCOMPARE(readFromModule(setting), QString("音源が応答しませんでした。何も変えていません。\n"
                                                  "MIDI 出力先、MIDI 入力元 と 音源の ﾃﾞﾊﾞｲｽ ID を確かめてください。"));
        QCOMPARE(module_->requests(), 3);
        QVERIFY(setting->setting() == before);
    }

    // Another device ID, as the settings say: requests carry it, replies must.
    void readsAModuleOfAnotherDeviceId() {
        startJack(0x11);
        if (QTest::currentTestFailed()) return;
        startWithPorts("DeviceId=11\r\n");
        if (QTest::currentTestFailed()) return;
        SettingWindow* setting = window_->openSettingWindow();
        const QString box = readFromModule(setting);
        QVERIFY2(!box.contains("応答のなかった"), qPrintable(box));
        QCOMPARE(setting->setting().sub(es::SubRow::SendReverb), std::optional<int>(40));
        QCOMPARE(module_->received().front(), Hex("F0 41 11 42 11 40 03 00 00 00 02 3B F7"));
        // The windows' own messages carry it too.
        window_->calculate();
        QWidget* result = nolv::test::ShownTopLevel("frmInsMsg");
        QVERIFY(result);
        QCOMPARE(nolv::test::RowText(result, "Text1"), QString("F0 41 11 42 12 40 03 00 01 00 3C F7"));
    }

    // Ten thousand messages at once: every one shown under the bound, in order;
    // above it only the newest are kept.
    void monitorTakesABurst() {
        startJack();
        if (QTest::currentTestFailed()) return;
        module_->setActiveSensing(false);
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        MonitorWindow* window = monitor();
        std::vector<Message> burst;
        for (int i = 0; i < 10000; ++i) burst.push_back({0xB0, std::uint8_t(i / 128 % 128), std::uint8_t(i % 128)});
        module_->send(burst);
        QTRY_COMPARE_WITH_TIMEOUT(window->lineCount(), 10000, 60000);
        QVERIFY(std::equal(window->kept().begin(), window->kept().end(), burst.begin()));
        QCOMPARE(window->lines().size(), 10000);
        QCOMPARE(window_->midiLink().inputDropped(), std::uint64_t(0));

        window->setMaxLines(2000);
        module_->send(burst);
        auto* status = nolv::test::Child<QLabel>(window, "lblMonitorStatus");
        QTRY_VERIFY2_WITH_TIMEOUT(status->text().contains("受信 20000 件"), qPrintable(status->text()), 60000);
        QCOMPARE(window->lineCount(), 2000);
        QCOMPARE(window->lines().size(), 2000);
        QVERIFY(std::equal(window->kept().begin(), window->kept().end(), burst.end() - 2000));
    }

    // The input port goes away, and then the whole module: said once where
    // the ports are shown, nothing stops, and it is taken again when it is back.
    void goesOnWhenTheInputPortVanishes() {
        startJack();
        if (QTest::currentTestFailed()) return;
        startWithPorts();
        if (QTest::currentTestFailed()) return;
        MonitorWindow* window = monitor();
        module_->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window_->midiLink().inputOpen(), kPatienceMs);
        const QString status = nolv::test::Child<nolv::gui::LinkStatus>(window_.get(), "lblMidiLink")->fullText();
        QVERIFY2(status.endsWith("／ MIDI 入力: gs-module:out (JACK) から受け取れません ─ ﾎﾟｰﾄ が見つかりません。"),
                 qPrintable(status));
        QVERIFY2(nolv::test::Child<QLabel>(window, "lblMonitorStatus")
                     ->text()
                     .startsWith("MIDI 入力元「gs-module:out」(JACK) から受け取れません: ﾎﾟｰﾄ が見つかりません。"),
                 qPrintable(nolv::test::Child<QLabel>(window, "lblMonitorStatus")->text()));
        // Reading now says why it cannot.
        SettingWindow* setting = window_->openSettingWindow();
        QTest::mouseClick(nolv::test::Child<QPushButton>(setting, "cmdReadModule"), Qt::LeftButton);
        QCOMPARE(dialogs_->shown.size(), 1);
        QVERIFY(dialogs_->shown[0].text.startsWith("MIDI 出力先 が開いていません。"));

        QVERIFY(module_->open());
        QTRY_VERIFY_WITH_TIMEOUT(window_->midiLink().inputOpen() && window_->midiLink().isOpen(), kPatienceMs);
        module_->send({{0x90, 64, 1}});
        QTRY_VERIFY_WITH_TIMEOUT(!window->lines().filter("Note On ch 1: note 64, 1").isEmpty(), kPatienceMs);
        QCOMPARE(dialogs_->shown.size(), 1);
    }
};

QTEST_MAIN(TstModuleRead)
#include "tst_module_read.moc"
