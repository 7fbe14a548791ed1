#pragma once
// The "&Insertion" tab: category, type, parameter and value of the insertion
// effect, and the part it is assigned to. The widgets mirror an InsertionModel.

#include <QWidget>

#include "insertion/model.hpp"

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace nolv::gui {

class InsertionTab : public QWidget {
    Q_OBJECT
public:
    explicit InsertionTab(QWidget* parent = nullptr);

    // Start-up fill: the category list, whose first entry chains on to a type and a parameter.
    void fillLists();

    const insertion::InsertionModel& model() const { return model_; }

private:
    void onCategoryChosen(int index);
    void onTypeChosen(int index);
    void onParamChosen(int index);
    void onValueChanged(int value);
    void onPartChanged(int part);
    void onAssignToggled();
    void refresh();

    insertion::InsertionModel model_;

    QComboBox* cmbEffType;
    QComboBox* cmbInsType;
    QComboBox* cmbInsPara;
    QScrollBar* scrIns;
    QLabel* lblInsScr;
    QLabel* lblDataLSB;
    QLabel* lblMSB;
    QLabel* lblLSB1;
    QLabel* lblLSB;
    QSlider* sldPart;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* lblInsPart;
};

}  // namespace nolv::gui
