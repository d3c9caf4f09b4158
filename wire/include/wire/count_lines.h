#pragma once

#include "wire/match_codes.h"

#include <QString>
#include <QStringView>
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

} // namespace kobanza::wire::count
