#pragma once
// Common ground of the window tests: each test in a scratch working folder and
// configuration home of its own, with scripted message boxes, the recording
// stand-in for the MIDI systems (so no window test reaches a real one unless it
// asks to), and the main window started as the program starts it. A test class
// derives from it and calls openScratch() from init() and closeScratch() from
// cleanup().

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "gui/kit/settings_file.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/shell/main_window.hpp"
#include "support/config_home.hpp"
#include "support/fake_ports.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"

namespace nolv::test {

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class WindowTest : public QObject {
protected:
    std::unique_ptr<FakePorts> ports_;  // the MIDI systems, but for the real-path tests
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScratchConfigHome> config_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<gui::MainWindow> window_;

    void openScratch() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(dir_->path()));
        config_ = std::make_unique<ScratchConfigHome>();
        dialogs_ = std::make_unique<FakeDialogs>();
        ports_ = std::make_unique<FakePorts>();
    }
    // The window goes before the MIDI systems it used; a hung one is let go first.
    void closeScratch() {
        if (ports_) ports_->letGo();
        window_.reset();
        ports_.reset();
        config_.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // The saved ports are looked up after the window is shown, off its thread: a
    // test that needs them open waits for that.
    gui::MainWindow& start() {
        window_ = std::make_unique<gui::MainWindow>(*dialogs_);
        window_->startUp();
        return *window_;
    }
    template <typename T>
    T* find(const char* name) {
        return Child<T>(window_.get(), name);
    }
    // A settings file in the working folder, which the program then uses.
    void writeIni(const QByteArray& text) {
        QFile ini(QDir::current().filePath(QStringLiteral("nolv_m.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }
    // The settings file the program uses (the working folder's or the configuration folder's).
    QByteArray readIni() { return ReadFile(QFile::decodeName(gui::AppSettings().path().c_str())); }
};

// A test of the whole-setting window, opened from the main window with Ctrl+E as
// a user opens it.
class SettingWindowTest : public WindowTest {
protected:
    gui::SettingWindow* setting_ = nullptr;

    // Opens it from the started main window; false when it did not show.
    bool openSetting() {
        QApplication::setActiveWindow(window_.get());
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        setting_ = window_->findChild<gui::SettingWindow*>(QStringLiteral("frmSetting"));
        return setting_ && setting_->isVisible();
    }
    // A control of the whole-setting window (the main window's are the base's find).
    template <typename T>
    T* find(const char* name) {
        return Child<T>(setting_, name);
    }
    // A row's value text in one of the window's tables.
    QString text(gui::RowsTable* table, int row) { return table->item(row, 2)->text(); }
    // The rows of the result window shown, each "label | message".
    QStringList resultRows() {
        QWidget* result = ShownTopLevel("frmSettingMsg");
        QStringList rows;
        for (int i = 0; result && result->findChild<QLineEdit*>(QStringLiteral("txtRow%1").arg(i)); ++i)
            rows << RowText(result, QStringLiteral("lblRow%1").arg(i).toLatin1()) + " | " +
                        RowText(result, QStringLiteral("txtRow%1").arg(i).toLatin1());
        return rows;
    }
};

}  // namespace nolv::test
