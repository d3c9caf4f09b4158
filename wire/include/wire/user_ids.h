#pragma once

#include <QString>

namespace kobanza::wire {

// The ID a non-member signs on with; the server gives him a temporary ID.
inline constexpr char16_t kNonMemberId[] = u"aaa00000";

// True for three lower-case ASCII letters followed by five ASCII digits.
bool IsUserIdShape(QStringView text);

// True for the temporary IDs the server gives non-members ("zzz" and five
// digits).
bool IsTemporaryId(QStringView id);

// The temporary ID of number 1 .. 99999.
QString TemporaryId(int number);

} // namespace kobanza::wire
