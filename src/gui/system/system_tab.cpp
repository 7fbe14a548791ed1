#include "system/system_tab.hpp"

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

#include "app/widget_util.hpp"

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

    fraEffectType = Named(new QGroupBox(QStringLiteral("EffectType"), this), "fraEffectType");
    optRev = Named(new QRadioButton(ToQString(system::kReverbCaption), fraEffectType), "optRev");
    optCho = Named(new QRadioButton(ToQString(system::kChorusCaption), fraEffectType), "optCho");
    optDly = Named(new QRadioButton(ToQString(system::kDelayCaption), fraEffectType), "optDly");
    optEQ = Named(new QRadioButton(ToQString(system::kEqCaption), fraEffectType), "optEQ");
    effectGroup_ = new QButtonGroup(this);
    effectGroup_->addButton(optRev, static_cast<int>(EffectType::Reverb));
    effectGroup_->addButton(optCho, static_cast<int>(EffectType::Chorus));
    effectGroup_->addButton(optDly, static_cast<int>(EffectType::Delay));
    effectGroup_->addButton(optEQ, static_cast<int>(EffectType::EQ));
    auto* effects = new QHBoxLayout(fraEffectType);
    for (QRadioButton* b : {optRev, optCho, optDly, optEQ}) effects->addWidget(b);

    optMacro = Named(new QRadioButton(ToQString(system::kMacroCaption), this), "optMacro");
    optPara = Named(new QRadioButton(ToQString(system::kParamCaption), this), "optPara");
    modeGroup_ = new QButtonGroup(this);
    modeGroup_->addButton(optMacro, static_cast<int>(Mode::Macro));
    modeGroup_->addButton(optPara, static_cast<int>(Mode::Param));

    cmbSysEFX = Named(new QComboBox(this), "cmbSysEFX");
    cmbSysParaList = Named(new QComboBox(this), "cmbSysParaList");
    cmbSysEFX->setMaxVisibleItems(10);
    cmbSysParaList->setMaxVisibleItems(10);

    scrSys = Named(new QScrollBar(Qt::Horizontal, this), "scrSys");
    scrSys->setSingleStep(1);
    scrSys->setPageStep(1);
    scrSys->setFocusPolicy(Qt::StrongFocus);  // arrow keys move the value
    lblSysPara = Named(new QLabel(this), "lblSysPara");
    lblSysPara->setTextFormat(Qt::PlainText);
    // Wide enough for the longest value text, so the row does not jump.
    lblSysPara->setMinimumWidth(lblSysPara->fontMetrics().horizontalAdvance(ToQString(system::kEqPartHint)) + 8);

    sldEqOnOffPart = Named(new QSlider(Qt::Horizontal, this), "sldEqOnOffPart");
    sldEqOnOffPart->setRange(1, 16);
    sldEqOnOffPart->setSingleStep(1);
    sldEqOnOffPart->setPageStep(1);
    sldEqOnOffPart->setTickPosition(QSlider::TicksBelow);
    sldEqOnOffPart->setTickInterval(1);
    lblEqOnOffPart = Named(new QLabel(this), "lblEqOnOffPart");
    lblEqOnOffPart->setTextFormat(Qt::PlainText);
    lblEqOnOffPart->setMinimumWidth(lblEqOnOffPart->fontMetrics().horizontalAdvance(QStringLiteral("Part：16")) + 8);
    Label4 = Named(new QLabel(QStringLiteral("EQ：On/Off"), this), "Label4");

    auto* grid = new QGridLayout;
    grid->addWidget(optMacro, 0, 0);
    grid->addWidget(cmbSysEFX, 0, 1, 1, 2);
    grid->addWidget(optPara, 1, 0);
    grid->addWidget(cmbSysParaList, 1, 1, 1, 2);
    grid->addWidget(scrSys, 2, 0, 1, 2);
    grid->addWidget(lblSysPara, 2, 2);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(sldEqOnOffPart, 3, 1);
    grid->addWidget(lblEqOnOffPart, 3, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEffectType);
    layout->addLayout(grid);
    layout->addStretch();

    connect(effectGroup_, &QButtonGroup::idToggled, this, &SystemTab::onEffectToggled);
    connect(modeGroup_, &QButtonGroup::idToggled, this, &SystemTab::onModeToggled);
    connect(cmbSysEFX, &QComboBox::currentIndexChanged, this, &SystemTab::onMacroChosen);
    connect(cmbSysParaList, &QComboBox::currentIndexChanged, this, &SystemTab::onParamChosen);
    connect(scrSys, &QScrollBar::valueChanged, this, &SystemTab::onValueChanged);
    connect(sldEqOnOffPart, &QSlider::valueChanged, this, &SystemTab::onPartChanged);

    refresh();
}

void SystemTab::onEffectToggled(int id, bool checked) {
    if (!checked) return;
    model_.SelectEffect(static_cast<EffectType>(id));
    refresh();
}

void SystemTab::onModeToggled(int id, bool checked) {
    if (!checked) return;
    model_.SelectMode(static_cast<Mode>(id));
    refresh();
}

void SystemTab::onMacroChosen(int index) {
    model_.SelectMacro(index);
    refresh();
}

void SystemTab::onParamChosen(int index) {
    model_.SelectParam(index);
    refresh();
}

void SystemTab::onValueChanged(int value) {
    model_.SetValue(value);
    refresh();
}

void SystemTab::onPartChanged(int part) {
    model_.SetEqPart(part);
    refresh();
}

void SystemTab::refresh() {
    const QSignalBlocker b1(effectGroup_), b2(modeGroup_), b3(cmbSysEFX), b4(cmbSysParaList), b5(scrSys),
        b6(sldEqOnOffPart);

    CheckOnly(effectGroup_, static_cast<int>(model_.effect()));
    CheckOnly(modeGroup_, static_cast<int>(model_.mode()));

    SyncList(cmbSysEFX, model_.macroTexts(), model_.macroPosition());
    cmbSysEFX->setEnabled(model_.macroListEnabled());
    SyncList(cmbSysParaList, model_.paramRows(), [](const system::SysParamRow& r) { return r.text; },
             model_.paramPosition());
    cmbSysParaList->setEnabled(model_.paramListEnabled());

    scrSys->setRange(model_.minimum(), model_.maximum());
    scrSys->setValue(model_.value());
    scrSys->setEnabled(model_.valueEnabled());
    lblSysPara->setText(ToQString(model_.valueCaption()));

    sldEqOnOffPart->setValue(model_.eqPart());
    sldEqOnOffPart->setEnabled(model_.eqPartEnabled());
    lblEqOnOffPart->setText(ToQString(model_.eqPartCaption()));
}

}  // namespace nolv::gui
