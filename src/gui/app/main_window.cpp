#include "app/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/clipboard_peek.hpp"
#include "app/dialogs.hpp"
#include "app/help_viewer.hpp"
#include "app/settings_file.hpp"
#include "app/stacking.hpp"
#include "app/tools.hpp"
#include "app/version_box.hpp"
#include "calc/ins_msg_window.hpp"
#include "calc/insertion_calc.hpp"
#include "calc/nolv_msg_window.hpp"
#include "calc/result_windows.hpp"
#include "calc/sub_calc.hpp"
#include "calc/sub_msg_window.hpp"
#include "calc/system_calc.hpp"
#include "insertion/insertion_tab.hpp"
#include "insertion_sub/sub_tab.hpp"
#include "message/exclusive.hpp"
#include "settings/fore_view.hpp"
#include "system/system_tab.hpp"

namespace nolv::gui {

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      results_(new ResultWindows(this)),
      tools_(new ToolsController(this, dialogs)),
      SSTab1(new QTabWidget(this)),
      insertionTab_(new InsertionTab(SSTab1)),
      systemTab_(new SystemTab(SSTab1)),
      subTab_(new SubTab(SSTab1)),
      cmbCalculate(new QPushButton(QStringLiteral("&Calculate"), this)),
      cmbClose(new QPushButton(QStringLiteral("E&xit"), this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);

    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(insertionTab_, QStringLiteral("&Insertion"));
    SSTab1->addTab(systemTab_, QStringLiteral("&System"));
    SSTab1->addTab(subTab_, QStringLiteral("Ins.Sub"));
    SSTab1->setCurrentIndex(0);
    cmbCalculate->setObjectName(QStringLiteral("cmbCalculate"));
    cmbClose->setObjectName(QStringLiteral("cmbClose"));
    cmbCalculate->setDefault(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmbCalculate);
    buttons->addWidget(cmbClose);
    layout->addLayout(buttons);
    setCentralWidget(central);

    buildMenus();

    connect(cmbCalculate, &QPushButton::clicked, this, &MainWindow::calculate);
    connect(cmbClose, &QPushButton::clicked, this, &MainWindow::confirmExit);
}

void MainWindow::buildMenus() {
    struct Item {
        const char* name;
        QString caption;
        QKeySequence shortcut = {};
    };
    auto add = [this](QMenu* menu, const Item& item) {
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
    QMenu* edit = submenu(bar, "MenuEdit", QStringLiteral("編集（&E）"));
    bar->addMenu(edit);
    QMenu* mode = submenu(edit, "MenuMord", QStringLiteral("ﾓｰﾄﾞ設定（&M）"));
    edit->addMenu(mode);
    connect(add(mode, {"MenuGM", QStringLiteral("G&M SystemOn")}), &QAction::triggered, this,
            &MainWindow::showGmSystemOn);
    connect(add(mode, {"MenuGS", QStringLiteral("G&S Reset")}), &QAction::triggered, this,
            &MainWindow::showGsReset);
    QMenu* effect = submenu(edit, "menuEffect", QStringLiteral("ｴﾌｪｸﾄ（&E）"));
    edit->addMenu(effect);
    const Item tabs[] = {
        {"MenuSysEFX", QStringLiteral("&InsertionEffect"), QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"MenuSystemEFX", QStringLiteral("&SystemEffect"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"manuSub", QStringLiteral("I&nsertion Sub"), QKeySequence(Qt::CTRL | Qt::Key_N)},
    };
    for (int i = 0; i < 3; ++i)
        connect(add(effect, tabs[i]), &QAction::triggered, this, [this, i] { SSTab1->setCurrentIndex(i); });
    separator(edit, "kugiri");
    connect(add(edit, {"mnuClipClear", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ ｸﾘｱ（&B）"),
                       QKeySequence(Qt::SHIFT | Qt::Key_Delete)}),
            &QAction::triggered, this, [] { QApplication::clipboard()->clear(); });
    QMenu* copyData = submenu(edit, "mnuCopyData", QStringLiteral("ﾃﾞｰﾀ 参照"));
    edit->addMenu(copyData);
    mnuClipData = add(copyData, {"mnuClipData", QStringLiteral("= NoData =")});
    separator(edit, "kugiri3");
    connect(add(edit, {"menuCalculate", QStringLiteral("計算（&C）"), QKeySequence(Qt::CTRL | Qt::Key_C)}),
            &QAction::triggered, this, &MainWindow::calculate);
    separator(edit, "kugiri0");
    connect(add(edit, {"menuExit", QStringLiteral("終了（&X）")}), &QAction::triggered, this,
            &MainWindow::exitWithGreeting);
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::peekClipboard);

    // ｵﾌﾟｼｮﾝ
    QMenu* view = submenu(bar, "menuView", QStringLiteral("ｵﾌﾟｼｮﾝ（&O）"));
    bar->addMenu(view);
    menuForeView = add(view, {"menuForeView", QStringLiteral("常に手前に表示する"), QKeySequence(Qt::CTRL | Qt::Key_F)});
    menuForeView->setCheckable(true);
    connect(menuForeView, &QAction::triggered, this, &MainWindow::toggleForeView);
    QMenu* tool = submenu(view, "mnuTool", QStringLiteral("ﾂｰﾙ の起動（&T）"));
    view->addMenu(tool);
    mnuNumora = add(tool, {"mnuNumora", QStringLiteral("&16進数変換ツール"), QKeySequence(Qt::Key_F12)});
    mnuSequancer = add(tool, {"mnuSequancer", QStringLiteral("ｼｰｹﾝｻｰ"), QKeySequence(Qt::SHIFT | Qt::Key_F12)});
    QAction* mnuKorvex = add(tool, {"mnuKorvex", QStringLiteral("&Korvex")});
    separator(view, "kugiri1");
    QAction* mnuDelINI = add(view, {"mnuDelINI", QStringLiteral("設定ﾌｧｲﾙ の削除")});
    connect(mnuNumora, &QAction::triggered, tools_, &ToolsController::startNumora);
    connect(mnuSequancer, &QAction::triggered, tools_, &ToolsController::startSequencer);
    connect(mnuKorvex, &QAction::triggered, tools_, &ToolsController::startKorvex);
    connect(mnuDelINI, &QAction::triggered, tools_, &ToolsController::deleteSettings);

    // ﾍﾙﾌﾟ
    QMenu* help = submenu(bar, "MenuHelp", QStringLiteral("ﾍﾙﾌﾟ（&H）"));
    bar->addMenu(help);
    connect(add(help, {"mnuHelpContents", QStringLiteral("項目の表示（&C）"), QKeySequence(Qt::Key_F1)}),
            &QAction::triggered, this, [this] { ShowHelpContents(this); });
    connect(add(help, {"manuHelpSearch", QStringLiteral("ﾍﾙﾌﾟ検索（&S）")}), &QAction::triggered, this,
            [this] { ShowHelpSearch(this); });
    separator(help, "kugiri4");
    connect(add(help, {"MenuVer", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報（&V）")}), &QAction::triggered, this,
            [this] { ShowVersionBox(this, dialogs_); });
}

void MainWindow::startUp() {
    readForeView();
    insertionTab_->fillLists();
    setFixedSize(sizeHint());
    ApplyAlwaysOnTopRule(this);
    tools_->setUp(mnuNumora, mnuSequancer);
}

void MainWindow::readForeView() {
    SetForeViewFlag(settings::ReadForeView(AppSettings()));
    menuForeView->setChecked(ForeViewFlag() != 0);
}

void MainWindow::toggleForeView() {
    // QAction has already flipped the mark; the confirmation decides.
    const bool wasOn = !menuForeView->isChecked();
    menuForeView->setChecked(wasOn);
    dialogs_.beep();
    const QString text = wasOn ? QStringLiteral("OKﾎﾞﾀﾝ で設定を解除します。") : QStringLiteral("OKﾎﾞﾀﾝ で設定します。");
    if (!dialogs_.ask(this, QStringLiteral("手前に表示"), text, Dialogs::Icon::Information,
                      Dialogs::Buttons::OkCancel))
        return;
    const bool on = !wasOn;
    WriteSetting(this, dialogs_, settings::kForeViewSection, settings::kForeViewKey, on ? "1" : "0");
    SetTopMost(this, on);
    menuForeView->setChecked(on);
}

void MainWindow::peekClipboard() {
    mnuClipData->setText(ClipboardPeekCaption(QApplication::clipboard()->text()));
}

void MainWindow::calculate() {
    switch (SSTab1->currentIndex()) {
    case 0: {
        InsMsgWindow* window = results_->showInsertion();
        const auto& m = insertionTab_->model();
        window->showResults(calc::CalcInsType(m), calc::CalcAssignPart(m), calc::CalcInsParam(m));
        break;
    }
    case 1:
        results_->showSystem()->showResult(calc::CalcSysEffect(systemTab_->model()));
        break;
    case 2:
        results_->showSub()->showResults(calc::CalcSubMessages(subTab_->model()));
        break;
    default:
        break;
    }
}

void MainWindow::showGmSystemOn() {
    results_->showSystem()->showResult({std::string(message::kGmSystemOnCaption),
                                        std::string(message::kGmSystemOn)});
}

void MainWindow::showGsReset() {
    results_->showSystem()->showResult({std::string(message::kGsResetCaption), std::string(message::kGsReset)});
}

void MainWindow::confirmExit() {
    dialogs_.beep();
    if (dialogs_.ask(this, kProgramTitle, QStringLiteral("終了しますか？"), Dialogs::Icon::Question,
                     Dialogs::Buttons::YesNo))
        close();
}

void MainWindow::exitWithGreeting() {
    dialogs_.beep();
    dialogs_.tell(this, kProgramTitle, QStringLiteral("See You !!"));
    close();
}

}  // namespace nolv::gui
