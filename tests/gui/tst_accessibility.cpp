// The windows as a screen reader and a keyboard user meet them, in both languages:
// every control a user can reach says what it is (its accessible name, through the
// same interface the platform's accessibility bridge reads), the rows of the tables
// say which row and what value, and every button and page tab has an access key of
// its own in its window.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/effect_setting/setting.hpp"
#include "gui/kit/language.hpp"
#include "gui/kit/value_scroll_bar.hpp"
#include "gui/monitor/monitor_window.hpp"
#include "gui/results/result_windows.hpp"
#include "gui/setting/mix_page.hpp"
#include "gui/setting/rows_table.hpp"
#include "gui/setting/setting_window.hpp"
#include "gui/shell/help_viewer.hpp"
#include "gui/shell/main_window.hpp"
#include "support/config_home.hpp"
#include "support/fake_ports.hpp"
#include "support/fakes.hpp"
#include "support/find_child.hpp"

using nolv::gui::Language;
using nolv::gui::MainWindow;
namespace es = nolv::effect_setting;

Q_DECLARE_METATYPE(nolv::gui::Language)

namespace {

QString Name(const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
}

bool InSight(const QWidget* w, const QWidget* window) { return w->isVisibleTo(window) && w->window() == window; }

// The item view a widget is part of (its frame, header or a cell widget), if any.
QAbstractItemView* ViewOf(const QWidget* w, const QWidget* window) {
    for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(p)) return view;
    return nullptr;
}

// What a user reaches: buttons, lists, boxes, bars, fields, views and tab bars. Not
// the parts Qt builds into them (a spin box's field, a scroll area's bars, a table's
// headers and corner), which the accessibility tree shows through their owner.
bool Reachable(const QWidget* w, const QWidget* window) {
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
                         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
                         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
                         qobject_cast<const QTabBar*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                         qobject_cast<const QTextEdit*>(w);
    if (!control || qobject_cast<const QHeaderView*>(w)) return false;
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)) return false;
    if (parent != nullptr && parent->objectName().startsWith(QLatin1String("qt_scrollarea"))) return false;
    if (qobject_cast<const QTabBar*>(parent)) return false;  // its scroll arrows, named by Qt
    // A cell widget stands in its view's viewport; the rest of a view is its own.
    if (const QAbstractItemView* view = ViewOf(w, window)) return parent == view->viewport();
    return true;
}

// The name a screen reader says for the control. A combo box's accessible name is
// its entry on X11 (Qt leaves the label to the "labelled by" relation there): it
// needs an accessible name of its own or a label whose buddy it is.
QString SpokenName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (iface == nullptr) return {};
    if (qobject_cast<QComboBox*>(w)) {
        if (!w->accessibleName().isEmpty()) return w->accessibleName();
        const auto labels = iface->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return iface->text(QAccessible::Name);
}

// The reachable controls in sight that say nothing; cell widgets of a view in sight
// count even where the view has scrolled them away.
QStringList Unnamed(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Reachable(w, window)) continue;
        const QAbstractItemView* view = ViewOf(w, window);
        if (!(view ? InSight(view, window) : InSight(w, window))) continue;
        if (SpokenName(w).trimmed().isEmpty()) out << Name(w);
    }
    return out;
}

// Runs `visit` on the window as it stands and once for each page of each tab widget.
void ForEachPage(QWidget* window, const std::function<void()>& visit) {
    visit();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!InSight(tabs, window)) continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            visit();
        }
        tabs->setCurrentIndex(was);
    }
}

// The access key of a caption ("&Edit" -> 'E', "開く（&O）…" -> 'O'), or nothing.
QChar AccessKey(const QString& text) {
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('&'), i + 2)) {
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toUpper();
    }
    return {};
}

// The buttons a window repeats by design take no key: a row's Clip and Send, and OK,
// which Enter presses.
bool RepeatedButton(const QAbstractButton* b) {
    const QString text = b->text();
    return text == QLatin1String("Clip") || text == QLatin1String("Send") || text == QLatin1String("OK");
}

// Captions without a key and keys taken twice, among the buttons, tabs, labels of a
// control and menus in sight. Radio buttons are left out: the Insertion tab's "&On"
// shares Alt+O with the Options menu on purpose (the menu opens first).
QStringList KeyProblems(QWidget* window) {
    QStringList problems;
    QHash<QChar, QString> owners;
    auto take = [&](const QString& where, const QString& caption, bool needed) {
        const QChar key = AccessKey(caption);
        if (key.isNull()) {
            if (needed) problems << QStringLiteral("%1 \"%2\" has no access key").arg(where, caption);
            return;
        }
        if (owners.contains(key) && owners.value(key) != where)
            problems << QStringLiteral("%1 and %2 share %3").arg(owners.value(key), where, QString(key));
        owners.insert(key, where);
    };
    if (auto* bar = window->findChild<QMenuBar*>(); bar != nullptr && InSight(bar, window))
        for (const QAction* a : bar->actions()) take(QStringLiteral("menu ") + a->text(), a->text(), true);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!InSight(w, window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QRadioButton*>(w) && !b->text().isEmpty())
            take(Name(b), b->text(), qobject_cast<QPushButton*>(w) && !RepeatedButton(b));
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() != nullptr) take(Name(l), l->text(), false);
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) take(Name(t) + QLatin1Char(' ') + t->tabText(i), t->tabText(i), true);
    }
    return problems;
}

QString LanguageName(Language language) { return language == Language::English ? "en" : "ja"; }

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    struct Stage {
        nolv::test::ScratchConfigHome home;
        QTemporaryDir dir;
        nolv::test::FakeDialogs dialogs;
        nolv::test::FakePorts ports;
        std::unique_ptr<MainWindow> main;
    };
    std::unique_ptr<Stage> stage_;

    Stage& start(Language language) {
        nolv::gui::ApplyLanguage(*qApp, language);
        stage_ = std::make_unique<Stage>();
        QDir::setCurrent(stage_->dir.path());
        stage_->main = std::make_unique<MainWindow>(stage_->dialogs);
        stage_->main->startUp();
        if (!QTest::qWaitForWindowExposed(stage_->main.get())) qWarning("main window not exposed");
        return *stage_;
    }
    static nolv::gui::SettingWindow* settingWindow(Stage& s) {
        nolv::gui::SettingWindow* window = s.main->openSettingWindow();
        window->setPresetFolder(std::filesystem::path(QFile::encodeName(s.dir.filePath("presets")).toStdString()));
        return window;
    }

    struct WindowRow {
        const char* name;
        std::function<QWidget*(Stage&)> open;
    };
    static const QList<WindowRow>& windowRows() {
        static const QList<WindowRow> rows = {
            {"main", [](Stage& s) -> QWidget* { return s.main.get(); }},
            {"insertion result",
             [](Stage& s) -> QWidget* {
                 s.main->calculate();
                 return s.main->resultWindows().current();
             }},
            {"effect setup", [](Stage& s) -> QWidget* { return settingWindow(s); }},
            {"effect setup result",
             [](Stage& s) -> QWidget* {
                 es::Setting setting;
                 setting.SetGsReset(true);
                 setting.SetType(16);
                 setting.SetSub(es::SubRow::SendReverb, 40);
                 nolv::gui::SettingWindow* window = settingWindow(s);
                 window->setSetting(setting);
                 window->calculate();
                 return s.main->resultWindows().current();
             }},
            {"monitor", [](Stage& s) -> QWidget* { return s.main->openMonitor(); }},
        };
        return rows;
    }

    void addWindowRows() {
        QTest::addColumn<int>("row");
        QTest::addColumn<Language>("language");
        for (int i = 0; i < windowRows().size(); ++i)
            for (const Language language : {Language::Japanese, Language::English})
                QTest::addRow("%s %s", windowRows()[i].name, qPrintable(LanguageName(language))) << i << language;
    }
    QWidget* openWindow() {
        QFETCH(int, row);
        QFETCH(Language, language);
        Stage& s = start(language);
        QWidget* window = windowRows()[row].open(s);
        if (window == nullptr) return nullptr;
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) return nullptr;
        return window;
    }

private slots:
    void initTestCase() {
        nolv::gui::SetTranslationsFolder(QStringLiteral(NOLV_TRANSLATIONS_DIR));
        // The document as it is in the sources.
        const QString contents = QFINDTESTDATA("../../help/NOLV_M/index.html");
        QVERIFY(!contents.isEmpty());
        nolv::gui::SetHelpDocumentFolder(QFileInfo(contents).absolutePath());
    }
    void cleanup() {
        if (stage_) stage_->main.reset();
        stage_.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QDir::setCurrent(QDir::tempPath());
        nolv::gui::ApplyLanguage(*qApp, Language::Japanese);
    }

    void everyControlNamed_data() { addWindowRows(); }
    void everyControlNamed() {
        QWidget* window = openWindow();
        QVERIFY(window != nullptr);
        QStringList unnamed;
        ForEachPage(window, [&] {
            for (const QString& w : Unnamed(window))
                if (!unnamed.contains(w)) unnamed << w;
        });
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QStringLiteral("without a name: ") + unnamed.join(QStringLiteral(", "))));
    }

    void everyKeyOwn_data() { addWindowRows(); }
    void everyKeyOwn() {
        QWidget* window = openWindow();
        QVERIFY(window != nullptr);
        QStringList problems;
        ForEachPage(window, [&] {
            for (const QString& p : KeyProblems(window))
                if (!problems.contains(p)) problems << p;
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // What a reader says for the controls of Effect Setup that stand in rows and
    // columns: the part and the column, the row and its value.
    void namesSayWhere_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        auto row = [](const char* control, const char* ja, const char* en) {
            QTest::addRow("%s ja", control) << Language::Japanese << control << QString::fromUtf8(ja);
            QTest::addRow("%s en", control) << Language::English << control << QString::fromUtf8(en);
        };
        row("cmbAssignA10", "A10 ｱｻｲﾝ・ﾊﾟｰﾄ", "A10 Assign Part");
        row("cmbEqB3", "B3 EQ ﾊﾟｰﾄ", "B3 EQ Part");
        row("cmbMixAssignA10", "A10 ｱｻｲﾝ", "A10 Assign");
        row("cmbMixEqB16", "B16 EQ", "B16 EQ");
        row("spnPanA2", "A02 ﾊﾟﾝ", "A02 Pan");
        row("tblSubBar0", "EFX Send Level to Reverb", "EFX Send Level to Reverb");
        row("lstPresets", "ﾌﾟﾘｾｯﾄ", "Presets");
        row("tblMix", "ﾐｯｸｽ", "Mix");
        row("cmbSetCategory", "ｶﾃｺﾞﾘ", "Category");
        row("tblParams", "ｲﾝｻｰｼｮﾝ のﾊﾟﾗﾒｰﾀ", "Insertion parameters");
    }
    void namesSayWhere() {
        QFETCH(Language, language);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* window = settingWindow(start(language));
        auto* w = window->findChild<QWidget*>(control);
        QVERIFY2(w != nullptr, qPrintable(control));
        QCOMPARE(SpokenName(w), name);
    }

    // A row's value cell says the row and its value; untouched in words, not the dash.
    void rowCellsSayRowAndValue_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("untouched");
        QTest::addColumn<QString>("set");
        QTest::newRow("ja") << Language::Japanese << QStringLiteral("EFX Send Level to Reverb: 未設定")
                            << QStringLiteral("EFX Send Level to Reverb: 40");
        QTest::newRow("en") << Language::English << QStringLiteral("EFX Send Level to Reverb: untouched")
                            << QStringLiteral("EFX Send Level to Reverb: 40");
    }
    void rowCellsSayRowAndValue() {
        QFETCH(Language, language);
        QFETCH(QString, untouched);
        QFETCH(QString, set);
        nolv::gui::SettingWindow* window = settingWindow(start(language));
        auto* table = nolv::test::Child<nolv::gui::RowsTable>(window, "tblSub");
        QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(table)->tableInterface();
        QVERIFY(cells != nullptr);
        QCOMPARE(cells->cellAt(0, 2)->text(QAccessible::Name), untouched);
        es::Setting setting;
        setting.SetSub(es::SubRow::SendReverb, 40);
        window->setSetting(setting);
        QCOMPARE(cells->cellAt(0, 2)->text(QAccessible::Name), set);
    }

    // A screen reader sets a value through the accessible value interface: a row's
    // bar and a Mix value set the setting as the mouse or the keys do.
    void valuesAreSetThroughTheValueInterface() {
        nolv::gui::SettingWindow* window = settingWindow(start(Language::English));
        auto* table = nolv::test::Child<nolv::gui::RowsTable>(window, "tblSub");
        QAccessibleValueInterface* bar = QAccessible::queryAccessibleInterface(table->bar(0))->valueInterface();
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->maximumValue().toInt(), 127);
        bar->setCurrentValue(40);
        QCOMPARE(window->setting().sub(es::SubRow::SendReverb), es::Value(40));
        auto* level = nolv::test::Child<nolv::gui::MixSpinBox>(window, "spnLevelA1");
        QAccessibleValueInterface* spin = QAccessible::queryAccessibleInterface(level)->valueInterface();
        QVERIFY(spin != nullptr);
        spin->setCurrentValue(100);
        QCOMPARE(window->setting().mix(0, nolv::tables::MixParam::Level), es::Value(100));
    }

    // Ctrl+Tab, Ctrl+PgDn and back turn Effect Setup's pages from any control, and
    // the control with the focus keeps its value.
    void pageKeys_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("turnedTo");
        const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("part list Ctrl+PgDn") << 2 << "cmbAssignA1" << int(Qt::Key_PageDown) << ctrl << 3;
        QTest::newRow("part list Ctrl+Tab") << 2 << "cmbEqB16" << int(Qt::Key_Tab) << ctrl << 3;
        QTest::newRow("mix list Ctrl+PgUp") << 3 << "cmbMixAssignA1" << int(Qt::Key_PageUp) << ctrl << 2;
        QTest::newRow("mix box Ctrl+Shift+Tab") << 3 << "spnLevelA1" << int(Qt::Key_Backtab) << ctrlShift << 2;
        QTest::newRow("row bar Ctrl+PgDn") << 1 << "tblSubBar0" << int(Qt::Key_PageDown) << ctrl << 2;
        QTest::newRow("macro list Ctrl+PgUp") << 4 << "cmbMacroReverb" << int(Qt::Key_PageUp) << ctrl << 3;
        QTest::newRow("first page back to the last") << 0 << "cmbSetType" << int(Qt::Key_PageUp) << ctrl << 7;
        QTest::newRow("last page on to the first") << 7 << "tabSetting" << int(Qt::Key_Tab) << ctrl << 0;
    }
    void pageKeys() {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, turnedTo);
        nolv::gui::SettingWindow* window = settingWindow(start(Language::Japanese));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* pages = nolv::test::Child<QTabWidget>(window, "tabSetting");
        pages->setCurrentIndex(page);
        QApplication::setActiveWindow(window);
        auto* focused = window->findChild<QWidget*>(control);
        QVERIFY2(focused != nullptr, qPrintable(control));
        focused->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focused->hasFocus());
        auto* list = qobject_cast<QComboBox*>(focused);
        const int entry = list ? list->currentIndex() : -1;
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pages->currentIndex(), turnedTo);
        QVERIFY(window->setting() == es::Setting{});
        if (list) QCOMPARE(list->currentIndex(), entry);
    }

    // F1 opens the page of the window it is pressed in, in the windows' language.
    void helpKey_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        for (const Language language : {Language::Japanese, Language::English}) {
            const QString lang = LanguageName(language);
            QTest::addRow("main %s", qPrintable(lang)) << language << "main"
                                                       << "index.html";
            QTest::addRow("effect setup %s", qPrintable(lang)) << language << "effect setup"
                                                               << "setting.html";
            QTest::addRow("monitor %s", qPrintable(lang)) << language << "monitor"
                                                          << "monitor.html";
            QTest::addRow("result %s", qPrintable(lang)) << language << "result"
                                                         << "calculate.html";
        }
    }
    void helpKey() {
        QFETCH(Language, language);
        QFETCH(QString, window);
        QFETCH(QString, page);
        Stage& s = start(language);
        QWidget* pressedIn = s.main.get();
        if (window == QLatin1String("effect setup")) pressedIn = settingWindow(s);
        if (window == QLatin1String("monitor")) pressedIn = s.main->openMonitor();
        if (window == QLatin1String("result")) {
            s.main->calculate();
            pressedIn = s.main->resultWindows().current();
        }
        QVERIFY(QTest::qWaitForWindowExposed(pressedIn));
        QApplication::setActiveWindow(pressedIn);
        QTRY_COMPARE(QApplication::activeWindow(), pressedIn);
        QTest::keyClick(pressedIn, Qt::Key_F1);
        nolv::gui::HelpViewer* viewer = nullptr;
        QTRY_VERIFY((viewer = s.main->findChild<nolv::gui::HelpViewer*>()) != nullptr && viewer->isVisible());
        const QFileInfo shown(viewer->browser()->source().toLocalFile());
        QCOMPARE(shown.fileName(), page);
        QCOMPARE(shown.dir().dirName(),
                 language == Language::English ? QStringLiteral("en") : QStringLiteral("NOLV_M"));
    }

    // A result window gives the focus back to the window it was opened from.
    void resultGivesFocusBack_data() {
        QTest::addColumn<bool>("fromSetup");
        QTest::newRow("effect setup") << true;
        QTest::newRow("main") << false;
    }
    void resultGivesFocusBack() {
        QFETCH(bool, fromSetup);
        Stage& s = start(Language::Japanese);
        nolv::gui::SettingWindow* setup = settingWindow(s);
        QVERIFY(QTest::qWaitForWindowExposed(setup));
        QWidget* from = fromSetup ? static_cast<QWidget*>(setup) : s.main.get();
        QApplication::setActiveWindow(from);
        if (fromSetup)
            setup->calculate();
        else
            s.main->calculate();
        QWidget* result = s.main->resultWindows().current();
        QVERIFY(result != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(result));
        QApplication::setActiveWindow(result);
        QTRY_COMPARE(QApplication::activeWindow(), result);
        result->close();
        QTRY_COMPARE(QApplication::activeWindow(), from);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
