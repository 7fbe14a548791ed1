#include "calc/ins_msg_window.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calc/result_style.hpp"

namespace nolv::gui {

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
    LayOutResultRows(frame, {
        {MakeHeadingLabel(QStringLiteral("ｴﾌｪｸﾄ・ﾀｲﾌﾟ"), QStringLiteral("Label4"), frame), Label8, Text1, Command2},
        {MakeHeadingLabel(QStringLiteral("ｱｻｲﾝ・ﾊﾟｰﾄ"), QStringLiteral("Label5"), frame), Label9, Text2, Command3},
        {MakeHeadingLabel(QStringLiteral("ﾊﾟﾗﾒｰﾀ"), QStringLiteral("Label6"), frame), Label10, Text3, Command4},
    });
    Command1 = FinishResultWindow(this, frame);
}

void InsMsgWindow::showResults(const calc::CalcResult& type, const calc::CalcResult& assign,
                               const calc::CalcResult& param) {
    ShowRow(Label8, Text1, type);
    ShowRow(Label9, Text2, assign);
    ShowRow(Label10, Text3, param);
}

}  // namespace nolv::gui
