#include "gui/shell/application.hpp"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "gui/kit/dialogs.hpp"
#include "gui/kit/language.hpp"
#include "gui/kit/settings_file.hpp"
#include "gui/shell/main_window.hpp"
#include "gui/shell/single_instance.hpp"
#include "version/version.hpp"

namespace nolv::gui {

namespace {

QtMessageHandler previousHandler = nullptr;

// Without XDG_RUNTIME_DIR, or with one that names an unusable folder (another user's
// after su, the wrong mode), Qt's start-up looks up the runtime folder and warns that it
// falls back to one in /tmp. This program keeps nothing there (its lock then lives in the
// user's cache folder), so the warning would only alarm; every other message passes.
bool IsRuntimeFolderWarning(const QString& text) {
    if (!text.startsWith(QLatin1String("QStandardPaths: "))) return false;
    return text.contains(QLatin1String("XDG_RUNTIME_DIR")) || text.contains(QLatin1String("runtime directory"));
}

void QuietRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && IsRuntimeFolderWarning(text)) return;
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

QString NotAnsweringText(qint64 pid, bool reached, std::chrono::milliseconds bound) {
    const QString process = pid > 0 ? QCoreApplication::translate("Application", "ﾌﾟﾛｾｽ %1").arg(pid)
                                    : QCoreApplication::translate("Application", "ﾌﾟﾛｾｽ 不明");
    const QString why = reached
                            ? QCoreApplication::translate("Application",
                                                          "%1 秒待っても応答がありません。停止している (Ctrl+Z など) "
                                                          "場合は再開するか、終了させてください。")
                                  .arg(std::chrono::duration_cast<std::chrono::seconds>(bound).count())
                            : QCoreApplication::translate("Application",
                                                          "連絡用のｿｹｯﾄ に接続できません。"
                                                          "そのｺﾋﾟｰ を終了させてから起動し直してください。");
    return QCoreApplication::translate("Application",
                                       "Nolv Manager はすでに動いています (%1) が、"
                                       "ｳｨﾝﾄﾞｳ を表示できません。\n%2")
        .arg(process, why);
}

}  // namespace

int RefuseSecondCopy(SingleInstance& instance, Dialogs& dialogs, bool reached, std::chrono::milliseconds bound) {
    // Running but out of reach: a second window beside it would share its settings
    // file, and a start that silently did nothing would leave the user guessing.
    const qint64 pid = instance.holder();
    const QString process = pid > 0 ? QStringLiteral("process %1").arg(pid) : QStringLiteral("process unknown");
    const QString why = reached ? QStringLiteral("it does not answer within %1 s (stopped with Ctrl+Z?)")
                                      .arg(std::chrono::duration_cast<std::chrono::seconds>(bound).count())
                                : QStringLiteral("it cannot be reached: %1").arg(instance.problem());
    std::fprintf(stderr, "Nolv Manager: another copy is running (%s) but %s; not starting a second one.\n",
                 qPrintable(process), qPrintable(why));
    std::fflush(stderr);
    dialogs.tell(nullptr, kProgramTitle, NotAnsweringText(pid, reached, bound), Dialogs::Icon::Warning);
    return 1;
}

QStringList CommandLineFiles(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("files"), QString());
    (void)parser.parse(arguments);  // an option it does not know leaves the files as they are
    QStringList files;
    for (const QString& file : parser.positionalArguments()) files << QFileInfo(file).absoluteFilePath();
    return files;
}

int RunApplication(int argc, char* argv[]) {
    previousHandler = qInstallMessageHandler(QuietRuntimeFolderWarning);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(kProgramTitle);
    QApplication::setApplicationVersion(QString::fromLatin1(version::kShown));
    QApplication::setDesktopFileName(QStringLiteral("nolv-manager"));
    // Relative names are made whole here: a running copy opens them from its own folder.
    const QStringList files = CommandLineFiles(QApplication::arguments());

    // A second copy ends at once, silently, before it writes any setting; it only asks
    // the running copy to show its window, and says so when that copy does not answer.
    // A lock that cannot be taken for any other reason never keeps the program from
    // starting.
    SingleInstance instance;
    switch (instance.acquire()) {
    case SingleInstance::Outcome::AlreadyRunning: {
        const bool reached = instance.notifyRunning(files);
        if (reached && instance.answered(kRunningCopyWait)) return 0;
        // The box speaks the windows' language.
        ApplyLanguage(app, ChooseLanguage(settings::ReadLanguage(AppSettings()), QLocale::system()));
        QtDialogs dialogs;
        return RefuseSecondCopy(instance, dialogs, reached, kRunningCopyWait);
    }
    case SingleInstance::Outcome::Unguarded:
        qWarning("Nolv Manager: %s; starting without the single-copy check.", qPrintable(instance.problem()));
        break;
    case SingleInstance::Outcome::First: break;
    }

    // Japanese for a Japanese interface language, English for every other, unless the
    // settings say which; fixed for the run.
    ApplyLanguage(app, ChooseLanguage(settings::ReadLanguage(AppSettings()), QLocale::system()));

    QtDialogs dialogs;
    MainWindow window(dialogs);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] { BringToFront(&window); });
    // Queued: a box a file brings up waits outside the socket's handler.
    QObject::connect(&instance, &SingleInstance::openRequested, &window, &MainWindow::openFiles, Qt::QueuedConnection);
    window.startUp();
    // Once the window is up, as a file handed on by a later start would be.
    if (!files.isEmpty()) QTimer::singleShot(0, &window, [&window, files] { window.openFiles(files); });
    return QApplication::exec();
}

}  // namespace nolv::gui
