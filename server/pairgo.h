#pragma once

#include "gameplay.h"

#include <QList>
#include <QString>
#include <array>

namespace kobanza::club {

struct Session;

// One of the general room's two pair-go tables (channels 81 and 82): four
// seats, a and c one pair, b and d the other, and the spectators.
struct PairGoTable {
    std::array<Session *, 4> seats{};
    QList<Session *> spectators;
    bool playing = false;  // all four sat down: the game is on until its players leave
    int moves = 0;
    GameLog game;          // the club's copy, pair a/c as seat 0 and pair b/d as seat 1

    int seated() const;
    bool empty() const { return seated() == 0 && spectators.isEmpty(); }
    QList<Session *> everyone() const;
};

} // namespace kobanza::club
