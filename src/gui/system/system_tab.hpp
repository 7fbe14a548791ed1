#pragma once
// The "&System" tab: reverb, chorus, delay or EQ, by macro or by parameter, and
// the part of the EQ on/off messages. The widgets mirror a SystemModel.

#include <QWidget>

#include "system/system_model.hpp"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace nolv::gui {

class SystemTab : public QWidget {
    Q_OBJECT
public:
    explicit SystemTab(QWidget* parent = nullptr);

    const system::SystemModel& model() const { return model_; }

private:
    void onEffectToggled(int id, bool checked);
    void onModeToggled(int id, bool checked);
    void onMacroChosen(int index);
    void onParamChosen(int index);
    void onValueChanged(int value);
    void onPartChanged(int part);
    void refresh();

    system::SystemModel model_;

    QGroupBox* fraEffectType;
    QRadioButton* optRev;
    QRadioButton* optCho;
    QRadioButton* optDly;
    QRadioButton* optEQ;
    QButtonGroup* effectGroup_;
    QRadioButton* optMacro;
    QRadioButton* optPara;
    QButtonGroup* modeGroup_;
    QComboBox* cmbSysEFX;
    QComboBox* cmbSysParaList;
    QScrollBar* scrSys;
    QLabel* lblSysPara;
    QSlider* sldEqOnOffPart;
    QLabel* lblEqOnOffPart;
    QLabel* Label4;
};

}  // namespace nolv::gui
