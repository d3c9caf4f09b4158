#pragma once

// The settings window as the window switcher opens it: the controller with
// its ports, its window, and the two windows it opens itself (the profile
// entry and the phrase registration), each in front of it until closed.

#include "app/window_switcher.h"

#include <QWidget>
#include <memory>

namespace kobanza {

std::unique_ptr<QWidget> OpenSettingsWindow(AppContext &app, WindowSwitcher &switcher);

} // namespace kobanza
