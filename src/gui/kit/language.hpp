#pragma once
// The interface language: Qt's own translations of its standard texts (dialog
// buttons, context menus) and the interface font for the user's locale.

#include <QFont>
#include <QLocale>
#include <optional>

class QCoreApplication;

namespace nolv::gui {

// Loads Qt's translations ("qtbase_<lang>" from Qt's translations folder) for
// `locale` and installs them on the application. False when there are none for it
// (English needs none).
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

// The interface font for `locale`, or nothing to keep the platform's choice. Under a
// Japanese locale the platform's "sans-serif" resolves to a fixed-width gothic, so a
// proportional gothic is chosen instead, at the size of `base`.
std::optional<QFont> InterfaceFont(const QLocale& locale, const QFont& base);

// Both of the above for the application, from the system locale.
void ApplyLanguage(QCoreApplication& app);

}  // namespace nolv::gui
