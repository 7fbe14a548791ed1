#include "gui/kit/settings_file.hpp"

#include <QDir>
#include <QFile>

#include "gui/kit/dialogs.hpp"

namespace nolv::gui {

settings::IniFile AppSettings() {
    const QString name = QString::fromLatin1(settings::kIniFileName.data(),
                                             static_cast<qsizetype>(settings::kIniFileName.size()));
    return settings::IniFile(std::filesystem::path(QFile::encodeName(QDir::current().filePath(name)).toStdString()));
}

QString SettingsWriteFailedText(const settings::IniFile& file) {
    return QStringLiteral("設定ﾌｧｲﾙ に書き込めませんでした。\n") +
           QDir::toNativeSeparators(QFile::decodeName(file.path().c_str()));
}

bool WriteSetting(QWidget* parent, Dialogs& dialogs, settings::Key key, std::string_view value) {
    settings::IniFile file = AppSettings();
    if (settings::Write(file, key, value)) return true;
    dialogs.tell(parent, kProgramTitle, SettingsWriteFailedText(file), Dialogs::Icon::Warning);
    return false;
}

}  // namespace nolv::gui
