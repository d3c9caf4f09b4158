/*
 * Downloads the upgrade program and then its signature through one shared HttpClient, whose
 * callbacks it installs on construction and clears on destruction. m_phase steers onState: 1 while
 * the program downloads, 2 while the signature downloads, 0 when idle. Once the signature arrives,
 * verifyAndRun checks it against the PEM key file, writes the program under kFolder, starts it,
 * and removes the file and folder again. Every failure ends in finish(false), which offers the web
 * home page before onFinished reports.
 */
#include "signon/upgrader.h"

#include "files/local_files.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/http.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace kobanza {

namespace {
// The only HttpClient states acted on; any other state is ignored.
constexpr int kStateError = 11;
constexpr int kStateComplete = 12;
constexpr qint64 kMaxSignatureBytes = 16 * 1024;

// Reads in 64 KiB pieces until a read returns nothing, so the first empty chunk ends the body.
QByteArray readAllBody(HttpClient &http)
{
    QByteArray body;
    for (;;) {
        const QByteArray chunk = http.read(64 * 1024);
        if (chunk.isEmpty())
            return body;
        body.append(chunk);
    }
}
} // namespace

bool VerifySignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem)
{
    // An empty key or signature fails without calling OpenSSL.
    if (publicKeyPem.isEmpty() || signature.isEmpty())
        return false;
    BIO *bio = BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size()));
    if (!bio)
        return false;
    EVP_PKEY *key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    // The BIO is only needed for parsing, so it is freed before the key is used.
    BIO_free(bio);
    if (!key)
        return false;
    bool ok = false;
    if (EVP_MD_CTX *ctx = EVP_MD_CTX_new()) {
        // Ed25519 signs the message itself; the others a SHA-256 digest.
        const EVP_MD *md = EVP_PKEY_get_id(key) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
        if (EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, key) == 1) {
            ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()),
                                  size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                                  size_t(data.size()))
                == 1;
        }
        EVP_MD_CTX_free(ctx);
    }
    EVP_PKEY_free(key);
    return ok;
}

Upgrader::Upgrader(HttpClient &http, LocalFiles &files, Dialogs &dialogs, Desktop &desktop, QString publicKeyPemPath,
                   WebCredentials credentials)
    : m_http(http)
    , m_files(files)
    , m_dialogs(dialogs)
    , m_desktop(desktop)
    , m_publicKeyPath(std::move(publicKeyPemPath))
    , m_credentials(std::move(credentials))
{
    m_http.onState = [this](int state) { onState(state); };
    m_http.onProgress = [this](qint64 received, qint64 total) {
        // Progress is reported only for the program download and only when the total is known; 50
        // MB of 200 MB gives 25.
        if (m_phase == 1 && total > 0 && onProgress)
            onProgress(int(received * 100 / total));
    };
}

Upgrader::~Upgrader()
{
    // Clears the callbacks so the client cannot call into a destroyed Upgrader.
    m_http.onState = nullptr;
    m_http.onProgress = nullptr;
}

void Upgrader::start(const QString &webHome)
{
    m_webHome = webHome;
    // Drops any body left from an earlier attempt before the program download begins.
    m_program.clear();
    m_phase = 1;
    download(kProgramPath, kMaxProgramBytes, 10 * 60 * 1000);
}

void Upgrader::download(const QString &path, qint64 maxBytes, int timeoutMs)
{
    HttpClient::Request request;
    request.url = QUrl(m_webHome + path);
    request.user = m_credentials.user;
    request.password = m_credentials.password;
    request.maxBytes = maxBytes;
    request.timeoutMs = timeoutMs;
    m_http.get(request);
}

void Upgrader::onState(int state)
{
    // Events arriving after finish or success set phase 0 are ignored.
    if (m_phase == 0)
        return;
    if (state == kStateError) {
        finish(false);
        return;
    }
    if (state != kStateComplete)
        return;
    if (m_phase == 1) {
        // The body must be taken before the signature request reuses the same client.
        m_program = readAllBody(m_http);
        if (onProgress)
            onProgress(100);
        m_phase = 2;
        // The signature, unlike the program, uses the request's default timeout.
        download(kSignaturePath, kMaxSignatureBytes, HttpClient::Request().timeoutMs);
        return;
    }
    verifyAndRun();
}

void Upgrader::verifyAndRun()
{
    const QByteArray signature = readAllBody(m_http);
    QByteArray key;
    // With no key path, or an unreadable file, the key stays empty and verification fails.
    if (!m_publicKeyPath.isEmpty()) {
        QFile file(m_publicKeyPath);
        if (file.open(QIODevice::ReadOnly))
            key = file.read(64 * 1024);
    }
    if (!VerifySignature(m_program, signature, key)) {
        finish(false);
        return;
    }
    const QString program = kFolder + QStringLiteral("/verup.exe");
    const bool written = m_files.writeBytes(program, m_program, true);
    m_dialogs.inform(QStringLiteral("ダウンロード完了しました。あとは「ＯＫ」か「はい」をクリックしてください。"));
    const bool started = written && m_desktop.startProgram(m_files.path(program));
    // The file and folder are removed whether or not the program started.
    m_files.remove(program);
    m_files.removeFolder(kFolder);
    if (!started) {
        finish(false);
        return;
    }
    // Success skips finish, so no home page prompt is shown.
    m_phase = 0;
    if (onFinished)
        onFinished(true);
}

void Upgrader::finish(bool started)
{
    // Phase 0 is set first so that state events during the dialog are ignored.
    m_phase = 0;
    m_program.clear();
    if (!started) {
        if (m_dialogs.askYesNo(QStringLiteral("バージョンアップのプログラムを確認できませんでしたので、実行しません。"
                                              "Kobanzaのホームページからバージョンアップしてください。ホームページを開きますか。")))
            m_desktop.openUrl(m_webHome);
    }
    if (onFinished)
        onFinished(started);
}

} // namespace kobanza
