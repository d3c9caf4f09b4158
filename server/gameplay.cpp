#include "gameplay.h"

#include "rules/club.h"
#include "wire/connection_lines.h"
#include "wire/game_lines.h"


namespace kobanza::club {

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

namespace {

// The colour letter a line carries ("K", "S"); null without one.
QChar letterOf(const wire::GameLine &line)
{
    return line.colour ? ColourLetter(*line.colour) : QChar();
}

// A move (or a move sent again) of the seat's colour.
void observeMove(GameLog &log, int seat, const wire::GameLine &line, GameEvent &e)
{
    if (log.over || log.counting())
        return;
    const QChar letter = letterOf(line);
    log.colour[seat] = letter;
    log.tag[seat] = line.tag;
    // A move sent again because its acknowledgement was lost (as "/RDATA",
    // or as "/DATA" after a reconnection) is the same move: it repeats the
    // last entry, and nobody moves twice in a row.
    if (!log.moves.isEmpty() && log.moves.constLast() == letter + line.code)
        return;
    log.moves.append(letter + line.code);
    e.movesChanged = true;
}

// A pass, entered with the seat's colour once it is known ("?" before).
void observePass(GameLog &log, int seat, const wire::GameLine &line, GameEvent &e)
{
    if (log.over || log.counting())
        return;
    log.tag[seat] = line.tag;
    QChar passer = log.colour[seat];
    if (passer.isNull() && !log.colour[other(seat)].isNull())
        passer = log.colour[other(seat)] == u'K' ? u'S' : u'K';
    const QString entry = (passer.isNull() ? QChar(u'?') : passer) + QStringLiteral("0000");
    // A pass sent again is no second pass: the seat's own pass is still
    // the last entry.
    if (!passer.isNull() && !log.moves.isEmpty() && log.moves.constLast() == entry)
        return;
    log.moves.append(entry);
    e.movesChanged = true;
}

// The conditions of the game, as the second mover reports them.
void observeOpening(GameLog &log, const wire::OpeningReport &report)
{
    log.opening = report;
    log.handicapText = report.handicap;
    log.komi = report.komi;
    log.timeCode = report.time;
}

} // namespace

GameEvent ObserveGameLine(GameLog &log, int seat, const wire::GameLine &line)
{
    GameEvent e;
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain:
        observeMove(log, seat, line, e);
        return e;
    case GameCommand::Pass:
        observePass(log, seat, line, e);
        return e;
    case GameCommand::UndoAccepted:
        // The player who accepts takes the moves back on his board too.
        if (!log.over && !log.counting() && line.number > 0 && line.number <= log.moves.size()) {
            log.moves.resize(log.moves.size() - line.number);
            e.movesChanged = true;
        }
        return e;
    case GameCommand::OpeningReport:
        observeOpening(log, line.opening);
        return e;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        if (line.colour)
            log.colour[seat] = letterOf(line);
        admitLoss(log, seat, wire::resultkind::Resignation, e);
        return e;
    case GameCommand::TimeOver:
        log.colour[seat] = letterOf(line);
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
    const rules::PointsChange p = rules::PointsForResult({log.colour[winner] == u'K', winnerPoints},
        {log.colour[other(winner)] == u'K', loserPoints}, rules::IsFiftyMinuteTime(log.timeCode.toStdString()),
        kind == wire::resultkind::Time);
    return {p.gain, p.loss};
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

bool RatedGame(const QString &room, const GameLog &log)
{
    return rules::IsRatedGame(room == u"ra", log.casual, int(log.moves.size()));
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

} // namespace kobanza::club
