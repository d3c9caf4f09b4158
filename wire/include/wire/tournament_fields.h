#pragma once

#include "wire/game_lines.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace kobanza::wire {

// What the end lines of a tournament game carry after the user ID: the
// mark ("○" won, "×" lost), the date fields and the record of the result
// report (handicap code, komi, kind code), then the opponent's display
// name (name, a blank and his grade). No points travel with them.
QString TournamentFieldsText(const ResultReport &r);
// The fields as a result report (points 0); nothing when the mark or the
// report's head is malformed.
std::optional<ResultReport> ParseTournamentFields(QStringView text);

} // namespace kobanza::wire
