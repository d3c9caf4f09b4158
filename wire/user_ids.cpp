/*
 * Checks and builds user ids made of three lowercase ASCII letters followed by five ASCII digits;
 * ids starting with zzz count as temporary.
 */
#include "wire/user_ids.h"

namespace kobanza::wire {

bool IsUserIdShape(QStringView text)
{
    if (text.size() != 8)
        return false;
    for (int i = 0; i < 3; ++i)
        if (text[i] < u'a' || text[i] > u'z')
            return false;
    for (int i = 3; i < 8; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

bool IsTemporaryId(QStringView id)
{
    return id.startsWith(u"zzz");
}

QString TemporaryId(int number)
{
    // Zero-pads the number to five digits, so 42 gives zzz00042.
    return QStringLiteral("zzz%1").arg(number, 5, 10, QLatin1Char('0'));
}

} // namespace kobanza::wire
