#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace kobanza {

// One running program per data directory: a lock file in the directory,
// held while the program runs. A lock left by a program that died is taken
// over.
class SingleInstance {
public:
    static inline const QString kLockName = QStringLiteral("kobanza.lock");
    static inline const QString kAlreadyRunning =
        QStringLiteral("ソフトが既に起動していますので、それを終了させてください。");

    explicit SingleInstance(const QString &dataDirectory);
    // False when another program holds the lock.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kobanza
