#pragma once
// Finds a named child widget; a missing name stops the test with that name.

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

}  // namespace nolv::test
