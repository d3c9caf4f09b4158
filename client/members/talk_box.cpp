#include "members/talk_box.h"

#include "members/talk_history.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace kobanza {

TalkBox::TalkBox(Order order, QWidget *parent) : QPlainTextEdit(parent), m_order(order)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
}

void TalkBox::addLine(const QString &line)
{
    m_waiting.append(line);
    if (m_waiting.size() > TalkHistory::kMaxLines)
        m_waiting.removeFirst(); // it would leave the box at once
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &TalkBox::flush, Qt::QueuedConnection);
    }
}

void TalkBox::showHistory(const TalkHistory &history)
{
    clearLines();
    m_waiting = history.lines();
    flush();
}

void TalkBox::clearLines()
{
    m_waiting.clear();
    if (m_lines == 0)
        return;
    clear();
    m_lines = 0;
}

void TalkBox::flush()
{
    m_flushQueued = false;
    if (m_waiting.isEmpty())
        return;
    const bool newestFirst = m_order == Order::NewestFirst;
    // The box follows the newest lines when it showed them.
    const bool followed = m_lines == 0
                          || (newestFirst ? firstVisibleBlock().blockNumber() == 0
                                          : blockBoundingGeometry(document()->lastBlock()).translated(contentOffset()).top()
                                                <= viewport()->rect().bottom());

    // One edit: the waiting lines as blocks, newest next to the newest.
    if (newestFirst)
        std::reverse(m_waiting.begin(), m_waiting.end());
    QString blocks = m_waiting.join(u'\n');
    m_waiting.clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    if (m_lines > 0) {
        if (newestFirst)
            blocks += u'\n';
        else
            blocks.prepend(u'\n');
    }
    cursor.movePosition(newestFirst ? QTextCursor::Start : QTextCursor::End);
    cursor.insertText(blocks);
    // Counted in blocks: a paragraph separator inside a line makes two.
    m_lines = document()->blockCount();
    // The oldest lines leave: at the bottom, or at the top.
    if (m_lines > TalkHistory::kMaxLines) {
        const int keep = TalkHistory::kMaxLines;
        if (newestFirst) {
            cursor.setPosition(document()->findBlockByNumber(keep).position() - 1);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        } else {
            cursor.movePosition(QTextCursor::Start);
            cursor.setPosition(document()->findBlockByNumber(m_lines - keep).position(), QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        m_lines = keep;
    }
    cursor.endEditBlock();
    // The box's own cursor goes to the newest line and the box shows it
    // (the scroll bar alone does not follow lines that left at the top).
    if (followed)
        moveCursor(newestFirst ? QTextCursor::Start : QTextCursor::End);
}

} // namespace kobanza
