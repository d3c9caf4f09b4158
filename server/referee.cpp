/*
 * Reads the lines a table's two players send into the club's copy of their game, refuses what the
 * game does not allow, and stores the results. observe sends game lines to observeGame and count
 * lines to observeCount. Any other line is simply taken. Taking a line calls Accepted first, so
 * the line is echoed and relayed before its effects. Every result goes through recordResult: rowOf
 * builds the row, movePoints adjusts points for an undisputed rated win, and a row stored earlier
 * for a lone claim is updated instead of stored a second time. settleAbsence awards a pending
 * claim once the absent player has been gone for kAbsenceMs.
 */
#include "referee.h"

#include "clubcontext.h"
#include "counting.h"
#include "gameplay.h"
#include "memberstore.h"
#include "wire/handicap_stones.h"
#include "wire/lobby_lines.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcPlay, "kobanza.club.game")

namespace {

int seatOf(const Table &t, const Session &s)
{
    // Returns 0 for the first seat, 1 for the second, and -1 for a spectator or anyone not seated
    // at this table.
    return t.first == &s ? 0 : t.second == &s ? 1 : -1;
}

// The stored game without its result's judgement (disputed, contested,
// points moved).
GameRecordRow rowOf(const QString &room, const Table &t, int winner, const QString &kind, qint64 now)
{
    GameRecordRow row;
    row.room = room;
    row.channel = t.channel;
    row.firstId = t.firstId;
    row.secondId = t.secondId;
    row.moves = t.game.moves.join(u':');
    row.kind = kind;
    if (t.game.clubCount)
        row.clubCount = t.game.clubCount->line;
    row.playedAtMs = now;
    row.firstDisplay = t.firstDisplay;
    row.secondDisplay = t.secondDisplay;
    // A null colour character is stored as a space, so the colours text keeps one character per
    // colour.
    for (const QChar c : t.game.colour)
        row.colours += c.isNull() ? QChar(u' ') : c;
    row.timeCode = t.game.timeCode;
    row.handicapText = t.game.handicapText;
    row.komi = t.game.komi;
    row.casual = t.game.casual;
    // With no winner (-1), winnerId keeps its default value.
    if (winner >= 0)
        row.winnerId = winner == 0 ? t.firstId : t.secondId;
    return row;
}

// The result report a rated result adds to the history of the player in `seat`.
QString historyRecord(const GameLog &game, QDate day, bool won, int seat, int points, const QString &kind,
                      const QString &opponentDisplay)
{
    wire::ResultReport r;
    r.won = won;
    r.points = points;
    // Only the last two digits of the year are kept, so 2007 gives 7.
    r.year = day.year() % 100;
    r.month = day.month();
    r.day = day.day();
    // Qt numbers the weekdays from Monday = 1 to Sunday = 7. This maps Sunday to 1, Monday to 2
    // and Saturday to 7.
    r.weekday = day.dayOfWeek() % 7 + 1;
    r.handicap = HandicapField(game, seat);
    // An empty komi is written as "K0". Otherwise only the first two characters are used.
    r.komi = (game.komi.isEmpty() ? QStringLiteral("K0") : game.komi.left(2));
    r.kind = kind;
    r.opponent = opponentDisplay;
    return wire::ResultReportText(r);
}

} // namespace

Referee::Referee(ClubContext &club)
    : m_club(club)
{
}

bool Referee::observe(Session &s, Table &t, const QString &text, const wire::TableText &said,
                      const std::function<void()> &relay)
{
    const int seat = seatOf(t, s);
    // Spectators, and players at a table that is not playing, are never refused. While the table
    // negotiates, a player's lines still feed the agreement and the casual flag.
    if (seat < 0 || t.state != Table::State::Playing) {
        if (seat >= 0 && t.state == Table::State::Negotiating) {
            // Only conditions that are not a change set whether the game is casual.
            if (const auto *c = std::get_if<wire::Conditions>(&said); c && !c->change)
                t.game.casual = c->casual;
            t.agreement.observe(seat, said);
        }
        relay();
        return true;
    }
    // The line goes out as soon as it is taken, before what it brings about.
    const Accepted accepted = [&] {
        if (EchoedToSender(said))
            m_club.send(s, wire::RelayedLine(s.display, text)); // the sender sees that the club has it
        relay();
    };
    // Handlers that refuse the line never call accepted, so a refused line reaches nobody.
    const QString refused = std::visit(
        wire::Overloaded{
            [&](const wire::GameLine &line) { return observeGame(s, t, seat, line, accepted); },
            // A move sent again after a reconnection rides inside the line.
            [&](const wire::Reconnection &r) {
                if (r.move)
                    return observeGame(s, t, seat, *r.move, accepted);
                accepted();
                return QString();
            },
            [&](const wire::count::CountLine &line) { return observeCount(s.room, t, seat, line, accepted); },
            [&](const auto &) {
                accepted();
                return QString();
            },
        },
        said);
    if (!refused.isEmpty()) {
        qCInfo(lcPlay) << "refused at table" << t.channel << "from" << s.userId << ":" << refused;
        return false;
    }
    return true;
}

QString Referee::observeGame(Session &s, Table &t, int seat, const wire::GameLine &line, const Accepted &accepted)
{
    // The game copy decides. A non-empty refusal returns before anything is relayed or changed.
    const GameEvent e = ObserveGameLine(t.game, seat, line);
    if (!e.refused.isEmpty())
        return e.refused;
    accepted();
    // The table's move count is refreshed and announced to the room only when the moves changed.
    if (e.movesChanged) {
        t.moves = int(t.game.moves.size());
        m_club.announceTable(m_club.roomOf(s), t);
    }
    // One outcome per line, checked in this order: a confirmed winner, a disputed claim, an end
    // with no winner, then an absence claim, which may have to wait.
    if (e.winner)
        recordResult(s.room, t, *e.winner, e.kind, false);
    else if (e.disputedClaim)
        recordResult(s.room, t, *e.disputedClaim, e.kind, true);
    else if (e.ended)
        recordResult(s.room, t, -1, QString(), false);
    else if (e.absenceClaim && !settleAbsence(s.room, t))
        qCDebug(lcPlay) << "a win claimed while the other's line is gone waits at table" << t.channel;
    return {};
}

QString Referee::observeCount(const QString &room, Table &t, int seat, const wire::count::CountLine &line,
                              const Accepted &accepted)
{
    GameLog &log = t.game;
    // A verdict is refused until the count has begun, unless the game is already over.
    if (line.kind == wire::count::CountLine::Kind::Verdict && !log.countStarted() && !log.over)
        return QStringLiteral("a verdict before two passes");
    accepted();
    // A false result from ObserveCountLine means the count cannot be settled yet. The line has
    // still been taken.
    if (!ObserveCountLine(log, seat, seat == 0 ? t.firstId : t.secondId, line))
        return {};
    // clubCounted makes the club count each game only once, however many verdicts arrive.
    if (!log.clubCounted) {
        // The club counts the position itself, once, with the players' engine.
        log.clubCounted = true;
        // When the handicap text does not parse, a default-constructed Handicap supplies the stone
        // count.
        const int stones = HandicapFromText(log.handicapText).value_or(Handicap{}).stones;
        log.clubCount = CountFinalPosition(
            RebuildFinalPosition(log.moves, log.boardSize, stones, log.oppositeBoards), log.komi);
    }
    const CountSettlement c = SettleCount(log);
    if (!log.over) {
        // One verdict so far: kept as a lone claim until the other comes.
        log.storedRow = recordResult(room, t, c.winner.value_or(-1), c.kind, true);
        return {};
    }
    // A manipulation is noted only for a rated game whose agreed result was contested and whose
    // manipulator was identified.
    if (c.contested && c.manipulator && RatedGame(room, log)) {
        const QString id = *c.manipulator == 0 ? t.firstId : t.secondId;
        if (!m_club.members().addManipulation(id))
            qCWarning(lcPlay) << "a count against the engine could not be noted for" << id;
    }
    recordResult(room, t, c.winner.value_or(-1), c.kind, c.disputed, c.contested);
    return {};
}

void Referee::observeLeave(Session &s, Table &t, bool broken)
{
    const int seat = seatOf(t, s);
    if (seat >= 0 && t.state == Table::State::Playing)
        ObserveLeave(t.game, seat, broken);
}

bool Referee::settleAbsence(const QString &room, Table &t)
{
    GameLog &log = t.game;
    // There is nothing to settle without a pending claim, or after the game has already ended.
    if (!log.absenceClaim || log.over)
        return false;
    const int claimant = *log.absenceClaim;
    // The absent player sits in the other seat: a claim from seat 0 reads leftAtMs[1].
    const qint64 leftAt = t.leftAtMs[size_t(1 - claimant)];
    // For example, if the player left at 1,000,000 ms and now is 1,100,000 ms, then 100,000 ms is
    // less than kAbsenceMs (120,000 ms), so the claim keeps waiting.
    if (!log.left[1 - claimant] || leftAt == 0 || m_club.now() - leftAt < kAbsenceMs)
        return false;
    // The game is marked over and the claim cleared before recording, so a repeated call stops at
    // the first check.
    log.over = true;
    log.absenceClaim.reset();
    qCDebug(lcPlay) << "won by the other's absence at table" << t.channel;
    recordResult(room, t, claimant, wire::resultkind::OpponentStopped, false);
    return true;
}

qint64 Referee::recordResult(const QString &room, Table &t, int winner, const QString &kind, bool disputed,
                             bool contested)
{
    GameRecordRow row = rowOf(room, t, winner, kind, m_club.now());
    row.disputed = disputed;
    row.contested = contested;
    // Points move only for a rated game with a winner whose result is neither disputed nor
    // contested.
    if (RatedGame(room, t.game) && winner >= 0 && !disputed && !contested)
        movePoints(row, t, winner, kind);
    MemberStore &store = m_club.members();
    // A game stored with a lone claim is brought up to date, not stored twice.
    if (t.game.storedRow >= 0) {
        if (!store.updateGame(t.game.storedRow, row))
            qCWarning(lcPlay) << "a game could not be brought up to date";
        return t.game.storedRow;
    }
    const qint64 id = store.recordGame(row);
    // A negative id from the store means failure. It is logged and passed on to the caller.
    if (id < 0)
        qCWarning(lcPlay) << "a game could not be stored";
    return id;
}

void Referee::movePoints(GameRecordRow &row, const Table &t, int winner, const QString &kind)
{
    MemberStore &store = m_club.members();
    const int loser = 1 - winner;
    const QString winnerId = winner == 0 ? t.firstId : t.secondId;
    const QString loserId = loser == 0 ? t.firstId : t.secondId;
    const auto w = store.find(winnerId);
    const auto l = store.find(loserId);
    // If either member is not found, no points move and pointsMoved stays false.
    if (!w || !l)
        return;
    const PointsChange p = PointsFor(t.game, winner, w->points, l->points, kind);
    // The history date is the local calendar day of the row's own timestamp.
    const QDate today = QDateTime::fromMSecsSinceEpoch(row.playedAtMs).date();
    const QString winnerDisplay = winner == 0 ? t.firstDisplay : t.secondDisplay;
    const QString loserDisplay = loser == 0 ? t.firstDisplay : t.secondDisplay;
    row.pointsMoved = true;
    // Each side gets one history record: the winner's names the loser as opponent, and the loser's
    // names the winner.
    store.recordRatedResult(winnerId, p.gain, historyRecord(t.game, today, true, winner, p.gain, kind, loserDisplay),
                            loserId, p.loss, historyRecord(t.game, today, false, loser, p.loss, kind, winnerDisplay));
}

} // namespace kobanza::club
