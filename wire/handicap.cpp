/*
 * Works out handicaps between two members, either from points through RankingStep or from grade
 * texts through GradeValue, and builds the "S"/"K" code pairs and komi codes for the result.
 * RankingStep divides the points gap by a rule that depends on the bands of the stronger and
 * weaker side. RankingHandicap and DecideByPoints turn that step into codes with the member's own
 * code first. The two heading functions pick the message for a decision kind or an own code.
 */
#include "wire/handicap.h"

#include "wire/match_codes.h"

#include <cstdlib>

namespace kobanza::wire::handicap {

namespace {

enum class Band { Lower, Middle, Upper };

// Upper starts at 2780 and Middle at 960, the lowest points of 四段 and 10級 in the grade table.
Band bandOf(int points)
{
    if (points >= 2780)
        return Band::Upper;
    if (points >= 960)
        return Band::Middle;
    return Band::Lower;
}

// Floor division, so that a negative dividend never rounds towards an
// even game.
int floorDiv(int a, int b)
{
    // C++ truncates -7 / 2 to -3, and the adjustment makes it -4.
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Indexed by dan minus one and matched against the first character of a dan grade.
constexpr char16_t kDanNumerals[] = u"初二三四五六七八九十";

} // namespace

int RankingStep(int ownPoints, int otherPoints)
{
    // Equal points count the member as the stronger side.
    const bool ownStronger = ownPoints >= otherPoints;
    const int s = ownStronger ? ownPoints : otherPoints;
    const int w = ownStronger ? otherPoints : ownPoints;
    const int d = s - w;
    const Band bs = bandOf(s);
    const Band bw = bandOf(w);
    int h = 0;
    // Within one band the gap is divided by a fixed step, truncating: two Middle players 500 apart
    // give 500 / 210 = 2. Across bands a formula in both points is used. For s=3000 and w=2000
    // (Upper over Middle) it gives floorDiv(4555, 1050) = 4. The last branch can only be Middle
    // over Lower, since s is never in a weaker band than w.
    if (bs == bw)
        h = d / (bs == Band::Upper ? 350 : bs == Band::Middle ? 210 : 140);
    else if (bs == Band::Upper && bw == Band::Middle)
        h = floorDiv(3 * s - 5 * w + 5555, 1050);
    else if (bs == Band::Upper && bw == Band::Lower)
        h = floorDiv(6 * s - 15 * w - 2295 + 18200, 2100);
    else
        h = floorDiv(2 * s - 3 * w + 957, 420);
    return h < 0 ? 0 : h;
}

std::optional<CodePair> RankingHandicap(int ownPoints, int otherPoints)
{
    const int h = RankingStep(ownPoints, otherPoints);
    // A step of 9 or more gives no pair; otherwise the digit is step + 1, so step 0 gives S1/K1.
    if (h >= 9)
        return std::nullopt;
    const QString digit = QString::number(h + 1);
    const QString strong = u'S' + digit;
    const QString weak = u'K' + digit;
    // The member's own code comes first: 'S' when ownPoints is at least otherPoints.
    if (ownPoints >= otherPoints)
        return CodePair{strong, weak};
    return CodePair{weak, strong};
}

int GradeValue(const QString &grade)
{
    // Dan grades map to 1..10 from their first character and kyu grades to 1 - k, so 1級 is 0 and
    // 20級 is -19. This lets dan and kyu grades be compared by subtraction.
    if (grade.contains(u'段')) {
        if (grade.isEmpty())
            return 0;
        for (int i = 0; i < 10; ++i)
            if (grade[0] == QChar(kDanNumerals[i]))
                return i + 1;
        return 0;
    }
    if (!grade.contains(u'級'))
        return 0;
    int k = 0;
    // A three-character kyu grade needs two leading digits, so "12級" gives -11. A two-character
    // one takes one digit, with full-width digits narrowed. Other lengths give 0, the same value
    // as an unknown grade.
    if (grade.size() == 3) {
        bool ok = false;
        k = grade.left(2).toInt(&ok);
        if (!ok)
            return 0;
    } else if (grade.size() == 2) {
        char16_t c = grade[0].unicode();
        if (c >= 0xFF10 && c <= 0xFF19)
            c = char16_t(c - 0xFF10 + u'0');
        if (c < u'0' || c > u'9')
            return 0;
        k = c - u'0';
    } else {
        return 0;
    }
    return 1 - k;
}

GradeDecision GradeHandicap(const QString &ownGrade, const QString &otherGrade, int boardSize)
{
    GradeDecision out;
    const int g = GradeValue(ownGrade) - GradeValue(otherGrade);
    // A gap of kTooFarGrades or more in either direction returns with only tooFar set.
    if (g >= kTooFarGrades || g <= -kTooFarGrades) {
        out.tooFar = true;
        return out;
    }
    if (g == 0) {
        out.kind = QStringLiteral("KS");
        out.komi = QStringLiteral("K65");
        return out;
    }
    out.kind = QStringLiteral("hd");
    out.komi = QStringLiteral("K00");
    const int n = std::abs(g);
    // Stones only where the board takes that many; otherwise the weaker
    // side takes black in an even game.
    const int digit = (n >= 2 && n <= codes::MaxStones(boardSize) && boardSize == 19) ? n : 1;
    const QString d = QString::number(digit);
    out.codes = g > 0 ? CodePair{u'S' + d, u'K' + d} : CodePair{u'K' + d, u'S' + d};
    return out;
}

Decision DecideByPoints(int askingPoints, int otherPoints, int boardSize)
{
    const int h = RankingStep(askingPoints, otherPoints);
    // The stone count is step + 1, capped at the board's MaxStones. A count below 2 becomes digit
    // 1 and keeps komi K65; 2 or more use K00.
    const int stones = h + 1 <= codes::MaxStones(boardSize) ? h + 1 : codes::MaxStones(boardSize);
    const QString digit = QString::number(stones >= 2 ? stones : 1);
    const bool askingStronger = askingPoints >= otherPoints;
    Decision out;
    out.codes = askingStronger ? CodePair{u'S' + digit, u'K' + digit} : CodePair{u'K' + digit, u'S' + digit};
    out.komi = stones >= 2 ? QStringLiteral("K00") : QStringLiteral("K65");
    return out;
}

QString ResultHeading(QStringView kind)
{
    if (kind == u"00")
        return QStringLiteral("コンピュータ判定の結果手合いは次の通りです。");
    if (kind == u"KS")
        return QStringLiteral("にぎりの結果手合いは次の通りです。");
    if (kind == u"hd")
        return QStringLiteral("ハンディ判定の結果手合いは次の通りです。");
    return {};
}

// Only the own codes KK and SS get the nigiri heading; every other code gets the handicap heading.
QString AcceptedHeading(QStringView ownCode)
{
    if (ownCode == u"KK" || ownCode == u"SS")
        return QStringLiteral("対局が受け入れられました。にぎりの結果手合いは次の通りです。");
    return QStringLiteral("対局が受け入れられました。ハンディ判定の結果手合いは次の通りです。");
}

} // namespace kobanza::wire::handicap
