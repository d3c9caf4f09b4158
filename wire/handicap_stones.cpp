#include "wire/handicap_stones.h"

namespace kobanza {

namespace {
const QString kDigits = QStringLiteral("０１２３４５６７８９");

struct StarLines {
    int nearLine;
    int farLine;
};

std::optional<StarLines> starLines(int boardSize)
{
    switch (boardSize) {
    case 9: return StarLines{3, 7};
    case 13: return StarLines{4, 10};
    case 19: return StarLines{4, 16};
    default: return std::nullopt;
    }
}
} // namespace

QList<int> HandicapChoices(int boardSize)
{
    if (boardSize == 19)
        return {2, 3, 4, 5, 6, 7, 8, 9};
    if (boardSize == 9 || boardSize == 13)
        return {2, 3, 4};
    return {};
}

QList<BoardPoint> HandicapPoints(const Handicap &h, int boardSize)
{
    const auto star = starLines(boardSize);
    if (!star || !HandicapChoices(boardSize).contains(h.stones))
        return {};
    const int n = star->nearLine;
    const int f = star->farLine;
    const int m = 10; // the middle line, 19 lines only
    QList<BoardPoint> points{{n, f}, {f, n}};
    if (h.stones == 3) {
        points.append(h.thirdOnFarCorner ? BoardPoint{f, f} : BoardPoint{n, n});
        return points;
    }
    if (h.stones == 2)
        return points;
    points.append({f, f});
    points.append({n, n});
    if (h.stones >= 6 && h.stones != 5) {
        points.append({n, m});
        points.append({f, m});
    }
    if (h.stones == 8 || h.stones == 9) {
        points.append({m, n});
        points.append({m, f});
    }
    if (h.stones == 5 || h.stones == 7 || h.stones == 9)
        points.append({m, m});
    return points;
}

QString HandicapText(const Handicap &h)
{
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
