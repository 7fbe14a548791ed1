#include "gui/shell/launcher.hpp"

#include <QFileInfo>
#include <QProcess>

namespace nolv::gui {

bool ProcessLauncher::start(const QString& program, StartWindow window, QString* error) {
    // The path is made absolute so that a bare name is never looked up in PATH, and it
    // is handed over as the program itself: blanks, quotes or shell characters in it
    // are just part of the file name.
    const QFileInfo info(program);
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments({});
    // Qt cannot ask for a minimized first window on this platform; the request is
    // dropped here and the window system decides.
    (void)window;
    qint64 pid = 0;
    if (process.startDetached(&pid)) return true;
    if (error) *error = process.errorString();
    return false;
}

Launcher& DefaultLauncher() {
    static ProcessLauncher launcher;
    return launcher;
}

}  // namespace nolv::gui
