// Runs "nolv-cli table insertion" (the longest output: every value of every
// insertion parameter) several times as a separate process, output to the null
// device, and prints the median and the slowest wall time with the row count.
//   bench_cli [runs]
// It measures; it passes or fails nothing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;

    // One run reading the output, to say how much it printed.
    QProcess count;
    count.start(QStringLiteral(NOLV_CLI_EXE), {QStringLiteral("table"), QStringLiteral("insertion")});
    if (!count.waitForFinished(60000) || count.exitCode() != 0) {
        std::fprintf(stderr, "bench_cli: nolv-cli table insertion failed\n");
        return 1;
    }
    const QByteArray out = count.readAllStandardOutput();

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        child.start(QStringLiteral(NOLV_CLI_EXE), {QStringLiteral("table"), QStringLiteral("insertion")});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_cli: run %d failed\n", i + 1);
            return 1;
        }
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("nolv-cli table insertion: %lld rows, %lld bytes; median %.1f ms, slowest %.1f ms over %d runs\n",
                static_cast<long long>(out.count('\n') - 1), static_cast<long long>(out.size()), ms[ms.size() / 2],
                ms.back(), runs);
    return 0;
}
