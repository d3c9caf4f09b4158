// A result that the client could not report at the table (a count it
// left before its verdict, a win by default it could not send) comes with
// its next ranking login. The member's own loss is taken as admitted: the
// other player wins and the points move as they would have at the table,
// by the club's own rule. A win he reports alone is a lone claim: stored
// as disputed, it moves nothing.

#include "referee.h"

#include "clubcontext.h"
#include "memberstore.h"
#include "session.h"
#include "wire/count_lines.h"
#include "wire/game_lines.h"

#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcUnreported, "kobanza.club.unreported")

namespace {

int seatOfId(const QString &firstId, const QString &secondId, const QString &userId)
{
    return firstId == userId ? 0 : secondId == userId ? 1 : -1;
}

// The table a stored game was played at, as far as its result needs it.
Table tableOf(const GameRecordRow &row)
{
    Table t;
    t.channel = row.channel;
    t.firstId = row.firstId;
    t.secondId = row.secondId;
    t.firstDisplay = row.firstDisplay;
    t.secondDisplay = row.secondDisplay;
    GameLog &g = t.game;
    g.moves = row.moves.split(u':', Qt::SkipEmptyParts);
    for (int seat = 0; seat < 2 && seat < row.colours.size(); ++seat)
        if (row.colours[seat] != u' ')
            g.colour[size_t(seat)] = row.colours[seat];
    g.timeCode = row.timeCode;
    g.handicapText = row.handicapText;
    g.komi = row.komi;
    g.casual = row.casual;
    g.over = true;
    g.storedRow = row.id;
    if (!row.clubCount.isEmpty()) {
        g.clubCounted = true;
        g.clubCount = wire::count::Outcome{};
        g.clubCount->line = row.clubCount;
    }
    return t;
}

} // namespace

void Referee::settleUnreported(const Session &s, const QString &text)
{
    const auto report = wire::ParseResultReport(text);
    if (!report) {
        qCDebug(lcUnreported) << "a login's unreported result that is no result report:" << text;
        return;
    }
    const QString room = QStringLiteral("ra");

    // The game is still kept at its table while its players may come back.
    auto roomIt = m_club.rooms().find(room);
    if (roomIt != m_club.rooms().end()) {
        for (auto &[channel, t] : roomIt->second.tables) {
            const int seat = seatOfId(t.firstId, t.secondId, s.userId);
            if (seat < 0 || !t.gameGoesOn())
                continue;
            if (report->won) {
                if (t.game.storedRow < 0)
                    t.game.storedRow = recordResult(room, t, seat, report->kind, true);
            } else {
                t.game.over = true;
                recordResult(room, t, 1 - seat, report->kind, false);
                qCDebug(lcUnreported) << "an admitted loss settled the game kept at table" << channel;
                m_club.announceTable(roomIt->second, t);
            }
            return;
        }
    }

    // Otherwise the member's latest ranking game as stored, when it still
    // waits for a result.
    const QList<GameRecordRow> games = m_club.members().games();
    for (auto it = games.crbegin(); it != games.crend(); ++it) {
        const int seat = it->room == room ? seatOfId(it->firstId, it->secondId, s.userId) : -1;
        if (seat < 0)
            continue;
        const QString opponentId = seat == 0 ? it->secondId : it->firstId;
        Table t = tableOf(*it);
        if (!report->won && it->disputed && it->winnerId == opponentId && !it->pointsMoved) {
            // The other player's lone claim and this admission agree.
            recordResult(room, t, 1 - seat, it->kind.isEmpty() ? report->kind : it->kind, false);
            qCDebug(lcUnreported) << "an admitted loss settled the stored game" << it->id;
        } else if (report->won && it->winnerId.isEmpty() && !it->pointsMoved) {
            recordResult(room, t, seat, report->kind, true);
        } else {
            qCDebug(lcUnreported) << "an unreported result for a game settled already:" << text;
        }
        return;
    }
    qCDebug(lcUnreported) << "an unreported result without a ranking game:" << text;
}

} // namespace kobanza::club
