/*
 * Builds the index lines and file paths of saved records, saves a finished or watched game's
 * record under a numbered file, and reads record files back. Saving reads a counter, moves past
 * any record file that already exists, writes the record, appends its index line and only then
 * advances the counter; a failed index write removes the new record file. Reading caps the file
 * size, then DecodeOwnRecord refuses empty, UTF-16 or UTF-8 bytes and text that does not decode as
 * CP932, before ParseOwnRecord and a komi-code check. RecordBoardSize and IndexLineOf help a
 * viewer pair a record with its size and index line.
 */
#include "records/game_records.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "wire/match_codes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kobanza {

namespace {
// Watched-record numbers from this value on are refused, so every accepted watched number fits the
// four-character field of WatchedIndexLine.
constexpr int kMaxWatchedRecords = 10000;
// ReadOwnRecordFile refuses anything larger than 4 MiB before reading it.
constexpr qint64 kMaxRecordBytes = 4 * 1024 * 1024;

// Right-aligns with spaces, because a positive field width pads on the left: padded(5, 2) gives "
// 5". A wider value is not cut, so padded(12345, 4) stays "12345".
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width);
}

// Any handicap text beginning with "３子局" collapses to just that, so "３子局(K)" is listed as "３子局";
// every other text passes through unchanged.
QString threeStonesPlain(const QString &handicapText)
{
    return handicapText.startsWith(QStringLiteral("３子局")) ? QStringLiteral("３子局") : handicapText;
}

QString saveFailed(const QString &what)
{
    return QStringLiteral("棋譜を保存できませんでした（") + what + QStringLiteral("）。");
}

// The first number from `from` whose record file does not exist yet.
int firstFreeNumber(const LocalFiles &files, int from, QString (*fileName)(int))
{
    // A negative counter starts the search at 0.
    int n = std::max(from, 0);
    // The search stops 100000 numbers past `from`, so a folder filled with records cannot keep the
    // loop running.
    while (files.exists(fileName(n)) && n < from + 100000)
        ++n;
    return n;
}

// Watched records all share one folder with no thousand-folders, so n = 2017 gives "kif2017.kbf".
QString watchedFileName(int n)
{
    return files::WatchedRecordsFolder + QStringLiteral("/kif%1.kbf").arg(n);
}

// Record, then index line, then counter; the record is taken back when its
// index line cannot be written.
RecordSave saveNumbered(LocalFiles &files, const OwnRecord &record, int n, const QString &recordName,
                        const QString &indexName, const QString &indexLine)
{
    // Starts as not saved with number -1, which is what every failure path returns.
    RecordSave out;
    // The record goes first so that an index line is only added for a record that was written.
    if (!files.writeNew(recordName, FormatOwnRecord(record))) {
        out.message = saveFailed(QStringLiteral("棋譜ファイルを書き込めません: ") + recordName);
        return out;
    }
    if (!files.appendLine(indexName, indexLine)) {
        // Taking the record back keeps file and index in step; the counter is untouched, so the
        // next save tries this number again.
        files.remove(recordName);
        out.message = saveFailed(QStringLiteral("目録を書き込めません: ") + indexName);
        return out;
    }
    out.saved = true;
    out.number = n;
    out.fileName = recordName;
    out.message = QStringLiteral("保存しました。");
    return out;
}
} // namespace

QString RecordDateText(const QDate &date)
{
    static const char16_t *const weekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    // dayOfWeek runs 1 (Monday) to 7 (Sunday), matching the array order; an invalid date falls
    // back to 1 so the index stays in range.
    const int dow = date.isValid() ? date.dayOfWeek() : 1;
    return QString::number(date.year()) + u'年' + padded(date.month(), 2) + u'月' + padded(date.day(), 2) + u'日' +
           u'(' + QString::fromUtf16(weekdays[dow - 1]) + u')';
}

QString GameIndexLine(int number, const GameIndexFields &f)
{
    // The number is padded to five characters; mark and kind are joined without a space, then the
    // size suffix follows (empty for 19 lines).
    return u'(' + padded(number, 5) + QStringLiteral(") ") + f.dateText + u' ' + f.opponentText + u' ' +
           threeStonesPlain(f.handicapText) + u' ' + f.mark + f.kind + BoardSizeSuffix(f.boardSize);
}

QString WatchedIndexLine(int number, const QString &dateText, const QString &black, const QString &white,
                         int boardSize)
{
    // Same shape as GameIndexLine but with the number padded to four characters and the two player
    // texts joined by " 対 ".
    return u'(' + padded(number, 4) + QStringLiteral(") ") + dateText + u' ' + black + QStringLiteral(" 対 ") +
           white + BoardSizeSuffix(boardSize);
}

QString GameRecordFolder(int number)
{
    // Numbers 0 to 999 stay in the base folder; from 1000 on the folder takes the thousands
    // digit(s) as a suffix: 1000 goes to base+"1", 2017 to base+"2".
    return number < 1000 ? files::OwnRecordsFolder : files::OwnRecordsFolder + QString::number(number / 1000);
}

QString GameRecordFileName(int number)
{
    // Only the last three digits name the file, so 2017 is "kif17.kbf" in the base+"2" folder, and
    // 17 is "kif17.kbf" in the base folder.
    return GameRecordFolder(number) + QStringLiteral("/kif%1.kbf").arg(number % 1000);
}

RecordSave SaveGameRecord(LocalFiles &files, const OwnRecord &record, const GameIndexFields &index)
{
    // The counter holds the next number to use; 0 when the counter file is missing.
    const int counted = files.readInt(files::SavedRecordCount, 0, 0);
    // A record already on disk (left by an earlier save cut short) keeps its number.
    const int n = firstFreeNumber(files, counted, &GameRecordFileName);
    // The index line goes to the index of the record's own folder, so each thousand-folder keeps
    // its own index.
    RecordSave out = saveNumbered(files, record, n, GameRecordFileName(n),
                                  GameRecordFolder(n) + u'/' + files::RecordIndex, GameIndexLine(n, index));
    if (!out.saved)
        return out;
    // A counter left behind only costs a look: the next save skips the
    // records that exist.
    files.writeInt(files::SavedRecordCount, n + 1);
    // A second copy of the counter is kept inside the base records folder.
    files.writeInt(files::OwnRecordsFolder + u'/' + files::SavedRecordCount, n + 1);
    return out;
}

RecordSave SaveWatchedRecord(LocalFiles &files, const OwnRecord &record, const QString &dateText,
                             const QString &black, const QString &white, int boardSize)
{
    // The watched counter lives inside the watched folder itself.
    const QString counterName = files::WatchedRecordsFolder + u'/' + files::RecordCount;
    // Defaults to 1, so the first watched record is "kif1.kbf".
    const int counted = files.readInt(counterName, 1, 0);
    const int n = firstFreeNumber(files, counted, &watchedFileName);
    // Checked after the free-number search, so leftover files that were skipped count toward the
    // limit too.
    if (n >= kMaxWatchedRecords) {
        RecordSave refused;
        refused.message = QStringLiteral("観戦棋譜保存が制限値の９９９９局に達しましたので、棋譜保存できません。");
        return refused;
    }
    RecordSave out = saveNumbered(files, record, n, watchedFileName(n),
                                  files::WatchedRecordsFolder + u'/' + files::RecordIndex,
                                  WatchedIndexLine(n, dateText, black, white, boardSize));
    // A failed save leaves the counter where it was.
    if (out.saved)
        files.writeInt(counterName, n + 1);
    return out;
}

QByteArray EncodeOwnRecord(const OwnRecord &record)
{
    // The text FormatOwnRecord builds, with CR LF line ends, turned into CP932 bytes.
    return cp932::encode(FormatOwnRecord(record));
}

RecordRead DecodeOwnRecord(const QByteArray &bytes)
{
    RecordRead out;
    if (bytes.isEmpty()) {
        out.error = QStringLiteral("空のファイルです。");
        return out;
    }
    // A zero byte points to UTF-16, and EF BB BF is the UTF-8 byte order mark; both are refused
    // before any decoding.
    if (bytes.contains('\0') || bytes.startsWith("\xEF\xBB\xBF")) {
        out.error = QStringLiteral("文字コードがShift_JISではありません（UTF-16またはUTF-8）。");
        return out;
    }
    // Japanese text in CP932 is almost never valid UTF-8 as well.
    bool highBytes = false;
    // Pure ASCII is valid in both encodings, so the UTF-8 test below only runs when some byte is
    // 0x80 or above.
    for (char c : bytes)
        highBytes = highBytes || static_cast<unsigned char>(c) >= 0x80;
    if (highBytes) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8.decode(bytes);
        // Only a decode with no error and no replacement character is taken as UTF-8 and refused;
        // anything else goes on to CP932.
        if (!utf8.hasError() && !asUtf8.contains(QChar::ReplacementCharacter)) {
            out.error = QStringLiteral("文字コードがShift_JISではありません（UTF-8）。");
            return out;
        }
    }
    const QString text = cp932::decode(bytes);
    // A replacement character anywhere in the decoded text counts as an unreadable file.
    if (text.contains(QChar::ReplacementCharacter)) {
        out.error = QStringLiteral("Shift_JISとして読めない文字があります。");
        return out;
    }
    // ParseOwnRecord gives nothing when the text has fewer than six lines or no "owa" line after
    // the header.
    auto record = ParseOwnRecord(text);
    if (!record) {
        out.error = QStringLiteral("棋譜の形式ではないか、途中で切れています（\"owa\"の行がありません）。");
        return out;
    }
    // The fifth header line must be a komi code the wire codes accept; its text is shown in the
    // message.
    if (!wire::codes::IsKomiCode(record->komiCode)) {
        out.error = QStringLiteral("５行目がコミの符号ではありません: ") + record->komiCode;
        return out;
    }
    out.record = std::move(record);
    return out;
}

RecordRead ReadOwnRecordFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RecordRead out;
        out.error = QStringLiteral("ファイルを開けません: ") + file.errorString();
        return out;
    }
    // The size is checked after opening but before readAll, so an oversized file is never read
    // into memory.
    if (file.size() > kMaxRecordBytes) {
        RecordRead out;
        out.error = QStringLiteral("棋譜ファイルとしては大きすぎます。");
        return out;
    }
    return DecodeOwnRecord(file.readAll());
}

int RecordBoardSize(const OwnRecord &record, const QString &indexLine)
{
    // The first-line marks decide first: "<" gives 9, ">" gives 13.
    if (record.firstLine.endsWith(u'<'))
        return 9;
    if (record.firstLine.endsWith(u'>'))
        return 13;
    // Without a mark, 21 comes from the index line's " 21路盤" suffix.
    if (indexLine.endsWith(BoardSizeSuffix(21)))
        return 21;
    for (const QString &e : record.entries)
        if (ParseMoveEntry(e, 19) == std::nullopt && ParseMoveEntry(e, 21))
            return 21;
    return 19;
}

QString IndexLineOf(const QString &indexText, int number)
{
    // Matches the padded number at the start of an index line, so "(    5) ..." and "(5) ..." both
    // give 5.
    static const QRegularExpression head(QStringLiteral("^\\(\\s*(\\d+)\\)"));
    for (QString line : indexText.split(u'\n')) {
        // Dropping the CR lets CR LF index text match and return the line without it.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const auto m = head.match(line);
        if (m.hasMatch() && m.captured(1).toInt() == number)
            return line;
    }
    // Empty when no line carries that number.
    return {};
}

} // namespace kobanza
