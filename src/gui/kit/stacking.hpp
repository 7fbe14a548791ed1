#pragma once
// The always-on-top rule. The flag is read from the settings once at start-up and
// stays fixed for the run; the main window hands it to every window it creates,
// which applies it when it is created.

#include <cstdint>

class QWidget;

namespace nolv::gui {

// Makes a window top-most or not without moving or resizing it, and shows it.
void SetTopMost(QWidget* window, bool topMost);

// Applies the rule for a newly created window: top-most only when the flag is 1.
void ApplyAlwaysOnTopRule(QWidget* window, std::int16_t foreViewFlag);

}  // namespace nolv::gui
