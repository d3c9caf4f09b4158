#pragma once

#include <QString>
#include <optional>

// The game server's port travels in the notice file as two characters
// c1 c2 after "TOLVAR": port = code(c1) * 100 + code(c2) - kPortOffset.
// Both characters are printable ASCII, so the client can read them as
// plain characters. The club server's notice writer uses encodePort.
namespace kobanza::portcode {

inline constexpr int kPortOffset = 1000;

inline std::optional<QString> encodePort(int port)
{
    if (port < 1 || port > 65535)
        return std::nullopt;
    const int value = port + kPortOffset;
    int c1 = value / 100;
    int c2 = value % 100;
    if (c2 < 0x21) { // borrow one hundred: c2 becomes 100..126
        c1 -= 1;
        c2 += 100;
    }
    if (c1 < 0x21 || c1 > 0x7E || c2 < 0x21 || c2 > 0x7E)
        return std::nullopt;
    QString out;
    out.append(QChar(char16_t(c1)));
    out.append(QChar(char16_t(c2)));
    return out;
}

// The two characters after "TOLVAR" -> port, or nothing outside 1..65535.
inline std::optional<int> decodePort(QChar c1, QChar c2)
{
    const int port = int(c1.unicode()) * 100 + int(c2.unicode()) - kPortOffset;
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace kobanza::portcode
