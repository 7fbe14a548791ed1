#include "calc/ins_msg_window.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/result_style.hpp"

namespace nolv::gui {

namespace {

QLabel* Heading(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void SetRow(QLabel* description, QLineEdit* box, const calc::CalcResult& r) {
    description->setText(QString::fromStdString(r.description));
    box->setText(QString::fromStdString(r.message));
    box->setCursorPosition(0);
}

}  // namespace

InsMsgWindow::InsMsgWindow(QWidget* owner) : QWidget(nullptr) {
    SetUpResultWindow(this, owner);
    setObjectName(QStringLiteral("frmInsMsg"));

    auto* frame = new QGroupBox(QStringLiteral("ｲﾝｻｰｼｮﾝ・ｴﾌｪｸﾄ"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Label8 = MakeDescriptionLabel(QStringLiteral("Label8"), frame);
    Label9 = MakeDescriptionLabel(QStringLiteral("Label9"), frame);
    Label10 = MakeDescriptionLabel(QStringLiteral("Label10"), frame);
    Text1 = MakeMessageBox(QStringLiteral("Text1"), frame);
    Text2 = MakeMessageBox(QStringLiteral("Text2"), frame);
    Text3 = MakeMessageBox(QStringLiteral("Text3"), frame);
    Command2 = MakeClipButton(QStringLiteral("Command2"), frame);
    Command3 = MakeClipButton(QStringLiteral("Command3"), frame);
    Command4 = MakeClipButton(QStringLiteral("Command4"), frame);

    auto* grid = new QGridLayout(frame);
    const struct {
        QLabel* heading;
        QLabel* description;
        QLineEdit* box;
        QPushButton* clip;
    } rows[] = {
        {Heading(QStringLiteral("ｴﾌｪｸﾄ・ﾀｲﾌﾟ"), "Label4", frame), Label8, Text1, Command2},
        {Heading(QStringLiteral("ｱｻｲﾝ・ﾊﾟｰﾄ"), "Label5", frame), Label9, Text2, Command3},
        {Heading(QStringLiteral("ﾊﾟﾗﾒｰﾀ"), "Label6", frame), Label10, Text3, Command4},
    };
    int line = 0;
    for (const auto& row : rows) {
        grid->addWidget(row.heading, line, 0);
        grid->addWidget(row.description, line, 1);
        grid->addWidget(row.box, line + 1, 0, 1, 2);
        grid->addWidget(row.clip, line + 1, 2);
        line += 2;
    }
    grid->setColumnStretch(1, 1);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setFocus();  // Enter or Space closes the window
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(Command2, &QPushButton::clicked, this, [this] { CopyToClipboard(Text1->text(), true); });
    connect(Command3, &QPushButton::clicked, this, [this] { CopyToClipboard(Text2->text(), true); });
    connect(Command4, &QPushButton::clicked, this, [this] { CopyToClipboard(Text3->text(), true); });
}

void InsMsgWindow::showResults(const calc::CalcResult& type, const calc::CalcResult& assign,
                               const calc::CalcResult& param) {
    SetRow(Label8, Text1, type);
    SetRow(Label9, Text2, assign);
    SetRow(Label10, Text3, param);
}

}  // namespace nolv::gui
