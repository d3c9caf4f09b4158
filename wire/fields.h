#pragma once

#include <QString>
#include <algorithm>

// Helpers of the line builders (not part of the library's interface).
namespace kobanza::wire::detail {

// A number in a fixed-width field of decimal digits, zero-padded and held
// to what the field can show (0 .. 10^width - 1), so that a field never
// pushes the ones after it.
inline QString fixedDigits(int value, int width)
{
    int limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    return QStringLiteral("%1").arg(std::clamp(value, 0, limit - 1), width, 10, QLatin1Char('0'));
}

} // namespace kobanza::wire::detail
