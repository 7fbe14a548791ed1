#pragma once
// Finds a named child widget; a missing name stops the test with that name. Finds a
// shown top-level window by its name.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace nolv::test {

template <typename T>
T* Child(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no child %s", name);
    return child;
}

// The text of one part of a result row, found by its name: a message box or a
// description or heading label.
inline QString RowText(const QObject* window, const char* name) {
    if (auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
    return Child<QLabel>(window, name)->text();
}

// The top-level window of that name that is on screen; nullptr when there is none.
inline QWidget* ShownTopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace nolv::test
