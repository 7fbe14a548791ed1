#include "calc/sub_msg_window.hpp"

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

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* Heading(std::string_view text, const char* name, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetRow(QLabel* description, QLineEdit* box, const calc::CalcResult& r) {
    description->setText(QString::fromStdString(r.description));
    box->setText(QString::fromStdString(r.message));
    box->setCursorPosition(0);
}

}  // namespace

SubMsgWindow::SubMsgWindow(QWidget* owner) : QWidget(nullptr) {
    SetUpResultWindow(this, owner);
    setObjectName(QStringLiteral("frmSubMsg"));

    auto* fm = new QGroupBox(QStringLiteral("Insertion Sub"), this);
    fm->setObjectName(QStringLiteral("fm"));
    Label1 = Heading(calc::kSubSendLevelCaption, "Label1", fm);
    Label2 = Heading(calc::kSubSourceCaption, "Label2", fm);
    Label3 = Heading(calc::kSubDepthCaption, "Label3", fm);
    Label4 = Heading(calc::kSubSendEqCaption, "Label4", fm);
    Label5 = MakeDescriptionLabel(QStringLiteral("Label5"), fm);
    Label6 = MakeDescriptionLabel(QStringLiteral("Label6"), fm);
    Label7 = MakeDescriptionLabel(QStringLiteral("Label7"), fm);
    Label8 = MakeDescriptionLabel(QStringLiteral("Label8"), fm);
    Text1 = MakeMessageBox(QStringLiteral("Text1"), fm);
    Text2 = MakeMessageBox(QStringLiteral("Text2"), fm);
    Text3 = MakeMessageBox(QStringLiteral("Text3"), fm);
    Text4 = MakeMessageBox(QStringLiteral("Text4"), fm);
    Command2 = MakeClipButton(QStringLiteral("Command2"), fm);
    Command3 = MakeClipButton(QStringLiteral("Command3"), fm);
    Command4 = MakeClipButton(QStringLiteral("Command4"), fm);
    Command5 = MakeClipButton(QStringLiteral("Command5"), fm);

    auto* grid = new QGridLayout(fm);
    const struct {
        QLabel* heading;
        QLabel* description;
        QLineEdit* box;
        QPushButton* clip;
    } rows[] = {
        {Label1, Label5, Text1, Command2},
        {Label2, Label6, Text2, Command3},
        {Label3, Label7, Text3, Command4},
        {Label4, Label8, Text4, Command5},
    };
    int line = 0;
    for (const auto& row : rows) {
        grid->addWidget(row.heading, line, 0);
        grid->addWidget(row.description, line, 1);
        grid->addWidget(row.box, line + 1, 0, 1, 2);
        grid->addWidget(row.clip, line + 1, 2);
        QLineEdit* box = row.box;
        // Each row's Clip empties the clipboard, then puts only that row's message on it.
        connect(row.clip, &QPushButton::clicked, this, [box] { CopyToClipboard(box->text(), true); });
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
    layout->addWidget(fm);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void SubMsgWindow::showResults(const calc::SubMessages& messages) {
    SetRow(Label5, Text1, messages.sendLevel);
    SetRow(Label6, Text2, messages.controlSource);
    SetRow(Label7, Text3, messages.controlDepth);
    SetRow(Label8, Text4, messages.sendEqSwitch);
    Label2->setText(QString::fromStdString(messages.sourceCaption));
    Label3->setText(QString::fromStdString(messages.depthCaption));
}

}  // namespace nolv::gui
