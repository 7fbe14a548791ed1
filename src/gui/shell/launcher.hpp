#pragma once
// Starting another program: by its path, with no arguments and no shell, and never
// waited for. Behind an interface so that the tool commands can be tested without
// starting real programs.

#include <QString>

namespace nolv::gui {

// How the started program's window should come up. Only a request: the window system
// decides, and most X11/Wayland desktops give no way to ask a new program to start
// minimized, so Minimized usually shows the program like Normal.
enum class StartWindow { Normal, Minimized };

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program; false when it could not be started, with the system's
    // reason in `error` when one is known.
    virtual bool start(const QString& program, StartWindow window, QString* error) = 0;
};

// The real thing: QProcess, detached.
class ProcessLauncher final : public Launcher {
public:
    bool start(const QString& program, StartWindow window, QString* error) override;
};

// The launcher the tool commands use unless they are given another.
Launcher& DefaultLauncher();

}  // namespace nolv::gui
