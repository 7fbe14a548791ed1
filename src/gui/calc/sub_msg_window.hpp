#pragma once
// The Ins.Sub result window: send level, control source, control depth and send
// EQ switch, each with a "Clip" button that copies only that message.

#include <QWidget>

#include "calc/sub_calc.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nolv::gui {

class SubMsgWindow : public QWidget {
    Q_OBJECT
public:
    explicit SubMsgWindow(QWidget* owner);

    // Rewrites all four rows and the captions of the control rows.
    void showResults(const calc::SubMessages& messages);

private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
};

}  // namespace nolv::gui
