#pragma once
// frmMain: the three editor tabs, Calculate / Exit and the menu tree.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/calc/sheet.hpp"
#include "core/settings/schema.hpp"
#include "gui/kit/session.hpp"
#include "gui/midi/midi_link.hpp"
#include "midi/midi_output.hpp"

class QAction;
class QMenu;
class QTabWidget;

namespace nolv::gui {

class DefaultsLearn;
class Dialogs;
class InsertionTab;
class ModuleRead;
class MonitorWindow;
class ResultWindows;
class SubTab;
class SettingWindow;
class SystemTab;
class ToolsController;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the always-on-top setting, fills the lists, shows the window and sets up
    // the tool entries (whose warnings appear over the window).
    void startUp();

    // Shows the sheet of the selected tab in its result window.
    void calculate();

    ResultWindows& resultWindows() { return *results_; }

    // "ｴﾌｪｸﾄ 設定": opens the whole-setting window beside this one (one for the run).
    SettingWindow* openSettingWindow();
    // Songs and setups named on a command line (this start's or a later one's): read
    // into the whole-setting window, one after the other.
    void openFiles(const QStringList& paths);
    MidiLink& midiLink() { return *midi_; }
    // "音源から読み込み": reads the module's setting into the whole-setting window.
    ModuleRead* readFromModule();
    // "音源の既定値を読み込む": learns the insertion types' defaults into the whole-setting window.
    DefaultsLearn* learnDefaults();
    // "MIDI ﾓﾆﾀｰ": what arrives at the MIDI input (one window for the run).
    MonitorWindow* openMonitor();

    // Where the window is and what it shows, as the settings keep it for the next start.
    settings::WindowState keptState() const;

    // A short note in the status bar (a Clip, for example); it goes after a few seconds.
    void showNote(const QString& text);
    static constexpr int kNoteMs = 4000;

protected:
    // Enter runs Calculate from any control that does not take Enter itself.
    void keyPressEvent(QKeyEvent* event) override;
    // Keeps the position and the choices for the next start.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // Start-up: the choices and the place kept at the last close (nothing when absent).
    void restoreChoices(const settings::WindowState& state);
    void restorePosition(const settings::WindowState& state);
    // The Effect Setup window opened again where it was, when it was open at the end.
    void restoreSettingWindow(const settings::WindowState& state);
    // A window this one opens: beside it, under the run's always-on-top rule.
    void placeOwned(QWidget* window) const;
    // A window no larger than the screen this one is on leaves room for.
    void fitToScreen(QWidget* window) const;
    // F1 in `window` opens its own page of the help.
    void addHelpKey(QWidget* window, const QString& page);
    // Shows a sheet in its result window, whose notes go to the status bar.
    void showSheet(const calc::Sheet& sheet);
    void toggleForeView();
    void peekClipboard();
    // Decodes the clipboard's text in a window of its own.
    void decodeClipboard();
    void confirmExit();
    void exitWithGreeting();
    void openMidiChooser(PortDirection direction);
    void restoreMidiPort();
    // Keeps a port chosen in a MIDI port chooser (nullopt: none) in the settings
    // file, once it is open.
    void chooseMidiPort(PortDirection direction, const std::optional<midi::PortInfo>& port, const QString& error);
    void toggleAudition(bool on);
    // Keeps the language for the next start and says when it changes.
    void chooseLanguage(settings::Language language);
    void checkLanguage(settings::Language language);

    Dialogs& dialogs_;
    // Read at start-up, fixed for the run; the windows the main window creates share it.
    Session session_;
    ResultWindows* results_;
    MidiLink* midi_;
    // Said once in the port chooser: the saved port was not found at start.
    QString midiNotice_;
    QString midiInNotice_;
    QPointer<MonitorWindow> monitor_;
    ToolsController* tools_;
    QPointer<SettingWindow> settingWindow_;

    QTabWidget* tabs_;
    InsertionTab* insertionTab_;
    SystemTab* systemTab_;
    SubTab* subTab_;

    QAction* foreViewAction_ = nullptr;
    QAction* clipboardPeekAction_ = nullptr;
    QAction* numoraAction_ = nullptr;
    QAction* sequencerAction_ = nullptr;
    QAction* auditionAction_ = nullptr;
    QAction* japaneseAction_ = nullptr;
    QAction* englishAction_ = nullptr;
    bool started_ = false;  // startUp() ran: there is a state worth keeping
    // The Effect Setup window's place as read at start, kept as it was while the
    // window is not opened in this run.
    settings::WindowState setupPlace_;
};

}  // namespace nolv::gui
