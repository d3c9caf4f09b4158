/*
 * Stores a ranking game's result on this machine: it adds the report to the points record, moves
 * the stored points by the report's points, sets the grade from them, and saves the opponent's
 * name.
 */
#include "game/ranking_result.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/grades.h"

#include <algorithm>

namespace kobanza {

void StoreRankingResult(LocalFiles &files, const QString &report, bool won, int reportPoints,
                        const QString &opponentName)
{
    AddPointsRecord(files, report);
    if (const auto points = files.points()) {
        const int now = std::clamp(*points + (won ? reportPoints : -reportPoints), 0, 9999);
        files.setPoints(now);
        // A result of 0 leaves the grade text unchanged; for example, 120 points and a loss worth
        // 150 clamp to 0.
        if (now > 0)
            files.setGradeText(GradeOfPoints(now));
    }
    files.writeText(files::LastOpponent, opponentName);
}

} // namespace kobanza
