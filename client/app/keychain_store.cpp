#include "app/keychain_store.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace kobanza {

namespace {
const QString kService = QStringLiteral("Kobanza");
constexpr int kWaitMs = 5000;

// Runs a keychain job to its end. The job answers from the session bus; the
// wait is bounded so a hung credential service cannot hold the program.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished && job.error() == QKeychain::NoError;
}
} // namespace

KeychainCredentialStore::KeychainCredentialStore(LocalFiles &files, QString dataDirectory, bool useKeychain)
    : m_file(files)
    , m_key(QStringLiteral("password:") + dataDirectory)
    , m_keychain(useKeychain)
{
}

std::optional<QString> KeychainCredentialStore::loadPassword()
{
    if (m_keychain) {
        QKeychain::ReadPasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(m_key);
        if (runJob(job))
            return job.textData();
        if (job.error() != QKeychain::EntryNotFound)
            m_keychain = false; // no store running: the file from now on
    }
    return m_file.loadPassword();
}

bool KeychainCredentialStore::savePassword(const QString &password)
{
    if (m_keychain) {
        QKeychain::WritePasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(m_key);
        job.setTextData(password);
        if (runJob(job)) {
            m_file.forgetPassword();
            return true;
        }
        m_keychain = false;
    }
    return m_file.savePassword(password);
}

void KeychainCredentialStore::forgetPassword()
{
    if (m_keychain) {
        QKeychain::DeletePasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(m_key);
        runJob(job);
    }
    m_file.forgetPassword();
}

} // namespace kobanza
