#pragma once

#include "link/web_fetch.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace kobanza {

class Desktop;
class Dialogs;
class HttpClient;
class LocalFiles;

// The version upgrade: downloads the upgrade program and its detached
// signature from the club's web site, and runs the program only when the
// signature verifies against the club's public key. Otherwise the user is
// told so and offered the club's page.
class Upgrader {
public:
    static inline const QString kProgramPath = QStringLiteral("play/verup.exe");
    static inline const QString kSignaturePath = QStringLiteral("play/verup.exe.sig");
    static inline const QString kFolder = QStringLiteral("yama");
    static constexpr qint64 kMaxProgramBytes = 256LL * 1024 * 1024;

    // `credentials`: the club web server's authentication pair, sent with
    // both downloads as with every other request there.
    Upgrader(HttpClient &http, LocalFiles &files, Dialogs &dialogs, Desktop &desktop, QString publicKeyPemPath,
             WebCredentials credentials);
    ~Upgrader();

    void start(const QString &webHome);

    std::function<void(int percent)> onProgress;
    // true when the upgrade program was started (the client then ends).
    std::function<void(bool started)> onFinished;

private:
    void onState(int state);
    void finish(bool started);
    void verifyAndRun();
    void download(const QString &path, qint64 maxBytes, int timeoutMs);

    HttpClient &m_http;
    LocalFiles &m_files;
    Dialogs &m_dialogs;
    Desktop &m_desktop;
    QString m_publicKeyPath;
    WebCredentials m_credentials;
    QString m_webHome;
    QByteArray m_program;
    int m_phase = 0; // 0 idle, 1 program, 2 signature
};

// True when `signature` is a valid signature of `data` by the public key
// in `publicKeyPem` (RSA or EC with SHA-256, or Ed25519).
bool VerifySignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem);

} // namespace kobanza
