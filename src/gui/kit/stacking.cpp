#include "gui/kit/stacking.hpp"

#include <QMenu>
#include <QWidget>
#include <QWindow>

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

void KeepOwnedWindowsAbove(QWidget* owner, bool topMost, std::int16_t foreViewFlag) {
    for (QWidget* child : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() || !child->isVisible() || qobject_cast<QMenu*>(child) != nullptr) continue;
        SetTopMost(child, topMost || foreViewFlag == 1);
        if (QWindow* handle = child->windowHandle(); handle != nullptr && owner->windowHandle() != nullptr)
            handle->setTransientParent(owner->windowHandle());
        child->raise();
    }
}

void ApplyAlwaysOnTopRule(QWidget* window, std::int16_t foreViewFlag) { SetTopMost(window, foreViewFlag == 1); }

}  // namespace nolv::gui
