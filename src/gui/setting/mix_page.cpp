#include "gui/setting/mix_page.hpp"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>

#include "core/effect_setting/fields.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/setting/rows_table.hpp"

namespace nolv::gui {

namespace es = effect_setting;
using tables::MixParam;

namespace {

// The columns as a mixer reads them: level, pan, the sends, then the switches.
constexpr MixParam kColumns[] = {MixParam::Level, MixParam::Pan, MixParam::Reverb, MixParam::Chorus, MixParam::Delay};
constexpr int kAssignColumn = 5;
constexpr int kEqColumn = 6;
constexpr int kColumnCount = 7;

int ColumnOf(MixParam p) {
    return static_cast<int>(std::find(std::begin(kColumns), std::end(kColumns), p) - std::begin(kColumns));
}

const char* ParamKey(MixParam p) {
    switch (p) {
    case MixParam::Level: return "Level";
    case MixParam::Pan: return "Pan";
    case MixParam::Chorus: return "Chorus";
    case MixParam::Reverb: return "Reverb";
    case MixParam::Delay: break;
    }
    return "Delay";
}

// "A01" … "B16", as the module's display names the parts.
QString PartName(int index) {
    return (es::PortOf(index) ? QStringLiteral("B") : QStringLiteral("A")) +
           QStringLiteral("%1").arg(es::PartOf(index), 2, 10, QLatin1Char('0'));
}

// The same choices as the Part page, in its words.
QStringList SwitchTexts() {
    return {kUntouchedText, QCoreApplication::translate("nolv::gui::SettingWindow", "On"),
            QCoreApplication::translate("nolv::gui::SettingWindow", "Off")};
}

int SwitchIndex(es::Switch s) { return s == es::Switch::On ? 1 : s == es::Switch::Off ? 2 : 0; }

}  // namespace

MixSpinBox::MixSpinBox(MixParam param, QWidget* parent) : QSpinBox(parent), param_(param) {
    setRange(kUntouched, tables::kMixMax);
    setSpecialValueText(kUntouchedText);
    setValue(kUntouched);
    // A number typed is taken once, on Enter or on leaving the box, not digit by digit.
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight);
}

void MixSpinBox::stepBy(int steps) {
    if (value() == kUntouched)
        setValue(tables::Mix(param_).defaultValue);
    else
        setValue(std::clamp(value() + steps, tables::kMixMin, tables::kMixMax));
    selectAll();
}

QAbstractSpinBox::StepEnabled MixSpinBox::stepEnabled() const {
    if (value() == kUntouched) return StepUpEnabled | StepDownEnabled;
    StepEnabled out = StepNone;
    if (value() > tables::kMixMin) out |= StepDownEnabled;
    if (value() < tables::kMixMax) out |= StepUpEnabled;
    return out;
}

QString MixSpinBox::textFromValue(int value) const {
    return value == kUntouched ? kUntouchedText : ToQString(tables::MixValueText(param_, value));
}

int MixSpinBox::valueFromText(const QString& text) const {
    const QString t = text.trimmed();
    if (t == kUntouchedText || t.isEmpty()) return kUntouched;
    for (int v = tables::kMixMin; v <= tables::kMixMax; ++v)
        if (t.compare(ToQString(tables::MixValueText(param_, v)), Qt::CaseInsensitive) == 0) return v;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= tables::kMixMin && n <= tables::kMixMax ? n : kUntouched;
}

QValidator::State MixSpinBox::validate(QString& text, int&) const {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == kUntouchedText) return QValidator::Intermediate;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) return n >= tables::kMixMin && n <= tables::kMixMax ? QValidator::Acceptable : QValidator::Invalid;
    bool begins = false;
    for (int v = tables::kMixMin; v <= tables::kMixMax; ++v) {
        const QString shown = ToQString(tables::MixValueText(param_, v));
        if (t.compare(shown, Qt::CaseInsensitive) == 0) return QValidator::Acceptable;
        begins = begins || shown.startsWith(t, Qt::CaseInsensitive);
    }
    return begins ? QValidator::Intermediate : QValidator::Invalid;
}

void MixSpinBox::keyPressEvent(QKeyEvent* event) {
    // As in the rows of the other pages, Delete makes the value untouched.
    if (event->key() == Qt::Key_Delete) {
        setValue(kUntouched);
        return;
    }
    QSpinBox::keyPressEvent(event);
}

bool MixSpinBox::event(QEvent* event) {
    // The undo keys undo the window's steps, unless a number typed here is not taken yet.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
        if (undoKey && !lineEdit()->isUndoAvailable() && !lineEdit()->isRedoAvailable()) {
            event->ignore();
            return true;
        }
    }
    return QSpinBox::event(event);
}

void MixSpinBox::contextMenuEvent(QContextMenuEvent* event) {
    emit menuWanted(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(rect().center()) : event->globalPos());
}

MixPage::MixPage(QWidget* parent) : QTableWidget(es::kPartCount, kColumnCount, parent) {
    setObjectName(QStringLiteral("tblMix"));
    setAccessibleName(tr("ﾐｯｸｽ"));
    setHorizontalHeaderLabels({tr("ﾚﾍﾞﾙ"), tr("ﾊﾟﾝ"), tr("ﾘﾊﾞｰﾌﾞ"), tr("ｺｰﾗｽ"), tr("ﾃﾞｨﾚｲ"), tr("ｱｻｲﾝ"), tr("EQ")});
    QStringList parts;
    for (int i = 0; i < es::kPartCount; ++i) parts << PartName(i);
    setVerticalHeaderLabels(parts);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes from box to box, row by row, as the boxes were made.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    for (int i = 0; i < es::kPartCount; ++i) {
        const QString part = PartName(i);
        // Named as the Part page names its boxes: A1 … B16.
        const QString key =
            (es::PortOf(i) ? QStringLiteral("B") : QStringLiteral("A")) + QString::number(es::PartOf(i));
        for (const MixParam p : kColumns) {
            auto* spin = new MixSpinBox(p, this);
            spin->setObjectName(QStringLiteral("spn%1%2").arg(QLatin1String(ParamKey(p)), key));
            spin->setAccessibleName(part + QLatin1Char(' ') + horizontalHeaderItem(ColumnOf(p))->text());
            setCellWidget(i, ColumnOf(p), spin);
            spins_[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)] = spin;
            connect(spin, &QSpinBox::valueChanged, this, [this, i, p](int v) { onSpinChanged(i, p, v); });
            connect(spin, &MixSpinBox::menuWanted, this, [this, i, p](const QPoint& at) {
                if (const auto menu = partMenu(i, p)) menu->exec(at);
            });
        }
        for (const bool eq : {false, true}) {
            auto* combo = new QComboBox(this);
            combo->setObjectName((eq ? QStringLiteral("cmbMixEq") : QStringLiteral("cmbMixAssign")) + key);
            combo->addItems(SwitchTexts());
            combo->setAccessibleName(part + QLatin1Char(' ') +
                                     horizontalHeaderItem(eq ? kEqColumn : kAssignColumn)->text());
            setCellWidget(i, eq ? kEqColumn : kAssignColumn, combo);
            (eq ? eqSwitches_ : assigns_)[static_cast<std::size_t>(i)] = combo;
            connect(combo, &QComboBox::activated, this,
                    [this, eq, i](int choice) { emit switchChosen(eq, i, choice); });
        }
    }
    resizeRowsToContents();
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = verticalHeader()->logicalIndexAt(at);
        if (const auto menu = partMenu(index, std::nullopt)) menu->exec(verticalHeader()->mapToGlobal(at));
    });
}

QString MixPage::knob(int index, MixParam param) {
    for (const es::Field& f : es::Fields())
        if (f.kind == es::Field::Kind::Mix && f.index == index && f.mix == param) return ToQString(f.name);
    return {};
}

std::unique_ptr<QMenu> MixPage::partMenu(int index, std::optional<MixParam> param) {
    if (index < 0 || index >= es::kPartCount) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    if (param) {
        const QString name = knob(index, *param);
        QAction* learn = menu->addAction(tr("ｺﾝﾄﾛｰﾗｰ を割り当てる（&L）…"));
        learn->setObjectName(QStringLiteral("actLearnController"));
        connect(learn, &QAction::triggered, this, [this, name] { emit learnRequested(name); });
        const QString bound = knobName_ ? knobName_(name) : QString();
        QAction* forget = menu->addAction(bound.isEmpty() ? tr("ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&F）")
                                                          : tr("ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&F） (%1)").arg(bound));
        forget->setObjectName(QStringLiteral("actForgetController"));
        forget->setEnabled(!bound.isEmpty());
        connect(forget, &QAction::triggered, this, [this, name] { emit forgetRequested(name); });
        menu->addSeparator();
    }
    const QString part = PartName(index);
    QAction* defaults = menu->addAction(tr("%1 を音源の初期値に").arg(part));
    defaults->setObjectName(QStringLiteral("actStripDefaults"));
    connect(defaults, &QAction::triggered, this, [this, index] { emit stripChosen(index, true); });
    QAction* clear = menu->addAction(tr("%1 をすべて未設定に戻す").arg(part));
    clear->setObjectName(QStringLiteral("actStripClear"));
    connect(clear, &QAction::triggered, this, [this, index] { emit stripChosen(index, false); });
    return menu;
}

MixSpinBox* MixPage::spin(int index, MixParam param) const {
    return spins_[static_cast<std::size_t>(index)][static_cast<std::size_t>(param)];
}

QComboBox* MixPage::switchBox(int index, bool eq) const {
    return (eq ? eqSwitches_ : assigns_)[static_cast<std::size_t>(index)];
}

void MixPage::onSpinChanged(int index, MixParam param, int value) {
    emit mixChosen(index, static_cast<int>(param), value == MixSpinBox::kUntouched ? es::Value() : es::Value(value));
}

void MixPage::refresh(const es::Setting& setting) {
    for (int i = 0; i < es::kPartCount; ++i) {
        for (const MixParam p : kColumns) {
            MixSpinBox* box = spin(i, p);
            const QSignalBlocker block(box);
            box->setValue(setting.mix(i, p).value_or(MixSpinBox::kUntouched));
        }
        QComboBox* assign = switchBox(i, false);
        QComboBox* eq = switchBox(i, true);
        const QSignalBlocker a(assign), e(eq);
        assign->setCurrentIndex(SwitchIndex(setting.assign(i)));
        eq->setCurrentIndex(SwitchIndex(setting.eqSwitch(i)));
    }
}

}  // namespace nolv::gui
