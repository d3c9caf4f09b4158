#pragma once

#include <QString>

namespace kobanza {

// Where the data files live: $KOBANZA_HOME when set, otherwise the
// per-user application data folder.
QString dataDirectoryPath();

// Creates the directory (owner-only) when missing and checks that it can be
// written. Returns an empty text on success, otherwise the Japanese message
// to show before the program ends.
QString prepareDataDirectory(const QString &path);

} // namespace kobanza
