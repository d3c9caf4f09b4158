/*
 * Shifts each character of an address by the table value for its position: scramble adds the value
 * and descramble subtracts it. scramble refuses any input whose result would fall outside one
 * printable field, and descramble drops characters that fall to zero or below.
 */
#include "wire/scramble.h"

namespace kobanza::scramble {

QString descramble(const QString &scrambled)
{
    QString host;
    host.reserve(scrambled.size());
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        // Positions at or past kMaxAddressLength are not shifted.
        const int shift = i < kMaxAddressLength ? kTable[size_t(i)] : 0;
        const int code = scrambled[i].unicode() - shift;
        if (code >= 1)
            host.append(QChar(char16_t(code)));
    }
    return host;
}

std::optional<QString> scramble(const QString &plain)
{
    if (plain.isEmpty() || plain.size() > kMaxAddressLength)
        return std::nullopt;
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const int code = plain[i].unicode() + kTable[size_t(i)];
        // Plain characters must be above space, and shifted ones must stay at or below '~'.
        if (plain[i].unicode() < 0x21 || code > 0x7E)
            return std::nullopt;
        const QChar c{char16_t(code)};
        if (c == u'y' || c == u';' || c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return std::nullopt;
        out.append(c);
    }
    // A result starting with 'n' is refused too.
    if (out.startsWith(u'n'))
        return std::nullopt;
    return out;
}

} // namespace kobanza::scramble
