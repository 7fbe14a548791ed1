#pragma once
// The always-on-top rule. The flag is read from the settings once at start-up and
// stays fixed for the run; every window applies it when it is created.

#include <cstdint>

class QWidget;

namespace nolv::gui {

std::int16_t ForeViewFlag();
void SetForeViewFlag(std::int16_t flag);

// Makes a window top-most or not without moving or resizing it, and shows it.
void SetTopMost(QWidget* window, bool topMost);

// Applies the rule for a newly created window: top-most only when the flag is 1.
void ApplyAlwaysOnTopRule(QWidget* window);

}  // namespace nolv::gui
