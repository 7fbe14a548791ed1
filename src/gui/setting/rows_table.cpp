#include "gui/setting/rows_table.hpp"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include "gui/kit/value_scroll_bar.hpp"

namespace nolv::gui {

namespace {

enum Column { kName, kBar, kText, kColumns };

}  // namespace

RowsTable::RowsTable(const QString& objectName, QWidget* parent) : QTableWidget(parent) {
    setObjectName(objectName);
    setColumnCount(kColumns);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    horizontalHeader()->setSectionResizeMode(kName, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(kBar, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(kText, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(kText, 150);
    // Tab moves between the bars, not through every cell.
    setTabKeyNavigation(false);
}

void RowsTable::setRows(std::vector<EditRow> rows) {
    rows_ = std::move(rows);
    clearContents();
    setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const EditRow& row = rows_[static_cast<std::size_t>(r)];
        auto* name = new QTableWidgetItem(row.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(r, kName, name);
        auto* bar = new ValueScrollBar(this);
        bar->setObjectName(objectName() + QStringLiteral("Bar%1").arg(r));
        bar->setRange(row.min, row.max);
        bar->setMinimumWidth(160);
        bar->installEventFilter(this);
        bar->setContextMenuPolicy(Qt::NoContextMenu);  // the row's menu, not the bar's own
        bar->setAccessibleName(row.name);
        connect(bar, &QScrollBar::valueChanged, this, [this, r](int value) { onBarMoved(r, value); });
        // A click on an untouched row sets it even where the bar cannot move
        // (its value shown is the bottom of the range).
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, r, bar] {
            if (!rows_[static_cast<std::size_t>(r)].value()) onBarMoved(r, bar->sliderPosition());
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, r, bar] {
            if (!rows_[static_cast<std::size_t>(r)].value()) onBarMoved(r, bar->value());
        });
        setCellWidget(r, kBar, bar);
        auto* text = new QTableWidgetItem;
        text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(r, kText, text);
    }
    refresh();
}

ValueScrollBar* RowsTable::bar(int row) const { return static_cast<ValueScrollBar*>(cellWidget(row, kBar)); }

void RowsTable::refresh() {
    for (int r = 0; r < rowCount(); ++r) {
        const EditRow& row = rows_[static_cast<std::size_t>(r)];
        const effect_setting::Value v = row.value();
        ValueScrollBar* b = bar(r);
        const QSignalBlocker block(b);
        b->setValue(v.value_or(row.min));
        b->setUntouched(!v);
        item(r, kText)->setText(v ? row.text(*v) : kUntouchedText);
        // A screen reader says the row with its value, and "untouched" for the dash.
        item(r, kText)->setData(Qt::AccessibleTextRole,
                                QStringLiteral("%1: %2").arg(row.name, v ? row.text(*v) : tr("未設定")));
        b->setAccessibleDescription(v ? row.text(*v) : tr("未設定"));
    }
}

void RowsTable::onBarMoved(int row, int value) {
    EditRow& edit = rows_[static_cast<std::size_t>(row)];
    if (edit.value() == value) return;  // already taken (a click reports twice)
    edit.set(value);
    refresh();
    emit edited(row);
}

void RowsTable::clearRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    rows_[static_cast<std::size_t>(row)].set(std::nullopt);
    refresh();
    emit edited(row);
}

int RowsTable::rowOf(QObject* widget) const {
    for (int r = 0; r < rowCount(); ++r)
        if (cellWidget(r, kBar) == widget) return r;
    return -1;
}

bool RowsTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int row = rowOf(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            clearRow(row);
            return true;
        }
        // A key that cannot move the bar any further still sets an untouched row
        // to the value shown: Left at the bottom sets the lowest value.
        const ValueScrollBar* b = bar(row);
        const bool lowers =
            key == Qt::Key_Left || key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_Home;
        const bool raises = key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_End;
        if (row >= 0 && !rows_[static_cast<std::size_t>(row)].value() &&
            ((lowers && b->value() == b->minimum()) || (raises && b->value() == b->maximum()))) {
            onBarMoved(row, b->value());
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) selectRow(rowOf(watched));
    return QTableWidget::eventFilter(watched, event);
}

void RowsTable::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        clearRow(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

std::unique_ptr<QMenu> RowsTable::rowMenu(int row) {
    if (row < 0 || row >= rowCount()) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    QAction* clear = menu->addAction(tr("未設定に戻す"));
    clear->setObjectName(QStringLiteral("actClearRow"));
    clear->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(clear, &QAction::triggered, this, [this, row] { clearRow(row); });
    const EditRow& edit = rows_[static_cast<std::size_t>(row)];
    if (edit.defaultValue) {
        QAction* back = menu->addAction(tr("既定値に戻す（&D）"));
        back->setObjectName(QStringLiteral("actRowDefault"));
        back->setEnabled(edit.value() != edit.defaultValue);
        connect(back, &QAction::triggered, this, [this, row, value = *edit.defaultValue] { onBarMoved(row, value); });
    }
    const QString knob = rows_[static_cast<std::size_t>(row)].knob;
    if (knob.isEmpty()) return menu;
    menu->addSeparator();
    QAction* learn = menu->addAction(tr("ｺﾝﾄﾛｰﾗｰ を割り当てる（&L）…"));
    learn->setObjectName(QStringLiteral("actLearnController"));
    connect(learn, &QAction::triggered, this, [this, knob] { emit learnRequested(knob); });
    const QString bound = knobName_ ? knobName_(knob) : QString();
    QAction* forget = menu->addAction(bound.isEmpty() ? tr("ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&F）")
                                                      : tr("ｺﾝﾄﾛｰﾗｰ の割り当てを解除（&F） (%1)").arg(bound));
    forget->setObjectName(QStringLiteral("actForgetController"));
    forget->setEnabled(!bound.isEmpty());
    connect(forget, &QAction::triggered, this, [this, knob] { emit forgetRequested(knob); });
    return menu;
}

void RowsTable::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (the Menu key) the menu is the focused row's.
    const int row = event->reason() == QContextMenuEvent::Keyboard
                        ? currentRow()
                        : rowAt(viewport()->mapFromGlobal(event->globalPos()).y());
    if (const auto menu = rowMenu(row)) menu->exec(event->globalPos());
}

}  // namespace nolv::gui
