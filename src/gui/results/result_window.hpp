#pragma once
// A result window: the rows of one sheet, each with its description, its message
// and a "Clip" button that copies only that message. What differs between the
// insertion, system and sub windows (names, frame caption, headings, Clip
// behaviour) is a small table per sheet kind.

#include <QList>
#include <QPointer>
#include <QWidget>

#include "core/calc/sheet.hpp"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nolv::gui {

class Dialogs;
class MidiLink;

class ResultWindow : public QWidget {
    Q_OBJECT
public:
    ResultWindow(QWidget* owner, calc::SheetKind kind);

    calc::SheetKind kind() const { return kind_; }
    // The window that takes the focus back on closing (nullptr: the owner).
    void setReturnTo(QWidget* window) { returnTo_ = window; }

    // Rewrites every row of the window from the sheet (and the headings that change).
    void show(const calc::Sheet& sheet);
    using QWidget::show;

    // Gives the window its "Send", "Send All" and "保存…": Send buttons are enabled
    // while `link` has a port open and their row holds a message. Clip buttons are
    // enabled while their row holds a message (not on an error row).
    void connectOutput(MidiLink* link, Dialogs* dialogs);

    // The status bar's note of a Clip that copied `message`.
    static QString clipNote(const QString& message);

signals:
    // A short note for the status bar: what a Clip put on the clipboard.
    void noted(const QString& text);

protected:
    // Escape closes; Enter presses the focused button, or closes from a text box.
    void keyPressEvent(QKeyEvent* event) override;
    // The window it was opened from takes the focus back, so its shortcuts work at once.
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        QLabel* heading;  // nullptr where the row has none
        QLabel* description;
        QLineEdit* message;
        QPushButton* clip = nullptr;
        QPushButton* send = nullptr;
    };

    bool rowHoldsMessage(int index) const;
    void clipRow(int index);
    void sendRow(int index);
    void sendAll();
    void save();
    void updateButtons();
    void rebuildRows(const calc::Sheet& sheet);
    // Send All, Save and OK under the frame (`besideOk` before them), then the tab order.
    void finish(QWidget* frame, QList<QPushButton*> besideOk);
    void chainTabOrder();

    calc::SheetKind kind_;
    QPointer<QWidget> returnTo_;
    QList<Row> rows_;
    calc::Sheet sheet_;
    QGridLayout* dynamicGrid_ = nullptr;  // rows built per sheet (a whole setting)
    QPushButton* ok_ = nullptr;
    QPushButton* sendAll_ = nullptr;
    QPushButton* save_ = nullptr;
    MidiLink* link_ = nullptr;
    Dialogs* dialogs_ = nullptr;
};

}  // namespace nolv::gui
