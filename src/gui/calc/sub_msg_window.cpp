#include "calc/sub_msg_window.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/widget_util.hpp"
#include "calc/result_style.hpp"

namespace nolv::gui {

namespace {

QLabel* Heading(std::string_view text, const char* name, QWidget* parent) {
    return MakeHeadingLabel(ToQString(text), QString::fromLatin1(name), parent);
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

    LayOutResultRows(fm, {
        {Label1, Label5, Text1, Command2},
        {Label2, Label6, Text2, Command3},
        {Label3, Label7, Text3, Command4},
        {Label4, Label8, Text4, Command5},
    });
    Command1 = FinishResultWindow(this, fm);
}

void SubMsgWindow::showResults(const calc::SubMessages& messages) {
    ShowRow(Label5, Text1, messages.sendLevel);
    ShowRow(Label6, Text2, messages.controlSource);
    ShowRow(Label7, Text3, messages.controlDepth);
    ShowRow(Label8, Text4, messages.sendEqSwitch);
    Label2->setText(QString::fromStdString(messages.sourceCaption));
    Label3->setText(QString::fromStdString(messages.depthCaption));
}

}  // namespace nolv::gui
