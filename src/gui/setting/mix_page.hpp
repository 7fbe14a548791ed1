#pragma once
// "ﾐｯｸｽ": the mix of every part of both ports on one page, a row per part (A01-A16,
// B01-B16): level, pan, reverb, chorus and delay send, insertion assign and EQ
// switch. Each value starts untouched ("—"); the arrow keys or a number set it,
// Delete makes it untouched again. A value's menu binds a hardware knob to it; a
// part's menu (on its name, or on any of its values) clears the whole strip or sets
// it to the module's defaults. The page only mirrors the setting: a choice is
// handed to the window, which sets the model and refreshes the page.

#include <QSpinBox>
#include <QTableWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/effect_setting/setting.hpp"

class QComboBox;
class QMenu;

namespace nolv::gui {

// A value 0..127 or untouched (shown as "—", one step below the range). The first
// step from untouched lands on the module's default, where the part starts anyway.
class MixSpinBox : public QSpinBox {
    Q_OBJECT
public:
    MixSpinBox(tables::MixParam param, QWidget* parent);
    static constexpr int kUntouched = -1;

    void stepBy(int steps) override;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

signals:
    // The page's menu, not the line edit's, is shown for the box.
    void menuWanted(const QPoint& globalPos);

private:
    tables::MixParam param_;
};

class MixPage : public QTableWidget {
    Q_OBJECT
public:
    explicit MixPage(QWidget* parent = nullptr);

    // Mirrors the setting: every value and switch of every part.
    void refresh(const effect_setting::Setting& setting);

    MixSpinBox* spin(int index, tables::MixParam param) const;
    QComboBox* switchBox(int index, bool eq) const;

    // The part's menu; with `param`, that value's knob entries first. `bound`
    // names the knob of a value that has one.
    using KnobName = std::function<QString(const QString& knob)>;
    void setKnobName(KnobName bound) { knobName_ = std::move(bound); }
    std::unique_ptr<QMenu> partMenu(int index, std::optional<tables::MixParam> param);
    // The knob name of a part's value ("part1.level", "partb16.delay").
    static QString knob(int index, tables::MixParam param);

signals:
    // A value chosen (nullopt: untouched again) for part index `index`.
    void mixChosen(int index, int param, effect_setting::Value value);
    // A switch chosen: choice 0 untouched, 1 on, 2 off (as on the Part page).
    void switchChosen(bool eq, int index, int choice);
    // The part's whole strip: untouched again, or the module's defaults.
    void stripChosen(int index, bool defaults);
    void learnRequested(const QString& knob);
    void forgetRequested(const QString& knob);

private:
    void onSpinChanged(int index, tables::MixParam param, int value);

    std::array<std::array<MixSpinBox*, tables::kMixParamCount>, effect_setting::kPartCount> spins_{};
    std::array<QComboBox*, effect_setting::kPartCount> assigns_{};
    std::array<QComboBox*, effect_setting::kPartCount> eqSwitches_{};
    KnobName knobName_;
};

}  // namespace nolv::gui
