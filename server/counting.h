#pragma once

#include "wire/count_lines.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace kobanza::club {

// A game's final position as the club rebuilds it from its own copy of the
// moves, seen from black's side.
struct FinalPosition {
    int size = 19;
    QVector<int> colours;   // the engine's: 0 empty, 1 black, 2 white; row by row from the top
    int capturedBlack = 0;  // black stones taken during the game
    int capturedWhite = 0;
};

// Replays the moves as the players sent them ("K0404", "S0000") after the
// handicap stones. Each player sends his moves as the opponent's board
// shows them; when the two boards are drawn from opposite sides, black's
// moves are turned back to black's side first. Entries that do not read,
// passes and moves onto a stone are skipped, as a replay does.
FinalPosition RebuildFinalPosition(const QStringList &moves, int size, int handicapStones, bool oppositeBoards);

// The club's own count of a final position with the engine (Japanese
// counting, the komi of the code). Nothing when the engine cannot decide
// every region, fails or answers what cannot be.
std::optional<wire::count::Outcome> CountFinalPosition(const FinalPosition &position, const QString &komiCode);

// The engine's judgement of a position, called in the order the clients
// call it, and checked.
wire::count::EngineJudgement JudgePosition(int size, const QVector<int> &colours);

} // namespace kobanza::club
