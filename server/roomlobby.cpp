/*
 * Keeps the rooms by code, with each room's sessions and its entrants list, and handles the
 * lobby's talk. join creates a room the first time someone logs in to it. leave and forget remove
 * a session's pointers, and forget sweeps every room and table. enterEntrants and leaveEntrants
 * keep the inEntrants flag and the list in step and tell the room. All talk text is cleaned and
 * limited to kMaxTalkChars. The "ch" room ignores the refusal mark, sends private talk only to its
 * receiver, and does not tell others who is talking.
 */
#include "roomlobby.h"

#include "clubcontext.h"
#include "membertext.h"
#include "session.h"
#include "wire/lobby_lines.h"

namespace kobanza::club {

namespace {
// Longest talk text kept after cleaning.
constexpr int kMaxTalkChars = 500;
} // namespace

RoomLobby::RoomLobby(ClubContext &club)
    : m_club(club)
{
}

Room &RoomLobby::join(Session &s)
{
    // A room is built with Room::make only when the first member joins it.
    auto roomIt = m_rooms.find(s.room);
    if (roomIt == m_rooms.end())
        roomIt = m_rooms.emplace(s.room, Room::make(s.room)).first;
    Room &room = roomIt->second;
    room.sessions.append(&s);
    return room;
}

void RoomLobby::leave(Session &s)
{
    // The member is taken out of the entrants list first, while the room can still be found
    // through s.room.
    leaveEntrants(s);
    auto room = m_rooms.find(s.room);
    if (room != m_rooms.end())
        room->second.sessions.removeAll(&s);
}

int RoomLobby::forget(Session &s)
{
    int found = 0;
    for (auto &[code, room] : m_rooms) {
        // removeAll returns how many entries it removed, so the total counts every list and seat
        // that still held the session.
        found += int(room.sessions.removeAll(&s) + room.entrants.removeAll(&s));
        for (auto &[channel, t] : room.tables) {
            found += int(t.spectators.removeAll(&s));
            if (t.first == &s) {
                t.first = nullptr;
                ++found;
            }
            if (t.second == &s) {
                t.second = nullptr;
                ++found;
            }
        }
    }
    // The session's own flags are reset even when no list named it.
    s.inEntrants = false;
    s.seatChannel = s.watchChannel = 0;
    return found;
}

Session *RoomLobby::sessionOf(const QString &room, const QString &userId)
{
    auto r = m_rooms.find(room);
    if (r == m_rooms.end())
        return nullptr;
    for (Session *s : r->second.sessions)
        if (s->userId == userId && !s->closing)
            return s;
    return nullptr;
}

// ---------------------------------------------------------------- entrants

wire::Entrant RoomLobby::entrantOf(const Session &s) const
{
    wire::Entrant e;
    e.userId = s.userId;
    // The refusal mark takes precedence over the talking mark.
    if (s.refusesTalk)
        e.mark = u'\\';
    else if (s.talking)
        e.mark = u'C';
    e.name = s.display;
    return e;
}

void RoomLobby::enterEntrants(Session &s, bool announceToSelf)
{
    // Guards against duplicate entries in the list.
    if (s.inEntrants)
        return;
    // operator[] default-constructs a Room if the code is missing, instead of going through
    // Room::make.
    Room &room = m_rooms[s.room];
    s.inEntrants = true;
    room.entrants.append(&s);
    // Unless announceToSelf is set, the arriving member is left out of the broadcast.
    m_club.broadcast(room, wire::EntrantArrivedLine(entrantOf(s)), announceToSelf ? nullptr : &s);
}

void RoomLobby::leaveEntrants(Session &s)
{
    if (!s.inEntrants)
        return;
    Room &room = m_rooms[s.room];
    s.inEntrants = false;
    room.entrants.removeAll(&s);
    m_club.broadcast(room, wire::LobbyOutLine(s.userId));
}

void RoomLobby::lobbyIn(Session &s, const QString &rest)
{
    // "@" ID name ["\"] " " grade: only the refusal mark is taken from the client.
    if (s.room != u"ch")
        s.refusesTalk = rest.mid(9).contains(u'\\');
    s.talking = false;
    enterEntrants(s, true);
}

void RoomLobby::sendPicture(Session &s)
{
    Room &room = m_rooms[s.room];
    QList<wire::Entrant> entrants;
    for (const Session *e : room.entrants)
        entrants.append(entrantOf(*e));
    m_club.send(s, wire::EntrantListLine(entrants));
    // Vacant tables and tables with a finished game are not sent.
    for (const auto &[channel, t] : room.tables)
        if (t.state != Table::State::Vacant && !t.finished())
            m_club.send(s, t.statusLine());
}

// ---------------------------------------------------------------- talk

void RoomLobby::talk(Session &s, const QString &rest)
{
    // Talk from non-members is dropped without an answer.
    if (!s.member)
        return; // members only
    if (rest.startsWith(u'@')) {
        talkPrivately(s, rest);
        return;
    }
    const QString text = CleanMemberText(AfterClaimedName(rest), kMaxTalkChars);
    m_club.broadcast(m_rooms[s.room], wire::RoomTalkLine(s.talkName + u':' + text), nullptr, s.room != u"ch");
}

void RoomLobby::talkPrivately(Session &s, const QString &rest)
{
    const bool chatRoom = s.room == u"ch";
    // The receiver ID is the eight characters after "@".
    const QString receiverId = rest.mid(1, 8);
    Session *receiver = sessionOf(s.room, receiverId);
    // In the chat room, a receiver's refusal is ignored.
    if (!receiver || receiver == &s || (receiver->refusesTalk && !chatRoom))
        return;
    // The lobby puts its own ID after the receiver's; the chat room does not.
    const QString body = (!chatRoom && rest.mid(9, 8) == s.userId) ? rest.mid(17) : rest.mid(9);
    const QString text = CleanMemberText(AfterClaimedName(body), kMaxTalkChars);
    // True only when both were already talking, so the others are told only when a private talk
    // begins.
    const bool wasTalking = s.talking && receiver->talking;
    s.talking = receiver->talking = true;
    if (chatRoom) {
        m_club.send(*receiver, wire::ChatRoomPrivateTalkLine(receiverId, s.talkName + u':' + text));
        return;
    }
    const QString full = wire::PrivateTalkLine(receiverId, s.userId, s.talkName + u':' + text);
    m_club.send(*receiver, full);
    m_club.send(s, full);
    if (!wasTalking) {
        // The others learn only who talks with whom, never what is said.
        QList<Session *> others = m_rooms[s.room].sessions;
        others.removeAll(receiver);
        // The others get the same line with empty text. The sender is also passed to be left out.
        m_club.sendToEach(others, wire::PrivateTalkLine(receiverId, s.userId, {}), &s, true);
    }
}

void RoomLobby::endTalk(Session &s, const QString &rest)
{
    // The sender stops talking even when no receiver is named or found.
    s.talking = false;
    if (!rest.startsWith(u'@'))
        return;
    const QString receiverId = rest.mid(1, 8);
    Session *receiver = sessionOf(s.room, receiverId);
    if (!receiver || receiver == &s)
        return;
    const QString line = wire::TalkEndLine(receiverId, s.userId);
    // In the chat room only the receiver is told. Elsewhere the whole room except the sender gets
    // the line.
    if (s.room == u"ch")
        m_club.send(*receiver, line);
    else
        m_club.broadcast(m_rooms[s.room], line, &s, true);
}

} // namespace kobanza::club
