#pragma once
// Keeps at most one result window open: showing one closes the others.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace nolv::gui {

class InsMsgWindow;
class NolvMsgWindow;
class SubMsgWindow;

class ResultWindows : public QObject {
    Q_OBJECT
public:
    explicit ResultWindows(QWidget* owner);

    // Creates the window (closing the other result window first) or brings the open one forward.
    InsMsgWindow* showInsertion();
    NolvMsgWindow* showSystem();
    SubMsgWindow* showSub();

    QWidget* current() const;

private:
    template <typename W>
    W* show();

    QWidget* owner_;
    QPointer<QWidget> current_;
};

}  // namespace nolv::gui
