#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kobanza {

// The program's small text files in its data directory. Every file is
// CP932 text, one value per line, lines ended by CR LF, written whole and
// atomically (a crash never leaves half a file).
//
// Reading rules: values are taken in order; a value ends at a comma or at
// the end of its line; leading blanks are skipped; a value that starts with
// a double quote runs to the next double quote on its line, which is
// removed, and whatever follows it up to the comma is skipped.
//
// A missing, empty or unreadable file reads as no values, so callers keep
// their defaults.
class LocalFiles {
public:
    explicit LocalFiles(QString directory);

    const QString &directory() const { return m_directory; }
    QString path(const QString &name) const;

    bool exists(const QString &name) const;
    bool remove(const QString &name);

    QStringList readValues(const QString &name) const;
    // The value at `index` (0 = first), or `fallback` when there is none.
    QString readText(const QString &name, const QString &fallback = {}, int index = 0) const;
    // A decimal number, blanks around it allowed; nothing when missing or not a number.
    std::optional<int> readInt(const QString &name, int index = 0) const;
    int readInt(const QString &name, int fallback, int index) const;

    // Each value on its own line. A value holding a comma, or starting with
    // a blank or a double quote, is written in double quotes so that it
    // reads back whole. False when the file cannot be written.
    bool writeValues(const QString &name, const QStringList &values);
    bool writeText(const QString &name, const QString &value);
    bool writeInt(const QString &name, int value);

    // Marker files: their presence is the setting. Written with "1" or empty.
    bool mark(const QString &name, bool withOne = true);

    // Whole-file access for files with their own formats.
    std::optional<QString> readAll(const QString &name) const;
    bool writeAll(const QString &name, const QString &text);

    // Files kept whole that must never be replaced (saved records): the
    // folder is created when missing; false when the file already exists
    // or cannot be written.
    bool writeNew(const QString &name, const QString &text);
    // Adds a line (and CR LF) to the end of an index or history file,
    // keeping the bytes already there as they are; the file and its folder
    // are created when missing. The whole file is rewritten atomically.
    bool appendLine(const QString &name, const QString &line);
    // Creates a subfolder of the data directory when missing.
    bool makeFolder(const QString &name);
    // Removes an empty subfolder of the data directory.
    bool removeFolder(const QString &name);
    // Bytes kept as they are (a downloaded program): folder created when
    // missing, written atomically, readable and writable by the owner only,
    // runnable too when `executable`.
    bool writeBytes(const QString &name, const QByteArray &bytes, bool executable = false);
    // Only the owner may read or write the file (a stored password).
    bool restrictToOwner(const QString &name);

    // The files that the start window, the lobby and the game window all
    // keep up to date. Nothing when the file is missing (or, for the
    // numbers, holds no number); texts are trimmed.
    std::optional<int> points() const;
    bool setPoints(int points);
    std::optional<int> rankNo() const;
    bool setRankNo(int rankNo);
    std::optional<QString> gradeText() const;
    bool setGradeText(const QString &gradeText);
    std::optional<QString> recordText() const;
    bool setRecordText(const QString &recordText);

    // Parses text by the reading rules (exposed for tests and for files read from elsewhere).
    static QStringList parseValues(const QString &text);

private:
    QString m_directory;
};

// Adds a result record ("+..." or "-...") in front of the points history.
// Nothing happens when the history file does not exist. At 2000 records or
// more the oldest is dropped first.
void AddPointsRecord(LocalFiles &files, const QString &record);

} // namespace kobanza
