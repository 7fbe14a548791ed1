#include "gui/shell/decode_window.hpp"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/decode/decode.hpp"

namespace nolv::gui {

QString DecodedText(const QString& text) {
    const decode::Decoded decoded = decode::DecodeText(text.toStdString());
    if (!decoded.ok()) return QString::fromStdString(decoded.error);
    if (decoded.rows.empty()) return QStringLiteral("The clipboard holds no message.");
    return QString::fromStdString(decode::DecodedLines(decoded.rows)).trimmed();
}

DecodeWindow::DecodeWindow(QWidget* parent) : QDialog(parent), result_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("frmDecode"));
    setWindowTitle(QStringLiteral("ﾒｯｾｰｼﾞ 解読"));
    setAttribute(Qt::WA_DeleteOnClose);
    result_->setObjectName(QStringLiteral("txtDecode"));
    result_->setReadOnly(true);
    result_->setLineWrapMode(QPlainTextEdit::NoWrap);
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(result_);
    layout->addWidget(buttons);
    resize(640, 220);
}

void DecodeWindow::showDecoded(const QString& text) { result_->setPlainText(DecodedText(text)); }

QString DecodeWindow::shownText() const { return result_->toPlainText(); }

}  // namespace nolv::gui
