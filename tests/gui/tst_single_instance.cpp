// Only one copy runs per user; a second start ends at once and silently, and the
// lock of a copy that crashed does not block the next start.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/shell/single_instance.hpp"

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir work_;

    QString lockPath() const {
        const QStringList locks = QDir(runtime_.path()).entryList({QStringLiteral("nolv-manager-*.lock")});
        return locks.isEmpty() ? QString() : QDir(runtime_.path()).filePath(locks.first());
    }
    static qint64 lockHolder(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return f.readLine().trimmed().toLongLong();
    }
    void startCopy(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work_.path());
        p.start(QStringLiteral(NOLV_MANAGER_EXE), {});
        QVERIFY(p.waitForStarted());
    }
    bool waitForHolder(qint64 pid) {
        for (int i = 0; i < 200; ++i) {
            if (lockHolder(lockPath()) == pid) return true;
            QTest::qWait(50);
        }
        return false;
    }

private slots:
    void inProcess() {
        const QString path = QDir(work_.path()).filePath(QStringLiteral("x.lock"));
        nolv::gui::SingleInstance first(path);
        nolv::gui::SingleInstance second(path);
        QVERIFY(first.acquire());
        QVERIFY(!second.acquire());
    }

    void secondCopyEndsAndCrashedCopyDoesNotBlock() {
        QFile ini(QDir(work_.path()).filePath(QStringLiteral("nolv_m.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\r\nForeView=0\r\n");
        ini.close();
        const QDateTime stamp = QFileInfo(ini).lastModified();

        QProcess first;
        startCopy(first);
        QVERIFY(waitForHolder(first.processId()));

        QProcess second;
        startCopy(second);
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().isEmpty());
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(QFileInfo(ini).lastModified(), stamp);

        // A copy killed without cleaning up leaves its lock behind...
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(lockPath()));
        // ...which the next start takes over.
        QProcess third;
        startCopy(third);
        QVERIFY(waitForHolder(third.processId()));
        QCOMPARE(third.state(), QProcess::Running);
        third.terminate();
        if (!third.waitForFinished(5000)) {
            third.kill();
            third.waitForFinished();
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
