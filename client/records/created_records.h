#pragma once

#include "records/record_file.h"

#include <QString>

namespace kobanza {

class LocalFiles;

// What the editor's save panel holds.
struct CreatedRecordFields {
    QString title;
    QString black;
    QString white;
    QString result;
    QString komiChoice = QStringLiteral("なし");
};

struct CreatedRecordSave {
    bool saved = false;
    int number = 0;    // the record's number in the folder
    QString fileName;  // relative to the data directory
};

// Saves an arrangement into the created-records folder "sakkif": the
// record "kif<n>.kbf" first, then its line in "kiftl.txt", then the
// counter "kaisu.txt". The folder is made when missing; an existing record
// is never replaced (the number moves on to the next free one); when the
// index cannot be written the new record is taken back, so nothing is
// listed that is not there and nothing stored before is touched.
CreatedRecordSave SaveCreatedRecord(LocalFiles &files, const CreatedRecordFields &fields, int boardSize,
                                    const QString &handicapText, const QStringList &entries);

// The record's text and its index line, for a record number.
OwnRecord CreatedRecord(const CreatedRecordFields &fields, int boardSize, const QString &handicapText,
                        const QStringList &entries);
QString CreatedIndexLine(int number, const CreatedRecordFields &fields, int boardSize);

} // namespace kobanza
