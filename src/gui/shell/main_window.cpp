#include "gui/shell/main_window.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <functional>
#include <utility>

#include "core/calc/sheet.hpp"
#include "core/settings/schema.hpp"
#include "gui/insertion/insertion_tab.hpp"
#include "gui/insertion_sub/sub_tab.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/kit/language.hpp"
#include "gui/kit/placement.hpp"
#include "gui/kit/settings_file.hpp"
#include "gui/kit/sheet_source.hpp"
#include "gui/kit/stacking.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/midi/defaults_learn.hpp"
#include "gui/midi/link_status.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/midi/module_read.hpp"
#include "gui/midi/port_chooser.hpp"
#include "gui/monitor/monitor_window.hpp"
#include "gui/results/result_window.hpp"
#include "gui/results/result_windows.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/shell/clipboard_peek.hpp"
#include "gui/shell/decode_window.hpp"
#include "gui/shell/help_viewer.hpp"
#include "gui/shell/single_instance.hpp"
#include "gui/shell/tools.hpp"
#include "gui/shell/version_box.hpp"
#include "gui/system/system_tab.hpp"

namespace nolv::gui {

namespace {

// Runs `action` once, from the event loop, after `window` is first exposed: by then
// the window system has placed the window, so boxes centred over it land right.
// Not from inside the expose event itself: a box opened there would leave the
// window unpainted behind it.
class OnFirstExpose : public QObject {
public:
    OnFirstExpose(QWindow* window, QObject* context, std::function<void()> action)
        : QObject(context), action_(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(action_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      results_(new ResultWindows(this, session_)),
      midi_(new MidiLink(dialogs, this)),
      tools_(new ToolsController(this, dialogs)),
      tabs_(Named(new QTabWidget(this), "SSTab1")),
      insertionTab_(new InsertionTab(tabs_)),
      systemTab_(new SystemTab(tabs_)),
      subTab_(new SubTab(tabs_)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);

    midi_->setParent(this);
    results_->setOutput(midi_, &dialogs_);
    connect(results_, &ResultWindows::noted, this, &MainWindow::showNote);
    connect(results_, &ResultWindows::created, this,
            [this](QWidget* window) { addHelpKey(window, QStringLiteral("calculate.html")); });
    tabs_->addTab(insertionTab_, tr("&Insertion"));
    tabs_->addTab(systemTab_, tr("&System"));
    tabs_->addTab(subTab_, tr("I&ns.Sub"));
    connect(insertionTab_, &InsertionTab::valueMessage, midi_, &MidiLink::hear);
    connect(systemTab_, &SystemTab::valueMessage, midi_, &MidiLink::hear);
    connect(subTab_, &SubTab::valueMessage, midi_, &MidiLink::hear);
    connect(midi_, &MidiLink::chosen, this, &MainWindow::chooseMidiPort);
    connect(midi_, &MidiLink::reopened, this, [this](PortDirection direction, const QString& notice) {
        (direction == PortDirection::Output ? midiNotice_ : midiInNotice_) = notice;
    });
    tabs_->setCurrentIndex(0);
    auto* calculateButton = Named(new QPushButton(tr("&Calculate"), this), "cmbCalculate");
    auto* exitButton = Named(new QPushButton(tr("E&xit"), this), "cmbClose");
    calculateButton->setDefault(true);
    exitButton->setAutoDefault(true);  // Enter presses Exit while it has the focus

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(calculateButton);
    buttons->addWidget(exitButton);
    layout->addLayout(buttons);
    setCentralWidget(central);
    // Made here, not on first use, so that every part of the window can add to it.
    setStatusBar(Named(new QStatusBar(this), "statusBar"));
    // Wide enough for the note of the longest message a Clip copies (an effect type's),
    // beside the size grip.
    statusBar()->setMinimumWidth(statusBar()->fontMetrics().horizontalAdvance(
                                     ResultWindow::clipNote(QStringLiteral("F0 41 10 42 12 40 03 00 01 40 7C F7"))) +
                                 40);
    // A normal widget, so that a note (a Clip's) has the whole bar while it is shown.
    statusBar()->addWidget(new LinkStatus(*midi_, statusBar()), 1);

    buildMenus();

    connect(calculateButton, &QPushButton::clicked, this, &MainWindow::calculate);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::confirmExit);
}

void MainWindow::buildMenus() {
    struct Item {
        const char* name;
        QString caption;
        QKeySequence shortcut = {};
    };
    auto add = [](QMenu* menu, const Item& item) {
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        return action;
    };
    auto submenu = [](QWidget* parentMenu, const char* name, const QString& caption) {
        auto* menu = new QMenu(caption, parentMenu);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    // 編集
    QMenu* edit = submenu(bar, "MenuEdit", tr("編集（&E）"));
    bar->addMenu(edit);
    QMenu* mode = submenu(edit, "MenuMord", tr("ﾓｰﾄﾞ設定（&M）"));
    edit->addMenu(mode);
    connect(add(mode, {"MenuGM", tr("G&M SystemOn")}), &QAction::triggered, this,
            [this] { showSheet(calc::FixedSheet(calc::FixedMessage::GmSystemOn, session_.deviceId)); });
    connect(add(mode, {"MenuGS", tr("G&S Reset")}), &QAction::triggered, this,
            [this] { showSheet(calc::FixedSheet(calc::FixedMessage::GsReset, session_.deviceId)); });
    QMenu* effect = submenu(edit, "menuEffect", tr("ｴﾌｪｸﾄ（&E）"));
    edit->addMenu(effect);
    const Item tabs[] = {
        {"MenuSysEFX", tr("&InsertionEffect"), QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"MenuSystemEFX", tr("&SystemEffect"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"manuSub", tr("I&nsertion Sub"), QKeySequence(Qt::CTRL | Qt::Key_N)},
    };
    for (int i = 0; i < 3; ++i)
        connect(add(effect, tabs[i]), &QAction::triggered, this, [this, i] { tabs_->setCurrentIndex(i); });
    connect(add(edit, {"mnuSetting", tr("ｴﾌｪｸﾄ 設定"), QKeySequence(Qt::CTRL | Qt::Key_E)}), &QAction::triggered, this,
            &MainWindow::openSettingWindow);
    separator(edit, "kugiri");
    connect(add(edit, {"mnuClipClear", tr("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ ｸﾘｱ（&B）"), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}),
            &QAction::triggered, this, [] { QApplication::clipboard()->clear(); });
    QMenu* copyData = submenu(edit, "mnuCopyData", tr("ﾃﾞｰﾀ 参照"));
    edit->addMenu(copyData);
    clipboardPeekAction_ = add(copyData, {"mnuClipData", tr("= NoData =")});
    connect(add(edit, {"mnuDecode", tr("ﾒｯｾｰｼﾞ 解読（&D）")}), &QAction::triggered, this, &MainWindow::decodeClipboard);
    connect(add(edit, {"mnuReadModule", tr("音源から読み込み（&R）")}), &QAction::triggered, this,
            &MainWindow::readFromModule);
    connect(add(edit, {"mnuMonitor", tr("MIDI ﾓﾆﾀｰ（&W）")}), &QAction::triggered, this, &MainWindow::openMonitor);
    separator(edit, "kugiri3");
    connect(add(edit, {"menuCalculate", tr("計算（&C）"), QKeySequence(Qt::CTRL | Qt::Key_C)}), &QAction::triggered,
            this, &MainWindow::calculate);
    separator(edit, "kugiri0");
    connect(add(edit, {"menuExit", tr("終了（&X）")}), &QAction::triggered, this, &MainWindow::exitWithGreeting);
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::peekClipboard);

    // ｵﾌﾟｼｮﾝ
    QMenu* view = submenu(bar, "menuView", tr("ｵﾌﾟｼｮﾝ（&O）"));
    bar->addMenu(view);
    foreViewAction_ = add(view, {"menuForeView", tr("常に手前に表示する"), QKeySequence(Qt::CTRL | Qt::Key_F)});
    foreViewAction_->setCheckable(true);
    connect(foreViewAction_, &QAction::triggered, this, &MainWindow::toggleForeView);
    QMenu* tool = submenu(view, "mnuTool", tr("ﾂｰﾙ の起動（&T）"));
    view->addMenu(tool);
    numoraAction_ = add(tool, {"mnuNumora", tr("&16進数変換ツール"), QKeySequence(Qt::Key_F12)});
    sequencerAction_ = add(tool, {"mnuSequancer", tr("ｼｰｹﾝｻｰ"), QKeySequence(Qt::SHIFT | Qt::Key_F12)});
    QAction* korvexAction = add(tool, {"mnuKorvex", tr("&Korvex")});
    separator(view, "kugiriMidi");
    connect(add(view, {"mnuMidiPort", tr("MIDI 出力先（&M）…")}), &QAction::triggered, this,
            [this] { openMidiChooser(PortDirection::Output); });
    connect(add(view, {"mnuMidiInPort", tr("MIDI 入力元（&I）…")}), &QAction::triggered, this,
            [this] { openMidiChooser(PortDirection::Input); });
    auditionAction_ = add(view, {"mnuMidiAudition", tr("値の変更を送信（&S）")});
    auditionAction_->setCheckable(true);
    connect(auditionAction_, &QAction::triggered, this, &MainWindow::toggleAudition);
    separator(view, "kugiri1");
    QAction* deleteSettingsAction = add(view, {"mnuDelINI", tr("設定ﾌｧｲﾙ の削除")});
    // The languages in their own words, so that either reader finds the way back.
    separator(view, "kugiriLanguage");
    QMenu* language = submenu(view, "mnuLanguage", tr("&Language / 言語"));
    view->addMenu(language);
    auto* languages = new QActionGroup(language);
    japaneseAction_ = add(language, {"mnuLanguageJa", tr("日本語")});
    englishAction_ = add(language, {"mnuLanguageEn", tr("English")});
    for (QAction* action : {japaneseAction_, englishAction_}) {
        action->setCheckable(true);
        languages->addAction(action);
    }
    connect(japaneseAction_, &QAction::triggered, this, [this] { chooseLanguage(Language::Japanese); });
    connect(englishAction_, &QAction::triggered, this, [this] { chooseLanguage(Language::English); });
    connect(numoraAction_, &QAction::triggered, tools_, &ToolsController::startNumora);
    connect(sequencerAction_, &QAction::triggered, tools_, &ToolsController::startSequencer);
    connect(korvexAction, &QAction::triggered, tools_, &ToolsController::startKorvex);
    connect(deleteSettingsAction, &QAction::triggered, tools_, &ToolsController::deleteSettings);

    // ﾍﾙﾌﾟ
    QMenu* help = submenu(bar, "MenuHelp", tr("ﾍﾙﾌﾟ（&H）"));
    bar->addMenu(help);
    connect(add(help, {"mnuHelpContents", tr("項目の表示（&C）"), QKeySequence(Qt::Key_F1)}), &QAction::triggered, this,
            [this] { ShowHelpContents(this, session_); });
    connect(add(help, {"manuHelpSearch", tr("ﾍﾙﾌﾟ検索（&S）")}), &QAction::triggered, this,
            [this] { ShowHelpSearch(this, session_); });
    separator(help, "kugiri4");
    connect(add(help, {"MenuVer", tr("ﾊﾞｰｼﾞｮﾝ情報（&V）")}), &QAction::triggered, this,
            [this] { ShowVersionBox(this, dialogs_); });
}

void MainWindow::startUp() {
    const settings::IniFile ini = AppSettings();
    session_ = ReadSession(ini);
    foreViewAction_->setChecked(session_.foreViewFlag != 0);
    tools_->setSession(session_);
    insertionTab_->setDeviceId(session_.deviceId);
    systemTab_->setDeviceId(session_.deviceId);
    subTab_->setDeviceId(session_.deviceId);
    insertionTab_->fillLists();
    const settings::WindowState state = settings::ReadWindowState(ini);
    restoreChoices(state);
    setFixedSize(sizeHint());
    restorePosition(state);
    ApplyAlwaysOnTopRule(this, session_.foreViewFlag);
    started_ = true;
    tools_->setUpActions(numoraAction_, sequencerAction_);
    // The tool warnings are centred over this window: they wait until it is on screen.
    auto warn = [tools = tools_] {
        tools->warnIgnoredFiles();
        tools->warnMissingTools();
    };
    if (windowHandle() != nullptr && !windowHandle()->isExposed())
        new OnFirstExpose(windowHandle(), tools_, warn);
    else
        warn();

    midi_->setGaps(settings::ReadSendGaps(ini));
    midi_->setAuditionOn(settings::ReadAudition(ini));
    auditionAction_->setChecked(midi_->auditionOn());
    checkLanguage(settings::ReadLanguage(ini).value_or(InterfaceLanguage()));
    restoreSettingWindow(state);
    // Asking the MIDI systems takes a moment; the window is up first.
    QTimer::singleShot(0, this, &MainWindow::restoreMidiPort);
}

namespace {

// The System tab's effect buttons by the number the settings keep (EffectType).
constexpr const char* kEffectButtons[] = {nullptr, "optRev", "optCho", "optDly", "optEQ"};

// Chooses entry `index` of the named list as the user would, when it has one.
void ChooseEntry(QWidget* tab, const char* list, const std::optional<int>& index) {
    auto* combo = tab->findChild<QComboBox*>(QString::fromLatin1(list));
    if (combo != nullptr && index && *index >= 0 && *index < combo->count()) combo->setCurrentIndex(*index);
}

}  // namespace

void MainWindow::restoreChoices(const settings::WindowState& state) {
    // The tabs take these as the user's own choices, so every list follows as it would.
    ChooseEntry(insertionTab_, "cmbEffType", state.insCategory);
    ChooseEntry(insertionTab_, "cmbInsType", state.insType);
    ChooseEntry(insertionTab_, "cmbInsPara", state.insParameter);
    if (state.sysEffect && *state.sysEffect > 0 && *state.sysEffect < static_cast<int>(std::size(kEffectButtons))) {
        const QString name = QString::fromLatin1(kEffectButtons[*state.sysEffect]);
        if (auto* button = systemTab_->findChild<QRadioButton*>(name)) button->setChecked(true);
    }
    if (state.tab && *state.tab >= 0 && *state.tab < tabs_->count()) tabs_->setCurrentIndex(*state.tab);
}

void MainWindow::restorePosition(const settings::WindowState& state) {
    if (!state.left || !state.top) return;  // first start: where the window system puts it
    const QPoint wanted(*state.left, *state.top);
    // A screen that is gone since (a monitor unplugged) must not take the window with it.
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // Without a screen to put it on, where the window system puts it.
    if (!available.isEmpty()) move(ClampToScreen(wanted, size(), available));
}

void MainWindow::restoreSettingWindow(const settings::WindowState& state) {
    setupPlace_ = state;
    if (!state.setupOpen) return;
    SettingWindow* window = openSettingWindow();
    if (!state.setupLeft || !state.setupTop || !state.setupWidth || !state.setupHeight) return;
    const QPoint wanted(*state.setupLeft, *state.setupTop);
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    if (available.isEmpty()) return;
    // Never larger than the screen it comes back on, never smaller than it can be.
    const QSize size = QSize(*state.setupWidth, *state.setupHeight)
                           .boundedTo(available.size())
                           .expandedTo(window->minimumSizeHint().boundedTo(available.size()));
    window->resize(size);
    window->move(ClampToScreen(wanted, window->frameGeometry().size(), available));
}

settings::WindowState MainWindow::keptState() const {
    settings::WindowState state = setupPlace_;
    state.setupOpen = false;
    if (settingWindow_) {
        state.setupLeft = settingWindow_->pos().x();
        state.setupTop = settingWindow_->pos().y();
        state.setupWidth = settingWindow_->width();
        state.setupHeight = settingWindow_->height();
        state.setupOpen = settingWindow_->isVisible();
    }
    state.left = pos().x();
    state.top = pos().y();
    state.tab = tabs_->currentIndex();
    const auto& insertion = insertionTab_->model();
    if (insertion.category() >= 0) state.insCategory = insertion.category();
    if (insertion.typePosition() >= 0) state.insType = insertion.typePosition();
    if (insertion.paramPosition() >= 0) state.insParameter = insertion.paramPosition();
    state.sysEffect = static_cast<int>(systemTab_->model().effect());
    return state;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Kept for the next start. Quietly: a settings file the user made read-only, or one
    // that cannot be written, is no reason to hold up leaving.
    if (started_) {
        settings::IniFile ini = AppSettings();
        MakeSettingsFolder(ini);
        settings::WriteWindowState(ini, keptState());
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::fitToScreen(QWidget* window) const {
    const QScreen* shown = screen();
    if (shown == nullptr) return;
    // The window manager's frame, as this window has it, must fit as well.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
    const QSize room = shown->availableGeometry().size() - frame;
    if (!room.isValid()) return;
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room)));
}

void MainWindow::placeOwned(QWidget* window) const {
    PlaceWindowBeside(window, this);
    ApplyAlwaysOnTopRule(window, session_.foreViewFlag);
}

void MainWindow::addHelpKey(QWidget* window, const QString& page) {
    auto* key = new QAction(window);
    key->setObjectName(QStringLiteral("actHelp"));
    key->setShortcut(QKeySequence(Qt::Key_F1));
    window->addAction(key);
    connect(key, &QAction::triggered, this, [this, page] { ShowHelpPage(this, page, session_); });
}

void MainWindow::showSheet(const calc::Sheet& sheet) { results_->show(sheet); }

void MainWindow::showNote(const QString& text) { statusBar()->showMessage(text, kNoteMs); }

// The link looks for the saved port and opens it off the window's thread; what
// it could not do is said in the chooser the next time it is opened.
void MainWindow::restoreMidiPort() {
    const settings::IniFile ini = AppSettings();
    const auto system = [](const settings::SavedPort& p) {
        return p.jack ? midi::MidiSystem::Jack : midi::MidiSystem::Alsa;
    };
    if (const auto saved = settings::ReadMidiPort(ini))
        midi_->reopen(PortDirection::Output, QString::fromStdString(saved->name), system(*saved));
    if (const auto saved = settings::ReadMidiInPort(ini))
        midi_->reopen(PortDirection::Input, QString::fromStdString(saved->name), system(*saved));
}

void MainWindow::openMidiChooser(PortDirection direction) {
    QString& notice = direction == PortDirection::Output ? midiNotice_ : midiInNotice_;
    auto* chooser = new PortChooser(this, *midi_, midi_->state(direction).port, notice, direction);
    notice.clear();
    chooser->open();
}

void MainWindow::chooseMidiPort(PortDirection direction, const std::optional<midi::PortInfo>& port,
                                const QString& error) {
    if (!error.isEmpty()) return;
    const bool output = direction == PortDirection::Output;
    const std::string name = port ? port->name.toStdString() : std::string();
    const std::string system = port ? midi::SystemName(port->system).toStdString() : std::string();
    if (WriteSetting(this, dialogs_, output ? settings::kMidiPort : settings::kMidiInPort, name))
        WriteSetting(this, dialogs_, output ? settings::kMidiSystem : settings::kMidiInSystem, system);
}

ModuleRead* MainWindow::readFromModule() {
    SettingWindow* window = openSettingWindow();
    const settings::IniFile ini = AppSettings();
    auto* read =
        new ModuleRead(*window, *midi_, dialogs_, session_.deviceId,
                       {std::chrono::milliseconds(40), std::chrono::milliseconds(settings::ReadReplyTimeoutMs(ini))});
    read->start();
    return read;
}

DefaultsLearn* MainWindow::learnDefaults() {
    SettingWindow* window = openSettingWindow();
    const settings::IniFile ini = AppSettings();
    auto* learn = new DefaultsLearn(
        *window, *midi_, dialogs_, session_.deviceId,
        {std::chrono::milliseconds(40), std::chrono::milliseconds(settings::ReadReplyTimeoutMs(ini))});
    learn->start();
    return learn;
}

MonitorWindow* MainWindow::openMonitor() {
    if (!monitor_) {
        monitor_ = new MonitorWindow(this, *midi_, dialogs_);
        addHelpKey(monitor_, QStringLiteral("monitor.html"));
        placeOwned(monitor_);
    }
    BringToFront(monitor_);
    return monitor_;
}

void MainWindow::toggleAudition(bool on) {
    midi_->setAuditionOn(on);
    WriteSetting(this, dialogs_, settings::kMidiAudition, settings::AuditionText(on));
}

void MainWindow::checkLanguage(Language language) {
    (language == Language::English ? englishAction_ : japaneseAction_)->setChecked(true);
}

void MainWindow::chooseLanguage(Language language) {
    if (!WriteSetting(this, dialogs_, settings::kLanguage, settings::LanguageText(language))) {
        checkLanguage(settings::ReadLanguage(AppSettings()).value_or(InterfaceLanguage()));
        return;
    }
    checkLanguage(language);
    if (language == InterfaceLanguage()) return;
    // Said in the language chosen: its reader is the one who chose it.
    dialogs_.tell(this, kProgramTitle,
                  TextIn(language, "nolv::gui::MainWindow", QT_TR_NOOP("言語は次回の起動から切り替わります。")),
                  Dialogs::Icon::Information);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        calculate();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::toggleForeView() {
    // QAction has already flipped the mark; the confirmation decides.
    const bool wasOn = !foreViewAction_->isChecked();
    foreViewAction_->setChecked(wasOn);
    dialogs_.beep();
    const QString text = wasOn ? tr("OKﾎﾞﾀﾝ で設定を解除します。") : tr("OKﾎﾞﾀﾝ で設定します。");
    if (!dialogs_.ask(this, tr("手前に表示"), text, Dialogs::Icon::Information, Dialogs::Buttons::OkCancel)) return;
    const bool on = !wasOn;
    WriteSetting(this, dialogs_, settings::kForeView, settings::ForeViewText(on));
    SetTopMost(this, on);
    KeepOwnedWindowsAbove(this, on, session_.foreViewFlag);
    foreViewAction_->setChecked(on);
}

SettingWindow* MainWindow::openSettingWindow() {
    if (!settingWindow_) {
        settingWindow_ = new SettingWindow(this, dialogs_, session_, *results_);
        settingWindow_->setSendGaps(midi_->gaps());
        settingWindow_->setMidiLink(midi_);
        connect(settingWindow_, &SettingWindow::valueMessage, midi_, &MidiLink::hear);
        connect(settingWindow_, &SettingWindow::readRequested, this, &MainWindow::readFromModule);
        connect(settingWindow_, &SettingWindow::learnDefaultsRequested, this, &MainWindow::learnDefaults);
        connect(settingWindow_, &SettingWindow::sendRequested, midi_, &MidiLink::send);
        addHelpKey(settingWindow_, QStringLiteral("setting.html"));
        fitToScreen(settingWindow_);
        placeOwned(settingWindow_);
    }
    BringToFront(settingWindow_);
    return settingWindow_;
}

void MainWindow::openFiles(const QStringList& paths) {
    SettingWindow* window = openSettingWindow();
    for (const QString& path : paths) window->openFile(path);
}

void MainWindow::peekClipboard() {
    clipboardPeekAction_->setText(ClipboardPeekCaption(QApplication::clipboard()->text()));
}

void MainWindow::decodeClipboard() {
    auto* window = new DecodeWindow(this);
    window->showDecoded(QApplication::clipboard()->text());
    placeOwned(window);
}

void MainWindow::calculate() {
    if (const auto* tab = dynamic_cast<const SheetSource*>(tabs_->currentWidget()))
        showSheet(tab->sheet(session_.deviceId));
}

void MainWindow::confirmExit() {
    dialogs_.beep();
    if (dialogs_.ask(this, kProgramTitle, tr("終了しますか？"), Dialogs::Icon::Question, Dialogs::Buttons::YesNo))
        close();
}

void MainWindow::exitWithGreeting() {
    dialogs_.beep();
    dialogs_.tell(this, kProgramTitle, tr("See You !!"));
    close();
}

}  // namespace nolv::gui
