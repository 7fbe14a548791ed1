#include "gui/system/system_tab.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "gui/kit/value_scroll_bar.hpp"
#include "gui/kit/widget_util.hpp"

namespace nolv::gui {

using system::EffectType;
using system::Mode;

namespace {

// Checks the button with `id`, or none of the group for an id it does not hold.
void CheckOnly(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

}  // namespace

SystemTab::SystemTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SystemTab"));

    auto* effectFrame = Named(new QGroupBox(tr("EffectType"), this), "fraEffectType");
    auto* reverbButton = Named(new QRadioButton(ToQString(tables::kReverbCaption), effectFrame), "optRev");
    auto* chorusButton = Named(new QRadioButton(ToQString(tables::kChorusCaption), effectFrame), "optCho");
    auto* delayButton = Named(new QRadioButton(ToQString(tables::kDelayCaption), effectFrame), "optDly");
    auto* eqButton = Named(new QRadioButton(ToQString(tables::kEqCaption), effectFrame), "optEQ");
    effectGroup_ = new QButtonGroup(this);
    effectGroup_->addButton(reverbButton, static_cast<int>(EffectType::Reverb));
    effectGroup_->addButton(chorusButton, static_cast<int>(EffectType::Chorus));
    effectGroup_->addButton(delayButton, static_cast<int>(EffectType::Delay));
    effectGroup_->addButton(eqButton, static_cast<int>(EffectType::EQ));
    auto* effects = new QHBoxLayout(effectFrame);
    for (QRadioButton* b : {reverbButton, chorusButton, delayButton, eqButton}) effects->addWidget(b);

    auto* macroButton = Named(new QRadioButton(ToQString(system::kMacroCaption), this), "optMacro");
    auto* paramButton = Named(new QRadioButton(ToQString(system::kParamCaption), this), "optPara");
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->addButton(macroButton, static_cast<int>(Mode::Macro));
    modeGroup_->addButton(paramButton, static_cast<int>(Mode::Param));

    macroList_ = Named(new QComboBox(this), "cmbSysEFX");
    paramList_ = Named(new QComboBox(this), "cmbSysParaList");
    macroList_->setMaxVisibleItems(10);
    paramList_->setMaxVisibleItems(10);
    // Their radio buttons stand beside them, but only a label can be a buddy.
    macroList_->setAccessibleName(ToQString(system::kMacroCaption));
    paramList_->setAccessibleName(ToQString(system::kParamCaption));

    valueBar_ = Named(new ValueScrollBar(this), "scrSys");
    valueBar_->setAccessibleName(tr("ﾊﾟﾗﾒｰﾀ の値"));
    valueText_ = Named(new QLabel(this), "lblSysPara");
    valueText_->setTextFormat(Qt::PlainText);
    // Wide enough for the longest value text, so the row does not jump.
    valueText_->setMinimumWidth(valueText_->fontMetrics().horizontalAdvance(ToQString(rules::kEqPartHint)) + 8);

    eqPartSlider_ = Named(new QSlider(Qt::Horizontal, this), "sldEqOnOffPart");
    eqPartSlider_->setRange(1, 16);
    eqPartSlider_->setSingleStep(1);
    eqPartSlider_->setPageStep(1);
    eqPartSlider_->setTickPosition(QSlider::TicksBelow);
    eqPartSlider_->setTickInterval(1);
    eqPartText_ = Named(new QLabel(this), "lblEqOnOffPart");
    eqPartText_->setTextFormat(Qt::PlainText);
    eqPartText_->setMinimumWidth(eqPartText_->fontMetrics().horizontalAdvance(QStringLiteral("Part：16")) + 8);
    auto* eqPartCaption = Named(new QLabel(tr("EQ：On/Off"), this), "Label4");
    eqPartCaption->setBuddy(eqPartSlider_);

    auto* grid = new QGridLayout;
    grid->addWidget(macroButton, 0, 0);
    grid->addWidget(macroList_, 0, 1, 1, 2);
    grid->addWidget(paramButton, 1, 0);
    grid->addWidget(paramList_, 1, 1, 1, 2);
    grid->addWidget(valueBar_, 2, 0, 1, 2);
    grid->addWidget(valueText_, 2, 2);
    grid->addWidget(eqPartCaption, 3, 0);
    grid->addWidget(eqPartSlider_, 3, 1);
    grid->addWidget(eqPartText_, 3, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(effectFrame);
    layout->addLayout(grid);
    layout->addStretch();

    connect(effectGroup_, &QButtonGroup::idToggled, this, &SystemTab::onEffectToggled);
    connect(modeGroup_, &QButtonGroup::idToggled, this, &SystemTab::onModeToggled);
    connect(macroList_, &QComboBox::currentIndexChanged, this, &SystemTab::onMacroChosen);
    connect(paramList_, &QComboBox::currentIndexChanged, this, &SystemTab::onParamChosen);
    connect(valueBar_, &QScrollBar::valueChanged, this, &SystemTab::onValueChanged);
    connect(eqPartSlider_, &QSlider::valueChanged, this, &SystemTab::onPartChanged);

    refresh();
}

void SystemTab::onEffectToggled(int id, bool checked) {
    if (!checked) return;
    model_.SelectEffect(static_cast<EffectType>(id));
    refresh();
    hear(calc::SystemEdit::Effect);
}

void SystemTab::onModeToggled(int id, bool checked) {
    if (!checked) return;
    model_.SelectMode(static_cast<Mode>(id));
    refresh();
    hear(calc::SystemEdit::Mode);
}

void SystemTab::onMacroChosen(int index) {
    model_.SelectMacro(index);
    refresh();
    hear(calc::SystemEdit::Macro);
}

void SystemTab::onParamChosen(int index) {
    model_.SelectParam(index);
    refresh();
    hear(calc::SystemEdit::Param);
}

void SystemTab::onValueChanged(int value) {
    model_.SetValue(value);
    refresh();
    hear(calc::SystemEdit::Value);
}

void SystemTab::onPartChanged(int part) {
    model_.SetEqPart(part);
    refresh();
    hear(calc::SystemEdit::EqPart);
}

void SystemTab::refresh() {
    const QSignalBlocker b1(effectGroup_), b2(modeGroup_), b3(macroList_), b4(paramList_), b5(valueBar_),
        b6(eqPartSlider_);

    CheckOnly(effectGroup_, static_cast<int>(model_.effect()));
    CheckOnly(modeGroup_, static_cast<int>(model_.mode()));

    SyncList(macroList_, model_.macroTexts(), model_.macroPosition());
    macroList_->setEnabled(model_.macroListEnabled());
    SyncList(
        paramList_, model_.paramRows(), [](const tables::ParamRow& r) { return r.text; }, model_.paramPosition());
    paramList_->setEnabled(model_.paramListEnabled());

    valueBar_->setRange(model_.minimum(), model_.maximum());
    valueBar_->setValue(model_.value());
    valueBar_->setEnabled(model_.valueEnabled());
    valueText_->setText(ToQString(model_.valueCaption()));

    eqPartSlider_->setValue(model_.eqPart());
    eqPartSlider_->setEnabled(model_.eqPartEnabled());
    eqPartText_->setText(ToQString(model_.eqPartCaption()));
}

void SystemTab::hear(calc::SystemEdit edit) {
    if (const auto message = calc::SystemAudition(model_, edit, deviceId_)) emit valueMessage(*message);
}

}  // namespace nolv::gui
