/*
 * Keeps the program's small files in one data directory, joining each relative name onto that
 * directory and passing text through CP932. Every whole-file write goes through QSaveFile, so a
 * failed write leaves the old file in place. Reading runs readAll, then parseValues, then readText
 * or readInt. Writing runs writeValues, which quotes values where needed, then writeAll, so a
 * value that is written reads back as the same value. The named accessors and AddPointsRecord only
 * choose file names from files:: and use these same paths.
 */
#include "files/local_files.h"

#include "files/file_names.h"
#include "wire/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kobanza {

namespace {
// readAll and appendLine both refuse a file above 16 * 1024 * 1024 = 16777216 bytes; readAll then
// returns nothing, as it does for a missing file.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024; // larger files are not ours

// These are exactly the cases that parseValues would change: a comma would split the value, a
// leading blank or tab would be skipped, and a leading quote would start a quoted value. So "a, b"
// is written quoted and "ab" is not.
bool needsQuotes(const QString &value)
{
    return value.contains(u',') || value.startsWith(u' ') || value.startsWith(u'\t') || value.startsWith(u'"');
}

// QSaveFile writes to a temporary file and replaces the target only on commit; a short write is
// cancelled, so any existing file stays as it was.
bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
} // namespace

LocalFiles::LocalFiles(QString directory)
    : m_directory(std::move(directory))
{
}

QString LocalFiles::path(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

bool LocalFiles::exists(const QString &name) const
{
    return QFile::exists(path(name));
}

bool LocalFiles::remove(const QString &name)
{
    return QFile::remove(path(name));
}

std::optional<QString> LocalFiles::readAll(const QString &name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    return cp932::decode(file.readAll());
}

bool LocalFiles::writeAll(const QString &name, const QString &text)
{
    return saveBytes(path(name), cp932::encode(text));
}

bool LocalFiles::makeFolder(const QString &name)
{
    return QDir(m_directory).mkpath(name);
}

bool LocalFiles::writeNew(const QString &name, const QString &text)
{
    const QString full = path(name);
    if (QFile::exists(full) || !QDir().mkpath(QFileInfo(full).absolutePath()))
        return false;
    QSaveFile file(full);
    // Refuse a file that appeared in the meantime: the rename below would replace it.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = cp932::encode(text);
    // The second existence check runs after the bytes are in the temporary file and just before
    // the rename, so a file that someone else created in between is left untouched.
    if (file.write(bytes) != bytes.size() || QFile::exists(full)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool LocalFiles::appendLine(const QString &name, const QString &line)
{
    const QString full = path(name);
    if (!QDir().mkpath(QFileInfo(full).absolutePath()))
        return false;
    QByteArray bytes;
    if (QFile::exists(full)) {
        QFile old(full);
        if (!old.open(QIODevice::ReadOnly) || old.size() > kMaxFileBytes)
            return false;
        bytes = old.readAll();
        // Without this step, a last line that lacks its line end would be joined to the new line;
        // an existing empty file gets nothing added. Example: appending c to "a\r\nb" gives
        // "a\r\nb\r\nc\r\n".
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += "\r\n";
    }
    bytes += cp932::encode(line);
    bytes += "\r\n";
    return saveBytes(full, bytes);
}

QStringList LocalFiles::parseValues(const QString &text)
{
    QStringList values;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        qsizetype eol = rest.indexOf(u'\n');
        QStringView line = eol < 0 ? rest : rest.first(eol);
        rest = eol < 0 ? QStringView() : rest.sliced(eol + 1);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Each line holds one or more comma-separated values.
        qsizetype i = 0;
        // Each pass takes one value and leaves i just after its comma; a line with no comma, even
        // an empty one, still yields one value, so a blank line reads as an empty value. Tracing `
        // "a,b"x, c`: the blank is skipped, the quote at 1 closes at 5 to give "a,b", the comma at
        // 7 sets i to 8, and after its blank "c" is taken.
        for (;;) {
            while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
                ++i;
            if (i < line.size() && line[i] == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                // An unclosed quote takes the rest of the line, and no further value is read from
                // that line.
                const qsizetype end = close < 0 ? line.size() : close;
                values.append(line.sliced(i + 1, end - i - 1).toString());
                const qsizetype comma = close < 0 ? -1 : line.indexOf(u',', close + 1);
                if (comma < 0)
                    break;
                i = comma + 1;
            } else {
                const qsizetype comma = line.indexOf(u',', i);
                const qsizetype end = comma < 0 ? line.size() : comma;
                values.append(line.sliced(i, end - i).toString());
                if (comma < 0)
                    break;
                i = comma + 1;
            }
        }
    }
    return values;
}

QStringList LocalFiles::readValues(const QString &name) const
{
    const auto text = readAll(name);
    return text ? parseValues(*text) : QStringList();
}

QString LocalFiles::readText(const QString &name, const QString &fallback, int index) const
{
    const QStringList values = readValues(name);
    return index >= 0 && index < values.size() ? values[index] : fallback;
}

std::optional<int> LocalFiles::readInt(const QString &name, int index) const
{
    const QStringList values = readValues(name);
    if (index < 0 || index >= values.size())
        return std::nullopt;
    bool ok = false;
    // toInt accepts only a whole decimal number within int range; "12a" or "" leaves ok false.
    const int n = values[index].trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int LocalFiles::readInt(const QString &name, int fallback, int index) const
{
    return readInt(name, index).value_or(fallback);
}

bool LocalFiles::writeValues(const QString &name, const QStringList &values)
{
    QString text;
    for (const QString &v : values) {
        if (needsQuotes(v))
            text += u'"' + v + u'"';
        else
            text += v;
        text += u"\r\n";
    }
    return writeAll(name, text);
}

bool LocalFiles::writeText(const QString &name, const QString &value)
{
    return writeValues(name, {value});
}

bool LocalFiles::writeInt(const QString &name, int value)
{
    return writeValues(name, {QString::number(value)});
}

bool LocalFiles::mark(const QString &name, bool withOne)
{
    // An empty marker file reads as no values, so readText returns its fallback while exists still
    // reports true.
    return withOne ? writeText(name, QStringLiteral("1")) : writeAll(name, QString());
}

bool LocalFiles::removeFolder(const QString &name)
{
    return QDir(m_directory).rmdir(name);
}

bool LocalFiles::writeBytes(const QString &name, const QByteArray &bytes, bool executable)
{
    const QString full = path(name);
    if (!QDir().mkpath(QFileInfo(full).absolutePath()) || !saveBytes(full, bytes))
        return false;
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return QFile::setPermissions(full, permissions);
}

bool LocalFiles::restrictToOwner(const QString &name)
{
    return QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
}

namespace {
std::optional<QString> trimmedText(const LocalFiles &files, const QString &name)
{
    // The existence check tells a missing file (nothing) apart from an existing empty one (an
    // empty text).
    if (!files.exists(name))
        return std::nullopt;
    return files.readText(name).trimmed();
}
} // namespace

std::optional<int> LocalFiles::points() const
{
    return readInt(files::Points);
}

bool LocalFiles::setPoints(int points)
{
    return writeInt(files::Points, points);
}

std::optional<int> LocalFiles::rankNo() const
{
    return readInt(files::RankNo);
}

bool LocalFiles::setRankNo(int rankNo)
{
    return writeInt(files::RankNo, rankNo);
}

std::optional<QString> LocalFiles::gradeText() const
{
    return trimmedText(*this, files::GradeText);
}

bool LocalFiles::setGradeText(const QString &gradeText)
{
    return writeText(files::GradeText, gradeText);
}

std::optional<QString> LocalFiles::recordText() const
{
    return trimmedText(*this, files::RecordText);
}

bool LocalFiles::setRecordText(const QString &recordText)
{
    return writeText(files::RecordText, recordText);
}

void AddPointsRecord(LocalFiles &files, const QString &record)
{
    // Records are counted by their '+' and '-' characters, so a sign inside a record's text also
    // counts. New records go in front, so the oldest record is the text after the last sign.
    constexpr int kMaxRecords = 2000;
    if (!files.exists(files::PointsHistory))
        return;
    QString history = files.readText(files::PointsHistory);
    qsizetype count = 0;
    for (QChar c : history)
        if (c == u'+' || c == u'-')
            ++count;
    // Example: for "+a-b+c" at the limit, the last '+' is at 4 and the last '-' is at 2, so the
    // text is cut at 4 to "+a-b" and the new record goes in front. Only one record is dropped per
    // call.
    if (count >= kMaxRecords) {
        const qsizetype last = std::max(history.lastIndexOf(u'+'), history.lastIndexOf(u'-'));
        history.truncate(last);
    }
    files.writeText(files::PointsHistory, record + history);
}

} // namespace kobanza
