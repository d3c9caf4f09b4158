/*
 * Turns a margin into the report's two-digit kind code, clamped to 0..99.
 */
#include "rules/club.h"

namespace rules {

std::string MarginKind(int margin)
{
    if (margin < 0)
        margin = 0;
    if (margin > 99)
        margin = 99;
    return {char('0' + margin / 10), char('0' + margin % 10)};
}

} // namespace rules
