#include "app/single_instance.h"

#include <QDir>

namespace kobanza {

SingleInstance::SingleInstance(const QString &dataDirectory)
    : m_lock(std::make_unique<QLockFile>(QDir(dataDirectory).filePath(kLockName)))
{
    m_lock->setStaleLockTime(0); // held for the whole run: only a dead owner makes it stale
}

bool SingleInstance::acquire()
{
    return m_lock->tryLock(0);
}

} // namespace kobanza
