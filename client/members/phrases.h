#pragma once

#include <QStringList>

namespace kobanza {

class LocalFiles;

// The registered phrase lists of the lobby and of watching.
namespace phrases {

inline constexpr int kMaxPhrases = 100;

// The default lobby phrases for a member called `name`.
QStringList DefaultLobbyPhrases(const QString &name);
QStringList DefaultWatchingPhrases();

// Writes the default lobby and watching lists when they are missing; the
// lobby list opens with the member's name from the name file.
void CreateMissingDefaults(LocalFiles &files);

// A phrase list, value by value, at most kMaxPhrases.
QStringList Load(const LocalFiles &files, const QString &name);

} // namespace phrases
} // namespace kobanza
