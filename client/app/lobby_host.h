#pragma once

// The lobby as the window switcher opens it: the controller with its ports
// from the application and its settings, its window (sized by the screen),
// and the ways out (back to the start window, or a fresh load after a
// reconnect).

#include "app/window_switcher.h"

#include <QWidget>
#include <memory>

namespace kobanza {

std::unique_ptr<QWidget> OpenLobbyWindow(AppContext &app, WindowSwitcher &switcher);

} // namespace kobanza
