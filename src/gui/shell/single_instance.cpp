#include "gui/shell/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWidget>
#include <cerrno>
#include <cstring>

namespace nolv::gui {

namespace {

// The host name keeps machines apart when the cache folder is a shared home.
QString BaseName() {
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("nolv-manager-%1").arg(host.isEmpty() ? QStringLiteral("local") : host);
}

// True when `path` is a real folder (not a link) of this user that nobody else may use.
bool MakePrivate(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) return false;
    return true;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder) {}

SingleInstance::~SingleInstance() {
    if (server_ != nullptr) server_->close();
    if (lockFd_ >= 0) ::close(lockFd_);  // drops the lock; the file stays for the next start
}

QString SingleInstance::lockPath() const { return QDir(folder_).filePath(BaseName() + QStringLiteral(".lock")); }

QString SingleInstance::serverPath() const { return QDir(folder_).filePath(BaseName() + QStringLiteral(".sock")); }

SingleInstance::Outcome SingleInstance::acquire() {
    if (folder_.isEmpty()) {
        problem_ = QStringLiteral("no private folder for the single-copy lock");
        return Outcome::Unguarded;
    }
    const QByteArray path = QFile::encodeName(lockPath());
    // The contents of an old lock file mean nothing: only a held flock counts.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0 && errno == EISDIR) {
        // A folder in the lock's place: take the place over when the folder is empty.
        if (::rmdir(path.constData()) == 0) {
            fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        }
    }
    if (fd < 0) {
        problem_ = QStringLiteral("cannot open the single-copy lock %1: %2")
                       .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Unguarded;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem_ = QStringLiteral("the single-copy lock %1 is not a file").arg(QFile::decodeName(path));
        return Outcome::Unguarded;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Outcome::AlreadyRunning;
        problem_ = QStringLiteral("cannot lock %1: %2")
                       .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)));
        return Outcome::Unguarded;
    }
    lockFd_ = fd;
    // For people looking at the file: who holds it.
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.constData(), holder.size(), 0);
    }
    listen();
    return Outcome::First;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket left at the path belongs to a copy that is gone.
    QLocalServer::removeServer(serverPath());
    if (!server_->listen(serverPath())) return;  // the lock still works; only raising does not
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            client->disconnectFromServer();
            emit activationRequested();
        }
    });
}

bool SingleInstance::notifyRunning() {
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(2000)) return false;
    socket.write("show\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

QString SingleInstance::defaultFolder() {
    // Asking Qt for the runtime folder without XDG_RUNTIME_DIR makes it print a warning
    // and fall back to a folder in /tmp; the cache folder is private and quiet.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty()) return runtime;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    QDir().mkpath(cache);
    const QString folder = QDir(cache).filePath(QStringLiteral("nolv-manager"));
    return MakePrivate(folder) ? folder : QString();
}

void BringToFront(QWidget* window) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace nolv::gui
