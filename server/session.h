#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

class QTcpSocket;

namespace kobanza::club {

// One client connection of the game server and, after its login line, the
// member it speaks for. Names and IDs here come from the member store (or,
// for a non-member watcher, from the server's own temporary ID), never from
// what the client writes later.
struct Session {
    QTcpSocket *socket = nullptr;
    QHostAddress peer;
    QString peerKey;          // address as counted for the per-address limit
    QByteArray input;         // received bytes not yet ended by CR

    // Flood control: lines counted in the current one-second window.
    qint64 windowStartMs = 0;
    int linesInWindow = 0;
    qint64 connectedMs = 0;
    qint64 lastLineMs = 0;

    bool loggedIn = false;
    bool closing = false;     // dropped; no more reading or writing
    bool detached = false;    // already removed from its room and table

    QString userId;
    bool member = false;      // false: non-member watcher with a "zzz" ID
    QString room;             // room code
    QString talkName;         // the name before ":" in talk lines
    QString display;          // name, blank, grade (ranking room: name+grade, blank, rank)
    int points = 0;
    bool refusesTalk = false;
    bool talking = false;     // in a private talk ("C" in the entrants list)
    bool inEntrants = false;

    int seatChannel = 0;      // table where the member waits or plays (0: none)
    int watchChannel = 0;     // table the member watches (0: none)
    // Pair go (PairGo keeps these and the tables' lists together): a
    // member looks at a pair table by entering its channel, and from there
    // takes a seat or watches; he sits or watches at one pair table at a time.
    int pairEntered = 0;      // pair-go table 1 or 2 whose channel he entered last (0: none)
    int pairTable = 0;        // pair-go table where he sits or watches (0: none)
    int pairSeat = -1;        // his seat there, 0 .. 3 for a .. d (-1: none or watching)

    // The stored games of the tournament records this connection was
    // listed, newest first: "/RQEKIF" numbers count in this list.
    QList<qint64> listedRecords;
    bool recordsListed = false;
};

} // namespace kobanza::club
