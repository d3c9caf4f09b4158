#pragma once

#include "session/credentials.h"

namespace kobanza {

// The password in the system's credential store (Secret Service, KWallet)
// under this data directory's name; the owner-only password file when no
// store is running. A password moved into the store leaves no file behind.
class KeychainCredentialStore final : public CredentialStore {
public:
    KeychainCredentialStore(LocalFiles &files, QString dataDirectory, bool useKeychain);
    std::optional<QString> loadPassword() override;
    bool savePassword(const QString &password) override;
    void forgetPassword() override;

    bool keychainAvailable() const { return m_keychain; }

private:
    FileCredentialStore m_file;
    QString m_key;
    bool m_keychain;
};

} // namespace kobanza
