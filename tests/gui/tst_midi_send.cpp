// The windows' MIDI output. The port is chosen through the chooser as a user
// does; Send, Send All, auditioning, failures, saving and the settings are
// checked with what arrives and what is written, through a recording stand-in
// for the MIDI systems (no JACK server needed). The last tests take the real
// path: a private JACK server with the dummy backend and an input port of the
// test's own, running and then stopped (SIGSTOP).

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <chrono>
#include <memory>

#include "gui/kit/settings_file.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/shell/main_window.hpp"
#include "midi/port_module.hpp"
#include "support/config_home.hpp"
#include "support/fake_ports.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"
#include "support/jack_server.hpp"
#include "support/window_test.hpp"

using nolv::gui::MainWindow;
using Message = nolv::gs::Bytes;
using nolv::test::FakeDialogs;
using nolv::test::FakePorts;
using nolv::test::MsSince;
using nolv::test::Received;
using nolv::test::TestInput;

namespace {

// The insertion sheet at start: effect type 01 00 (Stereo-EQ), part 1 assigned,
// and the first parameter (Low Freq, 40 03 03) at its minimum.
const Message kTypeStereoEq{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x00, 0x3C, 0xF7};
const Message kAssignPart1On{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x41, 0x22, 0x01, 0x5C, 0xF7};
const Message kLowFreqMin{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x03, 0x00, 0x3A, 0xF7};
// Chorus: effect type 01 40 (16 HexaChorus); its first parameter Pre Dly is 40 03 03 too.
const Message kTypeHexaChorus{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x00, 0x01, 0x40, 0x7C, 0xF7};
const Message kPreDly100{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x03, 0x64, 0x56, 0xF7};

QList<Message> Bytes(const QList<Received>& got) {
    QList<Message> bytes;
    for (const Received& r : got) bytes << r.bytes;
    return bytes;
}

// A hung step is given up after kPortWait; this much more is allowed for a busy machine.
constexpr int kPortWaitMs = int(std::chrono::milliseconds(nolv::midi::kPortWait).count());
constexpr int kBoundMs = kPortWaitMs + 3000;
const QString kNoAnswer = QStringLiteral("JACK ｻｰﾊﾞｰ が 3 秒以内に応答しませんでした。");

// The longest time the event loop went without a turn while it ran: a window
// that waited on a MIDI system would show the whole wait here, kPortWait, where a
// busy machine shows a fraction of it.
class LoopWatch {
public:
    LoopWatch() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [this] { longest_ = std::max(longest_, since_.restart()); });
        timer_.start(20);
        since_.start();
    }
    qint64 longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

QByteArray Concat(const QList<Message>& messages) {
    QByteArray all;
    for (const Message& m : messages) all.append(reinterpret_cast<const char*>(m.data()), qsizetype(m.size()));
    return all;
}

}  // namespace

class TstMidiSend : public nolv::test::WindowTest {
    Q_OBJECT

    nolv::test::JackFixture jack_{{.input = true}};
    TestInput& input_ = jack_.input();

    // Opens the chooser from the menu and waits for its listing.
    QWidget* openChooser() {
        find<QAction>("mnuMidiPort")->trigger();
        QWidget* chooser = nolv::test::ShownTopLevel("frmMidiPort");
        if (!chooser) return nullptr;
        auto* ok = nolv::test::Child<QPushButton>(chooser, "cmdMidiOK");
        return QTest::qWaitFor([&] { return ok->isEnabled(); }, kBoundMs) ? chooser : nullptr;
    }
    // Presses OK and waits until the chooser closed (empty) or says why it stays.
    QString pressOk(QWidget* chooser) {
        QPointer<QWidget> open(chooser);
        auto* ok = nolv::test::Child<QPushButton>(chooser, "cmdMidiOK");
        QTest::mouseClick(ok, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !open || !open->isVisible() || ok->isEnabled(); }, kBoundMs))
            return "<no answer>";
        if (open && open->isVisible()) return nolv::test::Child<QLabel>(chooser, "lblMidiStatus")->text();
        return QString();
    }
    // Opens the chooser from the menu, selects the entry with this name (and
    // system) and presses OK; returns the chooser's status line when it stays open
    // (the port did not open), empty when it closed.
    QString chooseInMenu(const QString& name, const QString& system = "JACK") {
        QWidget* chooser = openChooser();
        if (!chooser) return "<no chooser>";
        auto* list = nolv::test::Child<QTreeWidget>(chooser, "lstMidiPort");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) == name && item->text(1) == system) list->setCurrentItem(item);
        }
        if (list->currentItem()->text(0) != name) return "<not listed: " + name + ">";
        return pressOk(chooser);
    }
    QWidget* calculate() {
        window_->calculate();
        return nolv::test::ShownTopLevel("frmInsMsg");
    }
    QPushButton* button(QWidget* window, const char* name) { return nolv::test::Child<QPushButton>(window, name); }
    Message rowBytes(QWidget* window, const char* messageName) {
        return nolv::gs::ReadHexText(nolv::test::RowText(window, messageName).toStdString()).bytes;
    }

    // The real path: this run's JACK server and the test's own port on it.
    void startJack() {
        ports_.reset();
        const QString failed = jack_.ready();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

private slots:
    void cleanupTestCase() { jack_.end(); }
    void init() {
        openScratch();
        ports_->plugIn(TestInput::Port());
    }
    void cleanup() { closeScratch(); }

    void startsWithoutMidiSupport();
    void sendButtonsWaitForAPort();
    void sendsOneRow();
    void sendsAllRowsInOrder();
    void auditionsTheLastValue();
    void auditionsNothingWhenOff();
    void auditionsTheMixPage();
    void reportsAPortThatWentAway();
    void chooserKeepsAPortThatCannotOpen();
    void savesSyx();
    void savesMidReadByMido();
    void reportsAFailedSave();
    void keepsPortAndAuditionInTheSettings();
    void saysOnceWhenTheSavedPortIsMissing();
    void staysUsableWhileTheSystemHangs();
    void reportsASystemThatStopsTaking();
    void sendsAllThroughARealJackPort();
    void staysUsableWhenTheJackServerHangs();
};

// No MIDI library is linked to the program, and a start with no saved port
// loads no MIDI module.
void TstMidiSend::startsWithoutMidiSupport() {
    QProcess ldd;
    ldd.start("ldd", {NOLV_MANAGER_EXE});
    QVERIFY(ldd.waitForFinished(30000));
    const QString linked = QString::fromUtf8(ldd.readAllStandardOutput());
    QVERIFY2(linked.contains("libQt6Widgets"), qPrintable(linked));
    for (const char* library : {"libjack", "librtmidi", "libasound"})
        QVERIFY2(!linked.contains(library), qPrintable(linked));

    ports_.reset();  // the real systems
    start();
    calculate();
    QTest::qWait(100);
    QVERIFY(!nolv::midi::PortModuleLoaded());
}

void TstMidiSend::sendButtonsWaitForAPort() {
    start();
    QWidget* result = calculate();
    QVERIFY(result);
    for (const char* name : {"cmdSend0", "cmdSend1", "cmdSend2", "cmdSendAll"}) {
        QVERIFY2(!button(result, name)->isEnabled(), name);
    }
    QCOMPARE(button(result, "cmdSend0")->text(), QString("Send"));
    QCOMPARE(button(result, "cmdSendAll")->text(), QString("Send &All"));
    QCOMPARE(button(result, "cmdSave")->text(), QString("保存（&S）…"));
    QVERIFY(button(result, "cmdSave")->isEnabled());
    // Choosing the port while the window is open enables its Send buttons.
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QVERIFY(!nolv::test::ShownTopLevel("frmMidiPort"));
    for (const char* name : {"cmdSend0", "cmdSend1", "cmdSend2", "cmdSendAll"}) {
        QVERIFY2(button(result, name)->isEnabled(), name);
    }
    // "(なし)" closes it again.
    QCOMPARE(chooseInMenu("(なし)", ""), QString());
    QVERIFY(!button(result, "cmdSend0")->isEnabled());
    QVERIFY(!window_->midiLink().isOpen());
}

void TstMidiSend::sendsOneRow() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QWidget* result = calculate();
    QVERIFY(button(result, "cmdSend1")->isEnabled());
    QTest::mouseClick(button(result, "cmdSend1"), Qt::LeftButton);
    QCOMPARE(Bytes(ports_->receiveExactly(1)), QList<Message>{kAssignPart1On});
    QTest::mouseClick(button(result, "cmdSend0"), Qt::LeftButton);
    QCOMPARE(Bytes(ports_->receiveExactly(1)), QList<Message>{kTypeStereoEq});
    QCOMPARE(dialogs_->shown.size(), 0);
}

void TstMidiSend::sendsAllRowsInOrder() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QWidget* result = calculate();
    QCOMPARE(rowBytes(result, "Text3"), kLowFreqMin);
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(button(result, "cmdSendAll"), Qt::LeftButton);
    const QList<Received> got = ports_->receiveExactly(3);
    QCOMPARE(Bytes(got), (QList<Message>{kTypeStereoEq, kAssignPart1On, kLowFreqMin}));
    // The ordinary gap lies between them. JACK may hand several over in one cycle
    // when it runs late, but none can arrive before it was sent.
    QVERIFY2(MsSince(start, got[1]) >= 20 - 1, qPrintable(QString::number(MsSince(start, got[1]))));
    QVERIFY2(MsSince(start, got[2]) >= 40 - 1, qPrintable(QString::number(MsSince(start, got[2]))));
}

void TstMidiSend::auditionsTheLastValue() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QAction* audition = find<QAction>("mnuMidiAudition");
    QVERIFY(!audition->isChecked());
    audition->trigger();
    QVERIFY(audition->isChecked());
    auto* category = find<QComboBox>("cmbEffType");
    category->setCurrentIndex(category->findText("Chorus"));
    // The type change is heard at once.
    QCOMPARE(Bytes(ports_->receiveExactly(1)), QList<Message>{kTypeHexaChorus});
    // The value moved quickly: ten steps at a time faster than one can go out
    // (nothing goes out while they come), then until one has gone out. Only the
    // newest of each ten is heard, however slow the machine.
    auto* bar = find<QScrollBar>("scrIns");
    QCOMPARE(bar->value(), 0);
    for (int i = 1; i <= 100; ++i) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (i % 10 == 0) {
            const int before = ports_->handed();
            QVERIFY(QTest::qWaitFor([&] { return ports_->handed() > before; }, FakePorts::kPatienceMs));
        }
    }
    QCOMPARE(bar->value(), 100);
    const QList<Received> got = ports_->receiveThrough(kPreDly100);
    QList<int> values;
    for (const Received& r : got) {
        // Pre Dly values only, each with its own checksum.
        QCOMPARE(r.bytes.size(), std::size_t(11));
        QCOMPARE(Message(r.bytes.begin(), r.bytes.begin() + 8), Message(kPreDly100.begin(), kPreDly100.begin() + 8));
        QCOMPARE(int(r.bytes[9]), (128 - (0x46 + r.bytes[8]) % 128) % 128);
        values << r.bytes[8];
    }
    QCOMPARE(values, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    QCOMPARE(dialogs_->shown.size(), 0);
}

void TstMidiSend::auditionsNothingWhenOff() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QVERIFY(!find<QAction>("mnuMidiAudition")->isChecked());
    find<QScrollBar>("scrIns")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    auto* category = find<QComboBox>("cmbEffType");
    category->setCurrentIndex(category->findText("Chorus"));
    QVERIFY(ports_->receiveUntilQuiet(200).isEmpty());
}

// Each part's mix heard through the port as it is set, at the part's own address:
// part 10 at 40 10 .., part 11 at 40 1A .., port B's part 1 at 50 11 ...
void TstMidiSend::auditionsTheMixPage() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    find<QAction>("mnuMidiAudition")->trigger();
    find<QAction>("mnuSetting")->trigger();
    auto* setting = window_->findChild<QWidget*>(QStringLiteral("frmSetting"));
    QVERIFY(setting);
    for (const char* name : {"spnLevelA10", "spnReverbA11", "spnDelayB1"}) {
        auto* box = nolv::test::Child<QSpinBox>(setting, name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);  // untouched to the module's default
    }
    QCOMPARE(Bytes(ports_->receiveExactly(3)),
             (QList<Message>{{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x10, 0x19, 0x64, 0x33, 0xF7},
                             {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x22, 0x28, 0x5C, 0xF7},
                             {0xF0, 0x41, 0x10, 0x42, 0x12, 0x50, 0x11, 0x2C, 0x00, 0x73, 0xF7}}));
    QCOMPARE(dialogs_->shown.size(), 0);
}

void TstMidiSend::reportsAPortThatWentAway() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QWidget* result = calculate();
    ports_->unplug(TestInput::Port());  // the port goes away
    QTest::mouseClick(button(result, "cmdSendAll"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_->shown.size(), 1, 10000);
    QCOMPARE(dialogs_->shown[0].text,
             QString("MIDI 出力先「nolv-test:in」(JACK) に送信できません。\nﾎﾟｰﾄ が見つかりません。"));
    QCOMPARE(dialogs_->shown[0].icon, FakeDialogs::Icon::Warning);
    QVERIFY(!button(result, "cmdSend0")->isEnabled());
    QVERIFY(!button(result, "cmdSendAll")->isEnabled());
    QVERIFY(window_->isVisible());

    // The port is back and chosen again: Send works with the same window.
    ports_->plugIn(TestInput::Port());
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QVERIFY(button(result, "cmdSend0")->isEnabled());
    QTest::mouseClick(button(result, "cmdSend0"), Qt::LeftButton);
    QCOMPARE(Bytes(ports_->receiveExactly(1)), QList<Message>{kTypeStereoEq});
    QCOMPARE(dialogs_->shown.size(), 1);
}

void TstMidiSend::chooserKeepsAPortThatCannotOpen() {
    start();
    QWidget* chooser = openChooser();
    QVERIFY(chooser);
    auto* list = nolv::test::Child<QTreeWidget>(chooser, "lstMidiPort");
    QCOMPARE(list->topLevelItem(0)->text(0), QString("(なし)"));
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    const auto found = list->findItems("nolv-test:in", Qt::MatchExactly, 0);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->text(1), QString("JACK"));
    list->setCurrentItem(found[0]);
    ports_->unplug(TestInput::Port());  // gone between listing and OK
    QCOMPARE(pressOk(chooser), QString("MIDI 出力先「nolv-test:in」(JACK) を開けません。\nﾎﾟｰﾄ が見つかりません。"));
    QVERIFY(nolv::test::ShownTopLevel("frmMidiPort"));
    QVERIFY(!window_->midiLink().isOpen());
    QCOMPARE(dialogs_->shown.size(), 0);
    // Nothing was stored for a port that did not open.
    QVERIFY(!readIni().contains("nolv-test"));
    chooser->close();
}

void TstMidiSend::savesSyx() {
    start();
    QWidget* result = calculate();
    const QString path = dir_->filePath("setting.syx");
    dialogs_->savePaths << path;
    QTest::mouseClick(button(result, "cmdSave"), Qt::LeftButton);
    QCOMPARE(dialogs_->offeredFilters, QString("ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx);;Standard MIDI File (*.mid)"));
    QCOMPARE(nolv::test::ReadFile(path), Concat({kTypeStereoEq, kAssignPart1On, kLowFreqMin}));
    // A name without extension takes the chosen type's.
    dialogs_->savePaths << dir_->filePath("plain");
    dialogs_->saveFilter = "ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx)";
    QTest::mouseClick(button(result, "cmdSave"), Qt::LeftButton);
    QCOMPARE(nolv::test::ReadFile(dir_->filePath("plain.syx")), Concat({kTypeStereoEq, kAssignPart1On, kLowFreqMin}));
    QCOMPARE(dialogs_->shown.size(), 0);
}

void TstMidiSend::savesMidReadByMido() {
    start();
    find<QAction>("MenuGS")->trigger();  // GS Reset: the longer gap follows it
    QWidget* system = nolv::test::ShownTopLevel("frmNolvMsg");
    QVERIFY(system);
    const QString resetPath = dir_->filePath("reset");
    dialogs_->savePaths << resetPath;
    dialogs_->saveFilter = "Standard MIDI File (*.mid)";
    QTest::mouseClick(button(system, "cmdSave"), Qt::LeftButton);

    QWidget* result = calculate();
    const QString path = dir_->filePath("setting.MID");
    dialogs_->savePaths << path;
    dialogs_->saveFilter = "ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx)";  // the extension decides
    QTest::mouseClick(button(result, "cmdSave"), Qt::LeftButton);
    QCOMPARE(dialogs_->shown.size(), 0);

    if (!QFile::exists("/usr/bin/python3")) QFAIL("/usr/bin/python3 is missing (tools/setup.sh installs python3-mido)");
    const char* dump = R"(
import sys, mido
for name in sys.argv[1:]:
    f = mido.MidiFile(name)
    print('type', f.type, 'division', f.ticks_per_beat, 'tracks', len(f.tracks))
    t = 0
    for m in f.tracks[0]:
        t += m.time
        if m.type == 'sysex':
            print(t, 'sysex', ' '.join('%02X' % b for b in m.data))
        else:
            print(t, m.type)
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", dump, resetPath + ".mid", path});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QCOMPARE(
        QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
        (QStringList{"type 0 division 480 tracks 1", "0 sysex 41 10 42 12 40 00 7F 00 41", "48 end_of_track",
                     "type 0 division 480 tracks 1", "0 sysex 41 10 42 12 40 03 00 01 00 3C",
                     "48 sysex 41 10 42 12 40 41 22 01 5C", "68 sysex 41 10 42 12 40 03 03 00 3A", "88 end_of_track"}));
}

void TstMidiSend::reportsAFailedSave() {
    start();
    QWidget* result = calculate();
    const QString path = dir_->filePath("missing-folder/setting.syx");
    dialogs_->savePaths << path;
    QTest::mouseClick(button(result, "cmdSave"), Qt::LeftButton);
    QCOMPARE(dialogs_->shown.size(), 1);
    QVERIFY2(dialogs_->shown[0].text.startsWith("ﾌｧｲﾙ に保存できませんでした。\n" + path + "\n"),
             qPrintable(dialogs_->shown[0].text));
    QCOMPARE(dialogs_->shown[0].icon, FakeDialogs::Icon::Warning);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    // Cancelling writes nothing and says nothing.
    QTest::mouseClick(button(result, "cmdSave"), Qt::LeftButton);
    QCOMPARE(dialogs_->shown.size(), 1);
}

void TstMidiSend::keepsPortAndAuditionInTheSettings() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    find<QAction>("mnuMidiAudition")->trigger();
    const QByteArray ini = readIni();
    QVERIFY2(ini.contains("[Midi]"), ini.constData());
    QVERIFY2(ini.contains("Port=nolv-test:in"), ini.constData());
    QVERIFY2(ini.contains("System=JACK"), ini.constData());
    QVERIFY2(ini.contains("Audition=1"), ini.constData());
    window_.reset();

    // The next start opens the port again once the window is up, and hears values.
    start();
    QTRY_VERIFY_WITH_TIMEOUT(window_->midiLink().isOpen(), 10000);
    QCOMPARE(window_->midiLink().port(), std::optional(nolv::test::TestInput::Port()));
    QVERIFY(find<QAction>("mnuMidiAudition")->isChecked());
    find<QScrollBar>("scrIns")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(Bytes(ports_->receiveExactly(1)),
             (QList<Message>{{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x03, 0x03, 0x01, 0x39, 0xF7}}));

    // "(なし)" and audition off are kept as well.
    QCOMPARE(chooseInMenu("(なし)", ""), QString());
    find<QAction>("mnuMidiAudition")->trigger();
    window_.reset();
    start();
    QTest::qWait(100);
    QVERIFY(!window_->midiLink().isOpen());
    QVERIFY(!find<QAction>("mnuMidiAudition")->isChecked());
    QVERIFY2(readIni().contains("Audition=0"), readIni().constData());
}

void TstMidiSend::saysOnceWhenTheSavedPortIsMissing() {
    QFile ini(QDir::current().filePath("nolv_m.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Midi]\r\nPort=nolv-test:elsewhere\r\nSystem=JACK\r\n");
    ini.close();
    start();
    QTRY_COMPARE(ports_->listings(), 1);  // looked for off the window's thread
    QTest::qWait(100);
    QVERIFY(!window_->midiLink().isOpen());
    QCOMPARE(dialogs_->shown.size(), 0);  // no box at start-up
    find<QAction>("mnuMidiPort")->trigger();
    QWidget* chooser = nolv::test::ShownTopLevel("frmMidiPort");
    QVERIFY(chooser);
    QVERIFY2(nolv::test::Child<QLabel>(chooser, "lblMidiStatus")
                 ->text()
                 .startsWith("前回の MIDI 出力先「nolv-test:elsewhere」(JACK) が見つかりません。"),
             qPrintable(nolv::test::Child<QLabel>(chooser, "lblMidiStatus")->text()));
    chooser->close();
    QTRY_VERIFY(!nolv::test::ShownTopLevel("frmMidiPort"));
    find<QAction>("mnuMidiPort")->trigger();
    chooser = nolv::test::ShownTopLevel("frmMidiPort");
    QVERIFY(chooser);
    QVERIFY(!nolv::test::Child<QLabel>(chooser, "lblMidiStatus")->text().contains("前回"));
    chooser->close();
}

// A MIDI system that hangs holds up neither the window nor the chooser: the
// chooser waits for its listing with OK and 再検索 off, and fills in when it comes.
void TstMidiSend::staysUsableWhileTheSystemHangs() {
    start();
    ports_->hang();
    LoopWatch watch;
    find<QAction>("mnuMidiPort")->trigger();
    QWidget* chooser = nolv::test::ShownTopLevel("frmMidiPort");
    QVERIFY(chooser);
    auto* list = nolv::test::Child<QTreeWidget>(chooser, "lstMidiPort");
    QTest::qWait(500);
    QVERIFY2(watch.longestMs() < kPortWaitMs, qPrintable(QString::number(watch.longestMs())));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("(なし)"));
    QVERIFY(!nolv::test::Child<QPushButton>(chooser, "cmdMidiOK")->isEnabled());
    QVERIFY(!nolv::test::Child<QPushButton>(chooser, "cmdMidiRefresh")->isEnabled());
    QVERIFY(nolv::test::Child<QPushButton>(chooser, "cmdMidiCancel")->isEnabled());
    // The window itself still calculates.
    QVERIFY(calculate());
    ports_->letGo();
    QTRY_VERIFY(nolv::test::Child<QPushButton>(chooser, "cmdMidiOK")->isEnabled());
    QCOMPARE(list->findItems("nolv-test:in", Qt::MatchExactly, 0).size(), 1);
    chooser->close();
}

// A system that stops taking messages (a JACK server stopped with SIGSTOP) is
// given up after the bound, with the window usable all along.
void TstMidiSend::reportsASystemThatStopsTaking() {
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QWidget* result = calculate();
    ports_->setTaking(false);
    LoopWatch watch;
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(button(result, "cmdSendAll"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_->shown.size(), 1, kBoundMs);
    QVERIFY2(took.elapsed() >= 3000 - 50, qPrintable(QString::number(took.elapsed())));
    QVERIFY2(watch.longestMs() < kPortWaitMs, qPrintable(QString::number(watch.longestMs())));
    QCOMPARE(dialogs_->shown[0].text, "MIDI 出力先「nolv-test:in」(JACK) に送信できません。\n" + kNoAnswer);
    QVERIFY(!button(result, "cmdSendAll")->isEnabled());
    QVERIFY(!window_->midiLink().isOpen());
    QCOMPARE(ports_->openPorts(), 0);
    // Only the first was handed over: each waits until the one before was taken.
    QCOMPARE(ports_->handed(), 1);
    QVERIFY(ports_->receiveUntilQuiet(200).isEmpty());
}

// The same window on a real JACK port: chosen in the chooser, Send All arrives in order.
void TstMidiSend::sendsAllThroughARealJackPort() {
    startJack();
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QWidget* result = calculate();
    QTest::mouseClick(button(result, "cmdSendAll"), Qt::LeftButton);
    QCOMPARE(Bytes(input_.receiveExactly(3)), (QList<Message>{kTypeStereoEq, kAssignPart1On, kLowFreqMin}));
    QCOMPARE(dialogs_->shown.size(), 0);
}

// A JACK server stopped with SIGSTOP (the next test has a new one). Sending is
// given up after the bound and the chooser's listing says why, while the window
// keeps running.
void TstMidiSend::staysUsableWhenTheJackServerHangs() {
    startJack();
    start();
    QCOMPARE(chooseInMenu("nolv-test:in"), QString());
    QWidget* result = calculate();
    jack_.server().freeze();
    LoopWatch watch;
    // The cycle under way when the server stopped may still take the first
    // message; the second is never taken.
    QTest::mouseClick(button(result, "cmdSendAll"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_->shown.size(), 1, kBoundMs);
    QCOMPARE(dialogs_->shown[0].text, "MIDI 出力先「nolv-test:in」(JACK) に送信できません。\n" + kNoAnswer);
    QVERIFY(!window_->midiLink().isOpen());
    find<QAction>("mnuMidiPort")->trigger();
    QWidget* chooser = nolv::test::ShownTopLevel("frmMidiPort");
    QVERIFY(chooser);
    auto* ok = nolv::test::Child<QPushButton>(chooser, "cmdMidiOK");
    QVERIFY(QTest::qWaitFor([&] { return ok->isEnabled(); }, kBoundMs));
    const QString status = nolv::test::Child<QLabel>(chooser, "lblMidiStatus")->text();
    QVERIFY2(status.split('\n').contains("JACK: " + kNoAnswer), qPrintable(status));
    QVERIFY2(watch.longestMs() < kPortWaitMs, qPrintable(QString::number(watch.longestMs())));
    chooser->close();
}

QTEST_MAIN(TstMidiSend)
#include "tst_midi_send.moc"
