// "音源の既定値を読み込む" from the whole-setting window's Edit menu, against the
// simulated module with made-up defaults on a private JACK server: the defaults
// learned are kept in the data folder and marked at once, and the module is left
// as it was; cancelled, or with a module that stops answering, the file stays as
// it was and the module is set back; no ports, a box. And the note of how many parameters "Only what differs" left out.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <optional>

#include "core/effect_setting/setting_messages.hpp"
#include "core/effect_setting/type_defaults.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/shell/main_window.hpp"
#include "midi/song.hpp"
#include "support/find_child.hpp"
#include "support/jack_server.hpp"
#include "support/simulated_module.hpp"
#include "support/songs.hpp"
#include "support/window_test.hpp"

using nolv::gui::RowsTable;
using nolv::gui::SettingWindow;
using Message = nolv::gs::Bytes;
namespace es = nolv::effect_setting;

namespace {

const nolv::midi::PortInfo kFakeOut{"gs-module:out", nolv::midi::MidiSystem::Jack};
const nolv::midi::PortInfo kFakeIn{"gs-module:in", nolv::midi::MidiSystem::Jack};
constexpr int kPatienceMs = 20000;
constexpr int kLearnMs = 150000;

// The simulated module's made-up defaults of Stereo -EQ (01 00), as nolv-cli's
// test has them, worked out by hand.
const char* const kStereoEqLine =
    "01 00  03=00 04=41 05=00 06=36 07=22 08=01 09=4B 0A=37 0B=02 0C=47 16=4C  # Stereo -EQ\n";
// What the stored file holds before a learning that must leave it alone.
const QByteArray kOldFile =
    "# learned before\n01 00  03=01 04=40 05=00 06=36 07=22 08=01 09=4B 0A=37 0B=02 0C=47 16=4C\n";

// The module holds Stereo -EQ with two parameters and the send to reverb other
// than its defaults: what learning must leave as it was.
es::Setting OnModule() {
    es::Setting s;
    s.SetType(1);
    s.SetParam(0, 1);
    s.SetParam(1, 60);
    s.SetSub(es::SubRow::SendReverb, 90);
    return s;
}

}  // namespace

class TstSettingLearn : public nolv::test::WindowTest {
    Q_OBJECT

    nolv::test::JackFixture jack_{{}};
    nolv::test::SimulatedModule* module_ = nullptr;
    QTemporaryDir data_;
    SettingWindow* setting_ = nullptr;

    QString file() const { return data_.filePath("nolv-manager/defaults-10.txt"); }
    QProgressDialog* progress() { return static_cast<QProgressDialog*>(nolv::test::ShownTopLevel("frmLearnDefaults")); }
    // What the module holds of its insertion effect as OnModule() sets it: the
    // type, the parameters of Stereo -EQ, the sends and the controls (40 03 xx).
    std::map<int, std::optional<int>> insertion() const {
        std::map<int, std::optional<int>> values;
        for (int low : {0x00, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                        0x0C, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F})
            values[low] = module_->value({0x40, 0x03, static_cast<std::uint8_t>(low)});
        return values;
    }
    // The addresses whose values differ, for the failure message.
    QString changed(const std::map<int, std::optional<int>>& before) const {
        QString out;
        for (const auto& [low, value] : insertion())
            if (before.at(low) != value)
                out += QStringLiteral(" %1: %2 -> %3")
                           .arg(low, 2, 16, QLatin1Char('0'))
                           .arg(before.at(low).value_or(-1))
                           .arg(value.value_or(-1));
        return out;
    }
    // A new simulated module with made-up defaults, both ports open, the module
    // holding OnModule() and the Effect Setup window open.
    void startWithModule() {
        ports_.reset();  // the real MIDI systems
        QString failed = jack_.ready();
        if (failed.isEmpty()) failed = jack_.newModule(0x10);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        module_ = &jack_.module();
        module_->setMadeUpDefaults(true);
        writeIni(
            "[Midi]\r\nPort=gs-module:in\r\nSystem=JACK\r\nInPort=gs-module:out\r\nInSystem=JACK\r\n"
            "ReplyTimeoutMs=5000\r\n");
        start();
        QVERIFY(QTest::qWaitFor([&] { return window_->midiLink().isOpen() && window_->midiLink().inputOpen(); },
                                kPatienceMs));
        std::vector<Message> messages;
        for (const auto& row : es::SettingRows(OnModule(), 0x10)) messages.push_back(row.bytes);
        window_->midiLink().send(messages);
        QTRY_COMPARE_WITH_TIMEOUT(module_->value({0x40, 0x03, 0x17}), std::optional<int>(90), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(module_->value({0x40, 0x03, 0x04}), std::optional<int>(60), kPatienceMs);
        setting_ = window_->openSettingWindow();
    }
    void learn() { nolv::test::Child<QAction>(setting_, "actLearnDefaults")->trigger(); }
    // The box that ends learning.
    QString box() {
        if (!QTest::qWaitFor([&] { return dialogs_->shown.size() > 0; }, kLearnMs)) return "<no box>";
        return dialogs_->shown.last().text;
    }

private slots:
    void initTestCase() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    }
    void cleanupTestCase() { jack_.end(); }
    void init() {
        QFile::remove(file());
        openScratch();
    }
    void cleanup() {
        setting_ = nullptr;
        window_.reset();
        module_ = nullptr;
        closeScratch();
    }

    // Every type learned: kept in the file, marked in the window at once, and the
    // module as it was.
    void learnsMarksAndSetsTheModuleBack() {
        startWithModule();
        if (QTest::currentTestFailed()) return;
        auto* only = nolv::test::Child<QCheckBox>(setting_, "chkChangesOnly");
        QVERIFY(!only->isEnabled());
        es::Setting shown;
        shown.SetType(1);
        shown.SetParam(1, 65);  // Low Gain at the module's made-up default
        setting_->setSetting(shown);
        auto* params = nolv::test::Child<RowsTable>(setting_, "tblParams");
        QCOMPARE(params->item(1, 2)->text(), QStringLiteral("+1 dB"));
        const auto before = insertion();

        learn();
        QCOMPARE(box(),
                 "64 種類の ﾀｲﾌﾟ の既定値を読み込み、「" + file() + "」に保存しました。\n音源は元どおりに戻しました。");
        QCOMPARE(dialogs_->shown.last().caption, QStringLiteral("音源の既定値を読み込む"));
        QVERIFY(!progress());
        QCOMPARE(params->item(1, 2)->text(), QStringLiteral("+1 dB (既定)"));
        QVERIFY(only->isEnabled());
        const QByteArray text = nolv::test::ReadFile(file());
        QVERIFY2(text.contains(kStereoEqLine), text.constData());
        QCOMPARE(text.count('\n'), 3 + 64);
        QTRY_COMPARE_WITH_TIMEOUT(changed(before), QString(), kPatienceMs);
        QCOMPARE(module_->value({0x40, 0x03, 0x04}), std::optional<int>(60));
    }

    // Cancelled, or the module stopping to answer, once a few types are learned:
    // the file stays as it was and the module is set back.
    void stoppedLeavesTheFileAndSetsTheModuleBack_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("expected");
        const QString kept = QStringLiteral("\n保存されている既定値はそのままです。\n音源は元どおりに戻しました。$");
        QTest::newRow("cancelled") << true << QStringLiteral("^既定値の読み込みを取り消しました。") + kept;
        QTest::newRow("module silent") << false
                                       << QStringLiteral("^既定値を読み込めませんでした: the module [^\\n]+") + kept;
    }
    void stoppedLeavesTheFileAndSetsTheModuleBack() {
        QFETCH(bool, cancel);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath(data_.filePath("nolv-manager")));
        {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(kOldFile), kOldFile.size());
        }
        startWithModule();
        if (QTest::currentTestFailed()) return;
        const auto before = insertion();
        learn();
        QTRY_VERIFY_WITH_TIMEOUT(progress() && progress()->value() >= 3, kLearnMs);
        const QString label = progress()->labelText();
        QVERIFY2(QRegularExpression("^\\d+/64 \\d\\d ").match(label).hasMatch(), qPrintable(label));
        if (cancel)
            QTest::mouseClick(nolv::test::Child<QPushButton>(progress(), "cmdLearnCancel"), Qt::LeftButton);
        else
            module_->setSilent(true);
        const QString shown = box();
        QVERIFY2(QRegularExpression(expected).match(shown).hasMatch(), qPrintable(shown));
        QCOMPARE(dialogs_->shown.last().caption, QStringLiteral("音源の既定値を読み込む"));
        QVERIFY(!progress());
        QCOMPARE(nolv::test::ReadFile(file()), kOldFile);
        QTRY_COMPARE_WITH_TIMEOUT(changed(before), QString(), kPatienceMs);
        QCOMPARE(dialogs_->shown.size(), 1);
    }

    // Without the ports nothing is sent: a box says which port to choose.
    void needsBothPorts() {
        ports_->plugIn(kFakeIn);
        writeIni("[Midi]\r\nPort=gs-module:in\r\nSystem=JACK\r\n");
        start();
        QTRY_VERIFY(window_->midiLink().isOpen());
        setting_ = window_->openSettingWindow();
        learn();
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown[0].caption, QStringLiteral("音源の既定値を読み込む"));
        QCOMPARE(dialogs_->shown[0].text,
                 QStringLiteral(
                     "MIDI 入力元 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」で音源の出力を選んでください。"));
        QVERIFY(ports_->receiveUntilQuiet(100).isEmpty());
        QVERIFY(!progress());
        QVERIFY(!QFile::exists(file()));
    }

    // Calculate and Save into song say how many parameters "Only what differs"
    // left out, in the main window's status bar; nothing is said while it is off.
    void saysHowManyWereLeftOut() {
        start();
        setting_ = window_->openSettingWindow();
        const QString song = dir_->filePath("song.mid");
        QCOMPARE(nolv::test::WriteWithMido(nolv::test::kMidoFormat0, song), QString());
        setting_->openFile(song);
        es::TypeDefaults learned;
        es::TypeParams stereoEq{};
        stereoEq[0] = 0;   // Low Freq
        stereoEq[1] = 65;  // Low Gain
        stereoEq[3] = 54;  // Hi Gain
        learned.Set(1, stereoEq);
        setting_->setDefaults(learned);
        es::Setting s;
        s.SetType(1);
        s.SetParam(0, 0);   // at its default
        s.SetParam(1, 65);  // at its default
        s.SetParam(3, 76);
        setting_->setSetting(s);
        QStatusBar* bar = window_->statusBar();
        bar->clearMessage();
        nolv::test::Child<QPushButton>(setting_, "cmdCalculate")->click();
        QCOMPARE(bar->currentMessage(), QString());
        nolv::test::Child<QCheckBox>(setting_, "chkChangesOnly")->click();
        nolv::test::Child<QPushButton>(setting_, "cmdCalculate")->click();
        const QString note = QStringLiteral("既定値と違うものだけ: ﾀｲﾌﾟ の既定値と同じ ﾊﾟﾗﾒｰﾀ 2 個を省きました。");
        QCOMPARE(bar->currentMessage(), note);
        bar->clearMessage();
        QVERIFY(setting_->saveIntoSong());
        QCOMPARE(bar->currentMessage(), note);
        const std::vector<Message> setup = nolv::midi::ReadSongFile(song.toStdString()).setupMessages();
        QVERIFY(std::find(setup.begin(), setup.end(), nolv::test::Hex("F0 41 10 42 12 40 03 06 4C 6B F7")) !=
                setup.end());  // Hi Gain 76 goes in
        QVERIFY(std::find(setup.begin(), setup.end(), nolv::test::Hex("F0 41 10 42 12 40 03 04 41 78 F7")) ==
                setup.end());  // Low Gain 65, its default, does not
    }
};

QTEST_MAIN(TstSettingLearn)
#include "tst_setting_learn.moc"
