#include "calc/nolv_msg_window.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/result_style.hpp"

namespace nolv::gui {

NolvMsgWindow::NolvMsgWindow(QWidget* owner) : QWidget(nullptr) {
    SetUpResultWindow(this, owner);
    setObjectName(QStringLiteral("frmNolvMsg"));

    auto* frame = new QGroupBox(QStringLiteral("ｼｽﾃﾑ・ｴﾌｪｸﾄ"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    lbl = MakeDescriptionLabel(QStringLiteral("lbl"), frame);
    lbl->setText(QStringLiteral("Label11"));
    txtNolv = MakeMessageBox(QStringLiteral("txtNolv"), frame);
    txtNolv->setText(QStringLiteral("F0 41 10 42 12 ** ** ** ** ** F7"));
    auto* rows = new QVBoxLayout(frame);
    rows->addWidget(lbl);
    rows->addWidget(txtNolv);

    Command2 = MakeClipButton(QStringLiteral("Command2"), this);
    Command1 = FinishResultWindow(this, frame, {Command2});

    // This window's Clip adds to the clipboard without emptying it first.
    connect(Command2, &QPushButton::clicked, this, [this] { CopyToClipboard(txtNolv->text(), false); });
}

void NolvMsgWindow::showResult(const QString& description, const QString& message) {
    lbl->setText(description);
    txtNolv->setText(message);
    txtNolv->setCursorPosition(0);
}

void NolvMsgWindow::showResult(const calc::CalcResult& result) {
    showResult(QString::fromStdString(result.description), QString::fromStdString(result.message));
}

}  // namespace nolv::gui
