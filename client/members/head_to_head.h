#pragma once

#include <QString>
#include <QStringList>

namespace kobanza {

// The member's games against one opponent, from his results history (a
// run of records, each beginning with "-" for a win or "+" for a loss).
// A record is used when its opponent part (from its 17th character, the
// grade removed) equals the opponent's plain handle.
struct HeadToHead {
    static inline const QString kNone = QStringLiteral("この方との対局はありません。");

    QStringList lines; // one per game, then the totals; kNone alone without games
    int wins = 0;
    int losses = 0;

    static HeadToHead from(const QString &history, const QString &plainHandle);
    // The records of a history, in order.
    static QStringList records(const QString &history);
    // One game's line, e.g. "2026年12月13日(日)黒：互先   コ　ミ：白半目   ○中押し".
    static QString gameLine(const QString &record);
};

} // namespace kobanza
