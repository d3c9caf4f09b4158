#pragma once

#include <QString>

namespace kobanza::wire {

// What a room code fixes: the lobby's caption, how many tables it has and
// which server channels are its tables. The club server accepts table
// entries only on these channels.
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
    bool acceptsChannel(int channel) const { return tableOfChannel(channel) != 0; }
    int firstChannel() const { return channelBase + 1; }
    int lastChannel() const { return channelBase + tables; }

    bool isRanking() const { return roomCode == u"ra"; }
    bool isGeneral() const { return roomCode == u"gr"; }
    bool isLeague() const { return roomCode == u"le"; }
    bool isChatRoom() const { return roomCode == u"ch"; }
    bool isTournamentOrLeague() const;
};

// The caption of the club room when the notice names none.
inline constexpr char16_t kClubRoomDefaultCaption[] = u"同好会対局室";

// The layout of a room code. `clubRoomCaption` is the club room's caption
// from the notice. An unknown code gives a room without tables.
RoomLayout LayoutOfRoom(const QString &roomCode, const QString &clubRoomCaption = {});

// "ra", "gr", "le", "mm", "ua", "ub", "ka", "kb", "sp" and "ch".
bool IsRoomCode(QStringView code);

// The tournament class of a room code: 1 mm, 2 ua, 3 ub, 4 ka, 5 kb,
// 9 le, 0 for every other room.
int TournamentClassOfRoom(QStringView code);

} // namespace kobanza::wire
