#pragma once

#include <QString>
#include <array>
#include <optional>

// Server addresses travel scrambled (in the notice file and in the address
// files): each character is shifted up by the entry of this table at its
// position. The club server's notice writer uses the same table.
namespace kobanza::scramble {

inline constexpr int kMaxAddressLength = 15;
inline constexpr std::array<int, kMaxAddressLength> kTable = {1, 0, 1, 12, 1, 0, 12, 1, 0, 1, 12, 0, 1, 1, 0};

// Scrambled -> plain host. Characters past the table's length are taken as
// they stand; a character that would fall below code 1 is dropped.
QString descramble(const QString &scrambled);

// Plain host -> scrambled form, or nothing when the result would be unsafe
// in the notice file: longer than the table, outside ASCII, holding a
// separator ("y", ";", CR, LF, a comma or a double quote) or beginning with "n".
std::optional<QString> scramble(const QString &plain);

} // namespace kobanza::scramble
