/*
 * Decides whether to offer the version a notice names and, when the user accepts or the notice
 * makes it mandatory, hands the download to the Upgrader. It relays the Upgrader's progress and
 * end through the panel callbacks. `then` continues the caller's flow whenever no quit follows.
 */
#include "signon/upgrade_offer.h"

#include "ports/dialogs.h"
#include "signon/upgrader.h"

namespace kobanza {

UpgradeOffer::UpgradeOffer(Dialogs &dialogs, Upgrader *upgrader, QString webHome)
    : m_dialogs(dialogs)
    , m_upgrader(upgrader)
    , m_webHome(std::move(webHome))
{
}

bool UpgradeOffer::offer(const NoticeValues &notice, const QString &ownVersion, std::function<void()> then)
{
    // An empty or identical version, or no upgrader, skips every dialog and continues at once.
    if (notice.newVersion.isEmpty() || notice.newVersion == ownVersion || !m_upgrader) {
        then();
        return false;
    }
    // Only the exact text "1" makes the upgrade mandatory; any other value leaves it optional.
    const bool mandatory = notice.versionMandatory == QStringLiteral("1");
    if (mandatory) {
        m_dialogs.inform(QStringLiteral("ソフトのバージョンをアップましたので、このままでは使えません。ここでバージョンアップします。もし不成功の場合はKobanzaのホームページから行ってください。"));
    } else if (!m_dialogs.askYesNo(QStringLiteral("ご使用ソフトのバージョンは最新のものではありません。ここでバージョンアップします。よろしいですか。"))) {
        then();
        return false;
    }
    onDownloadStarted();
    m_upgrader->onProgress = [this](int percent) { onProgress(percent); };
    // A failed mandatory download also quits, because the current version cannot be used.
    m_upgrader->onFinished = [this, mandatory, then](bool started) {
        onDownloadEnded();
        if (started || mandatory) {
            onQuit();
            return;
        }
        then();
    };
    m_upgrader->start(m_webHome);
    return true;
}

} // namespace kobanza
