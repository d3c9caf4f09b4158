#pragma once

#include "board/go_board.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kobanza {

// A record in the club's own text format (".kbf"): five header lines, one
// move entry per line, "owa" and the result.
struct OwnRecord {
    QString firstLine;   // date or title; "<" marks 9 lines, ">" 13 lines
    QString secondLine;  // a player text
    QString thirdLine;   // the other player text
    QString handicapText = QStringLiteral("互先");
    QString komiCode = QStringLiteral("K00");
    QStringList entries; // "K2404", "S0000", ...
    QString result;
};

// The marks of the first line for a board size ("<" 9 lines, ">" 13 lines).
QString BoardSizeMark(int boardSize);
// " ９路盤", " 13路盤", " 21路盤"; nothing for 19 lines.
QString BoardSizeSuffix(int boardSize);

// The file's text, lines ended by CR LF.
QString FormatOwnRecord(const OwnRecord &record);

// Reads a record back. Nothing when the text is not a record: fewer than
// five header lines or no "owa" line. Entries are kept as they stand; the
// replay skips those it cannot place.
std::optional<OwnRecord> ParseOwnRecord(const QString &text);

// The komi code of a komi choice ("なし" K00, "黒６目半" K65 .. "白半目" S05).
QString KomiCodeFromChoice(const QString &choice);

} // namespace kobanza
