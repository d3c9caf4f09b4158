#pragma once

#include <QString>
#include <QStringList>

namespace kobanza {

namespace wire {
struct MemberResults;
}

// A member's results as the panel "picseiseki" shows them: points, run of
// wins, his totals and his last thirty games.
struct ResultsPanel {
    bool visible = false;
    QString caption;     // the member's name and grade
    QString pointsText;  // e.g. "2430点"
    QString runText;     // e.g. "3連勝"
    QStringList lines;   // "通算", totals, rate, "最近３０局", recent, rate

    // The shown panel for the club's answer about the member `caption`.
    static ResultsPanel shown(const QString &caption, const wire::MemberResults &results);
    static QStringList resultLines(int wins, int losses, int recentWins, int recentLosses);
};

} // namespace kobanza
