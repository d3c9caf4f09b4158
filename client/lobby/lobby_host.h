#pragma once

// The lobby as the window switcher opens it: the controller with its ports
// from the application, its window, and the ways out (back to the start
// window, or a fresh load after a reconnect).

#include "app/window_switcher.h"
#include "files/local_files.h"
#include "lobby/lobby.h"
#include "lobby/lobby_window.h"
#include "signon/screen_layout.h"
#include "signon/screen_probe.h"

#include <memory>

namespace kobanza {

inline std::unique_ptr<QWidget> OpenLobbyWindow(AppContext &app, WindowSwitcher &switcher)
{
    LobbySettings settings;
    settings.exemptStaffId = app.settings.exemptStaffId;
    settings.wideScreen = ComputeScreenLayout(ProbeScreen()).wideLevel > 0;
    settings.clubRoomCaption = app.notice.clubRoomCaption;

    auto lobby = std::make_unique<Lobby>(app.link, app.files, app.timers, app.dialogs, app.identity, app.room,
                                         settings);
    Lobby *controller = lobby.get();
    auto window = std::make_unique<LobbyWindow>(std::move(lobby));
    QObject::connect(controller, &Lobby::leftRoom, &switcher, [&switcher] { switcher.returnToStart(); },
                     Qt::QueuedConnection);
    QObject::connect(controller, &Lobby::reloadRequested, &switcher, [&switcher] { switcher.openLobby(); },
                     Qt::QueuedConnection);
    controller->activate();
    return window;
}

} // namespace kobanza
