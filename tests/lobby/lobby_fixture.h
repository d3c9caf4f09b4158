#pragma once

#include "lobby/lobby.h"
#include "ports_on_fakes.h"
#include "session/program_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace kobanza::testing {

// A lobby on fakes: an in-memory connection, manual timers, scripted
// dialogs and a temporary data directory.
class LobbyFixture : public ::testing::Test, protected PortsOnFakes {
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
    void serverSends(const QStringList &lines) { receive(lines); }

    void feed(const QStringList &lines)
    {
        for (const QString &l : lines)
            lobby->handleLine(l);
    }

    Identity identity;
    RoomState room;
    std::unique_ptr<Lobby> lobby;
};

} // namespace kobanza::testing
