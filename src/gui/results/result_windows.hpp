#pragma once
// Keeps at most one result window open: showing a sheet of another kind closes
// the open window first.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/calc/sheet.hpp"
#include "gui/kit/session.hpp"

namespace nolv::gui {

class Dialogs;
class MidiLink;
class ResultWindow;

class ResultWindows : public QObject {
    Q_OBJECT
public:
    // Every result window applies the session's always-on-top state when it is created.
    ResultWindows(QWidget* owner, const Session& session);

    // Shows the sheet in the window of its kind: the open one, brought forward, or
    // a new one (closing the other result window first). Closed, it gives the focus
    // back to `openedFrom` (nullptr: the owner).
    ResultWindow* show(const calc::Sheet& sheet, QWidget* openedFrom = nullptr);

    QWidget* current() const;

    // Where the windows send and save their messages (see ResultWindow::connectOutput).
    void setOutput(MidiLink* link, Dialogs* dialogs) {
        link_ = link;
        dialogs_ = dialogs;
    }

    // A note for the status bar about what was just shown (rows left out, say).
    void note(const QString& text) { emit noted(text); }

signals:
    // A note of any result window for the status bar (what a Clip copied), whoever opened it.
    void noted(const QString& text);
    // A result window was made (to be given what its owner adds to every window).
    void created(QWidget* window);

private:
    MidiLink* link_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    QWidget* owner_;
    const Session& session_;
    QPointer<ResultWindow> current_;
};

}  // namespace nolv::gui
