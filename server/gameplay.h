#pragma once

#include "rules/board.h"
#include "wire/count_lines.h"
#include "wire/game_lines.h"
#include "wire/table_text.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kobanza::club {

// What the club keeps of the game played at a table: its own copy of the
// moves, the colours the two seats play, and what each side said about
// the result. Seat 0 is the table's first player, seat 1 the second.
struct GameLog {
    QStringList moves;            // "K0404", "S0000": colour letter and code as the mover sent them
    std::array<QChar, 2> colour;  // 'K' or 'S' once the seat has moved; null before
    std::array<QChar, 2> tag;     // the seat's sender tag ('$' or '\\') once it has moved; null before
    std::optional<wire::OpeningReport> opening; // the second mover's opening report; nothing before it
    bool casual = false;          // negotiated as "/CONDITION*@"
    int boardSize = 19;           // as the players' "/FIGHT" gave it
    // The two boards are drawn from opposite sides: black's codes are
    // turned to black's side before they go on the club's board.
    bool oppositeBoards = true;
    // The position after the handicap stones and the moves, seen from
    // black's side: a move must be legal on it.
    rules::Board board{19};
    QString timeCode;             // from the opening report
    QString handicapText;         // likewise ("互先", "３子局(K)", ...)
    QString komi;
    bool over = false;            // a result, a stop or an adjournment ended it
    std::array<bool, 2> left{};   // the seat left while the game went on
    std::array<bool, 2> lineBroken{}; // ... because its line broke: it may come back
    // A seat that claimed the win while the other's line was gone: settled
    // once the line has been gone as long as a client waits for a silent
    // opponent, dropped when he comes back in time.
    std::optional<int> absenceClaim;
    std::optional<int> reporter;  // the seat that sent the opening report: the second mover
    std::optional<int> firstMover; // the seat of the first entry; the seats take turns from it

    // What a seat asked the other and still waits for an answer to: an
    // acceptance counts only as the answer to such a request.
    struct Asked {
        int undo = 0;             // moves to take back
        bool stop = false;
        bool adjourn = false;
        bool another = false;
    };
    std::array<Asked, 2> asked{};
    std::array<bool, 2> claimedWin{};
    std::array<bool, 2> admittedLoss{};
    QString lossKind;             // the kind code of the admitted loss

    // The count after two passes: each seat's verdict as sent, whether the
    // seat counted by hand after its engine had counted, and whether its
    // engine could not count the position.
    struct CountVerdict {
        bool won = false;
        QString report;
        QString resultText;
    };
    std::array<std::optional<CountVerdict>, 2> verdict;
    std::array<bool, 2> handCounted{};
    std::array<bool, 2> engineFailed{};
    // The club's own count, made once when the first verdict comes: nothing
    // when the engine could not decide.
    bool clubCounted = false;
    std::optional<wire::count::Outcome> clubCount;
    qint64 storedRow = -1;        // the stored game while one verdict waits for the other

    // A new game at the same table: board size, orientation and the
    // casual flag are kept.
    void restart();
    // The board rebuilt from the handicap and the moves (after an undo, or
    // when the handicap becomes known).
    void rebuildBoard();

    bool counting() const { return verdict[0] || verdict[1]; }
    // Two passes in a row: the count begins.
    bool countStarted() const;
    // The seat whose move it is; nothing before the first move while the
    // second mover is not known (either seat may begin).
    std::optional<int> seatToMove() const;
};

// What a game line a player sent means for the club.
struct GameEvent {
    bool movesChanged = false;
    // A result the game's own lines support: the winner's seat and the kind code.
    std::optional<int> winner;
    QString kind;
    // A win claimed alone: stored, but it changes no points.
    std::optional<int> disputedClaim;
    // A win claimed while the other player's line is gone: the referee
    // settles it when the line has been gone long enough.
    std::optional<int> absenceClaim;
    bool ended = false;           // stop or adjournment agreed: no result
    // The game does not allow the line (a move out of turn or off the
    // board, an answer nobody asked for, ...): it goes to nobody.
    QString refused;
};

// Reads one line sent by the player in `seat` into the log, if the game
// allows it (GameEvent::refused says why not).
GameEvent ObserveGameLine(GameLog &log, int seat, const wire::GameLine &line);

// Reads a count line of the player in `seat` (whose user ID is `userId`)
// into the log. True when it was a verdict the log did not have: the first
// verdict of the seat, naming the seat's own member, in a game not yet over
// whose count has begun.
bool ObserveCountLine(GameLog &log, int seat, const QString &userId, const wire::count::CountLine &line);

// What the two verdicts settle, given the club's own count in the log.
struct CountSettlement {
    std::optional<int> winner;      // the seat the agreed verdicts name the winner
    QString kind;                   // the margin's kind code
    bool disputed = false;          // the verdicts contradict each other, or one is missing
    bool contested = false;         // agreed against the club's own count: no points move
    std::optional<int> manipulator; // the seat that won by a hand count against the engine
};
CountSettlement SettleCount(const GameLog &log);
// The seat that plays this colour ('K' or 'S'); nothing before it moved.
std::optional<int> SeatOfColour(const GameLog &log, QChar colour);
// The player in `seat` left the table while the game went on (`broken`:
// his line broke, he did not leave on purpose).
void ObserveLeave(GameLog &log, int seat, bool broken = false);
// The player in `seat` is back at his table: the game goes on.
void ObserveReturn(GameLog &log, int seat);

// The agreement two members reach at a table before their game: one
// proposes conditions ("/CONDITION", or "CHG" in answer), the other
// accepts ("OK"), the proposer acknowledges ("OKACK"). The game begins only
// once all three passed through the club.
struct Agreement {
    int proposer = -1;
    bool accepted = false;
    bool acknowledged = false;

    void observe(int seat, const wire::TableText &said);
    bool reached() const { return acknowledged; }
};

// A game whose result moves points: a ranking-room game of more than ten
// moves, not casual.
bool RatedGame(const QString &room, const GameLog &log);

// The points a result moves: the winner's gain and the loser's loss, from
// the club's own knowledge of the game (colours, time code, points).
struct PointsChange {
    int gain = 10;
    int loss = 10;
};
PointsChange PointsFor(const GameLog &log, int winner, int winnerPoints, int loserPoints, const QString &kind);

// The lines a player's client expects back from the club (its moves, its
// passes and its connection checks): the proof that they reached the club.
bool EchoedToSender(const wire::TableText &said);

// The handicap field of a history record for a seat: "K1"/"S1" in an even
// game, "K3" for the side with three stones, "S3" against them.
QString HandicapField(const GameLog &log, int seat);

} // namespace kobanza::club
