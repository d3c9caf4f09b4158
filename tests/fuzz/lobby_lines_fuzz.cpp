// The lobby's recognition of what the server sends, in every kind of room.
#include "lobby/lobby_messages.h"
#include "wire/cp932.h"
#include "wire/rooms.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kobanza;
    // Six room layouts are built once, on the first call, and reused for every input.
    static const wire::RoomLayout rooms[] = {
        wire::LayoutOfRoom(QStringLiteral("ra")), wire::LayoutOfRoom(QStringLiteral("gr")),
        wire::LayoutOfRoom(QStringLiteral("le")), wire::LayoutOfRoom(QStringLiteral("mm")),
        wire::LayoutOfRoom(QStringLiteral("sp")), wire::LayoutOfRoom(QStringLiteral("ch")),
    };
    const QString line = cp932::decode(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The same decoded line is recognised under each layout with a fresh Context, so nothing
    // carries over between rooms or inputs; the results are discarded.
    for (const wire::RoomLayout &room : rooms) {
        lobbymsg::Context context;
        context.room = &room;
        context.userId = QStringLiteral("abc12345");
        (void)lobbymsg::Recognize(line, context);
    }
    return 0;
}
