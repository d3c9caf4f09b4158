#pragma once

#include <QString>

namespace kobanza {

class LocalFiles;

// Keeps a ranking game's result on this machine: the report in front of
// the results history, the own points moved by the report's points (+ for
// a win, - for a loss, kept within 0..9999) with the grade they now give,
// and the opponent's name as the last opponent.
void StoreRankingResult(LocalFiles &files, const QString &report, bool won, int reportPoints,
                        const QString &opponentName);

} // namespace kobanza
