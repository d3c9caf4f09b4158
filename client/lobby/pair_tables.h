#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <array>

namespace kobanza {

// One of the general room's two pair-go tables as the lobby shows it.
struct PairTable {
    enum class Status { Vacant, Gathering, Playing, Processing };
    int number = 0;                  // 1 or 2
    Status status = Status::Vacant;
    std::array<QString, 4> labels;   // seats a .. d: name and grade, empty when free
    std::array<QString, 4> ids;      // their user IDs (not shown)
    bool blue = false;               // seats blue while playing or processed, red while gathering
    QString spectators;              // number of spectators, empty when none
    QString moves;                   // the move count (3 characters)
    // A watcher's view: seat b hidden, seat a tells him he watches.
    bool watching = false;

    QString statusText() const;      // "空席", "募集中", "対局中", "処理中"
    bool allSeated() const;
    bool noneSeated() const;
    bool operator==(const PairTable &) const = default;
};

// What the four clients of a pair game each work out from the four seat
// labels and the day of the month: the codes seen from one seat, the komi,
// the colour text and the move tags.
struct PairStart {
    QString ownCode, opponentCode, komi;
    QString colourText;
    QChar ownTag, opponentTag;
    double difference = 0; // pair a/c's average grade less pair b/d's
    int handicap = 0;      // n
};
// Grade number of a seat label (the grade from the numeral before "段" or
// "級"): "初段" 20 .. "十段" 29, a kyu grade k 20 - k. "師範" counts above
// 十段 (30); a label without a readable grade counts as 初段 (20).
int PairGradeNumber(const QString &label);
PairStart DecidePairStart(const std::array<QString, 4> &labels, int ownSeat, QDate today);

} // namespace kobanza
