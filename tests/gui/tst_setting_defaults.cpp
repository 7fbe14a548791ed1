// The whole-setting window with the insertion types' learned defaults: a
// parameter at its type's default says so, and "Only what differs" leaves such
// parameters out of what Calculate shows while the setting keeps them.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "core/effect_setting/type_defaults.hpp"
#include "gui/kit/value_scroll_bar.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "support/find_child.hpp"
#include "support/window_test.hpp"

using nolv::gui::RowsTable;
using nolv::gui::SettingWindow;
namespace es = nolv::effect_setting;

class TestSettingDefaults : public nolv::test::SettingWindowTest {
    Q_OBJECT

private slots:
    void init() {
        openScratch();
        start();
        QVERIFY(openSetting());
    }
    void cleanup() {
        setting_ = nullptr;
        closeScratch();
    }

    void marksAndLeavesOutTheDefaults() {
        auto* only = find<QCheckBox>("chkChangesOnly");
        QVERIFY(!only->isEnabled());  // nothing learned in this data folder
        es::TypeDefaults learned;
        es::TypeParams stereoEq{};
        stereoEq[1] = 65;  // Low Gain
        stereoEq[3] = 54;  // Hi Gain
        learned.Set(1, stereoEq);
        setting_->setDefaults(learned);
        QVERIFY(only->isEnabled());

        find<QCheckBox>("chkType")->click();  // 01 Stereo -EQ
        auto* params = find<RowsTable>("tblParams");
        params->bar(1)->setFocus();
        QTest::keyClick(params->bar(1), Qt::Key_End);  // Low Gain 76
        QCOMPARE(text(params, 1), QStringLiteral("+12 dB"));
        for (int i = 0; i < 11; ++i) QTest::keyClick(params->bar(1), Qt::Key_Left);  // 65, the default
        QCOMPARE(text(params, 1), QStringLiteral("+1 dB (既定)"));
        QTest::keyClick(params->bar(3), Qt::Key_End);  // Hi Gain 76
        QCOMPARE(text(params, 3), QStringLiteral("+12 dB"));

        only->click();
        find<QPushButton>("cmdCalculate")->click();
        QCOMPARE(resultRows(), (QStringList{"01 Stereo -EQ | F0 41 10 42 12 40 03 00 01 00 3C F7",
                                            " Hi Gain, value=76 | F0 41 10 42 12 40 03 06 4C 6B F7"}));
        QCOMPARE(setting_->setting().param(1), es::Value(65));  // the setting keeps it

        only->click();
        find<QPushButton>("cmdCalculate")->click();
        QCOMPARE(resultRows(), (QStringList{"01 Stereo -EQ | F0 41 10 42 12 40 03 00 01 00 3C F7",
                                            " Low Gain, value=65 | F0 41 10 42 12 40 03 04 41 78 F7",
                                            " Hi Gain, value=76 | F0 41 10 42 12 40 03 06 4C 6B F7"}));
    }

    // A row's menu returns it to its type's default, heard as an edit is; a row at
    // its default, or of a type with nothing learned, offers nothing to return to.
    void aRowReturnsToItsDefault() {
        es::TypeDefaults learned;
        es::TypeParams stereoEq{};
        stereoEq[1] = 65;  // Low Gain +1 dB
        learned.Set(1, stereoEq);
        setting_->setDefaults(learned);
        find<QCheckBox>("chkType")->click();  // 01 Stereo -EQ
        auto* params = find<RowsTable>("tblParams");
        params->bar(1)->setFocus();
        QTest::keyClick(params->bar(1), Qt::Key_End);
        auto menu = params->rowMenu(1);
        auto* back = menu->findChild<QAction*>("actRowDefault");
        QVERIFY(back && back->isEnabled());
        back->trigger();
        QCOMPARE(setting_->setting().param(1), es::Value(65));
        QCOMPARE(text(params, 1), QStringLiteral("+1 dB (既定)"));
        QVERIFY(!params->rowMenu(1)->findChild<QAction*>("actRowDefault")->isEnabled());
        QVERIFY(!params->rowMenu(0)->findChild<QAction*>("actRowDefault"));  // Low Freq: not learned
    }
};

QTEST_MAIN(TestSettingDefaults)
#include "tst_setting_defaults.moc"
