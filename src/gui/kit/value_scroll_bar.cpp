#include "gui/kit/value_scroll_bar.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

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

void ValueScrollBar::setUntouched(bool untouched) {
    if (untouched == untouched_) return;
    untouched_ = untouched;
    update();
}

void ValueScrollBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (untouched_) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        option.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarSlider);
        option.activeSubControls &= ~QStyle::SC_ScrollBarSlider;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        QPen outline(palette().color(QPalette::Mid));
        outline.setStyle(Qt::DashLine);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(thumb.adjusted(1, 2, -2, -3));
    } else {
        painter.end();
        QScrollBar::paintEvent(event);
        painter.begin(this);
    }
    if (!hasFocus()) return;
    // Scroll bars draw no focus frame in most styles; draw one in the highlight colour.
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
