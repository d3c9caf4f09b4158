#include "signon/screen_probe.h"

#include <QGuiApplication>
#include <QScreen>

namespace kobanza {

ScreenMetrics ProbeScreen()
{
    ScreenMetrics m;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return m;
    const QRect geometry = screen->geometry();
    m.width = geometry.width();
    m.height = geometry.height();
    m.colourDepth = screen->depth();
    // A scaled desktop shows as a device pixel ratio or as a larger logical DPI.
    m.logicalDpi = screen->logicalDotsPerInch() * screen->devicePixelRatio();
    return m;
}

} // namespace kobanza
