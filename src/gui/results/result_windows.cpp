#include "gui/results/result_windows.hpp"

#include "gui/kit/placement.hpp"
#include "gui/kit/stacking.hpp"
#include "gui/results/result_window.hpp"

namespace nolv::gui {

ResultWindows::ResultWindows(QWidget* owner, const Session& session)
    : QObject(owner), owner_(owner), session_(session) {}

QWidget* ResultWindows::current() const {
    // A window that was closed is on its way out even before it is deleted.
    return current_ && current_->isVisible() ? current_.data() : nullptr;
}

ResultWindow* ResultWindows::show(const calc::Sheet& sheet, QWidget* openedFrom) {
    auto* open = static_cast<ResultWindow*>(current());
    if (open && open->kind() == sheet.kind) {
        open->raise();
        open->activateWindow();
    } else {
        if (open) open->close();
        open = new ResultWindow(owner_, sheet.kind);
        current_ = open;
        open->connectOutput(link_, dialogs_);
        connect(open, &ResultWindow::noted, this, &ResultWindows::noted);
        PlaceWindowBeside(open, owner_);
        ApplyAlwaysOnTopRule(open, session_.foreViewFlag);
        emit created(open);
    }
    open->setReturnTo(openedFrom);
    open->show(sheet);
    return open;
}

}  // namespace nolv::gui
