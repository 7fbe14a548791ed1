// The main window: menu tree, always-on-top option, tab switching, Calculate,
// clipboard commands and both exit paths, driven through the real widgets.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "gui/kit/stacking.hpp"
#include "gui/results/result_windows.hpp"
#include "gui/shell/decode_window.hpp"
#include "gui/shell/main_window.hpp"
#include "support/config_home.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"

using nolv::gui::MainWindow;
using nolv::test::FakeDialogs;

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<nolv::test::ScratchConfigHome> config_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<MainWindow> window_;

    void writeIni(const QByteArray& content) {
        QFile f(QDir::current().filePath(QStringLiteral("nolv_m.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readIni() {
        QFile f(QDir::current().filePath(QStringLiteral("nolv_m.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    MainWindow& start() {
        window_ = std::make_unique<MainWindow>(*dialogs_);
        window_->startUp();
        QApplication::setActiveWindow(window_.get());
        return *window_;
    }
    template <typename T>
    T* find(const char* name) {
        return nolv::test::Child<T>(window_.get(), name);
    }
    QAction* action(const char* name) { return find<QAction>(name); }
    QByteArray readConfigIni() {
        QFile f(config_->settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The tab and the choices of a first start.
    void verifyFirstStartChoices() {
        QCOMPARE(find<QTabWidget>("SSTab1")->currentIndex(), 0);
        QCOMPARE(find<QComboBox>("cmbEffType")->currentIndex(), 0);
        QCOMPARE(find<QComboBox>("cmbInsType")->currentIndex(), 1);  // "01 Stereo -EQ", as always
        QCOMPARE(find<QComboBox>("cmbInsPara")->currentIndex(), 0);
        for (const char* name : {"optRev", "optCho", "optDly", "optEQ"})
            QVERIFY(!find<QRadioButton>(name)->isChecked());
    }

private slots:

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(dir_->path()));
        config_ = std::make_unique<nolv::test::ScratchConfigHome>();
        dialogs_ = std::make_unique<FakeDialogs>();
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        window_.reset();
        config_.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        auto row = [](const char* name, const QString& caption, QKeySequence key = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << caption << key;
        };
        row("MenuEdit", QStringLiteral("編集（&E）"));
        row("MenuMord", QStringLiteral("ﾓｰﾄﾞ設定（&M）"));
        row("MenuGM", QStringLiteral("G&M SystemOn"));
        row("MenuGS", QStringLiteral("G&S Reset"));
        row("menuEffect", QStringLiteral("ｴﾌｪｸﾄ（&E）"));
        row("MenuSysEFX", QStringLiteral("&InsertionEffect"), QKeySequence(QStringLiteral("Ctrl+I")));
        row("MenuSystemEFX", QStringLiteral("&SystemEffect"), QKeySequence(QStringLiteral("Ctrl+S")));
        row("manuSub", QStringLiteral("I&nsertion Sub"), QKeySequence(QStringLiteral("Ctrl+N")));
        row("mnuSetting", QStringLiteral("ｴﾌｪｸﾄ 設定"), QKeySequence(QStringLiteral("Ctrl+E")));
        row("mnuClipClear", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ ｸﾘｱ（&B）"), QKeySequence(QStringLiteral("Shift+Del")));
        row("mnuCopyData", QStringLiteral("ﾃﾞｰﾀ 参照"));
        row("mnuClipData", QStringLiteral("= NoData ="));
        row("mnuDecode", QStringLiteral("ﾒｯｾｰｼﾞ 解読（&D）"));
        row("menuCalculate", QStringLiteral("計算（&C）"), QKeySequence(QStringLiteral("Ctrl+C")));
        row("menuExit", QStringLiteral("終了（&X）"));
        row("menuView", QStringLiteral("ｵﾌﾟｼｮﾝ（&O）"));
        row("menuForeView", QStringLiteral("常に手前に表示する"), QKeySequence(QStringLiteral("Ctrl+F")));
        row("mnuTool", QStringLiteral("ﾂｰﾙ の起動（&T）"));
        row("mnuNumora", QStringLiteral("&16進数変換ツール"), QKeySequence(QStringLiteral("F12")));
        row("mnuSequancer", QStringLiteral("ｼｰｹﾝｻｰ"), QKeySequence(QStringLiteral("Shift+F12")));
        row("mnuKorvex", QStringLiteral("&Korvex"));
        row("mnuMidiPort", QStringLiteral("MIDI 出力先（&M）…"));
        row("mnuMidiAudition", QStringLiteral("値の変更を送信（&S）"));
        row("mnuDelINI", QStringLiteral("設定ﾌｧｲﾙ の削除"));
        row("mnuLanguage", QStringLiteral("&Language / 言語"));
        row("mnuLanguageJa", QStringLiteral("日本語"));
        row("mnuLanguageEn", QStringLiteral("English"));
        row("MenuHelp", QStringLiteral("ﾍﾙﾌﾟ（&H）"));
        row("mnuHelpContents", QStringLiteral("項目の表示（&C）"), QKeySequence(QStringLiteral("F1")));
        row("manuHelpSearch", QStringLiteral("ﾍﾙﾌﾟ検索（&S）"));
        row("MenuVer", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報（&V）"));
    }
    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        start();
        QAction* a = window_->findChild<QAction*>(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), shortcut);
    }

    void menuOrder() {
        start();
        auto names = [](const QList<QAction*>& actions) {
            QStringList out;
            for (QAction* a : actions) out << a->objectName();
            return out;
        };
        QCOMPARE(names(window_->menuBar()->actions()), (QStringList{"MenuEdit", "menuView", "MenuHelp"}));
        QCOMPARE(
            names(find<QMenu>("MenuEdit")->actions()),
            (QStringList{"MenuMord", "menuEffect", "mnuSetting", "kugiri", "mnuClipClear", "mnuCopyData", "mnuDecode",
                         "mnuReadModule", "mnuMonitor", "kugiri3", "menuCalculate", "kugiri0", "menuExit"}));
        QCOMPARE(names(find<QMenu>("MenuMord")->actions()), (QStringList{"MenuGM", "MenuGS"}));
        QCOMPARE(names(find<QMenu>("menuEffect")->actions()), (QStringList{"MenuSysEFX", "MenuSystemEFX", "manuSub"}));
        QCOMPARE(names(find<QMenu>("menuView")->actions()),
                 (QStringList{"menuForeView", "mnuTool", "kugiriMidi", "mnuMidiPort", "mnuMidiInPort",
                              "mnuMidiAudition", "kugiri1", "mnuDelINI", "kugiriLanguage", "mnuLanguage"}));
        QCOMPARE(names(find<QMenu>("mnuLanguage")->actions()), (QStringList{"mnuLanguageJa", "mnuLanguageEn"}));
        QCOMPARE(names(find<QMenu>("mnuTool")->actions()), (QStringList{"mnuNumora", "mnuSequancer", "mnuKorvex"}));
        QCOMPARE(names(find<QMenu>("MenuHelp")->actions()),
                 (QStringList{"mnuHelpContents", "manuHelpSearch", "kugiri4", "MenuVer"}));
    }

    void windowFrame() {
        start();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Nolv Manager"));
        auto* tabs = find<QTabWidget>("SSTab1");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Insertion"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&System"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("I&ns.Sub"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(find<QPushButton>("cmbCalculate")->text(), QStringLiteral("&Calculate"));
        QCOMPARE(find<QPushButton>("cmbClose")->text(), QStringLiteral("E&xit"));
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
    }

    void foreViewAtStart_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("topMost");
        QTest::newRow("absent") << QByteArray() << false << false;
        QTest::newRow("0") << QByteArray("[Main]\r\nForeView=0\r\n") << false << false;
        QTest::newRow("1") << QByteArray("[Main]\r\nForeView=1\r\n") << true << true;
        QTest::newRow("2") << QByteArray("[Main]\r\nForeView=2\r\n") << true << false;
        QTest::newRow("beyond 16 bits") << QByteArray("[Main]\r\nForeView=65537\r\n") << false << false;
    }
    void foreViewAtStart() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, checked);
        QFETCH(bool, topMost);
        if (!ini.isEmpty()) writeIni(ini);
        start();
        QCOMPARE(action("menuForeView")->isChecked(), checked);
        QCOMPARE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint), topMost);
        QVERIFY(window_->isVisible());
        // Reading the option writes nothing.
        QCOMPARE(readIni(), ini);
    }

    void foreViewToggle() {
        writeIni("; mine\r\n[Other]\r\nKeep=yes\r\n");
        start();
        // Cancel changes nothing.
        dialogs_->answers = {false};
        action("menuForeView")->trigger();
        QCOMPARE(dialogs_->beeps, 1);
        QCOMPARE(dialogs_->shown.last().text, QStringLiteral("OKﾎﾞﾀﾝ で設定します。"));
        QCOMPARE(dialogs_->shown.last().caption, QStringLiteral("手前に表示"));
        QCOMPARE(dialogs_->shown.last().buttons, FakeDialogs::Buttons::OkCancel);
        QVERIFY(!action("menuForeView")->isChecked());
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(readIni(), QByteArray("; mine\r\n[Other]\r\nKeep=yes\r\n"));

        // OK turns it on: file, check mark and window follow...
        const QPoint pos = window_->pos();
        const QSize size = window_->size();
        action("menuForeView")->trigger();
        QVERIFY(action("menuForeView")->isChecked());
        QVERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window_->size(), size);
        QCOMPARE(window_->pos(), pos);
        QVERIFY(readIni().startsWith("; mine\r\n[Other]\r\nKeep=yes\r\n"));
        QVERIFY(readIni().contains("[Main]\r\nForeView=1\r\n"));
        // ...but windows created in this run keep the value read at start-up.
        window_->calculate();
        QWidget* result = window_->resultWindows().current();
        QVERIFY(result);
        QVERIFY(!result->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        // And off again.
        action("menuForeView")->trigger();
        QCOMPARE(dialogs_->shown.last().text, QStringLiteral("OKﾎﾞﾀﾝ で設定を解除します。"));
        QVERIFY(!action("menuForeView")->isChecked());
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(readIni().contains("ForeView=0"));
    }

    void foreViewWriteFailureIsReported() {
        start();
        // A folder where the file should be makes every write fail.
        QVERIFY(QDir().mkpath(config_->settingsPath()));
        action("menuForeView")->trigger();
        QCOMPARE(dialogs_->shown.size(), 2);
        QVERIFY(dialogs_->shown.last().text.contains(QStringLiteral("nolv_m.ini")));
        QCOMPARE(dialogs_->shown.last().icon, FakeDialogs::Icon::Warning);
    }

    void startUpResultWindowFollowsFlag() {
        writeIni("[Main]\nForeView=1\n");
        start();
        window_->calculate();
        QVERIFY(window_->resultWindows().current()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void tabSwitchingKeepsValues() {
        start();
        auto* tabs = find<QTabWidget>("SSTab1");
        auto* category = find<QComboBox>("cmbEffType");
        category->setCurrentIndex(4);
        auto* value = find<QScrollBar>("scrIns");
        value->setValue(10);
        const char* names[] = {"MenuSysEFX", "MenuSystemEFX", "manuSub", "MenuSysEFX"};
        const int expected[] = {0, 1, 2, 0};
        for (int i = 0; i < 4; ++i) {
            action(names[i])->trigger();
            QCOMPARE(tabs->currentIndex(), expected[i]);
        }
        QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 2);
        QTest::keyClick(window_.get(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(category->currentIndex(), 4);
        QCOMPARE(value->value(), 10);
    }

    void ctrlCCalculatesAndCopiesNothing() {
        start();
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
        QWidget* result = window_->resultWindows().current();
        QVERIFY(result);
        QCOMPARE(result->objectName(), QStringLiteral("frmInsMsg"));
        QCOMPARE(result->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
                 QStringLiteral("F0 41 10 42 12 40 03 00 01 00 3C F7"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    }

    void oneResultWindowAtATime() {
        start();
        auto* tabs = find<QTabWidget>("SSTab1");
        window_->calculate();
        QPointer<QWidget> ins = window_->resultWindows().current();
        QCOMPARE(ins->objectName(), QStringLiteral("frmInsMsg"));
        // A second Calculate refills the same window in place.
        window_->calculate();
        QCOMPARE(window_->resultWindows().current(), ins.data());

        action("MenuGM")->trigger();
        QWidget* sys = window_->resultWindows().current();
        QCOMPARE(sys->objectName(), QStringLiteral("frmNolvMsg"));
        QCOMPARE(sys->findChild<QLineEdit*>(QStringLiteral("txtNolv"))->text(), QStringLiteral("F0 7E 7F 09 01 F7"));
        QVERIFY(!ins || !ins->isVisible());
        action("MenuGS")->trigger();
        QCOMPARE(window_->resultWindows().current(), sys);
        QCOMPARE(sys->findChild<QLineEdit*>(QStringLiteral("txtNolv"))->text(),
                 QStringLiteral("F0 41 10 42 12 40 00 7F 00 41 F7"));

        tabs->setCurrentIndex(2);
        window_->calculate();
        QCOMPARE(window_->resultWindows().current()->objectName(), QStringLiteral("frmSubMsg"));
        QVERIFY(!sys->isVisible());
        int visible = 0;
        for (const char* name : {"frmInsMsg", "frmNolvMsg", "frmSubMsg"})
            visible += nolv::test::ShownTopLevel(name) ? 1 : 0;
        QCOMPARE(visible, 1);

        tabs->setCurrentIndex(1);
        window_->calculate();
        QCOMPARE(window_->resultWindows().current()->objectName(), QStringLiteral("frmNolvMsg"));
        tabs->setCurrentIndex(0);
        window_->calculate();
        QCOMPARE(window_->resultWindows().current()->objectName(), QStringLiteral("frmInsMsg"));
    }

    void clipboardPeekAndClear() {
        start();
        auto* edit = find<QMenu>("MenuEdit");
        QApplication::clipboard()->clear();
        emit edit->aboutToShow();
        QCOMPARE(action("mnuClipData")->text(), QStringLiteral("= No Data ="));
        QApplication::clipboard()->setText(QStringLiteral("F0 41 10 42 12 40 01 30 04 0B F7"));
        emit edit->aboutToShow();
        QCOMPARE(action("mnuClipData")->text(), QStringLiteral("[ F0 41 10 42 12 40 01 30 04 0B F7 ]"));
        action("mnuClipClear")->trigger();
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        QVERIFY(dialogs_->shown.isEmpty());
    }

    void decodeClipboard() {
        start();
        QApplication::clipboard()->setText(QStringLiteral(
            "F0 41 10 42 12 40 03 00 01 40 7C F7\nf0 41 10 42 12 40 03 03 0a 30 f7 F0 41 10 42 12 40 41 22 01 5D F7"));
        action("mnuDecode")->trigger();
        auto* window = window_->findChild<nolv::gui::DecodeWindow*>(QStringLiteral("frmDecode"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("ﾒｯｾｰｼﾞ 解読"));
        QCOMPARE(window->shownText(),
                 QStringLiteral("EFX Type: 16 HexaChorus\tF0 41 10 42 12 40 03 00 01 40 7C F7\n"
                                "EFX Parameter:  Pre Dly, value=10\tF0 41 10 42 12 40 03 03 0A 30 F7\t1.0 ms\n"
                                "invalid: checksum 5D, expected 5C\tF0 41 10 42 12 40 41 22 01 5D F7"));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // it deletes itself when closed
        QVERIFY(!window_->findChild<nolv::gui::DecodeWindow*>(QStringLiteral("frmDecode")));

        QApplication::clipboard()->setText(QStringLiteral("Hello"));
        action("mnuDecode")->trigger();
        window = window_->findChild<nolv::gui::DecodeWindow*>(QStringLiteral("frmDecode"));
        QVERIFY(window);
        QCOMPARE(window->shownText(), QStringLiteral("line 1: not a message: \"Hello\""));
        window->close();
    }

    // Without a settings file in the working directory the settings live in the user's
    // configuration folder; one in the working directory still wins.
    void settingsInTheConfigurationFolder() {
        start();
        action("menuForeView")->trigger();
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("nolv_m.ini"))));
        QVERIFY(readConfigIni().contains("[Main]\r\nForeView=1\r\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(config_->settingsPath()).absolutePath()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t{0700});
        window_.reset();

        // The next start reads it from there.
        dialogs_ = std::make_unique<FakeDialogs>();
        start();
        QVERIFY(action("menuForeView")->isChecked());
        window_.reset();

        // A usable nolv_m.ini in the working directory is read and written instead.
        writeIni("[Main]\r\nForeView=0\r\n");
        start();
        QVERIFY(!action("menuForeView")->isChecked());
        action("menuForeView")->trigger();
        QCOMPARE(readIni(), QByteArray("[Main]\r\nForeView=1\r\n"));
        QVERIFY(readConfigIni().contains("ForeView=1"));
    }

    // A settings file in a working directory that others may change is not read; it is
    // said once, when the window is up, and the settings go to the configuration folder.
    void settingsOfAnUntrustedWorkingDirectoryIgnored() {
        writeIni("[Main]\r\nForeView=1\r\n");
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0777) == 0);
        start();
        QVERIFY(!action("menuForeView")->isChecked());
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QTRY_COMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown[0].icon, FakeDialogs::Icon::Warning);
        QCOMPARE(dialogs_->shown[0].text,
                 QStringLiteral("作業ﾌｫﾙﾀﾞ の設定ﾌｧｲﾙ は使いません。\n") + QDir::current().filePath("nolv_m.ini") +
                     QStringLiteral("\nﾌｫﾙﾀﾞ に他のﾕｰｻﾞｰ も書き込めます。\n設定は次のﾌｧｲﾙ に保存します。\n") +
                     config_->settingsPath());
        action("menuForeView")->trigger();
        QCOMPARE(readIni(), QByteArray("[Main]\r\nForeView=1\r\n"));  // left as it was
        QVERIFY(readConfigIni().contains("ForeView=1"));
        QTest::qWait(50);
        QCOMPARE(dialogs_->shown.size(), 2);  // the question only: the note came once
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0700) == 0);
    }

    void statusBarIsThereFromTheStart() {
        MainWindow window(*dialogs_);
        auto* bar = window.findChild<QStatusBar*>(QStringLiteral("statusBar"));
        QVERIFY(bar != nullptr);
        QCOMPARE(window.statusBar(), bar);
    }

    void clipNotesInTheStatusBar() {
        start();
        window_->calculate();
        QWidget* result = window_->resultWindows().current();
        QVERIFY(result);
        nolv::test::Child<QPushButton>(result, "Command2")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("F0 41 10 42 12 40 03 00 01 00 3C F7"));
        QCOMPARE(window_->statusBar()->currentMessage(),
                 QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ にｺﾋﾟｰしました：F0 41 10 42 12 40 03 00 01 00 3C F7"));
        QTRY_VERIFY_WITH_TIMEOUT(window_->statusBar()->currentMessage().isEmpty(), MainWindow::kNoteMs + 2000);
    }

    // A first start without settings shows what it always showed, and writes nothing.
    void freshStartIsAsAlways() {
        start();
        verifyFirstStartChoices();
        if (QTest::currentTestFailed()) return;
        QVERIFY(!QFile::exists(config_->settingsPath()));
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("nolv_m.ini"))));
    }

    // Position, tab, effect, type and parameter come back at the next start.
    void windowStateRemembered() {
        start();
        find<QComboBox>("cmbEffType")->setCurrentIndex(4);
        find<QComboBox>("cmbInsType")->setCurrentIndex(2);
        find<QComboBox>("cmbInsPara")->setCurrentIndex(3);
        find<QRadioButton>("optCho")->setChecked(true);
        find<QTabWidget>("SSTab1")->setCurrentIndex(1);
        window_->move(123, 145);
        const QString type = find<QComboBox>("cmbInsType")->currentText();
        const QString param = find<QComboBox>("cmbInsPara")->currentText();
        const QPoint where = window_->pos();
        window_->close();
        const QByteArray kept = readConfigIni();
        QVERIFY2(kept.contains("[Window]\r\n"), kept.constData());
        QVERIFY2(kept.contains("Tab=1\r\nInsCategory=4\r\nInsType=2\r\nInsParameter=3\r\nSysEffect=2\r\n"),
                 kept.constData());
        window_.reset();

        start();
        QCOMPARE(find<QTabWidget>("SSTab1")->currentIndex(), 1);
        QCOMPARE(find<QComboBox>("cmbEffType")->currentIndex(), 4);
        QCOMPARE(find<QComboBox>("cmbInsType")->currentIndex(), 2);
        QCOMPARE(find<QComboBox>("cmbInsPara")->currentIndex(), 3);
        QCOMPARE(find<QComboBox>("cmbInsType")->currentText(), type);
        QCOMPARE(find<QComboBox>("cmbInsPara")->currentText(), param);
        QVERIFY(find<QRadioButton>("optCho")->isChecked());
        QCOMPARE(window_->pos(), where);
        // The tabs show what the lists show: Calculate gives that parameter's message.
        find<QTabWidget>("SSTab1")->setCurrentIndex(0);
        window_->calculate();
        QVERIFY(window_->resultWindows()
                    .current()
                    ->findChild<QLineEdit*>(QStringLiteral("Text3"))
                    ->text()
                    .startsWith(QStringLiteral("F0 41 10 42 12 40 03 ")));
    }

    // Kept values that do not fit (an edited file, another version) are left out.
    void keptStateOutOfRangeIgnored() {
        writeIni(
            "[Window]\r\nLeft=-99999\r\nTop=99999\r\nTab=7\r\nInsCategory=999\r\nInsType=-4\r\n"
            "InsParameter=x\r\nSysEffect=9\r\n");
        start();
        verifyFirstStartChoices();
        if (QTest::currentTestFailed()) return;
        // On the screen, whatever was stored.
        QVERIFY(window_->screen()->availableGeometry().contains(window_->pos()));
    }

    // The extremes of int in the file: the window still lies wholly on the screen
    // (no arithmetic on them overflows).
    void extremePositionOnScreen_data() {
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("lowest top") << QByteArray("Left=100\r\nTop=2147483647\r\n");
        QTest::newRow("rightmost left") << QByteArray("Left=2147483647\r\nTop=100\r\n");
        QTest::newRow("both highest") << QByteArray("Left=2147483647\r\nTop=2147483647\r\n");
        QTest::newRow("both lowest") << QByteArray("Left=-2147483648\r\nTop=-2147483648\r\n");
        QTest::newRow("mixed") << QByteArray("Left=-2147483648\r\nTop=2147483646\r\n");
    }
    void extremePositionOnScreen() {
        QFETCH(QByteArray, window);
        writeIni("[Window]\r\n" + window);
        start();
        const QRect available = window_->screen()->availableGeometry();
        QVERIFY2(available.contains(QRect(window_->pos(), window_->size())),
                 qPrintable(QStringLiteral("%1,%2").arg(window_->pos().x()).arg(window_->pos().y())));
    }

    void exitButtonAsks() {
        start();
        dialogs_->answers = {false};
        find<QPushButton>("cmbClose")->click();
        QCOMPARE(dialogs_->beeps, 1);
        QCOMPARE(dialogs_->shown.last().text, QStringLiteral("終了しますか？"));
        QCOMPARE(dialogs_->shown.last().caption, QStringLiteral("Nolv Manager"));
        QCOMPARE(dialogs_->shown.last().icon, FakeDialogs::Icon::Question);
        QCOMPARE(dialogs_->shown.last().buttons, FakeDialogs::Buttons::YesNo);
        QVERIFY(window_->isVisible());
        find<QPushButton>("cmbClose")->click();
        QVERIFY(!window_->isVisible());
    }

    void exitMenuGreets() {
        start();
        window_->calculate();
        QPointer<QWidget> result = window_->resultWindows().current();
        dialogs_->answers = {false};  // there is no way to stay
        action("menuExit")->trigger();
        QCOMPARE(dialogs_->beeps, 1);
        QCOMPARE(dialogs_->shown.last().text, QStringLiteral("See You !!"));
        QCOMPARE(dialogs_->shown.last().buttons, FakeDialogs::Buttons::Ok);
        QCOMPARE(dialogs_->shown.last().icon, FakeDialogs::Icon::None);
        QVERIFY(!window_->isVisible());
        window_.reset();
        QVERIFY(!result);  // closing the main window takes its other windows with it
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
