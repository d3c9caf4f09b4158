#pragma once

// The watching window as the program opens it: the controller with its
// ports from the application and its view. `back` runs when the watcher
// leaves for the lobby, with a line the lobby must still read (or empty).

#include "app/window_switcher.h"
#include "game/watching.h"
#include "game/watching_view.h"

#include <functional>
#include <memory>

namespace kobanza {

inline std::unique_ptr<WatchingView> OpenWatchingWindow(AppContext &app, const WatchSetup &setup,
                                                        std::function<void(const QString &)> back)
{
    auto controller = std::make_unique<Watching>(
        Watching::Ports{app.link, app.timers, app.dialogs, app.files, app.clock, app.sound}, setup);
    Watching *c = controller.get();
    auto window = std::make_unique<WatchingView>(std::move(controller));
    QObject::connect(c, &Watching::toLobby, window.get(), std::move(back), Qt::QueuedConnection);
    c->start();
    return window;
}

} // namespace kobanza
