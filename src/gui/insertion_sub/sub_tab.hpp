#pragma once
// The "Ins.Sub" tab: EFX send level, the EFX control source and depth, the EFX
// send EQ switch. The widgets mirror a SubModel; the lists are filled on creation.

#include <QWidget>

#include "insertion_sub/sub_model.hpp"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace nolv::gui {

class SubTab : public QWidget {
    Q_OBJECT
public:
    explicit SubTab(QWidget* parent = nullptr);

    const insertion_sub::SubModel& model() const { return model_; }

private:
    void onTargetChosen(int index);
    void onLevelChanged(int value);
    void onControlToggled(int id, bool checked);
    void onSourceChosen(int index);
    void onDepthChanged(int value);
    void onSendEqToggled(int id, bool checked);
    void refresh();

    insertion_sub::SubModel model_;

    QLabel* Label3;
    QComboBox* cboEFXSendLev;
    QScrollBar* scrSendLev;
    QLabel* lblSendLev;
    QGroupBox* Frame2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QButtonGroup* controlGroup_;
    QLabel* Label5;
    QComboBox* cboSource;
    QLabel* Label7;
    QScrollBar* scrDepth;
    QLabel* lblDepth;
    QLabel* Label6;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QButtonGroup* sendEqGroup_;
};

}  // namespace nolv::gui
