#include "gameplay.h"

#include "rules/club.h"
#include "rules/handicap.h"
#include "wire/connection_lines.h"
#include "wire/game_lines.h"
#include "wire/handicap_stones.h"

#include <utility>


namespace kobanza::club {

void GameLog::restart()
{
    GameLog next;
    next.casual = casual;
    next.boardSize = boardSize;
    next.oppositeBoards = oppositeBoards;
    *this = std::move(next);
    rebuildBoard();
}

namespace {

rules::Colour rulesColour(StoneColour c) { return c == StoneColour::Black ? rules::Colour::Black : rules::Colour::White; }

// The point of a move on the club's board, seen from black's side.
rules::Point boardPoint(const GameLog &log, const Move &m)
{
    const BoardPoint p = log.oppositeBoards && m.colour == StoneColour::Black ? TurnedPoint(m.point, log.boardSize)
                                                                               : m.point;
    return {p.x, p.y};
}

} // namespace

void GameLog::rebuildBoard()
{
    board = rules::Board(boardSize);
    // Seen from black's side the third stone stands on the far corner.
    const int stones = HandicapFromText(handicapText).value_or(Handicap{}).stones;
    for (const rules::Point &p : rules::HandicapPoints(boardSize, stones, true))
        board.setStone(p, rules::Colour::Black);
    for (const QString &entry : std::as_const(moves)) {
        const auto m = ParseMoveEntry(entry, boardSize);
        if (!m || m->isPass())
            board.pass();
        else
            board.playUnchecked(boardPoint(*this, *m), rulesColour(m->colour));
    }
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
        if (log.lineBroken[other(seat)]) {
            // His line broke: he may still come back, so the win waits for
            // the time a client waits for a silent opponent.
            log.absenceClaim = seat;
            e.absenceClaim = seat;
            return;
        }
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

// The other colour letter.
QChar otherLetter(QChar letter) { return letter == u'K' ? u'S' : u'K'; }

// Why the seat may not play now (empty: it may): the count has begun, or
// it is the other seat's turn.
QString turnRefusal(const GameLog &log, int seat)
{
    if (log.countStarted() || log.counting())
        return QStringLiteral("a move after two passes");
    if (const auto mover = log.seatToMove(); mover && *mover != seat)
        return QStringLiteral("a move out of turn");
    return {};
}

// The first move fixes both seats' colours; after it each seat plays its own.
bool takesColour(GameLog &log, int seat, QChar letter)
{
    if (!log.colour[seat].isNull())
        return log.colour[seat] == letter;
    if (!log.colour[other(seat)].isNull() && log.colour[other(seat)] == letter)
        return false;
    log.colour[seat] = letter;
    log.colour[other(seat)] = otherLetter(letter);
    return true;
}

// A move (or a move sent again) of the seat's colour, on a point of the board.
void observeMove(GameLog &log, int seat, const wire::GameLine &line, GameEvent &e)
{
    if (log.over)
        return; // relayed (players may go on after an adjournment), not kept
    const QChar letter = letterOf(line);
    // A pass may ride in a move line: a replayed game sends its saved moves
    // as they were saved (a pass as "2000").
    const auto move = ReadSavedCode(line.code, line.colour.value_or(StoneColour::Black), log.boardSize);
    const QString code = move && move->isPass() ? QStringLiteral("0000") : line.code;
    // A move sent again because its acknowledgement was lost (as "/RDATA",
    // or as "/DATA" after a reconnection) is the same move: it repeats the
    // last entry, and nobody moves twice in a row.
    if (!log.moves.isEmpty() && log.moves.constLast() == letter + code && log.seatToMove() != seat)
        return;
    if (e.refused = turnRefusal(log, seat); !e.refused.isEmpty())
        return;
    if (!line.colour || !move) {
        e.refused = QStringLiteral("a move off the board: ") + line.code;
        return;
    }
    // Black begins an even game, white a handicap game.
    if (log.moves.isEmpty() && !log.handicapText.isEmpty()) {
        const int stones = HandicapFromText(log.handicapText).value_or(Handicap{}).stones;
        if (letter != (stones >= 2 ? u'S' : u'K')) {
            e.refused = QStringLiteral("a first move of the colour that moves second");
            return;
        }
    }
    if (!log.colour[seat].isNull() ? log.colour[seat] != letter : log.colour[other(seat)] == letter) {
        e.refused = QStringLiteral("a move of the other colour");
        return;
    }
    if (!move->isPass()) {
        const rules::MoveCheck check = log.board.check(boardPoint(log, *move), rulesColour(move->colour));
        if (check != rules::MoveCheck::Legal) {
            e.refused = QStringLiteral("a move the rules do not allow (%1): ").arg(int(check)) + code;
            return;
        }
    }
    takesColour(log, seat, letter);
    if (log.moves.isEmpty())
        log.firstMover = seat;
    if (move->isPass())
        log.board.pass();
    else
        log.board.play(boardPoint(log, *move), rulesColour(move->colour));
    log.tag[seat] = line.tag;
    log.moves.append(letter + code);
    e.movesChanged = true;
}

// A pass of the player to move, entered with the seat's colour once it is
// known ("?" before).
void observePass(GameLog &log, int seat, const wire::GameLine &line, GameEvent &e)
{
    if (log.over)
        return;
    QChar passer = log.colour[seat];
    const QString entry = (passer.isNull() ? QChar(u'?') : passer) + QStringLiteral("0000");
    // A pass sent again is no second pass: the seat's own pass is still
    // the last entry.
    if (!log.moves.isEmpty() && log.moves.constLast() == entry && log.seatToMove() != seat)
        return;
    if (e.refused = turnRefusal(log, seat); !e.refused.isEmpty())
        return;
    if (log.moves.isEmpty())
        log.firstMover = seat;
    log.board.pass();
    log.tag[seat] = line.tag;
    log.moves.append(entry);
    e.movesChanged = true;
}

// An acceptance counts only as the answer to the other seat's request,
// which it uses up.
bool answers(bool &asked, GameEvent &e, const char *what)
{
    if (!std::exchange(asked, false)) {
        e.refused = QStringLiteral("an answer nobody asked for: ") + QLatin1String(what);
        return false;
    }
    return true;
}

void observeUndo(GameLog &log, int seat, const wire::GameLine &line, GameEvent &e)
{
    GameLog::Asked &asked = log.asked[other(seat)];
    if (asked.undo <= 0 || asked.undo != line.number) {
        e.refused = QStringLiteral("an undo nobody asked for");
        return;
    }
    asked.undo = 0;
    // The player who accepts takes the moves back on his board too.
    if (!log.over && !log.counting() && line.number <= log.moves.size()) {
        log.moves.resize(log.moves.size() - line.number);
        log.rebuildBoard();
        e.movesChanged = true;
    }
}

void endByAgreement(GameLog &log, GameEvent &e)
{
    if (!log.over) {
        log.over = true;
        e.ended = true;
    }
}

// The conditions of the game, as the second mover reports them.
void observeOpening(GameLog &log, const wire::OpeningReport &report)
{
    log.opening = report;
    const bool handicapChanged = log.handicapText != report.handicap;
    log.handicapText = report.handicap;
    log.komi = report.komi;
    log.timeCode = report.time;
    if (handicapChanged)
        log.rebuildBoard(); // the handicap stones go on first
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
    case GameCommand::Undo:
        if (line.number > 0)
            log.asked[seat].undo = line.number;
        return e;
    case GameCommand::UndoRefused:
        log.asked[other(seat)].undo = 0;
        return e;
    case GameCommand::UndoAccepted:
        observeUndo(log, seat, line, e);
        return e;
    case GameCommand::OpeningReport:
        if (!log.reporter)
            log.reporter = seat;
        observeOpening(log, line.opening);
        return e;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        if (line.colour && log.colour[seat].isNull())
            takesColour(log, seat, letterOf(line));
        admitLoss(log, seat, wire::resultkind::Resignation, e);
        return e;
    case GameCommand::TimeOver:
        if (line.colour && log.colour[seat].isNull())
            takesColour(log, seat, letterOf(line));
        admitLoss(log, seat, wire::resultkind::Time, e);
        return e;
    case GameCommand::ResignConfirmed:
        claimWin(log, seat, wire::resultkind::Resignation, e);
        return e;
    case GameCommand::TimeWin:
        claimWin(log, seat, wire::resultkind::Time, e);
        return e;
    case GameCommand::Another:
        log.asked[seat].another = true;
        return e;
    case GameCommand::AnotherNo:
        log.asked[other(seat)].another = false;
        return e;
    case GameCommand::AnotherYes:
        // Another game at the same table: the copy starts again.
        if (answers(log.asked[other(seat)].another, e, "another game")) {
            log.restart();
            e.movesChanged = true;
        }
        return e;
    case GameCommand::Stop:
        log.asked[seat].stop = true;
        return e;
    case GameCommand::StopRefused:
        log.asked[other(seat)].stop = false;
        return e;
    case GameCommand::StopAccepted:
        if (answers(log.asked[other(seat)].stop, e, "a stop"))
            endByAgreement(log, e);
        return e;
    case GameCommand::Adjourn:
        log.asked[seat].adjourn = true;
        return e;
    case GameCommand::AdjournRefused:
    case GameCommand::AdjournImpossible:
        log.asked[other(seat)].adjourn = false;
        return e;
    case GameCommand::AdjournAccepted:
        if (answers(log.asked[other(seat)].adjourn, e, "an adjournment"))
            endByAgreement(log, e);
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
        // Only a count that began with two passes has verdicts.
        if (!log.countStarted())
            return false;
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

void ObserveLeave(GameLog &log, int seat, bool broken)
{
    if (log.over)
        return;
    log.left[seat] = true;
    log.lineBroken[seat] = broken;
}

void ObserveReturn(GameLog &log, int seat)
{
    log.left[seat] = false;
    log.lineBroken[seat] = false;
    // A win claimed while he was away is no win: the game goes on.
    if (log.absenceClaim == other(seat)) {
        log.absenceClaim.reset();
        log.claimedWin[other(seat)] = false;
    }
}

bool GameLog::countStarted() const
{
    const qsizetype n = moves.size();
    return n >= 2 && moves[n - 1].endsWith(u"0000") && moves[n - 2].endsWith(u"0000");
}

std::optional<int> GameLog::seatToMove() const
{
    // The two seats take turns, passes included.
    if (!moves.isEmpty() && firstMover)
        return moves.size() % 2 == 0 ? *firstMover : other(*firstMover);
    if (reporter)
        return other(*reporter);
    return std::nullopt;
}

void Agreement::observe(int seat, const wire::TableText &said)
{
    std::visit(wire::Overloaded{
                   [&](const wire::Conditions &) {
                       // A proposal or a counter-proposal: the other answers it.
                       *this = Agreement{seat, false, false};
                   },
                   [&](const wire::Acceptance &) {
                       if (proposer >= 0 && seat != proposer)
                           accepted = true;
                   },
                   [&](const wire::AcceptanceAcknowledged &) {
                       if (accepted && seat == proposer)
                           acknowledged = true;
                   },
                   [&](const wire::Refusal &) { *this = Agreement{}; },
                   [](const auto &) {},
               },
               said);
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
