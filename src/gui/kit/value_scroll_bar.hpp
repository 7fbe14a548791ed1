#pragma once
// A horizontal scroll bar used as a value control, not for scrolling a view.

#include <QScrollBar>

namespace nolv::gui {

// QScrollBar turns its keys round for scrolling documents (invertedControls), so on a
// horizontal bar Right lowers the value. This bar reads the keys as a value control:
// Right/Up raise, Left/Down lower by one step, Page Up/Page Down move by a tenth of
// the range (at least 1), Home/End go to the ends. It takes the focus by Tab and
// click and draws a focus frame while it has it. Mouse clicks in the trough still
// move by the page step (1 unless set otherwise). A bar whose row holds no value yet
// (untouched) draws no thumb, only a hollow outline where a value would start, so it
// is never mistaken for a row set to its lowest value.
class ValueScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ValueScrollBar(QWidget* parent = nullptr);

    // The Page Up/Page Down step for the current range.
    int keyPageStep() const;

    void setUntouched(bool untouched);
    bool untouched() const { return untouched_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool untouched_ = false;
};

}  // namespace nolv::gui
