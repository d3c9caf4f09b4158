#pragma once

#include <QString>

namespace kobanza::club {

// Text a member sent that the server puts into its own lines: no line
// breaks, bounded length. At most maxChars characters; breaks become blanks
// and other control characters (NUL, VT, ESC, DEL, C1) are removed.
QString CleanMemberText(const QString &text, int maxChars);

// The text after the client's own name: "name:text" -> "text".
QString AfterClaimedName(const QString &body);

} // namespace kobanza::club
