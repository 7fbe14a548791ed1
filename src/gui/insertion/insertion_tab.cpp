#include "insertion/insertion_tab.hpp"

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

InsertionTab::InsertionTab(QWidget* parent)
    : QWidget(parent),
      cmbEffType(Named(new QComboBox(this), "cmbEffType")),
      cmbInsType(Named(new QComboBox(this), "cmbInsType")),
      cmbInsPara(Named(new QComboBox(this), "cmbInsPara")),
      scrIns(Named(new QScrollBar(Qt::Horizontal, this), "scrIns")),
      lblInsScr(Named(new QLabel(QStringLiteral("0/Max"), this), "lblInsScr")),
      lblDataLSB(Named(new QLabel(QStringLiteral("LSB："), this), "lblDataLSB")),
      lblMSB(Named(new QLabel(QStringLiteral("MSB"), this), "lblMSB")),
      lblLSB1(Named(new QLabel(QStringLiteral("LSB"), this), "lblLSB1")),
      lblLSB(Named(new QLabel(QStringLiteral("LSB"), this), "lblLSB")),
      sldPart(Named(new QSlider(Qt::Horizontal, this), "sldPart")),
      Option1(Named(new QRadioButton(QStringLiteral("&On"), this), "Option1")),
      Option2(Named(new QRadioButton(QStringLiteral("O&ff"), this), "Option2")),
      lblInsPart(Named(new QLabel(QStringLiteral("Part：1/16"), this), "lblInsPart")) {
    setObjectName(QStringLiteral("tabInsertion"));

    // The hidden labels carry the type code and the address as decimal text.
    for (QLabel* hidden : {lblMSB, lblLSB1, lblLSB}) hidden->hide();

    scrIns->setRange(0, 0);
    scrIns->setSingleStep(1);
    scrIns->setPageStep(1);
    scrIns->setFocusPolicy(Qt::StrongFocus);  // arrow keys move the value
    // The value text follows the value when the bar reports it, not while dragging.
    scrIns->setTracking(false);
    scrIns->setMinimumWidth(180);
    lblInsScr->setMinimumWidth(150);
    lblDataLSB->setMinimumWidth(60);

    sldPart->setRange(1, 16);
    sldPart->setValue(1);
    sldPart->setPageStep(1);
    sldPart->setTickPosition(QSlider::TicksBelow);
    sldPart->setTickInterval(1);
    Option1->setChecked(true);
    auto* assignGroup = new QButtonGroup(this);
    assignGroup->addButton(Option1);
    assignGroup->addButton(Option2);

    auto* typeLabel = Named(new QLabel(QStringLiteral("&Type ："), this), "lblEffType");
    typeLabel->setBuddy(cmbEffType);
    auto* efxLabel = Named(new QLabel(QStringLiteral("EFX ："), this), "lblInsType");
    efxLabel->setBuddy(cmbInsType);
    auto* paramLabel = Named(new QLabel(QStringLiteral("&Parameter："), this), "lblInsPara");
    paramLabel->setBuddy(cmbInsPara);
    cmbInsPara->setMaxVisibleItems(20);
    cmbInsType->setMaxVisibleItems(13);
    cmbEffType->setMaxVisibleItems(11);

    auto* grid = new QGridLayout;
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(cmbEffType, 0, 1, 1, 2);
    grid->addWidget(efxLabel, 1, 0);
    grid->addWidget(cmbInsType, 1, 1, 1, 2);
    grid->addWidget(paramLabel, 2, 0);
    grid->addWidget(cmbInsPara, 2, 1, 1, 2);
    grid->addWidget(scrIns, 3, 1, 1, 2);
    grid->addWidget(lblInsScr, 4, 1);
    grid->addWidget(lblDataLSB, 4, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    auto* frame = Named(new QGroupBox(QStringLiteral("AssignPart"), this), "fraAssignPart");
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(sldPart, 0, 0, 1, 2);
    frameLayout->addWidget(lblInsPart, 0, 2);
    frameLayout->addWidget(Option1, 1, 0);
    frameLayout->addWidget(Option2, 1, 1);
    frameLayout->setColumnStretch(0, 1);
    frameLayout->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(frame);
    layout->addStretch();

    connect(cmbEffType, &QComboBox::currentIndexChanged, this, &InsertionTab::onCategoryChosen);
    connect(cmbInsType, &QComboBox::currentIndexChanged, this, &InsertionTab::onTypeChosen);
    connect(cmbInsPara, &QComboBox::currentIndexChanged, this, &InsertionTab::onParamChosen);
    connect(scrIns, &QScrollBar::valueChanged, this, &InsertionTab::onValueChanged);
    connect(sldPart, &QSlider::valueChanged, this, &InsertionTab::onPartChanged);
    connect(Option1, &QRadioButton::toggled, this, &InsertionTab::onAssignToggled);
}

void InsertionTab::fillLists() {
    {
        const QSignalBlocker block(cmbEffType);
        cmbEffType->clear();
        for (std::string_view text : insertion::kCategories) cmbEffType->addItem(ToQString(text));
    }
    model_.SelectCategory(0);
    refresh();
}

void InsertionTab::onCategoryChosen(int index) {
    model_.SelectCategory(index);
    refresh();
}

void InsertionTab::onTypeChosen(int index) {
    model_.SelectType(index);
    refresh();
}

void InsertionTab::onParamChosen(int index) {
    model_.SelectParam(index);
    refresh();
}

void InsertionTab::onValueChanged(int value) {
    model_.SetValue(value);
    refresh();
}

void InsertionTab::onPartChanged(int part) {
    model_.SetPart(part);
    refresh();
}

void InsertionTab::onAssignToggled() {
    model_.SetAssignOn(Option1->isChecked());
    refresh();
}

void InsertionTab::refresh() {
    const QSignalBlocker b1(cmbEffType), b2(cmbInsType), b3(cmbInsPara), b4(scrIns), b5(sldPart),
        b6(Option1), b7(Option2);
    const auto& m = model_;

    cmbEffType->setCurrentIndex(m.category());
    SyncList(cmbInsType, m.typeTexts(), m.typePosition());
    SyncList(cmbInsPara, m.paramTexts(), m.paramPosition());

    scrIns->setRange(m.minimum(), m.maximum());
    scrIns->setValue(m.value());
    lblInsScr->setText(ToQString(m.valueCaption()));
    lblDataLSB->setText(ToQString(m.addressCaption()));

    const auto code = m.typeCode();
    lblMSB->setText(code ? QString::number(code->msb) : QStringLiteral("MSB"));
    lblLSB1->setText(code ? QString::number(code->lsb) : QStringLiteral("LSB"));
    lblLSB->setText(m.addressLsb() ? QString::number(*m.addressLsb()) : QStringLiteral("LSB"));

    sldPart->setValue(m.part());
    lblInsPart->setText(ToQString(m.partCaption()));
    (m.assignOn() ? Option1 : Option2)->setChecked(true);
}

}  // namespace nolv::gui
