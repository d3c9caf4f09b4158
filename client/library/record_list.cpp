/*
 * Builds the record library's list for one source at a time, reading either a folder's index text
 * (own, watched and created records) or the record files themselves (hard-disk and removable
 * folders). Each entry becomes a display line, which ReadRecordLine parses into a RecordLine.
 * RecordList keeps the shown folder's lines in m_all, newest first, and apply derives m_lines from
 * them by filtering with the query and then sorting. Own records sit in one folder per thousand
 * numbers, chosen by m_thousand, so folderPath, folderOf and recordPath depend on show having set
 * the source first. recordPath hands out a path only after checking where the folder and file
 * actually resolve.
 */
#include "library/record_list.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "ports/dialogs.h"
#include "records/game_records.h"
#include "records/record_file.h"
#include "wire/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace kobanza {

namespace {

const QString kNoRecords = QStringLiteral("保存棋譜がありません。");

// k is the thousand index, so k = 2 gives a message about the 2000s.
QString thousandMissing(int k)
{
    return QString::number(k) + QStringLiteral("000番代の棋譜がありません。");
}

QString damagedLines(int count)
{
    return QStringLiteral("棋譜一覧の読めない行を%1行飛ばしました。").arg(count);
}

// The grade mark that ends the head of an own-record line.
int headEnd(const QString &line)
{
    // Marks are tried in this fixed order, not by position, so a line holding both 段 and 位 ends
    // just after 位 wherever each stands. The result is the index past the mark, or -1 when none
    // occurs.
    for (const QString &mark :
        {QStringLiteral("位"), QStringLiteral("段"), QStringLiteral("級"), QStringLiteral("師範")}) {
        const int at = int(line.indexOf(mark));
        if (at >= 0)
            return at + int(mark.size());
    }
    return -1;
}

// found reports whether the file exists even when opening fails, so a caller can tell an absent
// file from an unreadable one; both give an empty string.
QString readText(const QString &path, bool *found = nullptr)
{
    QFile f(path);
    if (found)
        *found = f.exists();
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return cp932::decode(f.readAll());
}

// A trailing CR is dropped so CRLF files read like LF ones, and lines blank after trimming are
// skipped; kept lines stay untrimmed.
QStringList textLines(const QString &text)
{
    QStringList out;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out.append(line);
    }
    return out;
}

const QRegularExpression &dateExpression()
{
    // The static pattern is compiled once; groups 1 to 3 are year, month and day, with blanks
    // allowed before the month and day and an optional bracketed part after.
    static const QRegularExpression re(QStringLiteral("(\\d{1,4})年\\s*(\\d{1,2})月\\s*(\\d{1,2})日(\\([^)]*\\))?"));
    return re;
}

// A record file's line in the hard-disk and removable lists.
QString recordFileLine(int number, const QString &path)
{
    // The number is right-aligned in five characters, e.g. 42 gives "(   42) ", the width
    // OwnDisplayLine gives four-digit numbers.
    const QString head = u'(' + QStringLiteral("%1").arg(number, 5) + QStringLiteral(") ");
    const RecordRead read = ReadOwnRecordFile(path);
    // An unreadable file still gets a line with its number, so it stays listed.
    if (!read.record)
        return head + QStringLiteral("読めない棋譜です。");
    const OwnRecord &r = *read.record;
    QString first = r.firstLine.trimmed();
    if (first.endsWith(u'<') || first.endsWith(u'>'))
        first.chop(1);
    return head + first + u' ' + r.secondLine.trimmed() + u' ' + r.thirdLine.trimmed() + u' ' + r.handicapText.trimmed()
        + BoardSizeSuffix(RecordBoardSize(r));
}

} // namespace

// Width is counted in CP932 bytes, two per full-width character: ten full-width characters are 20
// bytes, so padding to 60 adds 40 blanks. Longer text is returned unchanged, never cut.
QString PadToBytes(const QString &text, int bytes)
{
    const int have = cp932::byteLength(text);
    return have >= bytes ? text : text + QString(bytes - have, u' ');
}

QString OwnDisplayLine(const QString &indexLine)
{
    QString line = indexLine;
    const int open = int(line.indexOf(u'('));
    const int close = open >= 0 ? int(line.indexOf(u')', open)) : -1;
    // Only a pair with exactly four characters between qualifies: "(1234)" becomes "( 1234)", five
    // wide like numbers padded in recordFileLine.
    if (close - open == 5) {
        const QString digits = line.mid(open + 1, 4);
        if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            line.replace(open, 1, QStringLiteral("( "));
    }
    const int end = headEnd(line);
    QString head = end >= 0 ? line.left(end) : line;
    QString tail = end >= 0 ? line.mid(end) : QString();
    tail.replace(QStringLiteral("互先"), QStringLiteral("互　先"));
    head = head.trimmed();
    tail = tail.trimmed();
    // A head over 60 bytes loses everything before its "(", keeping the number and improving the
    // chance of fitting the 60-byte column.
    if (cp932::byteLength(head) > 60 && head.contains(u'('))
        head = head.mid(head.indexOf(u'('));
    return PadToBytes(head, 60) + tail;
}

QString WatchedDisplayLine(const QString &indexLine)
{
    const int at = int(indexLine.indexOf(QStringLiteral("対")));
    if (at < 0)
        return {};
    // mid(at + 2) skips 対 and the one character after it; padding the part before 対 to 50 bytes
    // lines up the second column.
    return PadToBytes(indexLine.left(at), 50) + QStringLiteral("対　") + indexLine.mid(at + 2).trimmed();
}

QString CreatedDisplayLine(const QString &indexLine)
{
    const int at = int(indexLine.indexOf(QStringLiteral("黒：対白：")));
    return at >= 0 ? indexLine.left(at) : indexLine;
}

int BoardSizeOfLine(const QString &line)
{
    if (line.contains(QStringLiteral("９路盤")))
        return 9;
    if (line.contains(QStringLiteral("13路盤")))
        return 13;
    if (line.contains(QStringLiteral("21路盤")))
        return 21;
    return 19;
}

std::optional<int> RecordNumberOfLine(const QString &line)
{
    const int open = int(line.indexOf(u'('));
    if (open < 0)
        return std::nullopt;
    const int close = int(line.indexOf(u')', open));
    if (close < 0)
        return std::nullopt;
    // Blanks inside the brackets are trimmed, so "( 1234)" reads as 1234; at most seven ASCII
    // digits keeps the value within int.
    const QString digits = line.mid(open + 1, close - open - 1).trimmed();
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toInt();
}

RecordLine ReadRecordLine(const QString &shown)
{
    RecordLine out;
    out.shown = shown;
    out.number = RecordNumberOfLine(shown).value_or(-1);
    out.boardSize = BoardSizeOfLine(shown);
    // With no ")" indexOf gives -1, so rest is the whole line.
    QString rest = shown.mid(shown.indexOf(u')') + 1);
    const QRegularExpressionMatch m = dateExpression().match(rest);
    if (m.hasMatch()) {
        // Cutting past the date makes the mark and opponent come from what follows; numbers naming
        // no real day leave the date invalid.
        out.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = rest.mid(m.capturedEnd());
    }
    const int mark = int(rest.indexOf(QRegularExpression(QStringLiteral("[○×]"))));
    if (mark >= 0)
        out.mark = rest.at(mark);
    // Own records: the opponent's name after "黒：" or "白：", up to the grade.
    QString who = rest.trimmed();
    if (who.startsWith(QStringLiteral("黒：")) || who.startsWith(QStringLiteral("白："))) {
        // Only a line with a colour label and no 対 is cut to a name: the two label characters go
        // and the name ends at the first blank. Lines with 対 keep both players.
        if (!who.contains(QStringLiteral("対"))) {
            who = who.mid(2);
            const int blank = int(who.indexOf(u' '));
            who = blank >= 0 ? who.left(blank) : who;
        }
    }
    out.opponent = who.simplified();
    return out;
}

bool Matches(const RecordLine &line, const RecordQuery &query)
{
    // Each non-empty part of the query must hold; an empty query matches every line.
    if (!query.opponent.trimmed().isEmpty() && !line.opponent.contains(query.opponent.trimmed()))
        return false;
    if (!query.mark.isEmpty() && line.mark != query.mark)
        return false;
    // Both kinds of blank are stripped from the query but only ASCII blanks from the line's date,
    // then a substring test: "2004年 3月" becomes "2004年3月" and matches "2004年 3月15日".
    const QString date = QString(query.date).remove(u' ').remove(QStringLiteral("　"));
    if (!date.isEmpty()) {
        // The first date anywhere in the shown line decides; a line without a date fails every
        // date query.
        const QRegularExpressionMatch m = dateExpression().match(line.shown);
        if (!m.hasMatch() || !QString(m.captured(0)).remove(u' ').contains(date))
            return false;
    }
    return true;
}

void SortLines(QList<RecordLine> &lines, RecordSort sort)
{
    auto markRank = [](const QString &mark) {
        return mark == QStringLiteral("○") ? 0 : mark == QStringLiteral("×") ? 1 : 2;
    };
    // stable_sort keeps ties in m_lines' prior order, which apply takes from the newest-first
    // m_all.
    switch (sort) {
    case RecordSort::Newest:
        std::stable_sort(
            lines.begin(), lines.end(), [](const RecordLine &a, const RecordLine &b) { return a.number > b.number; });
        break;
    case RecordSort::Date:
        std::stable_sort(
            lines.begin(), lines.end(), [](const RecordLine &a, const RecordLine &b) { return a.date > b.date; });
        break;
    case RecordSort::Opponent:
        std::stable_sort(lines.begin(), lines.end(),
            [](const RecordLine &a, const RecordLine &b) { return a.opponent < b.opponent; });
        break;
    case RecordSort::Result:
        std::stable_sort(lines.begin(), lines.end(),
            [&](const RecordLine &a, const RecordLine &b) { return markRank(a.mark) < markRank(b.mark); });
        break;
    }
}

QList<int> RecordNumbersIn(const QString &folderPath)
{
    // The glob only preselects; this pattern then requires kif, one to seven digits and .kbf
    // exactly, so kif.kbf or kif12a.kbf are left out.
    static const QRegularExpression name(QStringLiteral("^kif(\\d{1,7})\\.kbf$"));
    QList<int> out;
    const QDir dir(folderPath);
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("kif*.kbf")}, QDir::Files | QDir::System)) {
        const QRegularExpressionMatch m = name.match(fi.fileName());
        if (m.hasMatch() && !fi.isSymLink())
            out.append(m.captured(1).toInt());
    }
    std::sort(out.begin(), out.end());
    return out;
}

RecordList::RecordList(Context context) : m_context(std::move(context)) { }

QStringList RecordList::shownLines() const
{
    QStringList out;
    for (const RecordLine &l : m_lines)
        out.append(l.shown);
    return out;
}

// Source, thousand, query and sort survive, so reload relists with the same search and order.
void RecordList::clear()
{
    m_all.clear();
    m_lines.clear();
}

std::optional<int> RecordList::ownCount(bool *damaged) const
{
    if (damaged)
        *damaged = false;
    if (!m_context.files.exists(files::SavedRecordCount))
        return std::nullopt;
    const std::optional<int> c = m_context.files.readInt(files::SavedRecordCount);
    // A counter that is present but unreadable or negative counts as damage; zero comes back as a
    // count.
    if (!c || *c < 0) {
        if (damaged)
            *damaged = true;
        return std::nullopt;
    }
    return c;
}

bool RecordList::show(RecordSource source)
{
    m_source = source;
    m_query = {};
    m_sort = RecordSort::Newest;
    clear();
    switch (source) {
    case RecordSource::Own:
        return listOwn(true);
    case RecordSource::Watched:
    case RecordSource::Created:
        return listIndexFolder(folderPath(), true);
    case RecordSource::HardDisk:
        return listRecordFiles(folderPath());
    case RecordSource::Removable:
        // No media: the member may set it and try again.
        while (m_context.removableFolder.isEmpty() || !QFileInfo(m_context.removableFolder).isDir())
            if (!m_context.dialogs.askOkCancel(QStringLiteral("フロッピィをセットしてください。")))
                return false;
        return listRecordFiles(folderPath());
    case RecordSource::Tournament:
    case RecordSource::None:
        return false;
    }
    return false;
}

bool RecordList::listOwn(bool announce)
{
    bool damaged = false;
    const std::optional<int> c = ownCount(&damaged);
    if (damaged) {
        m_context.dialogs.inform(QStringLiteral("保存棋譜の数が読めません。"));
        return false;
    }
    if (!c) {
        m_context.dialogs.inform(kNoRecords);
        return false;
    }
    // The newest thousand is (count−1)/1000: 2500 gives 2, while 1000 and 0 both give 0.
    m_thousand = *c - 1 >= 1000 ? (*c - 1) / 1000 : 0;
    return listIndexFolder(folderPath(), announce);
}

bool RecordList::listIndexFolder(const QString &folder, bool announce)
{
    bool found = false;
    const QString index = QDir(folder).filePath(files::RecordIndex);
    // The text is read only to learn whether the index exists; readIndex reads it again.
    readText(index, &found);
    if (!found) {
        // Own records without an index show an empty list; watched and
        // created records say so.
        if (announce && m_source != RecordSource::Own)
            m_context.dialogs.inform(kNoRecords);
        apply();
        return false;
    }
    int damaged = 0;
    // Bad lines are counted, not fatal: the rest are listed and one message gives the count.
    m_all = readIndex(folder, &damaged);
    if (damaged > 0)
        m_context.dialogs.inform(damagedLines(damaged));
    apply();
    return true;
}

QList<RecordLine> RecordList::readIndex(const QString &folder, int *damaged) const
{
    QList<RecordLine> out;
    const QStringList lines = textLines(readText(QDir(folder).filePath(files::RecordIndex)));
    // Walking from the last line up puts later lines first.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        QString shown;
        switch (m_source) {
        case RecordSource::Own:
            shown = OwnDisplayLine(*it);
            break;
        case RecordSource::Watched:
            shown = WatchedDisplayLine(*it);
            if (shown.isEmpty())
                continue; // a line without "対" is not a record
            break;
        default:
            shown = CreatedDisplayLine(*it);
            break;
        }
        RecordLine line = ReadRecordLine(shown);
        // The number must come from the index line itself.
        const std::optional<int> n = RecordNumberOfLine(*it);
        // An own record's number also names its thousand-folder: a line
        // in another thousand's index is not one of this folder's records.
        if (!n || (m_source == RecordSource::Own && m_context.files.path(GameRecordFolder(*n)) != folder)) {
            // damaged must not be null; each caller passes a counter.
            ++*damaged;
            continue;
        }
        line.number = *n;
        // Size is re-read from the raw line too, since display forms cut text, as
        // CreatedDisplayLine does after its marker.
        line.boardSize = BoardSizeOfLine(*it);
        out.append(line);
    }
    return out;
}

bool RecordList::listRecordFiles(const QString &folder)
{
    const QList<int> numbers = RecordNumbersIn(folder);
    for (auto it = numbers.crbegin(); it != numbers.crend(); ++it)
        m_all.append(ReadRecordLine(recordFileLine(*it, QDir(folder).filePath(QStringLiteral("kif%1.kbf").arg(*it)))));
    apply();
    // True when any file name matched, even if every file proved unreadable.
    return !m_all.isEmpty();
}

void RecordList::previousThousand()
{
    if (m_source != RecordSource::Own || m_thousand <= 0)
        return;
    // The thousand is lowered before the index check, so after a missing index the list is empty
    // yet another step back still works.
    --m_thousand;
    clear();
    m_query = {};
    const QString index = QDir(folderPath()).filePath(files::RecordIndex);
    if (!QFileInfo::exists(index)) {
        m_context.dialogs.inform(thousandMissing(m_thousand));
        apply();
        return;
    }
    listIndexFolder(folderPath(), false);
}

void RecordList::reload()
{
    // Query and sort are kept, and the own-records counter is not re-read, so the same thousand
    // stays shown.
    clear();
    switch (m_source) {
    case RecordSource::Own:
        listIndexFolder(folderPath(), false);
        break;
    case RecordSource::Watched:
    case RecordSource::Created:
        listIndexFolder(folderPath(), false);
        break;
    case RecordSource::HardDisk:
    case RecordSource::Removable:
        listRecordFiles(folderPath());
        break;
    default:
        break;
    }
}

void RecordList::apply()
{
    m_lines.clear();
    for (const RecordLine &l : m_all)
        if (Matches(l, m_query))
            m_lines.append(l);
    SortLines(m_lines, m_sort);
}

void RecordList::search(const RecordQuery &query)
{
    m_query = query;
    apply();
    // Silent for an empty query, even when the folder is empty.
    if (m_lines.isEmpty() && !query.isEmpty())
        m_context.dialogs.inform(QStringLiteral("該当する棋譜がありません。"));
}

void RecordList::sort(RecordSort sort)
{
    m_sort = sort;
    apply();
}

void RecordList::showOpponent(const QString &opponent)
{
    if (m_source != RecordSource::Own || opponent.isEmpty())
        return;
    const std::optional<int> c = ownCount();
    // The counter picks the newest thousand, else the shown one: a count of 2500 scans the 2000,
    // 1000 and 0 folders in turn.
    const int last = c ? std::max(0, (*c - 1) / 1000) : m_thousand;
    QList<RecordLine> found;
    for (int k = last; k >= 0; --k) {
        int damaged = 0;
        // Folders descend and each index reads newest first, so found stays newest first; damaged
        // lines are passed over without a message.
        for (const RecordLine &l : readIndex(m_context.files.path(GameRecordFolder(k * 1000)), &damaged))
            if (l.opponent == opponent)
                found.append(l);
    }
    m_all = found;
    m_query = {};
    apply();
}

QString RecordList::folderPath() const
{
    switch (m_source) {
    case RecordSource::Own:
        return m_context.files.path(GameRecordFolder(m_thousand * 1000));
    case RecordSource::Watched:
        return m_context.files.path(files::WatchedRecordsFolder);
    case RecordSource::Created:
        return m_context.files.path(files::ArrangedRecordsFolder);
    case RecordSource::HardDisk:
        return m_context.files.path(kHardDiskRecordsFolder);
    case RecordSource::Removable:
        return m_context.removableFolder;
    default:
        return {};
    }
}

QString RecordList::folderOf(int number) const
{
    // After showOpponent the list can mix thousands, so the folder follows the number, not
    // m_thousand.
    if (m_source == RecordSource::Own)
        return m_context.files.path(GameRecordFolder(number));
    return folderPath();
}

bool RecordList::folderIsSound(const QString &folder) const
{
    if (m_source == RecordSource::Removable)
        return true;
    const QFileInfo fi(folder);
    if (fi.isSymLink())
        return false;
    const QString home = QDir(m_context.files.directory()).canonicalPath();
    // A folder not yet created passes; an existing one must resolve, compared canonically, to a
    // direct child of the data directory.
    return !fi.exists() || QFileInfo(fi.canonicalFilePath()).absolutePath() == home;
}

QString RecordList::recordPath(int number, QString *error) const
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const QString folder = folderOf(number);
    if (number < 0 || folder.isEmpty())
        return refuse(QStringLiteral("棋譜番号が読めません。"));
    if (!folderIsSound(folder))
        return refuse(QStringLiteral("棋譜ファイルが棋譜のフォルダの外にあります。"));
    // An own record is filed by its number within the thousand: 2345 lies in
    // GameRecordFolder(2345) as kif345.kbf.
    const int inFolder = m_source == RecordSource::Own ? number % 1000 : number;
    const QString path = QDir(folder).filePath(QStringLiteral("kif%1.kbf").arg(inFolder));
    const QFileInfo fi(path);
    // exists() is false for a link whose target is gone, so isSymLink lets such a link reach the
    // next check, which refuses it.
    if (!fi.exists() && !fi.isSymLink())
        return refuse(QStringLiteral("棋譜ファイルがありません。"));
    // Only a plain file that lies in the folder itself: a link, or anything
    // that resolves elsewhere, is not the library's to touch.
    if (fi.isSymLink() || !fi.isFile()
        || QFileInfo(fi.canonicalFilePath()).absolutePath() != QDir(folder).canonicalPath())
        return refuse(QStringLiteral("棋譜ファイルが棋譜のフォルダの外にあります。"));
    return path;
}

} // namespace kobanza
