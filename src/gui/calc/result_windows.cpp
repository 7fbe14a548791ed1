#include "calc/result_windows.hpp"

#include "app/stacking.hpp"
#include "calc/ins_msg_window.hpp"
#include "calc/nolv_msg_window.hpp"
#include "calc/sub_msg_window.hpp"

namespace nolv::gui {

ResultWindows::ResultWindows(QWidget* owner) : QObject(owner), owner_(owner) {}

QWidget* ResultWindows::current() const {
    // A window that was closed is on its way out even before it is deleted.
    return current_ && current_->isVisible() ? current_.data() : nullptr;
}

template <typename W>
W* ResultWindows::show() {
    if (auto* open = qobject_cast<W*>(current())) {
        open->raise();
        open->activateWindow();
        return open;
    }
    if (QWidget* other = current()) other->close();
    auto* window = new W(owner_);
    current_ = window;
    ApplyAlwaysOnTopRule(window);
    return window;
}

InsMsgWindow* ResultWindows::showInsertion() { return show<InsMsgWindow>(); }
NolvMsgWindow* ResultWindows::showSystem() { return show<NolvMsgWindow>(); }
SubMsgWindow* ResultWindows::showSub() { return show<SubMsgWindow>(); }

}  // namespace nolv::gui
