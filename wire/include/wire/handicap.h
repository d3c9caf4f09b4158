#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The handicap a game is played with when the lobby or the club decides it:
// from the two members' rating points (ranking room, and the club's answer
// "teai") or from their grades (tournament and league rooms).
namespace kobanza::wire::handicap {

// Two handicap codes, each seen from the side that holds it.
struct CodePair {
    QString own;
    QString other;
    bool operator==(const CodePair &) const = default;
};

// From the points: the stronger side holds "S" and the weaker "K", with the
// digit of the handicap step + 1 ("S1"/"K1": even game, the weaker side
// takes black). Equal points count the member as the stronger side.
// Nothing when the points are too far apart for a rated game (step 9 and
// more).
std::optional<CodePair> RankingHandicap(int ownPoints, int otherPoints);

// The handicap step of two points values before it is turned into codes.
int RankingStep(int ownPoints, int otherPoints);

// A grade's value for the grade rule: 初段 1 ... 十段 10, a kyu grade k
// counts 1 - k (１級 0, ２級 -1, 12級 -11); 0 for texts of neither kind.
int GradeValue(const QString &grade);

// The grades this far apart or more cannot meet: their handicap has no
// two-character code.
inline constexpr int kTooFarGrades = 10;

struct GradeDecision {
    bool tooFar = false;  // the game is refused (kTooFarText)
    QString kind;         // "KS" lot, "hd" handicap by grades
    CodePair codes;       // set for "hd"
    QString komi;         // "K65" for the lot, else "K00"
};

// From the grades on a board of this size: equal grades draw lots with
// komi 6.5, others play without komi, the weaker side black; on 19 lines
// the difference is the number of stones. Grades ten or more apart are
// refused.
GradeDecision GradeHandicap(const QString &ownGrade, const QString &otherGrade, int boardSize);

// The club's decision for "teai": the points rule, capped at the stones
// the board takes (an even game with the weaker side black where it takes
// none). The komi is 6.5 for an even game with the stronger side black or
// a chosen colour, else none.
struct Decision {
    CodePair codes;
    QString komi;
    bool operator==(const Decision &) const = default;
};
Decision DecideByPoints(int askingPoints, int otherPoints, int boardSize);

// Texts of the panel that shows a decided handicap.
inline const QString kTooFarText = QStringLiteral("手合いに差があり過ぎ対局できません。");
inline const QString kTooFarForRatedQuestion =
    QStringLiteral("手合いが違いすぎますので、楽番対局となります。よろしいですか？");

// The heading by the kind code: "00" the club's decision, "KS" the lot,
// "hd" the grades; empty for any other kind (the heading set before stays).
QString ResultHeading(QStringView kind);
// The heading of an applicant whose conditions were accepted in a
// tournament or league room.
QString AcceptedHeading(QStringView ownCode);

} // namespace kobanza::wire::handicap
