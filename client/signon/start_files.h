#pragma once

#include <QString>

class QDate;

namespace kobanza {

class LocalFiles;

// The data files the start window looks after before anything is shown.

// A first run (no user ID file yet): colours, first-run month, game
// phrases, web base, record format, removable drive, the record folders
// and the saved-record count.
void PrepareFirstRun(LocalFiles &files, const QDate &today, const QString &webHome);

// Every start: display settings with their defaults, a tournament class
// that has lapsed, old names of the record format, and a web base that is
// no web address (replaced by `webHome`).
void RestoreStartDefaults(LocalFiles &files, const QDate &today, const QString &webHome);

} // namespace kobanza
