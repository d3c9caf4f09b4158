/*
 * Keeps the password as a file in the data directory through LocalFiles, and restricts that file
 * to its owner after each write.
 */
#include "session/credentials.h"

#include "files/file_names.h"
#include "files/local_files.h"

namespace kobanza {

std::optional<QString> FileCredentialStore::loadPassword()
{
    // A missing file gives nothing, which is kept apart from a file that holds an empty password.
    if (!m_files.exists(files::UserPassword))
        return std::nullopt;
    return m_files.readText(files::UserPassword);
}

bool FileCredentialStore::savePassword(const QString &password)
{
    if (!m_files.writeText(files::UserPassword, password))
        return false;
    // False when either step fails; if only the restriction fails, the written file stays in
    // place.
    return m_files.restrictToOwner(files::UserPassword);
}

void FileCredentialStore::forgetPassword()
{
    m_files.remove(files::UserPassword);
}

} // namespace kobanza
