#pragma once

// A member's program against the real kobanza-club over loopback TCP: its
// own data directory, a real socket and manual timers, and the way tests
// let the sockets work between the manual seconds.

#include "club_harness.h"

#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "link/link.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/grades.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace kobanza::testing {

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
        if (roomCode == u"ra")
            link.sendMessage(wire::RankingLoginLine({who.id, who.points, 0, who.handle, {}, {}, {}}));
        else
            link.sendMessage(roomCode + u';' + who.id + u';' + who.handle + u' ' + identity.gradeText);
        return true;
    }

    // What a raw line client does, for the shared steps of the harness
    // (AgreeGame): send a line, and wait for one that holds `text`.
    void send(const QString &line) { link.sendMessage(line); }
    bool waitFor(const QString &text) { return waitLine(text, [] {}); }

    // Reads the lines that arrive until one holds `text`; `pump` moves the
    // programs on between the reads. False when it never came.
    bool waitLine(const QString &text, const std::function<void()> &pump)
    {
        bool seen = false;
        return PumpUntil([&] {
            link.poll([&](const QString &line) {
                seen = seen || line.contains(text);
                return true;
            });
            return seen;
        }, pump);
    }
};

} // namespace kobanza::testing
