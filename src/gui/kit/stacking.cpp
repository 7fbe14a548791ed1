#include "gui/kit/stacking.hpp"

#include <QWidget>

namespace nolv::gui {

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

void ApplyAlwaysOnTopRule(QWidget* window, std::int16_t foreViewFlag) { SetTopMost(window, foreViewFlag == 1); }

}  // namespace nolv::gui
