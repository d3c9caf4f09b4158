#pragma once

#include "session/program_state.h"

#include <QString>
#include <functional>

namespace kobanza {

class Dialogs;
class Upgrader;

// Whether the member is offered the version the notice names, and the
// download when he takes it (or must). Without an upgrader nothing is
// offered.
class UpgradeOffer {
public:
    static inline const QString kDownloadText =
        QStringLiteral("ダウンロードしています。このまま完了のメッセージが出るまでお待ちください。時間がかかります。");

    UpgradeOffer(Dialogs &dialogs, Upgrader *upgrader, QString webHome);

    // Offers `notice`'s version when it differs from `ownVersion`. `then`
    // runs at once when nothing is downloaded, and after a download of an
    // optional version that did not start the upgrade program. True when a
    // download started.
    bool offer(const NoticeValues &notice, const QString &ownVersion, std::function<void()> then);

    // The download panel shows (at 0 %), moves on, and goes.
    std::function<void()> onDownloadStarted;
    std::function<void(int percent)> onProgress;
    std::function<void()> onDownloadEnded;
    // The upgrade program runs, or a mandatory upgrade failed: the program ends.
    std::function<void()> onQuit;

private:
    Dialogs &m_dialogs;
    Upgrader *m_upgrader = nullptr;
    QString m_webHome;
};

} // namespace kobanza
