#pragma once

#include "wire/match_codes.h"

#include <QString>
#include <QStringView>
#include <QVector>
#include <optional>

// Counting a finished game: the arithmetic both the players' clients and
// the club server do, and the lines a count sends.
namespace kobanza::wire::count {

// What the board holds at the end of the count. Prisoners are the stones
// each side has taken: black's are captured white stones.
struct Tally {
    int blackTerritory = 0;
    int whiteTerritory = 0;
    int blackPrisoners = 0;
    int whitePrisoners = 0;
};

struct Outcome {
    codes::KomiCount komi;
    int blackTotal = 0;
    int whiteTotal = 0;
    bool blackWins = false;
    QString line;      // "黒半目勝ち", "ジゴ白勝ち", "白3目半勝ち"
    QString blackText; // "黒半目勝ち。"
    QString whiteText; // "白半目負け。"
    QString kind;      // "半目", "3目半", "12目"
    QString kindCode;  // the result report's two characters: "00" for half a point, else the margin
    const QString &textFor(bool black) const { return black ? blackText : whiteText; }
};

// What the engine says about a final position.
struct EngineJudgement {
    // 0 every region decided, 1 a region undecided, -1 not run, -2 failed.
    int result = -2;
    // The verdict of every point, row by row from the top, each row from
    // the left (index (y - 1) * size + (x - 1)): 1 black territory,
    // 2 white territory, 3 or 6 dead stone, 9 live stone, others nothing.
    QVector<int> status;
};

// Checks an engine's answer: a result other than 0 or 1, statuses that are
// not the documented codes or do not fit the point (a stone's verdict on
// an empty point), or undecided points in a "decided" answer all count as
// a failure (-2). Colours are the engine's: 0 empty, 1 black, 2 white.
EngineJudgement CheckedJudgement(EngineJudgement j, int size, const QVector<int> &colours);

// Adds a decided judgement to the tally: each territory point, and each
// dead stone twice for the other side (a point of territory and a prisoner).
void AddJudgement(Tally &tally, const QVector<int> &status, const QVector<int> &colours);

// Japanese counting: territory + prisoners + komi; a drawn count goes to
// white (by half a point, or as "ジゴ" without komi).
Outcome Decide(const Tally &tally, QStringView komiCode);

// Lines of the count.
QString CannotCountLine(); // "/FUNOUKIFU": the engine left a region undecided
QString CountFailedLine(); // "/FUSEIKIFU": the engine failed
QString HandCountLine(const QString &resultText); // "/TEKEISAN" + text
// "/END/KEISANKATI" + user ID + report + "@" + text, "/END/KEISANMAKE" + user ID + report.
QString WinByCountLine(const QString &userId, const QString &report, const QString &resultText);
QString LossByCountLine(const QString &userId, const QString &report);

struct Verdict {
    bool won = false;
    QString userId;
    QString report;     // empty outside ranking games
    QString resultText; // a win's text; empty for a loss
};
// Finds a verdict anywhere in a message (relayed ones start with the
// sender's name and ":"). Nothing for other messages.
std::optional<Verdict> ParseVerdict(QStringView message);
// The text of a "/TEKEISAN" line.
std::optional<QString> ParseHandCount(QStringView message);
bool IsCannotCount(QStringView message);
bool IsCountFailed(QStringView message);

// A count line as its sender wrote it, read from its start (the club reads
// the lines its players send; talk that quotes a keyword is no count line).
struct CountLine {
    enum class Kind { Verdict, HandCount, CannotCount, CountFailed };
    Kind kind = Kind::Verdict;
    Verdict verdict;     // Kind::Verdict
    QString handText;    // Kind::HandCount: the result text counted by hand
};
std::optional<CountLine> ParseCountText(QStringView text);

} // namespace kobanza::wire::count
