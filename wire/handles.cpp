/*
 * Checks member handles and guest names against the texts that the server's lines reserve.
 * HandleRefusedAtSignOn checks only the sign-on list. ForbiddenTextInHandle reports the first hit
 * from that list, then from the reserved words, the single separators and the control characters.
 * CleanGuestName strips characters and words until none of these remain, within a CP932 byte
 * limit. All lists are function-local statics built on first use.
 */
#include "wire/handles.h"

#include "wire/cp932.h"

namespace kobanza::wire {

namespace {

// Single characters among the forbidden texts of the server's lines.
const QString &separatorCharacters()
{
    // Includes the full-width space and the corner brackets as well as ASCII marks.
    static const QString chars = QStringLiteral("/$\\!#%?:;@-+,*\"() 　「」");
    return chars;
}

// Words (more than one character, or a character that is no separator).
const QStringList &forbiddenWords()
{
    // Reserved words plus the table status words, which CleanGuestName removes from guest names.
    static const QStringList words = [] {
        QStringList out = {QStringLiteral("対"), QStringLiteral("段"), QStringLiteral("級"),
                           QStringLiteral("位"), QStringLiteral("師範"), QStringLiteral("nage"),
                           QStringLiteral("DATA")};
        out += TableStatusWords();
        return out;
    }();
    return words;
}

} // namespace

const QStringList &SignOnForbiddenTexts()
{
    // Here 対 appears only with spaces around it, so a handle with a bare 対 passes sign-on but is
    // still reported by ForbiddenTextInHandle.
    static const QStringList texts = {
        QStringLiteral(" 対 "), QStringLiteral("段"), QStringLiteral("級"), QStringLiteral("位"),
        QStringLiteral("師範"), QStringLiteral("nage"), QStringLiteral("/"), QStringLiteral("$"),
        QStringLiteral("\\"), QStringLiteral("!"), QStringLiteral("#"), QStringLiteral("%"),
        QStringLiteral("?"), QStringLiteral(":"), QStringLiteral(";"), QStringLiteral("@"),
        QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("DATA")};
    return texts;
}

bool HandleRefusedAtSignOn(const QString &handle)
{
    for (const QString &text : SignOnForbiddenTexts())
        if (handle.contains(text))
            return true;
    return false;
}

const QStringList &TableStatusWords()
{
    static const QStringList words = {QStringLiteral("vacant"), QStringLiteral("wait"),
                                      QStringLiteral("utikake"), QStringLiteral("fight"),
                                      QStringLiteral("shori"), QStringLiteral("nego"),
                                      QStringLiteral("end"), QStringLiteral("kentou")};
    return words;
}

QString ForbiddenTextInHandle(const QString &handle)
{
    for (const QString &text : SignOnForbiddenTexts())
        if (handle.contains(text))
            return text;
    for (const QString &word : forbiddenWords())
        if (handle.contains(word))
            return word;
    for (const QChar c : separatorCharacters())
        if (handle.contains(c))
            return QString(c);
    for (const QChar c : handle)
        if (c.unicode() < 0x20)
            return QString(c);
    return {};
}

QString CleanGuestName(const QString &name, int maxBytes)
{
    QString out;
    for (const QChar c : name) {
        // Drops C0 and C1 control characters and separators. The loop stops at the first character
        // that would push the CP932 length past maxBytes, so that character and everything after
        // it are lost.
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || separatorCharacters().contains(c))
            continue;
        if (cp932::byteLength(out + c) > maxBytes)
            break;
        out.append(c);
    }
    // Removing one word may join the halves of another ("enwaitd"): repeat
    // until none is left.
    for (bool again = true; again;) {
        again = false;
        for (const QString &word : forbiddenWords())
            if (out.contains(word)) {
                out.remove(word);
                again = true;
            }
    }
    // When every character was removed, the fixed default name is returned instead of an empty
    // one.
    return out.isEmpty() ? QStringLiteral("ゲスト") : out;
}

} // namespace kobanza::wire
