#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kobanza::wire {
struct GameLine;
}

namespace kobanza::club {

// What the club keeps of the game played at a table: its own copy of the
// moves, the colours the two seats play, and what each side said about
// the result. Seat 0 is the table's first player, seat 1 the second.
struct GameLog {
    QStringList moves;            // "K0404", "S0000": colour letter and code as the mover sent them
    std::array<QChar, 2> colour;  // 'K' or 'S' once the seat has moved; null before
    std::array<QChar, 2> tag;     // the seat's sender tag ('$' or '\\') once it has moved; null before
    QString opening;              // the second mover's opening report after "/DATA:"; empty before it
    bool casual = false;          // negotiated as "/CONDITION*@"
    QString timeCode;             // from the opening report
    QString handicapText;         // likewise ("互先", "３子局(K)", ...)
    QString komi;
    bool over = false;            // a result, a stop or an adjournment ended it
    std::array<bool, 2> left{};   // the seat left while the game went on
    std::array<bool, 2> claimedWin{};
    std::array<bool, 2> admittedLoss{};
    QString lossKind;             // the kind code of the admitted loss

    void restart(); // a new game at the same table (casual flag kept)
};

// What a game line a player sent means for the club.
struct GameEvent {
    bool movesChanged = false;
    // A result the game's own lines support: the winner's seat and the kind code.
    std::optional<int> winner;
    QString kind;
    // A win claimed alone: stored, but it changes no points.
    std::optional<int> disputedClaim;
    bool ended = false;           // stop or adjournment agreed: no result
};

// Reads one line sent by the player in `seat` into the log.
GameEvent ObserveGameLine(GameLog &log, int seat, const wire::GameLine &line);
// The player in `seat` left the table while the game went on.
void ObserveLeave(GameLog &log, int seat);

// The points a result moves: the winner's gain and the loser's loss, from
// the club's own knowledge of the game (colours, time code, points).
struct PointsChange {
    int gain = 10;
    int loss = 10;
};
PointsChange PointsFor(const GameLog &log, int winner, int winnerPoints, int loserPoints, const QString &kind);

// The handicap field of a history record for a seat: "K1"/"S1" in an even
// game, "K3" for the side with three stones, "S3" against them.
QString HandicapField(const GameLog &log, int seat);

} // namespace kobanza::club
