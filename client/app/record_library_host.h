#pragma once

// The record library ("棋譜検討") as the window switcher opens it: the
// controller with its ports and the folder that stands for removable media,
// and its window; "終了" reloads the start window.

#include "app/window_switcher.h"

#include <QWidget>
#include <memory>

namespace kobanza {

std::unique_ptr<QWidget> OpenRecordLibrary(AppContext &app, WindowSwitcher &switcher, const QString &sgfPath = {});

} // namespace kobanza
