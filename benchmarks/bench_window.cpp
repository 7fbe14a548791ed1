// One start of a window, for the start-up and memory benchmarks:
//   bench_window bare   a bare Qt window of the main window's shape: the same window
//                       flags, a menu bar with the same three (empty) menus, a tab widget
//                       with the same three empty pages, the same two buttons, and the
//                       same language set-up (Qt's translations, the interface font): the
//                       floor, paying what any Qt window of that shape pays
//   bench_window main   Nolv Manager's main window, started as the program starts it
// Once the window is exposed it prints "shown <resident KiB>" and ends. The drivers
// (bench_startup, bench_memory) time it from outside, from process start.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "gui/kit/dialogs.hpp"
#include "gui/kit/language.hpp"
#include "gui/shell/main_window.hpp"
#include "gui/shell/single_instance.hpp"

namespace {

long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

std::unique_ptr<QMainWindow> BareWindow() {
    auto window = std::make_unique<QMainWindow>(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(QStringLiteral("Nolv Manager"));
    for (const QString& caption : {QStringLiteral("編集（&E）"), QStringLiteral("ｵﾌﾟｼｮﾝ（&O）"), QStringLiteral("ﾍﾙﾌﾟ（&H）")})
        window->menuBar()->addMenu(caption);
    auto* central = new QWidget(window.get());
    auto* layout = new QVBoxLayout(central);
    auto* tabs = new QTabWidget(central);
    for (const char* name : {"&Insertion", "&System", "Ins.Sub"}) tabs->addTab(new QWidget, QString::fromLatin1(name));
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* calculate = new QPushButton(QStringLiteral("&Calculate"));
    calculate->setDefault(true);
    buttons->addWidget(calculate);
    buttons->addWidget(new QPushButton(QStringLiteral("E&xit")));
    layout->addLayout(buttons);
    window->setCentralWidget(central);
    window->setFixedSize(window->sizeHint());
    window->show();
    return window;
}

int Shown(QWidget& window) {
    // Exposed, then one more round so the first paint is done.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    std::printf("shown %ld\n", ResidentKiB());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Both windows speak the user's language as the program does at start.
    nolv::gui::ApplyLanguage(app);
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("bare"))) {
        auto window = BareWindow();
        return Shown(*window);
    }
    if (!args.contains(QStringLiteral("main"))) {
        std::fprintf(stderr, "usage: bench_window bare|main\n");
        return 2;
    }
    // What RunApplication does before its event loop; the lock lives in the
    // current (scratch) folder so a running copy of the program does not interfere.
    QApplication::setApplicationName(QStringLiteral("Nolv Manager"));
    QApplication::setDesktopFileName(QStringLiteral("nolv-manager"));
    nolv::gui::SingleInstance instance(QDir::current().filePath(QStringLiteral("bench.lock")));
    if (instance.acquire() == nolv::gui::SingleInstance::Outcome::AlreadyRunning) return 1;
    nolv::gui::QtDialogs dialogs;
    nolv::gui::MainWindow window(dialogs);
    window.startUp();
    return Shown(window);
}
