#pragma once

namespace nolv::gui {

// Start-up of the program: single copy, settings, main window, event loop.
int RunApplication(int argc, char* argv[]);

}  // namespace nolv::gui
