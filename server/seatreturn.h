#pragma once

#include <QString>

namespace kobanza::club {

class ClubContext;
class Referee;
class RoomLobby;
class Watching;
struct Room;
struct Session;
struct Table;

// A player whose connection broke in the middle of a game keeps his seat:
// the opponent is not told that he left, and when he connects again and
// asks for his table he sits down at it again and the game goes on. When
// the last player's line breaks the club keeps the game (its copy of the
// moves included) while the players may come back, and settles it when
// they do not. A player who leaves his table on purpose frees it as before.
class SeatReturn {
public:
    SeatReturn(ClubContext &club, RoomLobby &lobby, Watching &watching, Referee &referee);

    // The member's seat is kept if his line breaks now: a game goes on at
    // his table and the other player is still there.
    bool keepsSeatOnDrop(const Session &s) const;
    // When the member asks for the table of a game that goes on and whose
    // seat of his ID is empty, he takes it again (true) and is no entrant
    // of the lobby any more.
    // Whether `s` is the player a game still going on at `t` keeps a seat for.
    bool mayReturn(const Session &s, const Table &t) const;
    bool returnToSeat(Session &s, Table &t);
    // The member left his seat: from now on the game may be settled
    // without him.
    void noteLeaving(const Session &s, Table &t);
    // Settles the games a player left longer ago than the club keeps them
    // (the program calls it every few seconds).
    void settleInterrupted();

private:
    void settleLeftGame(const QString &roomCode, Room &room, Table &t, int gone);

    ClubContext &m_club;
    RoomLobby &m_lobby;
    Watching &m_watching;
    Referee &m_referee;
};

} // namespace kobanza::club
