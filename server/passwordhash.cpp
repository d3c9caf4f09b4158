/*
 * Makes and checks salted PBKDF2-HMAC-SHA256 password hashes through OpenSSL. make() draws a
 * random 16-byte salt, derives 32 bytes and packs algorithm, iterations, salt and hash into one
 * "$"-separated text. verify() parses that text, checks each field, derives again with the stored
 * salt and iterations, and compares in constant time.
 */
#include "passwordhash.h"

#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace kobanza::club::passwordhash {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Upper bound on the iteration count accepted from a stored value, which limits the work a single
// verify can take.
constexpr int kMaxIterations = 10000000;

QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                     reinterpret_cast<unsigned char *>(out.data()));
    // An empty result stands for failure, and both callers check for it.
    return ok == 1 ? out : QByteArray();
}

} // namespace

QString make(const QString &password, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    // If the random source fails, make() returns an empty string.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        return {};
    const QByteArray hash = derive(password.toUtf8(), salt, iterations);
    if (hash.isEmpty())
        return {};
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verify(const QString &password, const QString &stored)
{
    // Base64 never uses "$", so a well-formed value splits into exactly four parts.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The stored hash must decode to exactly 32 bytes, and the salt must not be empty.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(password.toUtf8(), salt, iterations);
    return actual.size() == kHashBytes
           && CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}

} // namespace kobanza::club::passwordhash
