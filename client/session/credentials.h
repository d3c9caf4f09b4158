#pragma once

#include <QString>
#include <optional>

namespace kobanza {

class LocalFiles;

// Where the member's password is kept: the system's credential store when
// one is running, otherwise the password file, readable by its owner alone.
// The password is never logged or shown.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<QString> loadPassword() = 0;
    virtual bool savePassword(const QString &password) = 0;
    virtual void forgetPassword() = 0;
};

// The password file of the data directory, owner-only.
class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(LocalFiles &files) : m_files(files) {}
    std::optional<QString> loadPassword() override;
    bool savePassword(const QString &password) override;
    void forgetPassword() override;

private:
    LocalFiles &m_files;
};

} // namespace kobanza
