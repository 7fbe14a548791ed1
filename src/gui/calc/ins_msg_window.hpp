#pragma once
// The insertion result window: type, assign part and parameter messages, each
// with a "Clip" button that copies only that message.

#include <QWidget>

#include "calc/result.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nolv::gui {

class InsMsgWindow : public QWidget {
    Q_OBJECT
public:
    explicit InsMsgWindow(QWidget* owner);

    // Rewrites all three rows.
    void showResults(const calc::CalcResult& type, const calc::CalcResult& assign,
                     const calc::CalcResult& param);

private:
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
};

}  // namespace nolv::gui
