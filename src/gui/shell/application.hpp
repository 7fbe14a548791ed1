#pragma once

#include <QStringList>

#include <chrono>

namespace nolv::gui {

class Dialogs;
class SingleInstance;

// How long a later start waits for the running copy to answer. A copy that is up
// answers at once; this leaves room for one still starting on a busy machine.
inline constexpr std::chrono::milliseconds kRunningCopyWait{10000};

// A later start whose running copy could not be reached (`reached` false) or did not
// answer within `bound`: says why on standard error and in a box, and gives the exit
// status, 1.
int RefuseSecondCopy(SingleInstance& instance, Dialogs& dialogs, bool reached, std::chrono::milliseconds bound);

// The files named on a command line (the program's name first), as absolute paths:
// songs and setups to open into Effect Setup.
QStringList CommandLineFiles(const QStringList& arguments);

// Start-up of the program: single copy, settings, main window, event loop.
int RunApplication(int argc, char* argv[]);

}  // namespace nolv::gui
