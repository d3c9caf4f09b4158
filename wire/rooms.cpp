/*
 * Maps two-letter room codes to kinds, captions, table counts, channel bases and tournament
 * classes through the single kRooms table. Lookups by code go through rowOf. Unknown codes give
 * RoomKind::None, class 0, or a layout with only roomCode set. LayoutOfRoom takes the club room's
 * caption from its caller and falls back to kClubRoomDefaultCaption when that caption is empty.
 */
#include "wire/rooms.h"

namespace kobanza::wire {

namespace {

struct Row {
    RoomKind kind;
    const char16_t *code;
    const char16_t *caption; // null: the club room's caption from the notice
    int tables;
    int base;
    // 1 to 5 for the tournament rooms, 9 for the league and 0 for the rest.
    int tournamentClass;
};

// Every room the client can enter; the chat room has no tables.
constexpr Row kRooms[] = {
    {RoomKind::Ranking, u"ra", u"ランキング対局室", 200, 0, 0},
    {RoomKind::General, u"gr", u"一般対局室", 80, 0, 0},
    {RoomKind::League, u"le", u"ﾘｰｸﾞ戦対局室", 100, 100, 9},
    {RoomKind::Master, u"mm", u"大会対局室", 20, 100, 1},
    {RoomKind::UpperA, u"ua", u"大会対局室", 20, 120, 2},
    {RoomKind::UpperB, u"ub", u"大会対局室", 20, 140, 3},
    {RoomKind::KyuA, u"ka", u"大会対局室", 20, 160, 4},
    {RoomKind::KyuB, u"kb", u"大会対局室", 20, 180, 5},
    {RoomKind::Club, u"sp", nullptr, 20, 200, 0},
    {RoomKind::Chat, u"ch", u"談話室", 0, 0, 0},
};

const Row *rowOf(QStringView code)
{
    for (const Row &r : kRooms)
        if (code == QStringView(r.code))
            return &r;
    return nullptr;
}

} // namespace

RoomKind RoomKindOf(QStringView code)
{
    const Row *r = rowOf(code);
    return r ? r->kind : RoomKind::None;
}

QString RoomCodeOf(RoomKind kind)
{
    // Each kind appears in one row, so the first match is the only one. RoomKind::None has no row
    // and gives an empty code.
    for (const Row &r : kRooms)
        if (r.kind == kind)
            return QString::fromUtf16(r.code);
    return {};
}

bool IsTournamentRoom(QStringView code)
{
    const int tournamentClass = TournamentClassOfRoom(code);
    // Only classes 1 to 5 count here, so the league's 9 is left out.
    // RoomLayout::isTournamentOrLeague counts any class other than 0.
    return tournamentClass >= 1 && tournamentClass <= 5;
}

bool RoomLayout::isTournamentOrLeague() const
{
    return TournamentClassOfRoom(roomCode) != 0;
}

RoomLayout LayoutOfRoom(const QString &roomCode, const QString &clubRoomCaption)
{
    RoomLayout layout;
    layout.roomCode = roomCode;
    const Row *r = rowOf(roomCode);
    if (!r)
        return layout;
    layout.caption = r->caption ? QString::fromUtf16(r->caption) : clubRoomCaption;
    // Only the club row has no caption of its own, so the default applies to it alone.
    if (!r->caption && layout.caption.isEmpty())
        layout.caption = QString::fromUtf16(kClubRoomDefaultCaption);
    layout.tables = r->tables;
    layout.channelBase = r->base;
    return layout;
}

bool IsRoomCode(QStringView code)
{
    return rowOf(code) != nullptr;
}

int TournamentClassOfRoom(QStringView code)
{
    const Row *r = rowOf(code);
    return r ? r->tournamentClass : 0;
}

} // namespace kobanza::wire
