/*
 * Builds a created record and its index line from the save panel's fields, and stores them in the
 * arranged-records folder through LocalFiles. SaveCreatedRecord() takes the number after the
 * stored counter and steps past records that already exist. It then writes the record and appends
 * its index line, and only after that advances the counter. If the append fails, the new record is
 * removed again.
 */
#include "records/created_records.h"

#include "files/file_names.h"
#include "files/local_files.h"

namespace kobanza {

namespace {
QString inFolder(const QString &name)
{
    return files::ArrangedRecordsFolder + u'/' + name;
}

QString titleText(const CreatedRecordFields &fields, int boardSize)
{
    return fields.title + BoardSizeSuffix(boardSize);
}

QString playerText(const QString &prefix, const QString &name)
{
    // An empty name gives an empty part, without the prefix.
    return name.isEmpty() ? QString() : prefix + name;
}
} // namespace

OwnRecord CreatedRecord(const CreatedRecordFields &fields, int boardSize, const QString &handicapText,
                        const QStringList &entries)
{
    OwnRecord r;
    r.firstLine = titleText(fields, boardSize) + BoardSizeMark(boardSize);
    r.secondLine = playerText(QStringLiteral("黒："), fields.black);
    r.thirdLine = playerText(QStringLiteral("白："), fields.white);
    r.handicapText = handicapText;
    r.komiCode = KomiCodeFromChoice(fields.komiChoice);
    r.entries = entries;
    r.result = fields.result;
    return r;
}

QString CreatedIndexLine(int number, const CreatedRecordFields &fields, int boardSize)
{
    // The number is right-aligned to width 4, so 7 gives "(   7) ".
    return u'(' + QStringLiteral("%1").arg(number, 4) + QStringLiteral(") ") + titleText(fields, boardSize) + u' ' +
           playerText(QStringLiteral("黒："), fields.black) + QStringLiteral("対") +
           playerText(QStringLiteral("白："), fields.white) + BoardSizeSuffix(boardSize);
}

CreatedRecordSave SaveCreatedRecord(LocalFiles &files, const CreatedRecordFields &fields, int boardSize,
                                    const QString &handicapText, const QStringList &entries)
{
    CreatedRecordSave out;
    const QString counterName = inFolder(files::RecordCount);
    const int last = files.readInt(counterName, 0, 0);
    // A missing or negative counter starts at 1. The search for a free number stops 100000 numbers
    // past the counter.
    int n = std::max(last, 0) + 1;
    // A record already on disk keeps its number.
    while (files.exists(inFolder(QStringLiteral("kif%1.kbf").arg(n))) && n < last + 100000)
        ++n;
    const QString recordName = inFolder(QStringLiteral("kif%1.kbf").arg(n));
    const QString text = FormatOwnRecord(CreatedRecord(fields, boardSize, handicapText, entries));
    if (!files.writeNew(recordName, text))
        return out;
    if (!files.appendLine(inFolder(files::RecordIndex), CreatedIndexLine(n, fields, boardSize))) {
        files.remove(recordName);
        return out;
    }
    // A counter left behind only costs numbers: the next save skips the
    // records that exist.
    files.writeInt(counterName, n);
    out.saved = true;
    out.number = n;
    out.fileName = recordName;
    return out;
}

} // namespace kobanza
