#include "gui/kit/dialogs.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

namespace nolv::gui {

int CaptionWidth(const QString& caption) {
    // Title bars draw the caption in a bold font of about the interface size, beside
    // the window icon and up to three frame buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(caption) * 5 / 4 + 160;
}

void FitCaption(QMessageBox& box) {
    // A message box sizes itself to its text only; a short text would cut the caption.
    // It rebuilds its layout when its contents change, so this comes last.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void QtDialogs::beep() { QApplication::beep(); }

bool QtDialogs::ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    FitCaption(box);
    const int answer = box.exec();
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

QString Dialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) { return {}; }

QString Dialogs::saveFileNameWithOptions(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filters, QString* selectedFilter, QWidget*) {
    return saveFileName(parent, caption, folder, filters, selectedFilter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
                                QString* selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, folder, filters, selectedFilter);
}

QString Dialogs::openFileName(QWidget*, const QString&, const QString&, const QString&) { return {}; }

std::optional<QString> Dialogs::askText(QWidget*, const QString&, const QString&, const QString&) {
    return std::nullopt;
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filters) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filters);
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& caption, const QString& label,
                                          const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace nolv::gui

namespace nolv::gui {

QString QtDialogs::saveFileNameWithOptions(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filters, QString* selectedFilter, QWidget* options) {
    if (!options) return saveFileName(parent, caption, folder, filters, selectedFilter);
    // Qt's own dialog, since a desktop's native one takes no widgets; the options
    // go in a row of their own under the file list and the file type.
    QFileDialog dialog(parent, caption, folder, filters);
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(options);
    options->show();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The dialog goes; the caller's widget stays.
    options->hide();
    options->setParent(nullptr);
    if (!accepted || dialog.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace nolv::gui
