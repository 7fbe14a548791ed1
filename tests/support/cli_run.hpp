#pragma once
// nolv-cli run as the real program, as the CLI tests run it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace nolv::test {

// How a run ended (-1: it crashed or never started) and what it wrote.
struct Ran {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QString text() const { return QString::fromUtf8(out); }
    QString error() const { return QString::fromUtf8(err); }
};

// Closes the input of a started run, waits for its end and takes what it wrote.
inline Ran Finish(QProcess& p, int ms = 60000) {
    p.closeWriteChannel();
    p.waitForFinished(ms);
    Ran r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Runs nolv-cli with `input` on its standard input; its standard output goes to
// `stdoutFile` when one is named.
inline Ran RunCli(const QStringList& args, const QByteArray& input = {}, const QString& stdoutFile = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty()) p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(NOLV_CLI_EXE), args);
    if (!p.waitForStarted()) return {};
    p.write(input);
    return Finish(p);
}

// A list of arguments written as C strings.
inline QStringList Args(std::initializer_list<const char*> args) {
    QStringList out;
    for (const char* a : args) out << QString::fromUtf8(a);
    return out;
}

}  // namespace nolv::test
