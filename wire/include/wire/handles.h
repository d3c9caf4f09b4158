#pragma once

#include <QString>
#include <QStringList>

namespace kobanza::wire {

// Texts a handle (the name a member is shown by) must not hold.
//
// The client refuses to sign on with a handle from the member data that
// holds any of these (" 対 " with its blanks: a bare "対" may stand in a
// name); the club's member store refuses them too.
const QStringList &SignOnForbiddenTexts();
bool HandleRefusedAtSignOn(const QString &handle);

// The status words of table-status lines, in the order the lobby tests
// them ("nfight" and "nkentou" contain "fight" and "kentou").
const QStringList &TableStatusWords();

// What the club server lets into the lines it writes: the sign-on texts,
// a bare "対" (it splits the two players of a game line), the status words
// (so that a name never reads as one) and every separator of the lines
// (blanks, "*", ",", quotes, brackets). The first forbidden text a handle
// holds, or an empty text when it holds none.
QString ForbiddenTextInHandle(const QString &handle);

// A guest's self-chosen name made safe for the server's lines: control
// characters, separators and forbidden words removed, at most `maxBytes`
// bytes in CP932; "ゲスト" when nothing is left.
QString CleanGuestName(const QString &name, int maxBytes = 12);

} // namespace kobanza::wire
