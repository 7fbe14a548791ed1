#pragma once
// frmMain: the three editor tabs, Calculate / Exit and the menu tree.

#include <QMainWindow>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;

namespace nolv::gui {

class Dialogs;
class InsertionTab;
class ResultWindows;
class SubTab;
class SystemTab;
class ToolsController;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the always-on-top setting, fills the lists, shows the window and sets up
    // the tool entries (whose warnings appear over the window).
    void startUp();

    // Builds the messages of the selected tab into that tab's result window.
    void calculate();

    ResultWindows& resultWindows() { return *results_; }

private:
    void buildMenus();
    void readForeView();
    void toggleForeView();
    void peekClipboard();
    void showGmSystemOn();
    void showGsReset();
    void confirmExit();
    void exitWithGreeting();

    Dialogs& dialogs_;
    ResultWindows* results_;
    ToolsController* tools_;

    QTabWidget* SSTab1;
    InsertionTab* insertionTab_;
    SystemTab* systemTab_;
    SubTab* subTab_;
    QPushButton* cmbCalculate;
    QPushButton* cmbClose;

    QAction* menuForeView = nullptr;
    QAction* mnuClipData = nullptr;
    QAction* mnuNumora = nullptr;
    QAction* mnuSequancer = nullptr;
};

}  // namespace nolv::gui
