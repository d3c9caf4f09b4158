#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kobanza {

class Dialogs;
class LocalFiles;

// Where the records of the library come from; one is listed at a time.
enum class RecordSource { None, Own, Watched, Created, Tournament, HardDisk, Removable };

// The folder of the records copied to the hard disk.
inline const QString kHardDiskRecordsFolder = QStringLiteral("extkif");

// One line of the record list and what the library reads from it.
struct RecordLine {
    QString shown; // as the list shows it
    int number = -1; // the record's number, between "(" and ")"
    int boardSize = 19; // from the line's size mark
    QDate date; // invalid when the line has no date
    QString opponent; // own records: the opponent's name; others: the players
    QString mark; // "○", "×" or empty
};

// The display forms of index lines.
// Own records: the head up to the grade mark, padded to 60 bytes (CP932),
// then the tail; a four-digit number widened, "互先" shown as "互　先".
QString OwnDisplayLine(const QString &indexLine);
// Watched records: black padded to 50 bytes, "対　", white; empty for a
// line without "対".
QString WatchedDisplayLine(const QString &indexLine);
// Created records: cut before "黒：対白：" (no names entered).
QString CreatedDisplayLine(const QString &indexLine);
// "９路盤" 9, "13路盤" 13, "21路盤" 21, else 19.
int BoardSizeOfLine(const QString &line);
// The number between the line's first "(" and the next ")": digits only
// (blanks around them allowed), at most seven; nothing otherwise.
std::optional<int> RecordNumberOfLine(const QString &line);
// The line with its number, size, date, opponent and result mark.
RecordLine ReadRecordLine(const QString &shown);
// Blanks added until the text is `bytes` bytes long in CP932.
QString PadToBytes(const QString &text, int bytes);

// Search and sorting of the list.
struct RecordQuery {
    QString opponent; // part of the opponent's name
    QString date; // part of the date, blanks ignored ("2004年3月")
    QString mark; // "○", "×" or empty for both
    bool isEmpty() const { return opponent.trimmed().isEmpty() && date.trimmed().isEmpty() && mark.isEmpty(); }
};
bool Matches(const RecordLine &line, const RecordQuery &query);

enum class RecordSort { Newest, Date, Opponent, Result };
// Stable: lines that compare equal keep their order (newest first).
void SortLines(QList<RecordLine> &lines, RecordSort sort);

// The list of one source: which folder is shown, its lines, and where a
// listed record's file lies. Every path it hands out lies inside the
// source's folder.
class RecordList {
public:
    struct Context {
        LocalFiles &files;
        Dialogs &dialogs;
        QString removableFolder;
    };
    explicit RecordList(Context context);

    // Lists a source, newest first; messages for what is missing or
    // damaged. False when nothing could be listed.
    bool show(RecordSource source);
    // Own records: the thousand before the shown one.
    void previousThousand();
    // Reads the shown folder again (after a delete or a copy).
    void reload();
    void clear();

    RecordSource source() const { return m_source; }
    int thousand() const { return m_thousand; }
    bool previousThousandVisible() const { return m_source == RecordSource::Own && m_thousand > 0; }
    const QList<RecordLine> &lines() const { return m_lines; }
    QStringList shownLines() const;

    // Search and sort within the shown folder; an empty query shows it all.
    void search(const RecordQuery &query);
    void sort(RecordSort sort);
    RecordSort sortOrder() const { return m_sort; }
    // Own records of every thousand against this opponent, newest first.
    void showOpponent(const QString &opponent);

    // The folder of the shown list (absolute), and of record `number`.
    QString folderPath() const;
    QString folderOf(int number) const;
    // A folder of the data directory must be a real folder right there, not
    // a link to somewhere else; the removable folder is the member's choice.
    bool folderIsSound(const QString &folderPath) const;
    // The record's file, or empty with `error` set when the number does not
    // name a plain file inside the source's folder.
    QString recordPath(int number, QString *error = nullptr) const;
    // The own-records counter: nothing when missing; `damaged` when the
    // file holds no number.
    std::optional<int> ownCount(bool *damaged = nullptr) const;

private:
    bool listOwn(bool announce);
    bool listIndexFolder(const QString &folder, bool announce);
    bool listRecordFiles(const QString &folder);
    QList<RecordLine> readIndex(const QString &folderPath, int *damaged) const;
    void apply();

    Context m_context;
    RecordSource m_source = RecordSource::None;
    int m_thousand = 0;
    QList<RecordLine> m_all; // the folder's lines, newest first
    QList<RecordLine> m_lines; // as shown: searched and sorted
    RecordQuery m_query;
    RecordSort m_sort = RecordSort::Newest;
};

// The folder of record files "kif<n>.kbf": the numbers found, ascending.
QList<int> RecordNumbersIn(const QString &folderPath);

} // namespace kobanza
