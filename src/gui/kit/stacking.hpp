#pragma once
// The always-on-top rule. The flag is read from the settings once at start-up and
// stays fixed for the run; the main window hands it to every window it creates,
// which applies it when it is created.

#include <cstdint>

class QWidget;

namespace nolv::gui {

// Makes a window top-most or not without moving or resizing it, and shows it.
void SetTopMost(QWidget* window, bool topMost);

// After the owner's always-on-top state changed to `topMost`: its open windows (result
// windows, help viewer, tool chooser) stay above it. Changing the hint re-creates the
// owner's native window, which loses them as its transients; they are re-applied,
// re-attached and raised. `foreViewFlag` is the start-up flag they were created with.
void KeepOwnedWindowsAbove(QWidget* owner, bool topMost, std::int16_t foreViewFlag);

// Applies the rule for a newly created window: top-most only when the flag is 1.
void ApplyAlwaysOnTopRule(QWidget* window, std::int16_t foreViewFlag);

}  // namespace nolv::gui
