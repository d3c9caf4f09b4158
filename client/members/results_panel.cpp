/*
 * Builds the ResultsPanel model from a member's results answer. shown marks the panel visible,
 * formats the points and the run of wins, and fills the six text lines through resultLines.
 */
#include "members/results_panel.h"

#include "members/own_score.h"
#include "wire/member_results.h"

namespace kobanza {

namespace {
QString record(int wins, int losses)
{
    return QStringLiteral("　%1勝%2敗").arg(wins).arg(losses);
}
} // namespace

ResultsPanel ResultsPanel::shown(const QString &caption, const wire::MemberResults &results)
{
    ResultsPanel p;
    p.visible = true;
    p.caption = caption;
    p.pointsText = QString::number(results.points) + QStringLiteral("点");
    p.runText = QString::number(results.run) + QStringLiteral("連勝");
    p.lines = resultLines(results.wins, results.losses, results.recentWins, results.recentLosses);
    return p;
}

QStringList ResultsPanel::resultLines(int wins, int losses, int recentWins, int recentLosses)
{
    return {QStringLiteral("通算"), record(wins, losses), u'　' + WinRateText(wins, losses),
            QStringLiteral("最近３０局"), record(recentWins, recentLosses), u'　' + WinRateText(recentWins, recentLosses)};
}

} // namespace kobanza
