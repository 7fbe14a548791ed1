#include "app/application.hpp"

#include <QApplication>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "app/single_instance.hpp"
#include "kit/language.hpp"

namespace nolv::gui {

int RunApplication(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramTitle);
    QApplication::setApplicationVersion(QStringLiteral(NOLV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("nolv-manager"));
    ApplyLanguage(app);

    // A second copy ends at once, silently, before it reads or writes any setting.
    SingleInstance instance;
    if (!instance.acquire()) return 0;

    QtDialogs dialogs;
    MainWindow window(dialogs);
    window.startUp();
    return QApplication::exec();
}

}  // namespace nolv::gui
