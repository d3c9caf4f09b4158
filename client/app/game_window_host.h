#pragma once

// The game window as the window switcher opens it: the controller with its
// ports from the application, its view, and the ways out (the lobby, the
// start window, another game with the same opponent).

#include "app/window_switcher.h"
#include "game/game_window.h"
#include "game/game_window_view.h"

#include <memory>

namespace kobanza {

inline std::unique_ptr<QWidget> OpenGameWindow(AppContext &app, WindowSwitcher &switcher, const AgreedGame &game)
{
    auto controller = std::make_unique<GameWindow>(
        GameWindow::Ports{app.link, app.timers, app.dialogs, app.files, app.clock, app.sound},
        MakeGameSetup(game, app.identity, app.room));
    GameWindow *c = controller.get();
    auto window = std::make_unique<GameWindowView>(std::move(controller));
    QObject::connect(c, &GameWindow::toLobby, &switcher, [&switcher] { switcher.openLobby(); }, Qt::QueuedConnection);
    QObject::connect(c, &GameWindow::toStart, &switcher, [&switcher] { switcher.returnToStart(); },
                     Qt::QueuedConnection);
    QObject::connect(c, &GameWindow::anotherGame, &switcher,
                     [&switcher](const AgreedGame &next) { switcher.openGame(next); }, Qt::QueuedConnection);
    c->start();
    return window;
}

} // namespace kobanza
