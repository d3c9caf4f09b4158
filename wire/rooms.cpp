#include "wire/rooms.h"

namespace kobanza::wire {

namespace {

struct Row {
    const char16_t *code;
    const char16_t *caption; // null: the club room's caption from the notice
    int tables;
    int base;
    int tournamentClass;
};

// Every room the client can enter; the chat room has no tables.
constexpr Row kRooms[] = {
    {u"ra", u"ランキング対局室", 200, 0, 0},
    {u"gr", u"一般対局室", 80, 0, 0},
    {u"le", u"ﾘｰｸﾞ戦対局室", 100, 100, 9},
    {u"mm", u"大会対局室", 20, 100, 1},
    {u"ua", u"大会対局室", 20, 120, 2},
    {u"ub", u"大会対局室", 20, 140, 3},
    {u"ka", u"大会対局室", 20, 160, 4},
    {u"kb", u"大会対局室", 20, 180, 5},
    {u"sp", nullptr, 20, 200, 0},
    {u"ch", u"談話室", 0, 0, 0},
};

const Row *rowOf(QStringView code)
{
    for (const Row &r : kRooms)
        if (code == QStringView(r.code))
            return &r;
    return nullptr;
}

} // namespace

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
