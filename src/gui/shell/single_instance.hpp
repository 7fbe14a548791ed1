#pragma once
// One copy of the program per user: the first start holds a lock file in the
// user's runtime folder. The lock records the holder's process, so the lock of a
// copy that crashed is taken over instead of blocking the next start.

#include <QLockFile>
#include <QString>
#include <memory>

namespace nolv::gui {

class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath = defaultLockPath());

    // True when this process is the only running copy (and now holds the lock).
    bool acquire();

    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace nolv::gui
