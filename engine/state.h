// The one module-level state object behind the exported functions.
#pragma once

#include "goban.h"

namespace quorban {

// The library's single Engine (one caller at a time).
Engine &engineState();

} // namespace quorban
