#include "gui/shell/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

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

// The socket address of `path`; nothing when the path is too long for one.
std::optional<sockaddr_un> SocketAddress(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

// A later start's request: "show", or "open", one file a line (the hex of its name's
// bytes, so that any name passes), and "end".
QByteArray RequestText(const QStringList& files) {
    if (files.isEmpty()) return QByteArrayLiteral("show\n");
    QByteArray text = QByteArrayLiteral("open\n");
    for (const QString& file : files) text += QFile::encodeName(file).toHex() + '\n';
    return text + QByteArrayLiteral("end\n");
}

// More than any command line carries.
constexpr qsizetype kMaxRequestBytes = 4 * 1024 * 1024;
constexpr std::chrono::milliseconds kRequestWait{1000};

// Reads a request from a later start that has just connected (it writes it at once),
// and gives the files it asks to open. An older start says only "show"; one that says
// nothing within a moment is taken as asking to show.
QStringList ReadRequest(int client) {
    QByteArray got;
    const auto deadline = std::chrono::steady_clock::now() + kRequestWait;
    while (got.size() < kMaxRequestBytes && !got.startsWith("show\n") &&
           !(got.startsWith("open\n") && got.endsWith("\nend\n"))) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{client, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        got.append(buffer, n);
    }
    QStringList files;
    if (!got.startsWith("open\n")) return files;
    const QList<QByteArray> lines = got.split('\n');
    for (qsizetype i = 1; i < lines.size() && lines[i] != "end"; ++i)
        if (!lines[i].isEmpty()) files << QFile::decodeName(QByteArray::fromHex(lines[i]));
    return files;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

SingleInstance::~SingleInstance() {
    if (clientFd_ >= 0) ::close(clientFd_);
    if (serverFd_ >= 0) {
        delete notifier_;
        ::close(serverFd_);
        // Still holding the lock, so the socket is this copy's own.
        ::unlink(QFile::encodeName(serverPath()).constData());
    }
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
    // A plain Unix-domain socket, watched by the event loop. A later start says "show",
    // or "open" with the files it was given (see ReadRequest).
    const auto address = SocketAddress(serverPath());
    if (!address) return;  // the lock still works; only raising does not
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // Holding the lock, anything left at the path belongs to a copy that is gone.
    ::unlink(address->sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    serverFd_ = fd;
    notifier_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::acceptRequests);
}

void SingleInstance::acceptRequests() {
    for (;;) {
        const int client = ::accept4(serverFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR) continue;
            return;  // EAGAIN: every waiting start has been taken
        }
        const QStringList files = ReadRequest(client);
        emit activationRequested();
        // The answer a later start waits for; it is there to read before the end of the
        // connection. Given before the files are opened: a box one of them brings up
        // is no reason for the later start to think this copy stopped.
        [[maybe_unused]] const ssize_t sent = ::send(client, "shown\n", 6, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(client);
        if (!files.isEmpty()) emit openRequested(files);
    }
}

bool SingleInstance::notifyRunning(const QStringList& files) {
    const auto address = SocketAddress(serverPath());
    if (!address) {
        problem_ = QStringLiteral("the socket path %1 is too long").arg(serverPath());
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        problem_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A running copy that does not take the connection is not waited for long.
    const timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int connected;
    do connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        problem_ =
            QStringLiteral("cannot connect to %1: %2").arg(serverPath(), QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    const QByteArray request = RequestText(files);
    if (files.isEmpty()) {
        // An older running copy may close before reading this; it is not needed, only polite.
        [[maybe_unused]] const ssize_t sent = ::send(fd, request.constData(), 5, MSG_NOSIGNAL | MSG_DONTWAIT);
    } else {
        for (qsizetype done = 0; done < request.size();) {
            const ssize_t sent =
                ::send(fd, request.constData() + done, static_cast<size_t>(request.size() - done), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) {
                problem_ = QStringLiteral("cannot hand the files to %1: %2")
                               .arg(serverPath(), QString::fromLocal8Bit(std::strerror(errno)));
                ::close(fd);
                return false;
            }
            done += sent;
        }
    }
    if (clientFd_ >= 0) ::close(clientFd_);
    clientFd_ = fd;
    return true;
}

bool SingleInstance::answered(std::chrono::milliseconds bound) {
    if (clientFd_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{clientFd_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // The answer, or the end of the connection: a copy that closes without a word
        // (an older one) has taken the request too.
        char answer[16];
        const ssize_t got = ::recv(clientFd_, answer, sizeof answer, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return got >= 0;
    }
}

qint64 SingleInstance::holder() const {
    QFile file(lockPath());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool SingleInstance::usableRuntimeFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    // As the XDG base directory rules have it: a real folder, the user's own, 0700.
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700 && ::access(name.constData(), W_OK | X_OK) == 0;
}

QString SingleInstance::defaultFolder() {
    // Qt's own look-up of the runtime folder warns and falls back to a folder in /tmp
    // when the variable is unset or names an unusable folder; the cache folder is
    // private and quiet.
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (usableRuntimeFolder(runtime)) return QDir::cleanPath(runtime);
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
