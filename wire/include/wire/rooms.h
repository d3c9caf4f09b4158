#pragma once

#include <QString>

namespace kobanza::wire {

// The club's rooms, each named on the wire by a two-letter code ("ra",
// "gr", ...). A code is parsed once into its kind; code that asks what
// a room is asks the kind, never the letters.
enum class RoomKind {
    None, // no room, or an unknown code
    Ranking, // "ra": the ranking room
    General, // "gr": the general room (other board sizes, pair go)
    League, // "le": the league room
    Master, // "mm": tournament, masters' class
    UpperA, // "ua": tournament, upper dan class A
    UpperB, // "ub": tournament, upper dan class B
    KyuA, // "ka": tournament, kyu class A
    KyuB, // "kb": tournament, kyu class B
    Club, // "sp": the club room
    Chat, // "ch": the chat room, without tables
};

RoomKind RoomKindOf(QStringView code);
// The code of a room kind; empty for None.
QString RoomCodeOf(RoomKind kind);

inline bool IsRankingRoom(QStringView code)
{
    return RoomKindOf(code) == RoomKind::Ranking;
}
inline bool IsGeneralRoom(QStringView code)
{
    return RoomKindOf(code) == RoomKind::General;
}
inline bool IsLeagueRoom(QStringView code)
{
    return RoomKindOf(code) == RoomKind::League;
}
inline bool IsClubRoom(QStringView code)
{
    return RoomKindOf(code) == RoomKind::Club;
}
inline bool IsChatRoom(QStringView code)
{
    return RoomKindOf(code) == RoomKind::Chat;
}
// The five classes of the tournament rooms ("mm", "ua", "ub", "ka", "kb").
bool IsTournamentRoom(QStringView code);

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

    bool isRanking() const { return IsRankingRoom(roomCode); }
    bool isGeneral() const { return IsGeneralRoom(roomCode); }
    bool isLeague() const { return IsLeagueRoom(roomCode); }
    bool isChatRoom() const { return IsChatRoom(roomCode); }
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
