#pragma once

#include "room.h"

#include <QString>
#include <map>

namespace kobanza::wire {
struct Entrant;
}

namespace kobanza::club {

class ClubContext;
struct Session;

// The members of each room: who is in it, the entrants list of its lobby
// in the order they came, and the talk of the lobby (room talk to all,
// private talk to one, of which the others learn only who talks with whom).
class RoomLobby {
public:
    explicit RoomLobby(ClubContext &club);

    // The rooms by their code, each made at the first login to it.
    std::map<QString, Room> &rooms() { return m_rooms; }
    // The member joins his room after his login, and leaves it (and its
    // entrants list) when his connection goes.
    Room &join(Session &s);
    void leave(Session &s);
    // The last step of a member's going, after the parts gave up what he
    // held: no list of any room (its members, its entrants, the seats and
    // watchers of its tables) names him any more. Returns how many places
    // still did (0 when the parts had taken him off everywhere).
    int forget(Session &s);

    // The entrants list: the room is told who arrives and who goes.
    void enterEntrants(Session &s, bool announceToSelf);
    void leaveEntrants(Session &s);
    // "/LOBYIN": back in the entrants list; only the refusal mark is taken
    // from the client.
    void lobbyIn(Session &s, const QString &rest);

    // "/LOBYCHAT;" text or "@" receiver ...: members only.
    void talk(Session &s, const QString &rest);
    // "/CHATEND;@" receiver: the private talk ends.
    void endTalk(Session &s, const QString &rest);

    // The room as it stands, as at login: the entrants and the tables in use.
    void sendPicture(Session &s);

private:
    void talkPrivately(Session &s, const QString &rest);
    Session *sessionOf(const QString &room, const QString &userId);
    wire::Entrant entrantOf(const Session &s) const;

    ClubContext &m_club;
    std::map<QString, Room> m_rooms;
};

} // namespace kobanza::club
