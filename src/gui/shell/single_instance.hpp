#pragma once
// One copy of the program per user and machine. The first start holds an advisory lock
// (flock) on a file in a folder only this user can write; the kernel drops the lock when
// the process ends, however it ends, so no lock file left behind (empty, garbage, naming
// a dead process or another machine) can keep the program from starting. A later start
// finds the lock held, asks the running copy to bring its window to the front through
// a Unix-domain socket in the same folder (with the files it was given to open), waits
// a bounded time for its answer, and ends. A copy that holds the lock but cannot answer (stopped with Ctrl+Z, its socket
// taken) is still running: the later start says so rather than open a second window.

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QSocketNotifier;

namespace nolv::gui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` holds the lock and the socket; it must be private to this user.
    explicit SingleInstance(const QString& folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        First,           // this process holds the lock and listens for later starts
        AlreadyRunning,  // a live copy holds the lock
        Unguarded,       // the lock could not be taken for another reason; start anyway
    };
    Outcome acquire();

    // Asks the running copy to show its window and open `files` (absolute paths); false
    // when it could not be reached (problem() says why). The connection stays open for
    // answered().
    bool notifyRunning(const QStringList& files = {});
    // Whether the running copy took the request within `bound`: it answers once its
    // window is asked to the front. A copy that is stopped never does.
    bool answered(std::chrono::milliseconds bound);
    // The process holding the lock, as its lock file says; 0 when unknown.
    qint64 holder() const;

    // Why acquire() gave Unguarded or notifyRunning() failed, for the warning.
    QString problem() const { return problem_; }

    QString lockPath() const;
    QString serverPath() const;

    // The user's runtime folder when XDG_RUNTIME_DIR names a usable one (an absolute
    // path to a folder of this user's, mode 0700), otherwise (unset, or unusable as
    // after su) a folder "nolv-manager" of the user's cache, created 0700. Empty when
    // neither can be made private. Nothing is printed either way.
    static QString defaultFolder();
    // Whether `folder` is a runtime folder this process may use (see defaultFolder).
    static bool usableRuntimeFolder(const QString& folder);

signals:
    // A later start asked this copy to come to the front.
    void activationRequested();
    // ... and to open these files (after activationRequested).
    void openRequested(const QStringList& files);

private:
    void listen();
    void acceptRequests();

    QString folder_;
    QString problem_;
    int lockFd_ = -1;
    int serverFd_ = -1;
    int clientFd_ = -1;  // a later start's connection to the running copy
    QSocketNotifier* notifier_ = nullptr;
};

// Shows the window again when minimized or hidden, raises it and makes it active.
void BringToFront(class QWidget* window);

}  // namespace nolv::gui
