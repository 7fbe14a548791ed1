// How long the main window takes to appear, next to a bare Qt window of the same
// shape (a tab widget with three pages and two buttons). Run by hand:
//   build/benchmarks/bench_startup -platform offscreen
// It measures; it passes or fails nothing.

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/kit/dialogs.hpp"
#include "gui/shell/main_window.hpp"

class BenchStartup : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QDir::setCurrent(dir_.path()); }

    void bareWindow() {
        QBENCHMARK {
            QMainWindow window;
            auto* central = new QWidget(&window);
            auto* layout = new QVBoxLayout(central);
            auto* tabs = new QTabWidget(central);
            for (const char* name : {"&Insertion", "&System", "Ins.Sub"}) tabs->addTab(new QWidget, name);
            layout->addWidget(tabs);
            auto* buttons = new QHBoxLayout;
            buttons->addWidget(new QPushButton(QStringLiteral("&Calculate")));
            buttons->addWidget(new QPushButton(QStringLiteral("E&xit")));
            layout->addLayout(buttons);
            window.setCentralWidget(central);
            window.show();
            QCoreApplication::processEvents();
        }
    }

    void mainWindow() {
        nolv::gui::QtDialogs dialogs;
        QBENCHMARK {
            nolv::gui::MainWindow window(dialogs);
            window.startUp();
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(BenchStartup)
#include "bench_startup.moc"
