// The value scroll bar: key directions and steps, and the focus frame.

#include <QImage>
#include <QtTest>

#include "gui/kit/value_scroll_bar.hpp"

using nolv::gui::ValueScrollBar;

class TestValueScrollBar : public QObject {
    Q_OBJECT
private slots:
    void keys_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Right raises") << 0 << 127 << 64 << int(Qt::Key_Right) << 65;
        QTest::newRow("Up raises") << 0 << 127 << 64 << int(Qt::Key_Up) << 65;
        QTest::newRow("Left lowers") << 0 << 127 << 64 << int(Qt::Key_Left) << 63;
        QTest::newRow("Down lowers") << 0 << 127 << 64 << int(Qt::Key_Down) << 63;
        QTest::newRow("Page Up a tenth") << 0 << 127 << 64 << int(Qt::Key_PageUp) << 76;
        QTest::newRow("Page Down a tenth") << 0 << 127 << 64 << int(Qt::Key_PageDown) << 52;
        QTest::newRow("Home to the minimum") << 0 << 127 << 64 << int(Qt::Key_Home) << 0;
        QTest::newRow("End to the maximum") << 0 << 127 << 64 << int(Qt::Key_End) << 127;
        QTest::newRow("Right stops at the maximum") << 0 << 127 << 127 << int(Qt::Key_Right) << 127;
        QTest::newRow("Left stops at the minimum") << 0 << 127 << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("Page Up stops at the maximum") << 0 << 127 << 120 << int(Qt::Key_PageUp) << 127;
        QTest::newRow("Page Down stops at the minimum") << 0 << 127 << 5 << int(Qt::Key_PageDown) << 0;
        QTest::newRow("small range pages by 1") << 0 << 4 << 2 << int(Qt::Key_PageUp) << 3;
        QTest::newRow("offset range Home") << 52 << 76 << 60 << int(Qt::Key_Home) << 52;
        QTest::newRow("offset range End") << 52 << 76 << 60 << int(Qt::Key_End) << 76;
        QTest::newRow("offset range Page Down") << 52 << 76 << 60 << int(Qt::Key_PageDown) << 58;
        QTest::newRow("1-16 Page Up") << 1 << 16 << 1 << int(Qt::Key_PageUp) << 2;
    }
    void keys() {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        ValueScrollBar bar;
        bar.setRange(minimum, maximum);
        bar.setValue(start);
        QSignalSpy changes(&bar, &QScrollBar::valueChanged);
        QTest::keyClick(&bar, Qt::Key(key));
        QCOMPARE(bar.value(), expected);
        QCOMPARE(changes.size(), expected == start ? 0 : 1);
    }

    // Crossing 0-127 takes a few Page Up presses, not 127.
    void pageUpCrossesTheRangeQuickly() {
        ValueScrollBar bar;
        bar.setRange(0, 127);
        bar.setValue(0);
        for (int i = 0; i < 11; ++i) QTest::keyClick(&bar, Qt::Key_PageUp);
        QCOMPARE(bar.value(), 127);
    }

    void takesFocusByTabAndClick() {
        ValueScrollBar bar;
        QCOMPARE(bar.focusPolicy(), Qt::StrongFocus);
        QCOMPARE(bar.orientation(), Qt::Horizontal);
    }

    // The bar looks different while it has the focus.
    void showsFocus() {
        QWidget window;
        auto* bar = new ValueScrollBar(&window);
        auto* other = new ValueScrollBar(&window);
        bar->setGeometry(0, 0, 200, 20);
        other->setGeometry(0, 30, 200, 20);
        bar->setRange(0, 127);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QImage unfocused = bar->grab().toImage();
        bar->setFocus();
        QTRY_VERIFY(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        QVERIFY(focused != unfocused);
    }

    // An untouched bar is not drawn as one set to its lowest value, and becomes it
    // again once set.
    void untouchedLooksUnlikeTheLowestValue() {
        ValueScrollBar bar;
        bar.resize(200, 20);
        bar.setRange(0, 127);
        bar.setValue(0);
        const QImage lowest = bar.grab().toImage();
        bar.setUntouched(true);
        const QImage untouched = bar.grab().toImage();
        QVERIFY(untouched != lowest);
        bar.setUntouched(false);
        QCOMPARE(bar.grab().toImage(), lowest);
    }
};

QTEST_MAIN(TestValueScrollBar)
#include "tst_value_scroll_bar.moc"
