#pragma once

#include <QString>

namespace kobanza {

// What a room code fixes in the lobby: its caption, how many tables it has
// and which server channels are its tables.
struct RoomLayout {
    QString roomCode;
    QString caption;
    int tables = 0;      // table indexes 1 .. tables
    int channelBase = 0; // channel of table t is t + channelBase

    // Table index of a channel, or 0 when the channel is not one of this
    // room's tables.
    int tableOfChannel(int channel) const
    {
        const int t = channel - channelBase;
        return t >= 1 && t <= tables ? t : 0;
    }
    int channelOfTable(int table) const { return table + channelBase; }

    bool isRanking() const { return roomCode == u"ra"; }
    bool isGeneral() const { return roomCode == u"gr"; }
    bool isLeague() const { return roomCode == u"le"; }
    bool isTournamentOrLeague() const;
};

// The layout of a room code. `clubRoomCaption` is the club room's caption
// from the notice. An unknown code gives a room without tables.
RoomLayout LayoutOfRoom(const QString &roomCode, const QString &clubRoomCaption = {});

} // namespace kobanza
