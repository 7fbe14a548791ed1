#pragma once
// Where the settings file "nolv_m.ini" is, and writing to it with the failure reported.
//
// A nolv_m.ini in the working directory wins (portable use) when the program may trust
// it: it is a regular file, and it and the folder are the user's own and writable by
// nobody else. Otherwise the settings are $XDG_CONFIG_HOME/nolv-manager/nolv_m.ini
// (~/.config/… when the variable is unset or not an absolute path). The choice is made
// at each access, so it follows the working directory.

#include <QString>
#include <span>
#include <string_view>

#include "core/settings/schema.hpp"

class QWidget;

namespace nolv::gui {

class Dialogs;

// The settings file in use right now.
settings::IniFile AppSettings();

// $XDG_CONFIG_HOME/nolv-manager/nolv_m.ini (or ~/.config/nolv-manager/nolv_m.ini).
QString ConfigSettingsPath();

// Why the file `path` of the working directory (a settings file or a tool) may not be
// used: it or the folder is another user's or writable by others, or (for `regular`)
// it is no regular file. Empty when it may be used or when nothing is there.
QString UntrustedReason(const QString& path, bool regular);

// Said once at start-up: the working directory's nolv_m.ini that is not used and why.
// Empty when there is none, or when it is used.
QString IgnoredSettingsNote();

// Text of the box that reports a settings file that could not be written.
QString SettingsWriteFailedText(const settings::IniFile& file,
                                settings::IniFile::WriteStatus status = settings::IniFile::WriteStatus::Failed);

// Writes one value; a failure is reported in a message box rather than ignored.
bool WriteSetting(QWidget* parent, Dialogs& dialogs, settings::Key key, std::string_view value);

// Writes several values in one replacement of the file, all or none; a failure is
// reported in a message box.
bool WriteSettings(QWidget* parent, Dialogs& dialogs, std::span<const settings::IniFile::Entry> entries);

// Makes the folder of the settings file when it is the configuration folder (0700).
void MakeSettingsFolder(const settings::IniFile& file);

// The folder a file dialog was last used in, if it is still there (empty: start where
// the dialog starts by itself).
QString LastFolder(settings::Key key);
// Keeps the folder of the file chosen in that dialog for the next time. Quietly: a
// folder that cannot be kept is no reason to interrupt the user.
void KeepFolder(settings::Key key, const QString& file);

}  // namespace nolv::gui
