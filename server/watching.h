#pragma once

#include <QString>

namespace kobanza::club {

class ClubContext;
struct Room;
struct Session;
struct Table;

// Watchers at a table: a member who starts watching a game is sent the
// club's copy of the game so far and the table's watchers (himself among
// them, so that he counts them as the players and the lobby do); a player
// who asks for his game ("/ERRSAIKAI") is sent the copy to rebuild his
// board from. A member watches one table at a time, which he may do while
// he waits at a table of his own.
class Watching {
public:
    explicit Watching(ClubContext &club);

    // The member watches the table (granted with code 4): he leaves the
    // table he watched before, the others there are told he came.
    void watch(Session &s, Room &room, Table &t);
    // He leaves the table he watches, if any; with `announce` the others
    // there are told.
    void leave(Session &s, bool announce);
    // The copy of the game at `table` for one of its two players while it
    // goes on; anybody else is sent an empty copy.
    void answerRestoreRequest(Session &s, int table);

private:
    void sendGameCopy(Session &s, const Table &t);

    ClubContext &m_club;
};

} // namespace kobanza::club
