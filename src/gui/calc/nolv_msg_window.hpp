#pragma once
// The system result window: one message with its description, used by the System
// tab and by the fixed "GM System On" / "GS Reset" messages.

#include <QWidget>

#include "calc/result.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nolv::gui {

class NolvMsgWindow : public QWidget {
    Q_OBJECT
public:
    explicit NolvMsgWindow(QWidget* owner);

    // Rewrites the description and the message.
    void showResult(const QString& description, const QString& message);
    void showResult(const calc::CalcResult& result);

private:
    QLabel* lbl;
    QLineEdit* txtNolv;
    QPushButton* Command1;
    QPushButton* Command2;
};

}  // namespace nolv::gui
