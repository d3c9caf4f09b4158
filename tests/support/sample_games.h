#pragma once

// A game on fakes: 山田 三段 ("$", black, moving first) against 佐藤 ２級
// ("\"), with every port the game window takes.
#include "game/game_window.h"
#include "ports_on_fakes.h"

namespace kobanza::testing {

inline GameSetup SampleGame(const QString &time, const QString &timeOver, const QString &room = u"gr"_qs)
{
    GameSetup s;
    s.ownId = u"abc00001"_qs;
    s.ownName = u"山田"_qs;
    s.ownGrade = u"三段"_qs;
    s.ownPoints = 2710;
    s.opponentId = u"abc00002"_qs;
    s.opponentName = u"佐藤"_qs;
    s.opponentGrade = u"２級"_qs;
    s.ownCode = u"KK"_qs;
    s.time = time;
    s.timeOver = timeOver;
    s.roomCode = room;
    return s;
}

// The ports on fakes, connected, as the game window takes them.
struct GamePortsOnFakes : PortsOnFakes {
    GamePortsOnFakes() { transport.connectToHost(QStringLiteral("club"), 7000); }
    GameWindow::Ports ports() { return {link, timers, dialogs, files, clock, &sound}; }
};

} // namespace kobanza::testing
