#pragma once
// A list of setting rows: each with its name, a value bar (the same keys as the
// tabs' bars) and its value text, "—" while the row is untouched. Delete or the
// row's context menu returns a row to untouched, or to the module's default where
// that is known; the menu also binds a hardware knob (a MIDI controller) to the row
// or forgets it.

#include <QString>
#include <QTableWidget>

class QMenu;

#include <functional>
#include <memory>
#include <vector>

#include "core/effect_setting/setting.hpp"

namespace nolv::gui {

class ValueScrollBar;

struct EditRow {
    QString name;
    int min = 0;
    int max = 0;
    std::function<QString(int)> text;                // the value as shown
    std::function<effect_setting::Value()> value;    // the row in the model
    std::function<void(effect_setting::Value)> set;  // into the model
    QString knob;                                    // the row's name for a knob bound to it (empty: no knob)
    effect_setting::Value defaultValue;              // what the module sets by itself, where known
};

// Shown in place of a value while the row is untouched.
inline const QString kUntouchedText = QStringLiteral("—");

class RowsTable : public QTableWidget {
    Q_OBJECT
public:
    explicit RowsTable(const QString& objectName, QWidget* parent = nullptr);

    void setRows(std::vector<EditRow> rows);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    ValueScrollBar* bar(int row) const;
    // Mirrors the model: every bar and text from the getters.
    void refresh();
    // Returns the row to untouched.
    void clearRow(int row);
    // The row's context menu; `bound` names the knob of a row that has one.
    using KnobName = std::function<QString(const QString& knob)>;
    void setKnobName(KnobName bound) { knobName_ = std::move(bound); }
    std::unique_ptr<QMenu> rowMenu(int row);

signals:
    // The model was changed through a row (set or untouched).
    void edited(int row);
    // The row's menu asked for a knob to be learned for it, or forgotten.
    void learnRequested(const QString& knob);
    void forgetRequested(const QString& knob);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onBarMoved(int row, int value);
    int rowOf(QObject* widget) const;

    std::vector<EditRow> rows_;
    KnobName knobName_;
};

}  // namespace nolv::gui
