#pragma once
// The window of "ﾒｯｾｰｼﾞ 解読": the messages of a text checked and named, one line
// each, as nolv-cli decode prints them.

#include <QDialog>

class QPlainTextEdit;

namespace nolv::gui {

class DecodeWindow : public QDialog {
    Q_OBJECT
public:
    explicit DecodeWindow(QWidget* parent = nullptr);

    // Decodes the text (hex bytes in any spacing) and shows the result.
    void showDecoded(const QString& text);
    QString shownText() const;

private:
    QPlainTextEdit* result_;
};

// What the window shows for a text: the decoded lines, or why it could not be read.
QString DecodedText(const QString& text);

}  // namespace nolv::gui
