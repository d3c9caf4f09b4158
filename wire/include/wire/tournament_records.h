#pragma once

#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The club's tournament records ("大会棋譜"): the games played in the
// tournament and league rooms, listed and sent to the record window.
//
//   "/taikaikif"                 the client asks for the list
//   "/TAIKIF" + entries          the list, newest first, each entry ended by "@"
//   "/RQEKIF" + number           the client asks for entry `number` of the list (from 1)
//   "/SNDKIF" + record           the record: fields each ended by ":", the
//                                last move after the last ":"
//
//     /SNDKIF黒：佐藤 3段白：鈴木 2段:互先K65:$K1604:$S0416
//
// Field 1 holds the players, black's from "黒" up to his grade mark ("段"
// or "級"), white's likewise from "白"; field 2 the handicap text and the
// komi code (three characters from its "K"); every further field one move,
// whose characters 2 to 6 are the colour letter and the four-digit code,
// all seen from black's side. The first character of a move field is a
// mark the reader skips (the club writes "$"). A number that names no
// record is answered by "/SNDKIF" alone.
namespace kobanza::wire {

inline constexpr char16_t kTournamentListRequest[] = u"/taikaikif";
inline constexpr char16_t kTournamentListKeyword[] = u"/TAIKIF";
inline constexpr char16_t kTournamentRecordRequest[] = u"/RQEKIF";
inline constexpr char16_t kTournamentRecordKeyword[] = u"/SNDKIF";

// How many records the list holds at most.
inline constexpr int kMaxTournamentRecords = 200;

QString TournamentListRequestLine();
// Only the whole line.
bool IsTournamentListRequest(QStringView line);

// Entries lose what would break the list: "@", ":" and control characters.
QString TournamentListLine(const QStringList &entries);
// The entries of a line that holds "/TAIKIF" (the text after the keyword;
// an unended last piece is not an entry). Nothing without the keyword.
std::optional<QStringList> ParseTournamentList(QStringView line);

QString TournamentRecordRequestLine(int number);
// The number of a "/RQEKIF" line: 1 .. 999 without anything after it.
std::optional<int> ParseTournamentRecordRequest(QStringView line);

struct TournamentRecord {
    QString black;    // "黒：" and the display name up to the grade mark: "黒：佐藤 3段"
    QString white;    // likewise from "白"
    QString handicap; // "互先", "２子局", "３子局(K)", ...
    QString komi;     // "K65", "K00", ...
    QList<Move> moves;

    bool isEmpty() const { return black.isEmpty() && white.isEmpty() && moves.isEmpty(); }
    friend bool operator==(const TournamentRecord &, const TournamentRecord &) = default;
};

// Names lose ":", "@" and control characters; a komi that is not a code
// is sent as "K00".
QString TournamentRecordLine(const TournamentRecord &record);
// "/SNDKIF" alone: the answer for a number that names no record.
QString NoTournamentRecordLine();
// The record of a line that holds "/SNDKIF"; an empty record for the empty
// answer; nothing without the keyword, or when field 2 holds no komi code
// or a move field does not read as a move on `boardSize` lines.
std::optional<TournamentRecord> ParseTournamentRecord(QStringView line, int boardSize = 19);

// The komi as the record window shows it: "K65" "コ　ミ：黒６目半コミ出し",
// "K00" "コ　ミ：なし。（ジゴ白勝ち）".
QString KomiCaption(const QString &komiCode);

// What a member's text keeps inside these lines: no ":", "@" or control characters.
QString RecordFieldText(const QString &text);

} // namespace kobanza::wire
