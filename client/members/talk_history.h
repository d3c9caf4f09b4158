#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kobanza {

// What a talk box holds: the lines said, oldest first, each as the box shows
// it, and no more than a box keeps. The lobby, the chat room, the game
// window and the watching window each keep their talk in one; their views
// add each new line to the box as it comes (TalkBox) and read the whole
// history only when they open.
class TalkHistory {
public:
    // Characters of one shown line (the club relays lines of up to 8 KB),
    // and lines in the box: the oldest go once it is full.
    static constexpr int kMaxLineChars = 500;
    static constexpr int kMaxLines = 300;

    // `text` as a talk box shows it: its first kMaxLineChars characters,
    // without control characters.
    static QString shownLine(QStringView text);

    // Keeps `text` as shown, the oldest line dropped when the box is full;
    // returns the line kept.
    QString add(QStringView text);
    // Keeps the line of a speaker: his name, "：" and his text.
    QString add(QStringView speaker, QStringView text);
    void clear() { m_lines.clear(); }

    const QStringList &lines() const { return m_lines; } // oldest first
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size(); }
    // The box's text: every line followed by a line break, oldest or newest first.
    QString text(bool newestFirst = false) const;

private:
    QStringList m_lines;
};

} // namespace kobanza
