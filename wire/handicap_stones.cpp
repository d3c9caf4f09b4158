/*
 * Converts handicap choices and stone points from the rules layer into Qt types, and turns a
 * Handicap into its display text and back. The texts use the full-width digits in kDigits, and
 * only three-stone games carry a suffix telling where the third stone goes.
 */
#include "wire/handicap_stones.h"

#include "rules/handicap.h"

namespace kobanza {

namespace {
// Indexed by stone count, so at(3) is the full-width 3.
const QString kDigits = QStringLiteral("０１２３４５６７８９");
} // namespace

QList<int> HandicapChoices(int boardSize)
{
    const std::vector<int> choices = rules::HandicapChoices(boardSize);
    return QList<int>(choices.begin(), choices.end());
}

QList<BoardPoint> HandicapPoints(const Handicap &h, int boardSize)
{
    QList<BoardPoint> points;
    for (const rules::Point &p : rules::HandicapPoints(boardSize, h.stones, h.thirdOnFarCorner))
        points.append({p.x, p.y});
    return points;
}

QString HandicapText(const Handicap &h)
{
    // Counts outside 2..9 all show as 互先, which HandicapFromText reads back as a default Handicap.
    if (h.stones < 2 || h.stones > 9)
        return QStringLiteral("互先");
    QString text = kDigits.at(h.stones) + QStringLiteral("子局");
    if (h.stones == 3)
        text += h.thirdOnFarCorner ? QStringLiteral("(K)") : QStringLiteral("(S)");
    return text;
}

std::optional<Handicap> HandicapFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QStringLiteral("互先"))
        return Handicap{};
    for (int stones = 2; stones <= 9; ++stones) {
        const QString base = kDigits.at(stones) + QStringLiteral("子局");
        // A bare text sets thirdOnFarCorner true, so "３子局" and "３子局(K)" read the same; only "(S)"
        // gives false.
        if (t == base)
            return Handicap{stones, true};
        if (stones == 3 && t == base + QStringLiteral("(K)"))
            return Handicap{3, true};
        if (stones == 3 && t == base + QStringLiteral("(S)"))
            return Handicap{3, false};
    }
    return std::nullopt;
}

} // namespace kobanza
