#pragma once

#include "signon/screen_layout.h"

namespace kobanza {

// Reads the primary screen's size, colour depth and logical DPI through Qt.
// Without a screen (no display) the defaults of ScreenMetrics stand.
ScreenMetrics ProbeScreen();

} // namespace kobanza
