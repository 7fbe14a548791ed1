#include "gui/kit/settings_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "gui/kit/dialogs.hpp"

namespace nolv::gui {

namespace {

// The texts of this file's boxes.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(nolv::gui::SettingsFile)
};

QString IniName() {
    return QString::fromLatin1(settings::kIniFileName.data(), static_cast<qsizetype>(settings::kIniFileName.size()));
}

QString WorkingSettingsPath() { return QDir::current().filePath(IniName()); }

std::filesystem::path Native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Mode bits that let someone other than the owner change a file or a folder's entries.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

}  // namespace

QString ConfigSettingsPath() {
    // As the XDG base directory rules have it: only an absolute path counts.
    QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("nolv-manager/") + IniName());
}

QString UntrustedReason(const QString& path, bool regular) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return {};  // nothing there to use
    const QString folderPath = QFileInfo(path).absolutePath();
    struct stat folder {};
    if (::stat(QFile::encodeName(folderPath).constData(), &folder) != 0) return Texts::tr("ﾌｫﾙﾀﾞ を調べられません。");
    if (folder.st_uid != ::geteuid()) return Texts::tr("ﾌｫﾙﾀﾞ の持ち主が別のﾕｰｻﾞｰ です。");
    if ((folder.st_mode & kWritableByOthers) != 0) return Texts::tr("ﾌｫﾙﾀﾞ に他のﾕｰｻﾞｰ も書き込めます。");
    if (regular && !S_ISREG(file.st_mode)) return Texts::tr("通常のﾌｧｲﾙ ではありません。");
    if (file.st_uid != ::geteuid()) return Texts::tr("ﾌｧｲﾙ の持ち主が別のﾕｰｻﾞｰ です。");
    if ((file.st_mode & kWritableByOthers) != 0) return Texts::tr("ﾌｧｲﾙ に他のﾕｰｻﾞｰ も書き込めます。");
    return {};
}

settings::IniFile AppSettings() {
    const QString here = WorkingSettingsPath();
    if (QFileInfo::exists(here) && UntrustedReason(here, true).isEmpty()) return settings::IniFile(Native(here));
    return settings::IniFile(Native(ConfigSettingsPath()));
}

QString IgnoredSettingsNote() {
    const QString here = WorkingSettingsPath();
    const QString reason = UntrustedReason(here, true);
    if (reason.isEmpty()) return {};
    return Texts::tr("作業ﾌｫﾙﾀﾞ の設定ﾌｧｲﾙ は使いません。\n%1\n%2\n設定は次のﾌｧｲﾙ に保存します。\n%3")
        .arg(QDir::toNativeSeparators(here), reason, QDir::toNativeSeparators(ConfigSettingsPath()));
}

QString SettingsWriteFailedText(const settings::IniFile& file, settings::IniFile::WriteStatus status) {
    QString text = Texts::tr("設定ﾌｧｲﾙ に書き込めませんでした。\n") +
                   QDir::toNativeSeparators(QFile::decodeName(file.path().c_str()));
    if (status == settings::IniFile::WriteStatus::TooBig)
        text += Texts::tr("\n設定ﾌｧｲﾙ が 1 MiB を超えるため、何も変更していません。");
    return text;
}

void MakeSettingsFolder(const settings::IniFile& file) {
    const QString path = QFile::decodeName(file.path().c_str());
    if (path != ConfigSettingsPath()) return;  // the working directory is there already
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(folder)) return;
    // The configuration folder and ours are private, as the base directory rules ask.
    const QString config = QFileInfo(folder).absolutePath();
    if (!QFileInfo::exists(config)) {
        QDir().mkpath(config);
        ::chmod(QFile::encodeName(config).constData(), 0700);
    }
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
}

bool WriteSettings(QWidget* parent, Dialogs& dialogs, std::span<const settings::IniFile::Entry> entries) {
    settings::IniFile file = AppSettings();
    MakeSettingsFolder(file);
    const auto status = file.Write(entries);
    if (status == settings::IniFile::WriteStatus::Written) return true;
    dialogs.tell(parent, kProgramTitle, SettingsWriteFailedText(file, status), Dialogs::Icon::Warning);
    return false;
}

bool WriteSetting(QWidget* parent, Dialogs& dialogs, settings::Key key, std::string_view value) {
    const settings::IniFile::Entry entry{key.section, key.name, value};
    return WriteSettings(parent, dialogs, std::span(&entry, 1));
}

QString LastFolder(settings::Key key) {
    const QString folder = QFile::decodeName(settings::Read(AppSettings(), key).c_str());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void KeepFolder(settings::Key key, const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    const std::string stored = QFile::encodeName(folder).toStdString();
    if (folder.isEmpty() || !settings::CanStore(key, stored)) return;
    settings::IniFile ini = AppSettings();
    if (settings::Read(ini, key) == stored) return;
    MakeSettingsFolder(ini);
    (void)settings::Write(ini, key, stored);
}

}  // namespace nolv::gui
