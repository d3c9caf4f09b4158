#pragma once

// What one window hands the next: the lobby to the match-conditions window,
// the match-conditions window (or the start window, for a game continued)
// to the game window, the lobby to the watching window.

#include "wire/lobby_lines.h"

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <array>

namespace kobanza {

// Who the two members are and what the lobby decided before the
// match-conditions window opens.
struct MatchSetup {
    enum class Role { Proposer, CounterProposer };
    Role role = Role::Proposer;

    QString ownId, ownName, ownGrade;  // the member: name and grade as his lines carry them
    int ownPoints = 0;
    QString opponentId, opponentName, opponentGrade;
    int opponentPoints = 0;

    int boardSize = 19;
    bool rankingGame = false;   // ranking room: only the main time is chosen
    bool readsHandicap = true;  // the handicap choices count (general room, or not 19 lines)
    bool casual = false;        // decided in the lobby: not rated
    bool teaching = false;

    // What the lobby hands over: the member's own code and, for a
    // counter-proposal, the received time and time-over codes.
    QString ownCode;
    QString time;
    QString timeOver;

    QChar ownTag = u'\\';       // move tags of the game protocol
    QChar opponentTag = u'$';
};

// The conditions both members agreed; what the game window starts with.
struct AgreedGame {
    QString ownCode, opponentCode, komi, time, timeOver;
    bool casual = false;
    bool newGame = true;
    int boardSize = 19;
    QString opponentId, opponentName, opponentGrade;
    QChar ownTag, opponentTag;
    // An adjourned game played on from its file (empty: a new game).
    QString resumeFile;
    // A game broken off earlier, continued from the club's copy of its moves.
    bool continueFromServer = false;
    // Pair go: the member's seat 'a'..'d' (null otherwise) and the four
    // players' names and grades by seat.
    QChar pairSeat;
    std::array<QString, 4> pairNames, pairGrades;
    bool operator==(const AgreedGame &) const = default;
};

// What the lobby hands to the watching window: the table, the two players
// as the table named them, the game so far and the room around it.
struct WatchSetup {
    QString ownId, ownName, ownGrade; // the watcher
    QString roomCode;
    int boardSize = 19;
    int channel = 0;                  // the watched table's channel
    bool sameDirection = false;       // the table plays with both boards drawn alike
    bool whileWaiting = false;        // the watcher waits at a table of his own meanwhile
    QString firstName, firstId;       // the table's first player (name without grade)
    QString secondName, secondId;
    // The game so far: entries separated by ":", the players' panels, the
    // conditions and one entry per move (tag, colour letter, code).
    QString gameText;
    QString watchersText;             // the table's watchers, names separated by ";"
    // Pair go: the four seats' players ("name grade"), seat a first; the
    // partners of seats a and c move for one colour, b and d for the other.
    std::array<QString, 4> pairPlayers;
    QList<wire::Entrant> members;     // the room's members, the watcher left out
    QMap<int, QString> waiting;       // channel -> name of the member waiting there
};

} // namespace kobanza
