#pragma once

#include "board/handicap.h"
#include "records/record_file.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kobanza {

// A game as an SGF file holds it.
struct SgfRecord {
    int boardSize = 19;
    QDate date;    // DT, ISO form; none when unknown
    QString place; // PC; none when empty
    QString blackName, blackGrade, whiteName, whiteGrade; // grades as the club names them ("三段")
    QString komiCode = QStringLiteral("K00");
    QString timeCode;     // "10".."50" minutes, "NH", "00" or empty: no TM
    QString timeOverCode; // "CC": thirty-second byo-yomi
    Handicap handicap;    // HA and AB from two stones on
    std::optional<int> blackSeconds, whiteSeconds; // BL, WL
    QString resultText;   // the Japanese result; RE in SGF form, the text in C
    QList<Move> moves;    // passes included; as black sees the board
};

// "黒中押し勝ち。" B+R, "白時間切れ勝ち。" W+T, "黒3目半勝ち。" B+3.5,
// "白半目負け。" B+0.5, "ジゴ白勝ち" 0; empty when the text names no result.
QString SgfResult(const QString &resultText);

// The place of a game by its room and board ("ランキング対局室", "一般対局室",
// "ﾘｰｸﾞ戦対局室", "９路盤対局室" ...); empty for none.
QString SgfPlace(const QString &roomCode, int boardSize);

// A player text or name label ("黒：山田 三段") as name and grade, split at
// the last blank; the colour prefix is dropped. In the ranking room the
// label shows the place instead of the grade and the name carries the
// grade ("山田三段 2位"): the place is dropped and the grade taken from
// the name.
void SplitPlayerText(const QString &text, QString *name, QString *grade);
// The same for a name and grade kept apart (the ranking room's "山田三段"
// and "2位" give "山田" and "三段").
void SplitNameAndClubGrade(const QString &name, const QString &grade, QString *sgfName, QString *sgfGrade);

// A grade as SGF writes it: "三段" 3d, "１級" 1k, "15級" 15k; a ranking
// place ("2位") is no grade and gives nothing; other texts stay as they are.
QString SgfGrade(const QString &grade);

// The record as black sees the board. The white player's board is turned
// when each player sees it from his own side: its moves and the third
// handicap stone are turned back, so that an SGF holds the same board
// whichever player saved it.
void TurnToBlacksSide(SgfRecord *record);

// The SGF text: FF[4], CA[UTF-8], one property or node per line; write it
// with SgfBytes, which encodes it as the CA property says.
QString FormatSgf(const SgfRecord &record);
QByteArray SgfBytes(const SgfRecord &record);

// An own-format record as SGF: names from its player lines (the colour
// prefix tells which is black; without one, the second line is black),
// the date from its first line, moves as they stand (entries that are no
// move are skipped and counted in *skipped).
SgfRecord SgfFromOwnRecord(const OwnRecord &record, int boardSize, int *skipped = nullptr);

} // namespace kobanza
