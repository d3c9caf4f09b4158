#pragma once

#include <QString>
#include <optional>

namespace kobanza {

// One line of member data from the club's member script: full name,
// handle, points, wins, losses, an unused field, the second profile item
// and the rank number, separated by commas.
struct MemberData {
    QString fullName;
    QString handleName;
    int points = 0;
    int wins = 0;
    int losses = 0;
    QString profileItem;
    int rankNo = 0;
};

// Nothing unless the body is exactly one such line (a trailing line break
// allowed) with eight fields whose numbers read as numbers.
std::optional<MemberData> ParseMemberData(const QString &body);

} // namespace kobanza
