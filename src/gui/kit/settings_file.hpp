#pragma once
// Access to the settings file "nolv_m.ini" in the current working directory.

#include <QString>
#include <string_view>

#include "core/settings/schema.hpp"

class QWidget;

namespace nolv::gui {

class Dialogs;

// The settings file as it is named relative to the working directory right now.
settings::IniFile AppSettings();

// Text of the box that reports a settings file that could not be written.
QString SettingsWriteFailedText(const settings::IniFile& file);

// Writes one value; a failure is reported in a message box rather than ignored.
bool WriteSetting(QWidget* parent, Dialogs& dialogs, settings::Key key, std::string_view value);

}  // namespace nolv::gui
