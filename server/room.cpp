/*
 * Implements a table's helpers and room creation. A table counts its people, reads its board size
 * from the waiting options, and resets itself to an empty state while keeping its channel. release
 * also clears the seat and watch channels of every session still at the table. statusLine builds
 * the line the room sees for a table. Room::table creates a table the first time its channel is
 * used, and Room::make takes a room's channel range from its layout.
 */
#include "room.h"

#include "session.h"
#include "wire/negotiation.h"
#include "wire/rooms.h"
#include "wire/table_status.h"

namespace kobanza::club {

int Table::people() const
{
    // A seat counts only while its session pointer is set. Spectators are added on top.
    return (first ? 1 : 0) + (second ? 1 : 0) + int(spectators.size());
}

int Table::boardSize() const
{
    // Reads the board size from the waiting options. When nothing can be parsed, 19 is used.
    return wire::ParseFightArgument(options).value_or(19);
}

QList<Session *> Table::everyone() const
{
    QList<Session *> out;
    if (first)
        out.append(first);
    if (second)
        out.append(second);
    // The order is first player, second player, then the spectators.
    out.append(spectators);
    return out;
}

void Table::clear()
{
    // Everything is reset except the channel, which keeps the table tied to its key in the room's
    // map.
    const int keep = channel;
    *this = Table();
    channel = keep;
}

void Table::release()
{
    // everyone() is read before clear() empties the lists. A session's seat or watch is reset only
    // if it still names this table.
    for (Session *s : everyone()) {
        if (s->seatChannel == channel)
            s->seatChannel = 0;
        if (s->watchChannel == channel)
            s->watchChannel = 0;
    }
    clear();
}

QString Table::statusLine() const
{
    wire::TableStatus status;
    status.channel = channel;
    // During play both seats are counted even if a player's pointer is null.
    status.people = state == State::Playing ? 2 + int(spectators.size()) : people();
    // Only the channel and the people count are set here, so the line carries the default state.
    if (finished() && !review.on)
        return wire::TableStatusLine(status); // vacant
    switch (state) {
    case State::Vacant:
        status.state = wire::TableStatus::State::Vacant;
        break;
    case State::Waiting:
        // A waiting table that names an opponent to resume is shown as adjourned.
        status.state = resumeOpponent.isEmpty() ? wire::TableStatus::State::Waiting
                                                : wire::TableStatus::State::Adjourned;
        break;
    case State::Negotiating:
        status.state = wire::TableStatus::State::Negotiating;
        break;
    case State::Playing:
        status.state = !finished()          ? wire::TableStatus::State::Playing
                       : review.othersMayJoin ? wire::TableStatus::State::Reviewing
                                              : wire::TableStatus::State::ReviewingAlone;
        break;
    }
    status.firstId = firstId;
    status.firstDisplay = firstDisplay;
    status.secondId = secondId;
    status.secondDisplay = secondDisplay;
    status.firstPoints = firstPoints;
    status.sameDirection = sameDirection;
    status.options = options;
    status.resumeOpponent = resumeOpponent;
    status.moves = moves;
    return wire::TableStatusLine(status);
}

Table &Room::table(int channel)
{
    // try_emplace default-constructs a Table only when the channel is missing. Only a new table
    // needs its channel set.
    auto [it, inserted] = tables.try_emplace(channel);
    if (inserted)
        it->second.channel = channel;
    return it->second;
}

Room Room::make(const QString &code)
{
    Room r;
    r.code = code;
    const wire::RoomLayout layout = wire::LayoutOfRoom(code);
    // A layout with no tables leaves firstChannel 0 and lastChannel -1, so acceptsChannel rejects
    // every channel.
    if (layout.tables > 0) {
        r.firstChannel = layout.firstChannel();
        r.lastChannel = layout.lastChannel();
    }
    return r;
}

} // namespace kobanza::club
