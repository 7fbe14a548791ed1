#include "gui/shell/application.hpp"

#include <QApplication>

#include "gui/kit/dialogs.hpp"
#include "version/version.hpp"
#include "gui/shell/main_window.hpp"
#include "gui/shell/single_instance.hpp"

namespace nolv::gui {

int RunApplication(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramTitle);
    QApplication::setApplicationVersion(QString::fromLatin1(version::kFull));
    QApplication::setDesktopFileName(QStringLiteral("nolv-manager"));

    // A second copy ends at once, silently, before it reads or writes any setting.
    SingleInstance instance;
    if (!instance.acquire()) return 0;

    QtDialogs dialogs;
    MainWindow window(dialogs);
    window.startUp();
    return QApplication::exec();
}

}  // namespace nolv::gui
