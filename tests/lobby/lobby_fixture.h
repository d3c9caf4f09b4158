#pragma once

#include "fakes.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/link.h"
#include "lobby/lobby.h"
#include "session/program_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kobanza::testing {

// A lobby on fakes: an in-memory connection, manual timers, scripted
// dialogs and a temporary data directory.
class LobbyFixture : public ::testing::Test {
protected:
    LobbyFixture()
    {
        transport.connectToHost(QStringLiteral("club"), 7000);
        identity.userId = QStringLiteral("abc00001");
        identity.handleName = QStringLiteral("山田");
        identity.gradeText = QStringLiteral("三段");
    }

    Lobby &open(const QString &roomCode, LobbySettings settings = {})
    {
        room.roomCode = roomCode;
        lobby = std::make_unique<Lobby>(link, files, timers, dialogs, identity, room, std::move(settings));
        return *lobby;
    }

    // Lines the server sends in one read, each ended by CR LF.
    void serverSends(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += cp932::encode(l) + "\r\n";
        transport.queueRead(bytes);
    }

    // What the lobby sent since the last call.
    QStringList sent()
    {
        const QStringList all = transport.sentLines();
        const QStringList fresh = all.mid(m_seen);
        m_seen = int(all.size());
        return fresh;
    }

    void feed(const QStringList &lines)
    {
        for (const QString &l : lines)
            lobby->handleLine(l);
    }

    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    Link link{transport, dialogs, files};
    Identity identity;
    RoomState room;
    std::unique_ptr<Lobby> lobby;

private:
    int m_seen = 0;
};

} // namespace kobanza::testing
