#include "gui/kit/value_scroll_bar.hpp"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace nolv::gui {

ValueScrollBar::ValueScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setInvertedControls(false);  // the wheel follows the same sense as the keys
    setFocusPolicy(Qt::StrongFocus);
    setSingleStep(1);
    setPageStep(1);
}

int ValueScrollBar::keyPageStep() const { return std::max(1, (maximum() - minimum()) / 10); }

void ValueScrollBar::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    int target = value();
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up: target = value() + singleStep(); break;
    case Qt::Key_Left:
    case Qt::Key_Down: target = value() - singleStep(); break;
    case Qt::Key_PageUp: target = value() + keyPageStep(); break;
    case Qt::Key_PageDown: target = value() - keyPageStep(); break;
    case Qt::Key_Home: target = minimum(); break;
    case Qt::Key_End: target = maximum(); break;
    default: QScrollBar::keyPressEvent(event); return;
    }
    setValue(std::clamp(target, minimum(), maximum()));
    event->accept();
}

void ValueScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    // Scroll bars draw no focus frame in most styles; draw one in the highlight colour.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void ValueScrollBar::focusInEvent(QFocusEvent* event) {
    QScrollBar::focusInEvent(event);
    update();
}

void ValueScrollBar::focusOutEvent(QFocusEvent* event) {
    QScrollBar::focusOutEvent(event);
    update();
}

}  // namespace nolv::gui
