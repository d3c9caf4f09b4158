/*
 * Cuts member text down to one bounded line without control characters, and drops a leading
 * "name:" prefix from a body.
 */
#include "membertext.h"

namespace kobanza::club {

QString CleanMemberText(const QString &text, int maxChars)
{
    QString out = text.left(maxChars);
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    // Tab and the other C0 codes are removed rather than turned into blanks.
    out.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); });
    return out;
}

QString AfterClaimedName(const QString &body)
{
    const qsizetype colon = body.indexOf(u':');
    return colon < 0 ? body : body.mid(colon + 1);
}

} // namespace kobanza::club
