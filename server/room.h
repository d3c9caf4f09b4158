#pragma once

#include "gameplay.h"
#include "postreview.h"

#include <QList>
#include <QString>
#include <map>

namespace kobanza::club {

struct Session;

// A table (channel) of a room and the people at it.
struct Table {
    enum class State { Vacant, Waiting, Negotiating, Playing };

    int channel = 0;
    State state = State::Vacant;
    Session *first = nullptr;   // the waiting member, then the first player
    Session *second = nullptr;  // the applicant, then the second player
    QString firstId, firstDisplay, secondId, secondDisplay;
    int firstPoints = 0;
    QList<Session *> spectators;

    // What the waiting member offered.
    bool sameDirection = false;
    QString options;            // waiting options field ("%21234", "#13", ...)
    QString resumeOpponent;     // set for the resumption of an adjourned game
    int moves = 0;
    Agreement agreement;        // how far the two agreed their game
    GameLog game;               // the club's copy of the game being played
    ReviewState review;         // the players' review once their game has ended
    std::array<qint64, 2> leftAtMs{}; // when a player left the running game (0: at his seat)

    int people() const;
    // A game is played here and has not ended: its players may come back to it.
    bool gameGoesOn() const { return state == State::Playing && !game.over; }
    // The game played here has ended. Unless its players review it
    // (postreview.h), the table is free: the room sees it vacant, and
    // whoever takes it up (release()) ends the finished game's hold on it.
    // Until then its players may still talk and agree another game at it.
    bool finished() const { return state == State::Playing && game.over; }
    // 9, 13 or 21 as the waiting member offered, else 19.
    int boardSize() const;
    QList<Session *> everyone() const;
    void clear();
    // Nobody is at the table any more: the seat and the watch of everybody
    // at it end (their sessions no longer name it), and it is cleared.
    void release();

    // The table-status line the room is sent for this table: a finished
    // game's table is vacant; a game's people are its two seats (a player
    // whose line broke included, as the lobby counts the spectators beyond
    // two) and the spectators. A table in review shows the review, open to
    // others or not.
    QString statusLine() const;
};

// A game room: its sessions, the entrants list in arrival order and its tables.
struct Room {
    QString code;
    int firstChannel = 0;       // accepted channels (none for the chat room)
    int lastChannel = -1;
    QList<Session *> sessions;
    QList<Session *> entrants;
    std::map<int, Table> tables; // only tables that were ever used

    bool acceptsChannel(int channel) const { return channel >= firstChannel && channel <= lastChannel; }
    Table &table(int channel);

    static Room make(const QString &code);
};

} // namespace kobanza::club
