// Starts the floor (bench_window_floor: a bare Qt window of the same shape, linked with
// Qt Widgets only) and the main window (bench_window) many times, interleaved, and
// prints the medians and their ratio. Built twice:
//   bench_startup [runs]   time from process start to the window shown
//   bench_memory  [runs]   resident memory once the window is shown
// The platform is the children's (QT_QPA_PLATFORM, e.g. offscreen or xcb under Xvfb).
// It measures; it passes or fails nothing.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "median.hpp"

namespace {

struct Sample {
    double ms = 0;
    long kib = 0;
};

bool RunOnce(const QString& program, const QString& mode, const QString& folder, Sample& out) {
    QProcess child;
    child.setWorkingDirectory(folder);
    // The main window reads no settings of the user running the benchmark.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(folder).filePath(QStringLiteral("config")));
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(QProcess::nullDevice());  // Qt's platform notes, the same every start
    QElapsedTimer timer;
    timer.start();
    child.start(program, {mode});
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(30000)) return false;
    }
    out.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = child.readLine().trimmed().split(' ');
    out.kib = words.value(1).toLong();
    child.waitForFinished(30000);
    return words.value(0) == "shown";
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString programs[] = {here.filePath(QStringLiteral("bench_window_floor")),
                                here.filePath(QStringLiteral("bench_window"))};
    QTemporaryDir folder;  // the settings file and lock of the main window land here

    std::vector<double> bare, main;
    Sample s;
    // One start of each first, unmeasured, so both find the libraries in the page cache.
    const char* modes[] = {"bare", "main"};
    for (int k = 0; k < 2; ++k) {
        if (!RunOnce(programs[k], QString::fromLatin1(modes[k]), folder.path(), s)) {
            std::fprintf(stderr, "%s %s did not show its window (run it alone to see why)\n",
                         qPrintable(programs[k]), modes[k]);
            return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (!RunOnce(programs[k], QString::fromLatin1(modes[k]), folder.path(), s)) return 1;
            auto& samples = k == 0 ? bare : main;
            samples.push_back(NOLV_BENCH_MEMORY ? static_cast<double>(s.kib) : s.ms);
        }
    }
    const double floor = Median(bare), program_ = Median(main);
    const char* unit = NOLV_BENCH_MEMORY ? "KiB resident" : "ms to window shown";
    std::printf("%s, median of %d starts each\n", unit, runs);
    std::printf("  bare Qt Widgets window (floor)  %10.1f\n", floor);
    std::printf("  Nolv Manager                    %10.1f\n", program_);
    std::printf("  ratio                           %10.3f\n", program_ / floor);
    return 0;
}
