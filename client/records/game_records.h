#pragma once

#include "records/record_file.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace kobanza {

class LocalFiles;

// The date as records show it: "2004年 3月 5日(金)" (month and day padded
// to two characters).
QString RecordDateText(const QDate &date);

// What the index line of a saved game record shows.
struct GameIndexFields {
    QString dateText;     // RecordDateText
    QString opponentText; // "白：山田 三段"
    QString handicapText; // "互先", "３子局(K)", ...
    QString mark;         // "○" or "×"
    QString kind;         // "中押し", "3目半", ...
    int boardSize = 19;
};
// "(    5) 2004年 3月 5日(金) 白：山田 三段 互先 ○中押し"; both three-stone
// texts read "３子局"; 9, 13 and 21 lines add their suffix.
QString GameIndexLine(int number, const GameIndexFields &fields);
// "(   5) 2004年 3月 5日(金) 黒名 対 白名" and the size suffix.
QString WatchedIndexLine(int number, const QString &dateText, const QString &black, const QString &white,
                         int boardSize);

// Where game record n lives: "utikif/kif5.kbf" up to 999, then the
// thousand-folders "utikif1/kif0.kbf", "utikif2/kif17.kbf", ...
QString GameRecordFolder(int number);
QString GameRecordFileName(int number);

struct RecordSave {
    bool saved = false;
    int number = -1;
    QString fileName; // relative to the data directory
    QString message;  // what the user is told
};

// Saves a finished game's record: the record file first (never over an
// existing one: the number moves on to the next free file), then its
// index line (when that fails the record is taken back), then the counter
// and its copy in "utikif". A crash at any point leaves every record that
// was saved before on disk; at worst a record stands unlisted and keeps its
// number. Folders are created whenever missing.
RecordSave SaveGameRecord(LocalFiles &files, const OwnRecord &record, const GameIndexFields &index);

// A watched game's record in "kankif"; refused once 10000 are saved.
RecordSave SaveWatchedRecord(LocalFiles &files, const OwnRecord &record, const QString &dateText,
                             const QString &black, const QString &white, int boardSize);

// A record file's bytes: CP932, lines ended by CR LF.
QByteArray EncodeOwnRecord(const OwnRecord &record);

struct RecordRead {
    std::optional<OwnRecord> record;
    QString error; // why the file was refused, for the user
};
// Reads a record file's bytes: CP932 with CR LF or LF line ends (a CR at
// the end of a line is dropped). A file in another encoding, damaged or
// cut short before its "owa" line is refused with the reason.
RecordRead DecodeOwnRecord(const QByteArray &bytes);
RecordRead ReadOwnRecordFile(const QString &path);

// The board size of a record: "<" 9 and ">" 13 on the first line, else 21
// when the index says so or a move lies beyond 19 lines, else 19.
int RecordBoardSize(const OwnRecord &record, const QString &indexLine = {});
// The index line of record `number` in a folder's "kiftl.txt" text.
QString IndexLineOf(const QString &indexText, int number);

} // namespace kobanza
