/*
 * Maps a room code to its RoomLayout by looking it up in a fixed list of codes, each giving a
 * caption, a table count and a channel base. isTournamentOrLeague tests six of the listed codes.
 */
#include "lobby/room_layout.h"

namespace kobanza {

bool RoomLayout::isTournamentOrLeague() const
{
    return roomCode == u"le" || roomCode == u"mm" || roomCode == u"ua" || roomCode == u"ub" ||
        roomCode == u"ka" || roomCode == u"kb";
}

RoomLayout LayoutOfRoom(const QString &roomCode, const QString &clubRoomCaption)
{
    struct Row {
        const char16_t *code;
        const char16_t *caption;
        int tables;
        int base;
    };
    static const Row kRooms[] = {
        {u"ra", u"ランキング対局室", 200, 0},
        {u"gr", u"一般対局室", 80, 0},
        {u"le", u"ﾘｰｸﾞ戦対局室", 100, 100},
        {u"mm", u"大会対局室", 20, 100},
        {u"ua", u"大会対局室", 20, 120},
        {u"ub", u"大会対局室", 20, 140},
        {u"ka", u"大会対局室", 20, 160},
        {u"kb", u"大会対局室", 20, 180},
        {u"sp", nullptr, 20, 200},
    };
    for (const Row &r : kRooms) {
        if (roomCode != QStringView(r.code))
            continue;
        RoomLayout layout;
        layout.roomCode = roomCode;
        // The "sp" row has no caption of its own, so it takes the caller's caption, and a fixed
        // caption when that is empty too.
        layout.caption = r.caption ? QString::fromUtf16(r.caption) : clubRoomCaption;
        if (!r.caption && layout.caption.isEmpty())
            layout.caption = QStringLiteral("同好会対局室");
        layout.tables = r.tables;
        // Example: "le" has base 100, so its table 5 is channel 105.
        layout.channelBase = r.base;
        return layout;
    }
    // An unmatched code keeps tables at 0, so tableOfChannel gives 0 for every channel and the
    // room has no rows.
    RoomLayout none;
    none.roomCode = roomCode;
    return none;
}

} // namespace kobanza
