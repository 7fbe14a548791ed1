#include "insertion_sub/sub_tab.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/widget_util.hpp"

namespace nolv::gui {

namespace {

QScrollBar* ValueBar(const char* name, QWidget* parent) {
    auto* bar = Named(new QScrollBar(Qt::Horizontal, parent), name);
    bar->setRange(0, 127);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::StrongFocus);  // arrow keys move the value
    return bar;
}

// Button ids: the control number, and 1/0 for the send EQ switch ON/OFF.
constexpr int kSendEqOnId = 1;
constexpr int kSendEqOffId = 0;

}  // namespace

SubTab::SubTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SubTab"));

    Label3 = Named(new QLabel(QStringLiteral("EFX Send Level to"), this), "Label3");
    cboEFXSendLev = Named(new QComboBox(this), "cboEFXSendLev");
    for (std::string_view target : insertion_sub::kSendTargets) cboEFXSendLev->addItem(ToQString(target));
    scrSendLev = ValueBar("scrSendLev", this);
    lblSendLev = Named(new QLabel(this), "lblSendLev");
    lblSendLev->setTextFormat(Qt::PlainText);
    lblSendLev->setMinimumWidth(lblSendLev->fontMetrics().horizontalAdvance(QStringLiteral("127/127")) + 8);

    Frame2 = Named(new QGroupBox(QStringLiteral("EFX CONTROL"), this), "Frame2");
    Option3 = Named(new QRadioButton(QStringLiteral("1"), Frame2), "Option3");
    Option4 = Named(new QRadioButton(QStringLiteral("2"), Frame2), "Option4");
    controlGroup_ = new QButtonGroup(this);
    controlGroup_->addButton(Option3, 1);
    controlGroup_->addButton(Option4, 2);
    Label5 = Named(new QLabel(QStringLiteral("SOURCE"), Frame2), "Label5");
    cboSource = Named(new QComboBox(Frame2), "cboSource");
    for (const std::string& source : insertion_sub::SourceTexts()) cboSource->addItem(ToQString(source));
    cboSource->setMaxVisibleItems(16);
    Label7 = Named(new QLabel(QStringLiteral("DEPTH"), Frame2), "Label7");
    scrDepth = ValueBar("scrDepth", Frame2);
    lblDepth = Named(new QLabel(Frame2), "lblDepth");
    lblDepth->setTextFormat(Qt::PlainText);
    lblDepth->setMinimumWidth(lblDepth->fontMetrics().horizontalAdvance(QStringLiteral("-100 %/±100 %")) + 8);

    Label6 = Named(new QLabel(QStringLiteral("EFX Send EQ Switch"), this), "Label6");
    Option5 = Named(new QRadioButton(QStringLiteral("ON"), this), "Option5");
    Option6 = Named(new QRadioButton(QStringLiteral("OFF"), this), "Option6");
    sendEqGroup_ = new QButtonGroup(this);
    sendEqGroup_->addButton(Option5, kSendEqOnId);
    sendEqGroup_->addButton(Option6, kSendEqOffId);

    auto* send = new QGridLayout;
    send->addWidget(Label3, 0, 0);
    send->addWidget(cboEFXSendLev, 0, 1, 1, 2);
    send->addWidget(scrSendLev, 1, 0, 1, 2);
    send->addWidget(lblSendLev, 1, 2);
    send->setColumnStretch(1, 1);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(Option3);
    numbers->addWidget(Option4);
    numbers->addStretch();
    auto* control = new QGridLayout(Frame2);
    control->addLayout(numbers, 0, 0, 1, 3);
    control->addWidget(Label5, 1, 0);
    control->addWidget(cboSource, 1, 1, 1, 2);
    control->addWidget(Label7, 2, 0);
    control->addWidget(scrDepth, 2, 1);
    control->addWidget(lblDepth, 2, 2);
    control->setColumnStretch(1, 1);

    auto* sendEq = new QHBoxLayout;
    sendEq->addWidget(Label6);
    sendEq->addWidget(Option5);
    sendEq->addWidget(Option6);
    sendEq->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(send);
    layout->addWidget(Frame2);
    layout->addLayout(sendEq);
    layout->addStretch();

    connect(cboEFXSendLev, &QComboBox::currentIndexChanged, this, &SubTab::onTargetChosen);
    connect(scrSendLev, &QScrollBar::valueChanged, this, &SubTab::onLevelChanged);
    connect(controlGroup_, &QButtonGroup::idToggled, this, &SubTab::onControlToggled);
    connect(cboSource, &QComboBox::currentIndexChanged, this, &SubTab::onSourceChosen);
    connect(scrDepth, &QScrollBar::valueChanged, this, &SubTab::onDepthChanged);
    connect(sendEqGroup_, &QButtonGroup::idToggled, this, &SubTab::onSendEqToggled);

    refresh();
}

void SubTab::onTargetChosen(int index) {
    model_.SelectTarget(index);
    refresh();
}

void SubTab::onLevelChanged(int value) {
    model_.SetLevel(value);
    refresh();
}

void SubTab::onControlToggled(int id, bool checked) {
    if (!checked) return;
    model_.SelectControl(id);
    refresh();
}

void SubTab::onSourceChosen(int index) {
    model_.SelectSource(index);
    refresh();
}

void SubTab::onDepthChanged(int value) {
    model_.SetDepth(value);
    refresh();
}

void SubTab::onSendEqToggled(int id, bool checked) {
    if (!checked) return;
    model_.SetSendEqOn(id == kSendEqOnId);
    refresh();
}

void SubTab::refresh() {
    const QSignalBlocker b1(cboEFXSendLev), b2(scrSendLev), b3(controlGroup_), b4(cboSource), b5(scrDepth),
        b6(sendEqGroup_);
    cboEFXSendLev->setCurrentIndex(model_.target());
    scrSendLev->setValue(model_.level());
    lblSendLev->setText(ToQString(model_.levelCaption()));
    controlGroup_->button(model_.control())->setChecked(true);
    cboSource->setCurrentIndex(model_.source());
    scrDepth->setValue(model_.depth());
    lblDepth->setText(ToQString(model_.depthCaption()));
    sendEqGroup_->button(model_.sendEqOn() ? kSendEqOnId : kSendEqOffId)->setChecked(true);
}

}  // namespace nolv::gui
