#pragma once

// The handicap stones are shared with kobanza-club, which rebuilds a
// game's final position to count it.
#include "wire/handicap_stones.h"
