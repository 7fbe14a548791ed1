#include "gui/insertion_sub/sub_tab.hpp"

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

#include "gui/kit/value_scroll_bar.hpp"
#include "gui/kit/widget_util.hpp"

namespace nolv::gui {

namespace {

QScrollBar* ValueBar(const char* name, QWidget* parent) {
    auto* bar = Named(new ValueScrollBar(parent), name);
    bar->setRange(0, 127);
    return bar;
}

// Button ids: the control number, and 1/0 for the send EQ switch ON/OFF.
constexpr int kSendEqOnId = 1;
constexpr int kSendEqOffId = 0;

}  // namespace

SubTab::SubTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SubTab"));

    auto* sendLevelCaption = Named(new QLabel(tr("EFX Send Level to"), this), "Label3");
    sendTargetList_ = Named(new QComboBox(this), "cboEFXSendLev");
    for (std::string_view target : tables::kSendTargets) sendTargetList_->addItem(ToQString(target));
    sendLevelCaption->setBuddy(sendTargetList_);
    sendLevelBar_ = ValueBar("scrSendLev", this);
    sendLevelBar_->setAccessibleName(tr("EFX Send Level"));
    sendLevelText_ = Named(new QLabel(this), "lblSendLev");
    sendLevelText_->setTextFormat(Qt::PlainText);
    sendLevelText_->setMinimumWidth(sendLevelText_->fontMetrics().horizontalAdvance(QStringLiteral("127/127")) + 8);

    auto* controlFrame = Named(new QGroupBox(tr("EFX CONTROL"), this), "Frame2");
    auto* controlOneButton = Named(new QRadioButton(QStringLiteral("1"), controlFrame), "Option3");
    auto* controlTwoButton = Named(new QRadioButton(QStringLiteral("2"), controlFrame), "Option4");
    controlGroup_ = new QButtonGroup(this);
    controlGroup_->addButton(controlOneButton, 1);
    controlGroup_->addButton(controlTwoButton, 2);
    auto* sourceCaption = Named(new QLabel(tr("SOURCE"), controlFrame), "Label5");
    sourceList_ = Named(new QComboBox(controlFrame), "cboSource");
    for (const std::string& source : tables::SourceTexts()) sourceList_->addItem(ToQString(source));
    sourceList_->setMaxVisibleItems(16);
    // Sized by its longest name ("Portameto Control") instead of measuring all 128
    // entries, which would cost the window's start a noticeable part of its time.
    sourceList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sourceList_->setMinimumContentsLength(17);
    sourceCaption->setBuddy(sourceList_);
    auto* depthCaption = Named(new QLabel(tr("DEPTH"), controlFrame), "Label7");
    depthBar_ = ValueBar("scrDepth", controlFrame);
    depthCaption->setBuddy(depthBar_);
    depthText_ = Named(new QLabel(controlFrame), "lblDepth");
    depthText_->setTextFormat(Qt::PlainText);
    depthText_->setMinimumWidth(depthText_->fontMetrics().horizontalAdvance(QStringLiteral("-100 %/±100 %")) + 8);

    auto* sendEqCaption = Named(new QLabel(tr("EFX Send EQ Switch"), this), "Label6");
    auto* sendEqOnButton = Named(new QRadioButton(tr("ON"), this), "Option5");
    auto* sendEqOffButton = Named(new QRadioButton(tr("OFF"), this), "Option6");
    sendEqGroup_ = new QButtonGroup(this);
    sendEqGroup_->addButton(sendEqOnButton, kSendEqOnId);
    sendEqGroup_->addButton(sendEqOffButton, kSendEqOffId);

    auto* send = new QGridLayout;
    send->addWidget(sendLevelCaption, 0, 0);
    send->addWidget(sendTargetList_, 0, 1, 1, 2);
    send->addWidget(sendLevelBar_, 1, 0, 1, 2);
    send->addWidget(sendLevelText_, 1, 2);
    send->setColumnStretch(1, 1);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(controlOneButton);
    numbers->addWidget(controlTwoButton);
    numbers->addStretch();
    auto* control = new QGridLayout(controlFrame);
    control->addLayout(numbers, 0, 0, 1, 3);
    control->addWidget(sourceCaption, 1, 0);
    control->addWidget(sourceList_, 1, 1, 1, 2);
    control->addWidget(depthCaption, 2, 0);
    control->addWidget(depthBar_, 2, 1);
    control->addWidget(depthText_, 2, 2);
    control->setColumnStretch(1, 1);

    auto* sendEq = new QHBoxLayout;
    sendEq->addWidget(sendEqCaption);
    sendEq->addWidget(sendEqOnButton);
    sendEq->addWidget(sendEqOffButton);
    sendEq->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(send);
    layout->addWidget(controlFrame);
    layout->addLayout(sendEq);
    layout->addStretch();

    connect(sendTargetList_, &QComboBox::currentIndexChanged, this, &SubTab::onTargetChosen);
    connect(sendLevelBar_, &QScrollBar::valueChanged, this, &SubTab::onLevelChanged);
    connect(controlGroup_, &QButtonGroup::idToggled, this, &SubTab::onControlToggled);
    connect(sourceList_, &QComboBox::currentIndexChanged, this, &SubTab::onSourceChosen);
    connect(depthBar_, &QScrollBar::valueChanged, this, &SubTab::onDepthChanged);
    connect(sendEqGroup_, &QButtonGroup::idToggled, this, &SubTab::onSendEqToggled);

    refresh();
}

void SubTab::onTargetChosen(int index) {
    model_.SelectTarget(index);
    refresh();
    hear(calc::SubEdit::Target);
}

void SubTab::onLevelChanged(int value) {
    model_.SetLevel(value);
    refresh();
    hear(calc::SubEdit::Level);
}

void SubTab::onControlToggled(int id, bool checked) {
    if (!checked) return;
    model_.SelectControl(id);
    refresh();
    hear(calc::SubEdit::Control);
}

void SubTab::onSourceChosen(int index) {
    model_.SelectSource(index);
    refresh();
    hear(calc::SubEdit::Source);
}

void SubTab::onDepthChanged(int value) {
    model_.SetDepth(value);
    refresh();
    hear(calc::SubEdit::Depth);
}

void SubTab::onSendEqToggled(int id, bool checked) {
    if (!checked) return;
    model_.SetSendEqOn(id == kSendEqOnId);
    refresh();
    hear(calc::SubEdit::SendEq);
}

void SubTab::refresh() {
    const QSignalBlocker b1(sendTargetList_), b2(sendLevelBar_), b3(controlGroup_), b4(sourceList_), b5(depthBar_),
        b6(sendEqGroup_);
    sendTargetList_->setCurrentIndex(model_.target());
    sendLevelBar_->setValue(model_.level());
    sendLevelText_->setText(ToQString(model_.levelCaption()));
    controlGroup_->button(model_.control())->setChecked(true);
    sourceList_->setCurrentIndex(model_.source());
    depthBar_->setValue(model_.depth());
    depthText_->setText(ToQString(model_.depthCaption()));
    sendEqGroup_->button(model_.sendEqOn() ? kSendEqOnId : kSendEqOffId)->setChecked(true);
}

void SubTab::hear(calc::SubEdit edit) {
    if (const auto message = calc::SubAudition(model_, edit, deviceId_)) emit valueMessage(*message);
}

}  // namespace nolv::gui
