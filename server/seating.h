#pragma once

#include "wire/table_text.h"

#include <QString>

namespace kobanza::wire {
struct TableEntry;
}

namespace kobanza::club {

class ClubContext;
class Referee;
class RoomLobby;
class SeatReturn;
class Watching;
struct Room;
struct Session;
struct Table;

// The seats of the tables: a member sits down at a vacant table to wait, a
// second one applies, the two agree a game (their negotiation lines go to
// each other only) and play it; members leave their seats, and what a
// member says at his table is heard by the others there.
class Seating {
public:
    Seating(ClubContext &club, RoomLobby &lobby, Watching &watching, SeatReturn &seatReturn, Referee &referee);

    // A table entry ("/" or "#" + channel ...): wait, apply, come back to
    // one's game, or watch. Granted by "/CHANNELIN:" and a code.
    void enter(Session &s, const wire::TableEntry &entry);
    // The member gives his seat up; with `announce` the others at the
    // table are told. `broken`: his line broke (he did not leave on purpose).
    void leaveSeat(Session &s, bool announce, bool broken = false);
    // Back to the lobby's list: a waiting member keeps his table (he may
    // watch a game while he waits); any other seat is given up.
    void leaveUnlessWaiting(Session &s);
    // "/CHANNELOUT" + suffix: the member leaves his table and the table he
    // watches; "*" and "%" take him back to the lobby.
    void channelOut(Session &s, const QString &suffix);
    // "/FIGHT" + board suffix: the negotiated game begins.
    void fight(Session &s, const QString &suffix);

    // "/TEAIGIME": the handicap the club decides from the two members' points.
    void decide(Session &s, const wire::DecisionRequest &request);
    // A negotiation line goes to the other member at the table only
    // (false: not at a table being negotiated, the line is table talk).
    bool relayNegotiation(Session &s, const QString &text, const wire::TableText &said);
    // What the member says goes to the others at the table that hears him,
    // and to the referee.
    void talk(Session &s, const QString &text, const wire::TableText &said);

private:
    void sitToWait(Session &s, Room &room, Table &t, const wire::TableEntry &entry);
    void apply(Session &s, Room &room, Table &t);
    void grant(Session &s, const Table &t, int code);

    ClubContext &m_club;
    RoomLobby &m_lobby;
    Watching &m_watching;
    SeatReturn &m_seatReturn;
    Referee &m_referee;
};

} // namespace kobanza::club
