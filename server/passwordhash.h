#pragma once

#include <QByteArray>
#include <QString>

// Salted PBKDF2-HMAC-SHA256 password hashes, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
namespace kobanza::club::passwordhash {

inline constexpr int kDefaultIterations = 600000;

QString make(const QString &password, int iterations = kDefaultIterations);

// True when the password matches the stored hash (constant-time compare).
// A malformed stored value never matches.
bool verify(const QString &password, const QString &stored);

} // namespace kobanza::club::passwordhash
