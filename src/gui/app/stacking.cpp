#include "app/stacking.hpp"

#include <QWidget>

namespace nolv::gui {

namespace {
std::int16_t g_foreViewFlag = 0;
}

std::int16_t ForeViewFlag() { return g_foreViewFlag; }
void SetForeViewFlag(std::int16_t flag) { g_foreViewFlag = flag; }

void SetTopMost(QWidget* window, bool topMost) {
    if (window->testAttribute(Qt::WA_WState_Created) &&
        window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost) {
        window->show();
        return;
    }
    // Changing window flags re-creates the native window; keep its place.
    const bool wasVisible = window->isVisible();
    const QPoint pos = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (wasVisible) window->move(pos);
    window->show();
}

void ApplyAlwaysOnTopRule(QWidget* window) { SetTopMost(window, ForeViewFlag() == 1); }

}  // namespace nolv::gui
