#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace kobanza {

class TalkHistory;

// A read-only talk box of the lobby, the chat room, the game window or the
// watching window: one block per line, at most TalkHistory::kMaxLines of
// them. New lines go where the newest are (at the end, or on top) and the
// oldest leave, so a line costs the same however long the talk has run;
// the text is never set again as a whole.
//
// The lines that come in one pass of the event loop (a tick reads many)
// are added together once it returns, and no more of them than the box
// holds: a burst of any size lays out at most a box of lines.
class TalkBox : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class Order { OldestFirst, NewestFirst };

    explicit TalkBox(Order order, QWidget *parent = nullptr);

    // A line as its controller kept it (TalkHistory::add), shown once the
    // event loop runs again.
    void addLine(const QString &line);
    // The whole history at once, for a box that opens after the talk began.
    void showHistory(const TalkHistory &history);
    void clearLines();
    // Adds the lines waiting now (the event loop does it by itself).
    void flush();
    // Lines in the box, the waiting ones not counted.
    int lineCount() const { return m_lines; }

private:
    Order m_order;
    int m_lines = 0;
    QStringList m_waiting; // oldest first, at most TalkHistory::kMaxLines
    bool m_flushQueued = false;
};

} // namespace kobanza
