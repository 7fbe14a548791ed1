#include "gui/kit/dialogs.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace nolv::gui {

void QtDialogs::beep() { QApplication::beep(); }

bool QtDialogs::ask(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                    Buttons buttons) {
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
    }
    const int answer = box.exec();
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

QString Dialogs::saveFileName(QWidget*, const QString&, const QString&, QString*) { return {}; }

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& filters,
                                QString* selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, QString(), filters, selectedFilter);
}

}  // namespace nolv::gui
