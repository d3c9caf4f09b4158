#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The lines of watching a game that are not game lines: the table's
// watchers that the club sends a member who starts watching, and the
// watcher leaving for the lobby when a new game takes the table.
namespace kobanza::wire {

// "KSS" + the watchers' names, each ended by ";".
QString WatchersLine(const QStringList &names);
// The names of a line that begins with "KSS"; blank names are skipped.
std::optional<QStringList> ParseWatchersLine(QStringView line);

// "/EXITKANSEN#:": the watcher goes back to the lobby.
QString ExitWatchingLine();
bool IsExitWatching(QStringView line);

} // namespace kobanza::wire
