#include "gui/insertion/insertion_tab.hpp"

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

InsertionTab::InsertionTab(QWidget* parent)
    : QWidget(parent),
      categoryList_(Named(new QComboBox(this), "cmbEffType")),
      typeList_(Named(new QComboBox(this), "cmbInsType")),
      paramList_(Named(new QComboBox(this), "cmbInsPara")),
      valueBar_(Named(new ValueScrollBar(this), "scrIns")),
      valueText_(Named(new QLabel(QStringLiteral("0/Max"), this), "lblInsScr")),
      addressLabel_(Named(new QLabel(QStringLiteral("LSB："), this), "lblDataLSB")),
      typeMsbLabel_(Named(new QLabel(QStringLiteral("MSB"), this), "lblMSB")),
      typeLsbLabel_(Named(new QLabel(QStringLiteral("LSB"), this), "lblLSB1")),
      paramLsbLabel_(Named(new QLabel(QStringLiteral("LSB"), this), "lblLSB")),
      partSlider_(Named(new QSlider(Qt::Horizontal, this), "sldPart")),
      assignOn_(Named(new QRadioButton(tr("&On"), this), "Option1")),
      assignOff_(Named(new QRadioButton(tr("O&ff"), this), "Option2")),
      partText_(Named(new QLabel(QStringLiteral("Part：1/16"), this), "lblInsPart")) {
    setObjectName(QStringLiteral("tabInsertion"));
    // Alt+O opens the Options menu ("ｵﾌﾟｼｮﾝ（&O）") on the first press; the option keeps
    // its caption and is reached by Tab and the arrow keys.
    assignOn_->setShortcut(QKeySequence());

    // The hidden labels carry the type code and the address as decimal text.
    for (QLabel* hidden : {typeMsbLabel_, typeLsbLabel_, paramLsbLabel_}) hidden->hide();

    valueBar_->setRange(0, 0);
    // The value text follows the value when the bar reports it, not while dragging.
    valueBar_->setTracking(false);
    valueBar_->setMinimumWidth(180);
    valueText_->setMinimumWidth(150);
    addressLabel_->setMinimumWidth(60);

    partSlider_->setRange(1, 16);
    partSlider_->setValue(1);
    partSlider_->setPageStep(1);
    partSlider_->setTickPosition(QSlider::TicksBelow);
    partSlider_->setTickInterval(1);
    assignOn_->setChecked(true);
    auto* assignGroup = new QButtonGroup(this);
    assignGroup->addButton(assignOn_);
    assignGroup->addButton(assignOff_);

    auto* typeLabel = Named(new QLabel(tr("&Type ："), this), "lblEffType");
    typeLabel->setBuddy(categoryList_);
    auto* efxLabel = Named(new QLabel(tr("EFX ："), this), "lblInsType");
    efxLabel->setBuddy(typeList_);
    auto* paramLabel = Named(new QLabel(tr("&Parameter："), this), "lblInsPara");
    paramLabel->setBuddy(paramList_);
    valueBar_->setAccessibleName(tr("ﾊﾟﾗﾒｰﾀ の値"));
    partSlider_->setAccessibleName(tr("AssignPart"));
    paramList_->setMaxVisibleItems(20);
    typeList_->setMaxVisibleItems(13);
    categoryList_->setMaxVisibleItems(11);

    auto* grid = new QGridLayout;
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(categoryList_, 0, 1, 1, 2);
    grid->addWidget(efxLabel, 1, 0);
    grid->addWidget(typeList_, 1, 1, 1, 2);
    grid->addWidget(paramLabel, 2, 0);
    grid->addWidget(paramList_, 2, 1, 1, 2);
    grid->addWidget(valueBar_, 3, 1, 1, 2);
    grid->addWidget(valueText_, 4, 1);
    grid->addWidget(addressLabel_, 4, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    auto* frame = Named(new QGroupBox(tr("AssignPart"), this), "fraAssignPart");
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(partSlider_, 0, 0, 1, 2);
    frameLayout->addWidget(partText_, 0, 2);
    frameLayout->addWidget(assignOn_, 1, 0);
    frameLayout->addWidget(assignOff_, 1, 1);
    frameLayout->setColumnStretch(0, 1);
    frameLayout->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(frame);
    layout->addStretch();

    connect(categoryList_, &QComboBox::currentIndexChanged, this, &InsertionTab::onCategoryChosen);
    connect(typeList_, &QComboBox::currentIndexChanged, this, &InsertionTab::onTypeChosen);
    connect(paramList_, &QComboBox::currentIndexChanged, this, &InsertionTab::onParamChosen);
    connect(valueBar_, &QScrollBar::valueChanged, this, &InsertionTab::onValueChanged);
    connect(partSlider_, &QSlider::valueChanged, this, &InsertionTab::onPartChanged);
    connect(assignOn_, &QRadioButton::toggled, this, &InsertionTab::onAssignToggled);
}

void InsertionTab::fillLists() {
    {
        const QSignalBlocker block(categoryList_);
        categoryList_->clear();
        for (std::string_view text : tables::kCategories) categoryList_->addItem(ToQString(text));
    }
    model_.SelectCategory(0);
    refresh();
}

void InsertionTab::onCategoryChosen(int index) {
    model_.SelectCategory(index);
    refresh();
    hear(calc::InsertionEdit::Category);
}

void InsertionTab::onTypeChosen(int index) {
    model_.SelectType(index);
    refresh();
    hear(calc::InsertionEdit::Type);
}

void InsertionTab::onParamChosen(int index) {
    model_.SelectParam(index);
    refresh();
    hear(calc::InsertionEdit::Param);
}

void InsertionTab::onValueChanged(int value) {
    model_.SetValue(value);
    refresh();
    hear(calc::InsertionEdit::Value);
}

void InsertionTab::onPartChanged(int part) {
    model_.SetPart(part);
    refresh();
    hear(calc::InsertionEdit::Part);
}

void InsertionTab::onAssignToggled() {
    model_.SetAssignOn(assignOn_->isChecked());
    refresh();
    hear(calc::InsertionEdit::Assign);
}

void InsertionTab::refresh() {
    const QSignalBlocker b1(categoryList_), b2(typeList_), b3(paramList_), b4(valueBar_), b5(partSlider_),
        b6(assignOn_), b7(assignOff_);
    const auto& m = model_;

    categoryList_->setCurrentIndex(m.category());
    SyncList(typeList_, m.typeTexts(), m.typePosition());
    SyncList(paramList_, m.paramTexts(), m.paramPosition());

    valueBar_->setRange(m.minimum(), m.maximum());
    valueBar_->setValue(m.value());
    valueText_->setText(ToQString(m.valueCaption()));
    addressLabel_->setText(ToQString(m.addressCaption()));

    const auto code = m.typeCode();
    typeMsbLabel_->setText(code ? QString::number(code->msb) : QStringLiteral("MSB"));
    typeLsbLabel_->setText(code ? QString::number(code->lsb) : QStringLiteral("LSB"));
    paramLsbLabel_->setText(m.addressLsb() ? QString::number(*m.addressLsb()) : QStringLiteral("LSB"));

    partSlider_->setValue(m.part());
    partText_->setText(ToQString(m.partCaption()));
    (m.assignOn() ? assignOn_ : assignOff_)->setChecked(true);
}

void InsertionTab::hear(calc::InsertionEdit edit) {
    if (const auto message = calc::InsertionAudition(model_, edit, deviceId_)) emit valueMessage(*message);
}

}  // namespace nolv::gui
