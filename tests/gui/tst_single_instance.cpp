// Only one copy runs per user; a second start ends at once and silently and brings the
// first copy's window to the front. No lock file left behind, whatever it holds, keeps
// the program from starting. A first copy that cannot answer (stopped, its socket
// taken) makes a second start say so and fail, within a bounded time.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "gui/setting/setting_window.hpp"
#include "gui/shell/application.hpp"
#include "gui/shell/main_window.hpp"
#include "gui/shell/single_instance.hpp"
#include "support/config_home.hpp"
#include "support/fake_ports.hpp"
#include "support/fakes.hpp"
#include "support/songs.hpp"

using nolv::gui::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir work_;

    QString lockPath() const { return SingleInstance(runtime_.path()).lockPath(); }
    static qint64 lockHolder(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return f.readLine().trimmed().toLongLong();
    }
    static QProcessEnvironment environment(const QString& runtime) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (runtime.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return env;
    }
    void startCopy(QProcess& p, const QProcessEnvironment& env, const QStringList& files = {}) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work_.path());
        p.start(QStringLiteral(NOLV_MANAGER_EXE), files);
        QVERIFY(p.waitForStarted());
    }
    void startCopy(QProcess& p) { startCopy(p, environment(runtime_.path())); }
    static bool waitForHolder(const QString& path, qint64 pid) {
        for (int i = 0; i < 300; ++i) {
            if (lockHolder(path) == pid) return true;
            QTest::qWait(50);
        }
        return false;
    }
    bool waitForHolder(qint64 pid) { return waitForHolder(lockPath(), pid); }
    static void stop(QProcess& p) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
    }
    // A second copy against a running first one: ends at once, quietly, with status 0.
    void secondCopyEnds(const QProcessEnvironment& env, const QStringList& files = {}) {
        QProcess second;
        startCopy(second, env, files);
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
    }

private slots:
    void inProcess() {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        SingleInstance second(folder.path());
        QCOMPARE(first.acquire(), SingleInstance::Outcome::First);
        QCOMPARE(second.acquire(), SingleInstance::Outcome::AlreadyRunning);
        // The later start reaches the first one, which is asked to come to the front.
        QSignalSpy raised(&first, &SingleInstance::activationRequested);
        QVERIFY(second.notifyRunning());
        QVERIFY(raised.wait(5000));
        QCOMPARE(raised.count(), 1);
    }

    // A first copy that takes no requests (its event loop does not run here, as in a
    // stopped process) is waited for within the bound only; the later start says why,
    // in a box naming the running process, and ends with status 1.
    void unansweredFirstCopyIsSaid() {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        SingleInstance second(folder.path());
        QCOMPARE(first.acquire(), SingleInstance::Outcome::First);
        QCOMPARE(second.acquire(), SingleInstance::Outcome::AlreadyRunning);
        QVERIFY(second.notifyRunning());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!second.answered(std::chrono::milliseconds(1000)));
        QVERIFY2(waited.elapsed() >= 1000 - 1 && waited.elapsed() < 60000,
                 qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(second.holder(), QCoreApplication::applicationPid());

        nolv::test::FakeDialogs dialogs;
        QCOMPARE(nolv::gui::RefuseSecondCopy(second, dialogs, true, std::chrono::milliseconds(1000)), 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Nolv Manager はすでに動いています (ﾌﾟﾛｾｽ %1) が、ｳｨﾝﾄﾞｳ を表示できません。\n"
                                "1 秒待っても応答がありません。停止している (Ctrl+Z など) 場合は再開するか、"
                                "終了させてください。")
                     .arg(QCoreApplication::applicationPid()));
        QCOMPARE(dialogs.shown[0].icon, nolv::test::FakeDialogs::Icon::Warning);

        // Once it runs its event loop it takes the request and answers.
        QSignalSpy raised(&first, &SingleInstance::activationRequested);
        QVERIFY(raised.wait(5000));
        SingleInstance third(folder.path());
        QVERIFY(third.notifyRunning());
        QVERIFY(raised.wait(5000));
        QVERIFY(third.answered(std::chrono::milliseconds(5000)));
    }

    // A later start hands on the files it was given, whatever their names hold; one
    // without files asks only to show the window.
    void filesHandedOn() {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        SingleInstance second(folder.path());
        SingleInstance third(folder.path());
        QCOMPARE(first.acquire(), SingleInstance::Outcome::First);
        QCOMPARE(second.acquire(), SingleInstance::Outcome::AlreadyRunning);
        QSignalSpy raised(&first, &SingleInstance::activationRequested);
        QSignalSpy opened(&first, &SingleInstance::openRequested);
        const QStringList files{QStringLiteral("/home/u/曲 1.mid"), QStringLiteral("/tmp/a\nb end.syx"),
                                QStringLiteral("/tmp/show")};
        QVERIFY(second.notifyRunning(files));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(raised.count(), 1);
        QCOMPARE(opened[0][0].toStringList(), files);
        QVERIFY(second.answered(std::chrono::milliseconds(5000)));
        QVERIFY(third.notifyRunning());
        QTRY_COMPARE(raised.count(), 2);
        QVERIFY(third.answered(std::chrono::milliseconds(5000)));
        QCOMPARE(opened.count(), 1);
    }

    // The files of a command line, whole paths, the program's name and options left out.
    void commandLineFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none") << QStringList{"nolv-manager"} << QStringList{};
        QTest::newRow("whole") << QStringList{"nolv-manager", "/music/a.mid", "/music/b c.syx"}
                               << QStringList{"/music/a.mid", "/music/b c.syx"};
        QTest::newRow("relative") << QStringList{"nolv-manager", "songs/a.mid"} << QStringList{"@/songs/a.mid"};
        QTest::newRow("after --") << QStringList{"nolv-manager", "--", "-x.syx"} << QStringList{"@/-x.syx"};
    }
    void commandLineFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        const QString here = QDir::currentPath();
        files.replaceInStrings(QStringLiteral("@"), here);
        QCOMPARE(nolv::gui::CommandLineFiles(arguments), files);
    }

    // Files handed on by a later start open into Effect Setup, one after the other:
    // a setup (.syx), then a song (.mid) that becomes the window's song.
    void filesOpenIntoEffectSetup() {
        nolv::test::ScratchConfigHome home;
        nolv::test::FakePorts ports;
        nolv::test::FakeDialogs dialogs;
        QTemporaryDir folder;
        const QString syx = QDir(folder.path()).filePath(QStringLiteral("hall.syx"));
        const QString mid = QDir(folder.path()).filePath(QStringLiteral("song.mid"));
        using namespace nolv::test;
        QVERIFY(WriteBytes(syx, Hex("F0 41 10 42 12 40 01 30 04 0B F7")));
        QVERIFY(WriteBytes(mid, Concat({Header(0, 1, 96), Chunk("MTrk", Hex("00 F0 0A 41 10 42 12 40 01 30 02 0D F7 "
                                                                            "60 90 3C 64 60 80 3C 00 00 FF 2F 00"))})));
        SingleInstance first(folder.path());
        SingleInstance second(folder.path());
        QCOMPARE(first.acquire(), SingleInstance::Outcome::First);
        QCOMPARE(second.acquire(), SingleInstance::Outcome::AlreadyRunning);
        nolv::gui::MainWindow window(dialogs);
        connect(&first, &SingleInstance::openRequested, &window, &nolv::gui::MainWindow::openFiles);
        window.startUp();

        QVERIFY(second.notifyRunning({syx}));
        nolv::gui::SettingWindow* setup = nullptr;
        QTRY_VERIFY((setup = window.findChild<nolv::gui::SettingWindow*>()) != nullptr);
        QCOMPARE(setup->setting().macro(nolv::tables::EffectType::Reverb), std::optional<int>(4));
        QCOMPARE(setup->windowTitle(), QStringLiteral("ｴﾌｪｸﾄ 設定"));

        SingleInstance third(folder.path());
        QVERIFY(third.notifyRunning({mid}));
        QTRY_COMPARE(setup->windowTitle(), QStringLiteral("song.mid - ｴﾌｪｸﾄ 設定"));
        QCOMPARE(setup->setting().macro(nolv::tables::EffectType::Reverb), std::optional<int>(2));
        QCOMPARE(window.findChildren<nolv::gui::SettingWindow*>().size(), 1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void lockAndSocketArePrivate() {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QCOMPARE(first.acquire(), SingleInstance::Outcome::First);
        QCOMPARE(QFileInfo(first.lockPath()).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(QFileInfo::exists(first.serverPath()));
    }

    void bringToFront() {
        QWidget window;
        window.showMinimized();
        QVERIFY(window.isMinimized());
        nolv::gui::BringToFront(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        QTRY_VERIFY(window.isActiveWindow());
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
        // The first copy listens beside its lock for later starts.
        QVERIFY(QFileInfo::exists(SingleInstance(runtime_.path()).serverPath()));

        secondCopyEnds(environment(runtime_.path()));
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
        stop(third);
    }

    // A later start with files ends as quietly, the first copy answering before it
    // opens them (a file it cannot read brings up a box there, not a wait here).
    void secondCopyWithFilesEnds() {
        QProcess first;
        startCopy(first);
        QVERIFY(waitForHolder(first.processId()));
        QTRY_VERIFY(QFileInfo::exists(SingleInstance(runtime_.path()).serverPath()));
        secondCopyEnds(environment(runtime_.path()), {QStringLiteral("missing.syx")});
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    // A real first copy that cannot answer: stopped (Ctrl+Z), or its socket taken by
    // something else. The second start does not end silently with status 0: it says
    // why on standard error (and in a box, which stays up until closed).
    void unreachableFirstCopy_data() {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("stopped") << true << QByteArray("but it does not answer within 10 s (stopped with Ctrl+Z?)");
        QTest::newRow("socket taken") << false << QByteArray("but it cannot be reached: cannot connect to ");
    }
    void unreachableFirstCopy() {
        QFETCH(bool, stopped);
        QFETCH(QByteArray, said);
        QProcess first;
        startCopy(first);
        QVERIFY(waitForHolder(first.processId()));
        const QString socket = SingleInstance(runtime_.path()).serverPath();
        QTRY_VERIFY(QFileInfo::exists(socket));
        if (stopped) {
            QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);
        } else {
            QVERIFY(QFile::remove(socket));
            QFile taken(socket);
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        QProcess second;
        startCopy(second);
        const QByteArray expected =
            "Nolv Manager: another copy is running (process " + QByteArray::number(first.processId()) + ") " + said;
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += second.readAllStandardError()).contains(expected), 60000);
        // Not ended with status 0: the box is up, or it ended with 1 after it.
        QVERIFY(second.state() == QProcess::Running || second.exitCode() == 1);
        stop(second);
        if (stopped) ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
        stop(first);
    }

    void spoiledLockFileTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\xFF\x00garbage\n\n\x01", 12);
        QTest::newRow("dead process of another host") << QByteArray("999999\nnolv-manager\nsome-other-host.example\n");
        QTest::newRow("live process that holds no lock") << QByteArray::number(QCoreApplication::applicationPid()) +
                                                                "\nnolv-manager\n" +
                                                                QSysInfo::machineHostName().toUtf8() + "\n";
    }

    void spoiledLockFileTakenOver() {
        QFETCH(QByteArray, content);
        QFile lock(lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(content);
        lock.close();
        QProcess copy;
        startCopy(copy);
        QVERIFY(waitForHolder(copy.processId()));
        QCOMPARE(copy.state(), QProcess::Running);
        stop(copy);
    }

    void folderAtLockPath() {
        // An empty folder is taken over.
        QFile::remove(lockPath());
        QVERIFY(QDir().mkpath(lockPath()));
        QProcess copy;
        startCopy(copy);
        QVERIFY(waitForHolder(copy.processId()));
        stop(copy);
        QVERIFY(QFile::remove(lockPath()));

        // One with something in it is left alone; the program reports it and starts.
        QVERIFY(QDir().mkpath(QDir(lockPath()).filePath(QStringLiteral("inside"))));
        QProcess unguarded;
        startCopy(unguarded);
        QTest::qWait(1500);
        QCOMPARE(unguarded.state(), QProcess::Running);
        stop(unguarded);
        QVERIFY(unguarded.readAllStandardError().contains("starting without the single-copy check"));
        QVERIFY(QDir(lockPath()).removeRecursively());
    }

    void withoutRuntimeFolder() {
        // Without XDG_RUNTIME_DIR the lock goes to a private folder of the user's cache,
        // never to a name in the shared /tmp, and nothing is printed about it.
        QTemporaryDir cache;
        QProcessEnvironment env = environment(QString());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        const QString folder = QDir(cache.path()).filePath(QStringLiteral("nolv-manager"));
        const QString lock = SingleInstance(folder).lockPath();

        QProcess first;
        startCopy(first, env);
        QVERIFY(waitForHolder(lock, first.processId()));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t{0700});

        secondCopyEnds(env);
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
        QVERIFY(!first.readAllStandardError().contains("XDG_RUNTIME_DIR"));
    }

    void runtimeFolderUsable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("usable");
        QTest::newRow("own, 0700") << "0700" << true;
        QTest::newRow("0500") << "0500" << false;
        QTest::newRow("1777") << "1777" << false;
        QTest::newRow("0750") << "0750" << false;
        QTest::newRow("another user's") << "other" << false;
        QTest::newRow("a link to an own folder") << "link" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("relative") << "relative" << false;
        QTest::newRow("empty") << "empty" << false;
    }
    void runtimeFolderUsable() {
        QFETCH(QString, kind);
        QFETCH(bool, usable);
        if (kind == "other" && ::geteuid() != 0) QSKIP("only root may give a folder away");
        QTemporaryDir base;
        const QString folder = QDir(base.path()).filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(folder));
        const QByteArray name = QFile::encodeName(folder);
        QString given = folder;
        if (kind.startsWith('0') || kind.startsWith('1'))
            QCOMPARE(::chmod(name.constData(), kind.toUInt(nullptr, 8)), 0);
        else
            QCOMPARE(::chmod(name.constData(), 0700), 0);
        if (kind == "other") QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        if (kind == "link") {
            given = QDir(base.path()).filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(folder, given));
        }
        if (kind == "missing") given = QDir(base.path()).filePath(QStringLiteral("none"));
        if (kind == "relative") given = QStringLiteral("runtime");
        if (kind == "empty") given.clear();
        QCOMPARE(SingleInstance::usableRuntimeFolder(given), usable);
        if (kind == "missing") QVERIFY(!QFileInfo::exists(given));  // looking creates nothing
    }

    void unusableRuntimeFolderIsLikeNone_data() {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("otherUser");
        QTest::newRow("0500") << 0500u << false;
        QTest::newRow("1777") << 01777u << false;
        QTest::newRow("another user's, as after su") << 0700u << true;
    }
    void unusableRuntimeFolderIsLikeNone() {
        // An XDG_RUNTIME_DIR that cannot be used is treated like a missing one: the lock goes
        // to the private folder of the user's cache, and nothing is printed about it.
        QFETCH(uint, mode);
        QFETCH(bool, otherUser);
        if (otherUser && ::geteuid() != 0) QSKIP("only root may give a folder away");
        QTemporaryDir base;
        const QString runtime = QDir(base.path()).filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        const QByteArray runtimeName = QFile::encodeName(runtime);
        QCOMPARE(::chmod(runtimeName.constData(), mode), 0);
        if (otherUser) QCOMPARE(::chown(runtimeName.constData(), 65534, 65534), 0);
        QTemporaryDir cache;
        QProcessEnvironment env = environment(runtime);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        const QString lock = SingleInstance(QDir(cache.path()).filePath(QStringLiteral("nolv-manager"))).lockPath();

        QProcess first;
        startCopy(first, env);
        QVERIFY(waitForHolder(lock, first.processId()));
        secondCopyEnds(env);
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
        const QByteArray said = first.readAllStandardError();
        QVERIFY2(!said.contains("QStandardPaths") && !said.contains("runtime"), said.constData());
        QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(::chmod(runtimeName.constData(), 0700), 0);
    }

    void socketGoesWithTheCopy() {
        // A copy that ends normally takes its socket with it; the lock file stays.
        QTemporaryDir folder;
        {
            SingleInstance first(folder.path());
            QCOMPARE(first.acquire(), SingleInstance::Outcome::First);
            QVERIFY(QFileInfo::exists(first.serverPath()));
        }
        SingleInstance later(folder.path());
        QVERIFY(!QFileInfo::exists(later.serverPath()));
        QVERIFY(QFileInfo::exists(later.lockPath()));
        QVERIFY(!later.notifyRunning());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
