// Test helpers: positions drawn as text, and a check that rebuilds every table
// of a board from its stones and compares it with what the engine holds.
#pragma once

#include "goban.h"

#include <memory>
#include <string>
#include <vector>

namespace quorban::testing {

// Rows top to bottom are y = 1..n, columns left to right x = 1..n.
// 'X' black, 'O' white, '.' or '+' empty.
std::unique_ptr<Engine> makeEngine(const std::vector<std::string> &rows);
// Runs the board steps of an analysis: chains, move maps, per-point reset,
// scratch preparation (and, when asked, the capture reading).
void analyseBoard(Engine &e, bool read = true);
// Adds relations, reach and chain links after analyseBoard.
void analyseRelations(Engine &e);

// "" when every table of g equals a fresh build from its stones; otherwise a
// description of the first difference. withMaps also compares the Toru,
// Utenai and UtuTrr maps.
std::string checkBoard(const Goban &g, bool withMaps);
// "" when the scratch board is back to the analysed position with no trial
// move applied and a table equal to a fresh build.
std::string checkScratch(const Engine &e);

} // namespace quorban::testing
