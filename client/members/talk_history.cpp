#include "members/talk_history.h"

namespace kobanza {

QString TalkHistory::shownLine(QStringView text)
{
    QString line = text.left(kMaxLineChars).toString();
    // Control characters never reach a talk box.
    line.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); });
    return line;
}

QString TalkHistory::add(QStringView text)
{
    m_lines.append(shownLine(text));
    if (m_lines.size() > kMaxLines)
        m_lines.removeFirst();
    return m_lines.constLast();
}

QString TalkHistory::add(QStringView speaker, QStringView text)
{
    // No more of the text than can be shown is copied.
    const QStringView shown = text.left(kMaxLineChars);
    QString line;
    line.reserve(speaker.size() + 1 + shown.size());
    line.append(speaker).append(u'：').append(shown);
    return add(line);
}

QString TalkHistory::text(bool newestFirst) const
{
    QString all;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        all += m_lines[newestFirst ? m_lines.size() - 1 - i : i] + u'\n';
    return all;
}

} // namespace kobanza
