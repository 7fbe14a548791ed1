#include "gui/shell/single_instance.hpp"

#include <QDir>
#include <QStandardPaths>

namespace nolv::gui {

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {
    // Only a lock whose holder is gone counts as stale, never a long-running copy.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::acquire() { return lock_->tryLock(0); }

QString SingleInstance::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    // The runtime folder is per user; the user name keeps a shared temp folder apart too.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    return QDir(dir).filePath(QStringLiteral("nolv-manager-%1.lock").arg(user));
}

}  // namespace nolv::gui
