#pragma once

// A member's program against the real kobanza-club over loopback TCP: its
// own data directory, a real socket and manual timers, and the way tests
// let the sockets work between the manual seconds.

#include "../server/club_harness.h"

#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "link/link.h"
#include "signon/program_state.h"
#include "wire/grades.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace kobanza::testing {

// Lets the sockets work for a few milliseconds, then runs `eachSecond`
// (the programs' manual clocks move on), until `done`, within a bound
// that only a broken run reaches. The manual ticks (and their keep-alives)
// stay far below the server's flood limit.
inline bool PumpUntil(const std::function<bool()> &done, const std::function<void()> &eachSecond)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < club::testing::kWaitMs) {
        QEventLoop wait;
        QTimer::singleShot(5, &wait, &QEventLoop::quit);
        wait.exec();
        eachSecond();
        if (done())
            return true;
    }
    return false;
}

struct ClubProgram {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    QtTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    Link link{transport, dialogs, files};
    Identity identity;
    RoomState room;

    // Connects to the club's game server, waits for the greeting and sends
    // the login line of the room; false when the greeting never came.
    bool signOn(quint16 port, const club::testing::TestMember &who, const QString &roomCode)
    {
        identity.userId = who.id;
        identity.handleName = who.handle;
        identity.gradeText = GradeOfPoints(who.points);
        identity.points = who.points;
        room.roomCode = roomCode;
        link.setServerHost(QStringLiteral("127.0.0.1"));
        link.setServerPort(port);
        link.connectServer();
        QByteArray greeting;
        if (!PumpUntil([&] {
                QByteArray chunk;
                transport.readAll(chunk);
                greeting += chunk;
                return greeting.contains("SelectCorner");
            }, [] {}))
            return false;
        link.sendMessage(roomCode + u';' + who.id + u';' + who.handle + u' ' + identity.gradeText);
        return true;
    }
};

} // namespace kobanza::testing
