#include "gameplay.h"

#include "counting.h"
#include "gameserver.h"
#include "memberstore.h"
#include "session.h"
#include "wire/connection_lines.h"
#include "wire/game_lines.h"
#include "wire/handicap_stones.h"
#include "wire/lobby_lines.h"
#include "wire/negotiation.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcPlay, "kobanza.club.game")

void GameLog::restart()
{
    const bool keepCasual = casual;
    *this = GameLog();
    casual = keepCasual;
}

namespace {

using wire::GameCommand;

int other(int seat) { return 1 - seat; }

void admitLoss(GameLog &log, int seat, const QString &kind, GameEvent &e)
{
    if (log.over)
        return;
    log.admittedLoss[seat] = true;
    log.lossKind = kind;
    log.over = true;
    e.winner = other(seat);
    e.kind = kind;
}

void claimWin(GameLog &log, int seat, const QString &kind, GameEvent &e)
{
    if (log.claimedWin[seat])
        return;
    log.claimedWin[seat] = true;
    if (log.over)
        return; // the loser's own line already settled it
    if (log.left[other(seat)]) {
        // The opponent walked away from a running game: a win by default.
        log.over = true;
        e.winner = seat;
        e.kind = wire::resultkind::OpponentStopped;
        return;
    }
    e.disputedClaim = seat;
    e.kind = kind;
}

} // namespace

GameEvent ObserveGameLine(GameLog &log, int seat, const wire::GameLine &line)
{
    GameEvent e;
    const QChar letter = line.colour ? ColourLetter(*line.colour) : QChar();
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain:
        if (log.over || log.counting())
            return e;
        log.colour[seat] = letter;
        log.tag[seat] = line.tag;
        // A move sent again because its acknowledgement was lost (as
        // "/RDATA", or as "/DATA" after a reconnection) is the same move:
        // it repeats the last entry, and nobody moves twice in a row.
        if (!log.moves.isEmpty() && log.moves.constLast() == letter + line.code)
            return e;
        log.moves.append(letter + line.code);
        e.movesChanged = true;
        return e;
    case GameCommand::Pass: {
        if (log.over || log.counting())
            return e;
        log.tag[seat] = line.tag;
        QChar passer = log.colour[seat];
        if (passer.isNull() && !log.colour[other(seat)].isNull())
            passer = log.colour[other(seat)] == u'K' ? u'S' : u'K';
        const QString entry = (passer.isNull() ? QChar(u'?') : passer) + QStringLiteral("0000");
        // A pass sent again is no second pass: the seat's own pass is
        // still the last entry.
        if (!passer.isNull() && !log.moves.isEmpty() && log.moves.constLast() == entry)
            return e;
        log.moves.append(entry);
        e.movesChanged = true;
        return e;
    }
    case GameCommand::UndoAccepted:
        // The player who accepts takes the moves back on his board too.
        if (!log.over && !log.counting() && line.number > 0 && line.number <= log.moves.size()) {
            log.moves.resize(log.moves.size() - line.number);
            e.movesChanged = true;
        }
        return e;
    case GameCommand::OpeningReport:
        log.opening = line.opening;
        log.handicapText = line.opening.handicap;
        log.komi = line.opening.komi;
        log.timeCode = line.opening.time;
        return e;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        if (line.colour)
            log.colour[seat] = letter;
        admitLoss(log, seat, wire::resultkind::Resignation, e);
        return e;
    case GameCommand::TimeOver:
        log.colour[seat] = letter;
        admitLoss(log, seat, wire::resultkind::Time, e);
        return e;
    case GameCommand::ResignConfirmed:
        claimWin(log, seat, wire::resultkind::Resignation, e);
        return e;
    case GameCommand::TimeWin:
        claimWin(log, seat, wire::resultkind::Time, e);
        return e;
    case GameCommand::AnotherYes:
        // Another game at the same table: the copy starts again.
        log.restart();
        e.movesChanged = true;
        return e;
    case GameCommand::StopAccepted:
    case GameCommand::AdjournAccepted:
        if (!log.over) {
            log.over = true;
            e.ended = true;
        }
        return e;
    default:
        return e;
    }
}

bool ObserveCountLine(GameLog &log, int seat, const QString &userId, const wire::count::CountLine &line)
{
    using Kind = wire::count::CountLine::Kind;
    if (log.over)
        return false;
    switch (line.kind) {
    case Kind::HandCount:
        log.handCounted[seat] = true;
        return false;
    case Kind::CannotCount:
    case Kind::CountFailed:
        log.engineFailed[seat] = true;
        return false;
    case Kind::Verdict:
        // Each seat speaks for its own member, once.
        if (log.verdict[seat] || line.verdict.userId != userId)
            return false;
        log.verdict[seat] = GameLog::CountVerdict{line.verdict.won, line.verdict.report, line.verdict.resultText};
        if (log.verdict[other(seat)])
            log.over = true;
        return true;
    }
    return false;
}

std::optional<int> SeatOfColour(const GameLog &log, QChar colour)
{
    for (int seat : {0, 1}) {
        if (log.colour[seat] == colour)
            return seat;
    }
    // The other seat plays the other colour.
    for (int seat : {0, 1}) {
        if (!log.colour[seat].isNull())
            return other(seat);
    }
    return std::nullopt;
}

namespace {

bool isMarginKind(const QString &kind)
{
    return kind.size() == 2 && kind[0].isDigit() && kind[1].isDigit();
}

// The margin of a counted win: the club's own where it names the same
// winner, else the one the winner reported.
QString countKind(const GameLog &log, int winner)
{
    if (log.clubCount && SeatOfColour(log, log.clubCount->blackWins ? u'K' : u'S') == winner)
        return log.clubCount->kindCode;
    if (log.verdict[winner]) {
        if (const auto r = wire::ParseResultReport(log.verdict[winner]->report); r && isMarginKind(r->kind))
            return r->kind;
    }
    return wire::resultkind::HalfPoint;
}

} // namespace

CountSettlement SettleCount(const GameLog &log)
{
    CountSettlement c;
    const auto &first = log.verdict[0];
    const auto &second = log.verdict[1];
    if (!first || !second || first->won == second->won) {
        c.disputed = true;
        // A lone win claim is stored under its claimant; two claims of the
        // same kind under nobody.
        if (first && first->won && !second)
            c.winner = 0;
        else if (second && second->won && !first)
            c.winner = 1;
        if (c.winner)
            c.kind = countKind(log, *c.winner);
        return c;
    }
    const int winner = first->won ? 0 : 1;
    c.winner = winner;
    c.kind = countKind(log, winner);
    if (log.clubCount) {
        const auto clubWinner = SeatOfColour(log, log.clubCount->blackWins ? u'K' : u'S');
        if (clubWinner && *clubWinner != winner) {
            c.contested = true;
            // A player whose engine could not count had to count by hand.
            if (!log.engineFailed[winner])
                c.manipulator = winner;
        }
    }
    return c;
}

void ObserveLeave(GameLog &log, int seat)
{
    if (!log.over)
        log.left[seat] = true;
}

PointsChange PointsFor(const GameLog &log, int winner, int winnerPoints, int loserPoints, const QString &kind)
{
    const auto adjustment = [&](int seat, int points) {
        int a = log.colour[seat] == u'K' ? 1 : -1;
        if (log.timeCode == u"50")
            a -= 1;
        if (points > 4179)
            a -= 1;
        return a;
    };
    const int loser = other(winner);
    PointsChange p;
    p.gain = 10 + adjustment(winner, winnerPoints);
    int lossAdjustment = adjustment(loser, loserPoints);
    // Time over costs one point more, two with fifty minutes.
    if (kind == wire::resultkind::Time)
        lossAdjustment -= log.timeCode == u"50" ? 2 : 1;
    p.loss = 10 - lossAdjustment;
    return p;
}

QString HandicapField(const GameLog &log, int seat)
{
    const QChar colour = log.colour[seat].isNull() ? QChar(u'K') : log.colour[seat];
    for (int n = 2; n <= 9; ++n) {
        const QChar digit = QChar(char16_t(0xFF10 + n));
        if (log.handicapText.startsWith(digit))
            return colour + QString::number(n);
    }
    return colour + QStringLiteral("1");
}

// ---------------------------------------------------------------- the server's side

namespace {
int seatOf(const Table &t, const Session &s)
{
    return t.first == &s ? 0 : t.second == &s ? 1 : -1;
}
} // namespace

void GameServer::observeTableLine(Session &s, Table &t, const QString &text, const wire::TableText &said)
{
    const int seat = seatOf(t, s);
    if (seat < 0)
        return;
    if (t.state == Table::State::Negotiating) {
        if (const auto *c = std::get_if<wire::Conditions>(&said); c && !c->change)
            t.game.casual = c->casual;
        return;
    }
    if (t.state != Table::State::Playing)
        return;
    if (EchoedToSender(said))
        send(s, wire::RelayedLine(s.display, text)); // the sender sees that the club has it
    const auto game = [&](const wire::GameLine &line) {
        const GameEvent e = ObserveGameLine(t.game, seat, line);
        if (e.movesChanged) {
            t.moves = int(t.game.moves.size());
            announceTable(roomOf(s), t);
        }
        if (e.winner)
            recordResult(s.room, t, *e.winner, e.kind, false);
        else if (e.disputedClaim)
            recordResult(s.room, t, *e.disputedClaim, e.kind, true);
        else if (e.ended)
            recordResult(s.room, t, -1, QString(), false);
    };
    std::visit(wire::Overloaded{
                   [&](const wire::GameLine &line) { game(line); },
                   // A move sent again after a reconnection rides inside the line.
                   [&](const wire::Reconnection &r) {
                       if (r.move)
                           game(*r.move);
                   },
                   [&](const wire::count::CountLine &line) { observeCountLine(s.room, t, seat, line); },
                   [](const auto &) {},
               },
               said);
}

void GameServer::observeCountLine(const QString &room, Table &t, int seat, const wire::count::CountLine &line)
{
    GameLog &log = t.game;
    if (!ObserveCountLine(log, seat, seat == 0 ? t.firstId : t.secondId, line))
        return;
    if (!log.clubCounted) {
        // The club counts the position itself, once, with the players' engine.
        log.clubCounted = true;
        const int stones = HandicapFromText(log.handicapText).value_or(Handicap{}).stones;
        const bool sameDirection = room == u"gr" && t.sameDirection;
        log.clubCount = CountFinalPosition(
            RebuildFinalPosition(log.moves, log.boardSize, stones, !sameDirection), log.komi);
    }
    const CountSettlement c = SettleCount(log);
    if (!log.over) {
        // One verdict so far: kept as a lone claim until the other comes.
        log.storedRow = recordResult(room, t, c.winner.value_or(-1), c.kind, true);
        return;
    }
    if (c.contested && c.manipulator && ratedGame(room, t)) {
        const QString id = *c.manipulator == 0 ? t.firstId : t.secondId;
        if (!m_members.addManipulation(id))
            qCWarning(lcPlay) << "a count against the engine could not be noted for" << id;
    }
    recordResult(room, t, c.winner.value_or(-1), c.kind, c.disputed, c.contested);
}

bool EchoedToSender(const wire::TableText &said)
{
    using wire::ConnectionCommand;
    return std::visit(wire::Overloaded{
                          [](const wire::ConnectionLine &check) {
                              return check.command == ConnectionCommand::Check
                                     || check.command == ConnectionCommand::SecondCheck;
                          },
                          [](const wire::GameLine &line) {
                              return line.command == GameCommand::Move || line.command == GameCommand::MoveAgain
                                     || line.command == GameCommand::Pass;
                          },
                          [](const auto &) { return false; },
                      },
                      said);
}

void GameServer::observeLeave(Session &s, Table &t)
{
    const int seat = seatOf(t, s);
    if (seat >= 0 && t.state == Table::State::Playing) {
        ObserveLeave(t.game, seat);
        if (!t.game.over)
            t.leftAtMs[size_t(seat)] = m_clock();
    }
}

bool GameServer::ratedGame(const QString &room, const Table &t) const
{
    return room == u"ra" && !t.game.casual && t.game.moves.size() > 10;
}

qint64 GameServer::recordResult(const QString &room, Table &t, int winner, const QString &kind, bool disputed,
                                bool contested)
{
    GameRecordRow row;
    row.room = room;
    row.channel = t.channel;
    row.firstId = t.firstId;
    row.secondId = t.secondId;
    row.moves = t.game.moves.join(u':');
    row.kind = kind;
    row.disputed = disputed;
    row.contested = contested;
    if (t.game.clubCount)
        row.clubCount = t.game.clubCount->line;
    row.playedAtMs = m_clock();
    row.firstDisplay = t.firstDisplay;
    row.secondDisplay = t.secondDisplay;
    for (const QChar c : t.game.colour)
        row.colours += c.isNull() ? QChar(u' ') : c;
    row.timeCode = t.game.timeCode;
    row.handicapText = t.game.handicapText;
    row.komi = t.game.komi;
    row.casual = t.game.casual;
    if (winner >= 0)
        row.winnerId = winner == 0 ? t.firstId : t.secondId;
    const bool rated = ratedGame(room, t) && winner >= 0 && !disputed && !contested;
    if (rated) {
        const int loser = 1 - winner;
        const QString winnerId = winner == 0 ? t.firstId : t.secondId;
        const QString loserId = loser == 0 ? t.firstId : t.secondId;
        const auto w = m_members.find(winnerId);
        const auto l = m_members.find(loserId);
        if (w && l) {
            const PointsChange p = PointsFor(t.game, winner, w->points, l->points, kind);
            const QDate today = QDateTime::fromMSecsSinceEpoch(row.playedAtMs).date();
            const auto record = [&](bool won, int seat, int points, const QString &opponentDisplay) {
                wire::ResultReport r;
                r.won = won;
                r.points = points;
                r.year = today.year() % 100;
                r.month = today.month();
                r.day = today.day();
                r.weekday = today.dayOfWeek() % 7 + 1;
                r.handicap = HandicapField(t.game, seat);
                r.komi = (t.game.komi.isEmpty() ? QStringLiteral("K0") : t.game.komi.left(2));
                r.kind = kind;
                r.opponent = opponentDisplay;
                return wire::ResultReportText(r);
            };
            const QString winnerDisplay = winner == 0 ? t.firstDisplay : t.secondDisplay;
            const QString loserDisplay = loser == 0 ? t.firstDisplay : t.secondDisplay;
            row.pointsMoved = true;
            m_members.recordRatedResult(winnerId, p.gain, record(true, winner, p.gain, loserDisplay), loserId,
                                        p.loss, record(false, loser, p.loss, winnerDisplay));
        }
    }
    // A game stored with a lone claim is brought up to date, not stored twice.
    if (t.game.storedRow >= 0) {
        if (!m_members.updateGame(t.game.storedRow, row))
            qCWarning(lcPlay) << "a game could not be brought up to date";
        return t.game.storedRow;
    }
    const qint64 id = m_members.recordGame(row);
    if (id < 0)
        qCWarning(lcPlay) << "a game could not be stored";
    return id;
}

} // namespace kobanza::club
