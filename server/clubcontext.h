#pragma once

#include "room.h"
#include "session.h"

#include <QList>
#include <QString>
#include <map>

namespace kobanza::club {

struct ClubConfig;
class MemberStore;

// What the parts of the game server reach the server through: its
// configuration, the member store, the clock, sending lines to members, and
// the rooms (their members, entrants and tables).
class ClubContext {
public:
    virtual const ClubConfig &config() const = 0;
    virtual MemberStore &members() = 0;
    // Milliseconds since the epoch.
    virtual qint64 now() const = 0;

    // One line to one member, ended and encoded as the wire wants it.
    virtual void send(Session &to, const QString &line) = 0;
    // One line to each of `targets` but `except`, encoded once; with
    // `skipRefusers`, not to those who refuse talk. A member dropped
    // meanwhile (a slow reader) is skipped, not a fault.
    virtual void sendToEach(const QList<Session *> &targets, const QString &line, const Session *except = nullptr,
                            bool skipRefusers = false) = 0;

    // The rooms by their code; a room exists from the first login to it.
    virtual std::map<QString, Room> &rooms() = 0;

    // --- built on the above

    // The member's room (he is logged in to it).
    Room &roomOf(const Session &s) { return rooms()[s.room]; }
    void broadcast(Room &room, const QString &line, const Session *except = nullptr, bool skipRefusers = false)
    {
        sendToEach(room.sessions, line, except, skipRefusers);
    }
    // The table's status line to its room.
    void announceTable(Room &room, const Table &table) { broadcast(room, table.statusLine()); }
    // A member's text to the others at a table, after his display name.
    void relayAt(const Table &table, const Session &from, const QString &text);

protected:
    ~ClubContext() = default;
};

} // namespace kobanza::club
