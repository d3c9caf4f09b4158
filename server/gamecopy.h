#pragma once

#include <QString>

namespace kobanza::wire {
struct GameCopy;
}

namespace kobanza::club {

struct GameLog;

// The club's copy of the game in `log`, as its players and watchers are
// given it. The panels come from the opening report; without one they are
// made of the two players' display names (seat 0 black until the seats'
// colours are known).
wire::GameCopy CopyOfGame(const GameLog &log, const QString &firstDisplay, const QString &secondDisplay);

} // namespace kobanza::club
