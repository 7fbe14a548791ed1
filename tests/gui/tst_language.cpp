// Qt's own texts in the user's language, and the interface font.

#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "gui/kit/language.hpp"

using namespace nolv::gui;

namespace {

QStringList ButtonTexts(QMessageBox::StandardButtons buttons) {
    QMessageBox box;
    box.setStandardButtons(buttons);
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    texts.sort();
    return texts;
}

QStringList ContextMenuTexts() {
    QLineEdit edit(QStringLiteral("F0 41 10 42 12 40 00 7F 00 41 F7"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

void RemoveTranslators() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RemoveTranslators(); }

    void englishNeedsNoTranslation() {
        QVERIFY(!InstallQtTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
        QVERIFY(!InstallQtTranslations(*qApp, QLocale::c()));
        QCOMPARE(ButtonTexts(QMessageBox::Yes | QMessageBox::No),
                 (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
        QCOMPARE(ButtonTexts(QMessageBox::Ok | QMessageBox::Cancel),
                 (QStringList{QStringLiteral("Cancel"), QStringLiteral("OK")}));
        const QStringList menu = ContextMenuTexts();
        QVERIFY2(menu.contains(QStringLiteral("&Copy")), qPrintable(menu.join(u'|')));
        QVERIFY2(menu.contains(QStringLiteral("Select All")), qPrintable(menu.join(u'|')));
    }

    void japaneseButtonsAndMenus() {
        QVERIFY(InstallQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan)));
        QCOMPARE(ButtonTexts(QMessageBox::Yes | QMessageBox::No),
                 (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
        QCOMPARE(ButtonTexts(QMessageBox::Ok | QMessageBox::Cancel),
                 (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
        const QStringList menu = ContextMenuTexts();
        QVERIFY2(menu.contains(QStringLiteral("コピー(&C)")), qPrintable(menu.join(u'|')));
        QVERIFY2(menu.contains(QStringLiteral("すべてを選択")), qPrintable(menu.join(u'|')));
    }

    void japaneseInterfaceFontIsProportional() {
        const auto font = InterfaceFont(QLocale(QLocale::Japanese, QLocale::Japan), QApplication::font());
        QVERIFY(font.has_value());
        const QFontInfo info(*font);
        QCOMPARE(info.family(), QStringLiteral("IPAPGothic"));
        QVERIFY(!info.fixedPitch());
        QCOMPARE(font->pointSizeF(), QApplication::font().pointSizeF());
    }

    void otherLocalesKeepThePlatformFont() {
        QVERIFY(!InterfaceFont(QLocale::c(), QApplication::font()).has_value());
        QVERIFY(!InterfaceFont(QLocale(QLocale::English, QLocale::UnitedStates), QApplication::font()).has_value());
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
