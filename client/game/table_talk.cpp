/*
 * Handles the talk at a game table for the game window. Lines read from the table are sorted by
 * who sent them and by their command, and the member's own words go out through Context. It keeps
 * the conversation history, the watchers present, the one chosen watcher, and whether the member
 * talks with watchers. That last setting decides both how say addresses a line and how a watcher's
 * wish to talk is answered. Context is told when talk is added, when the box first opens and when
 * a setting changes.
 */
#include "game/table_talk.h"

#include "game/game_window.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"

namespace kobanza {

namespace {

using wire::GameCommand;

const QString kChatAllowedText = QStringLiteral("相手が観戦者との会話するにセットしました。");
const QString kChatRefusedText = QStringLiteral("相手が観戦者との会話しないにセットしました。");

// The name of a list entry without its grade ("ケン 3段" -> "ケン").
QString withoutGrade(const QString &entry)
{
    // The text is cut at the last blank; with no blank, or a blank only at the start, the entry is
    // kept whole.
    const qsizetype blank = entry.lastIndexOf(u' ');
    return blank > 0 ? entry.left(blank) : entry;
}

} // namespace

TableTalk::TableTalk(Context &context, const GameSetup &setup, StoneColour ownColour)
    : m_context(context), m_setup(setup), m_ownColour(ownColour)
{ }

void TableTalk::onLine(TableSender from, const QString &sender, const wire::GameLine &line)
{
    const bool opponent = from == TableSender::Opponent;
    const bool watcher = from == TableSender::Other;
    switch (line.command) {
    case GameCommand::Talk:
        // Players' talk is shown, and the member's own talk, echoed back by the club, appears
        // under his own name; a watcher's table talk is not shown.
        if (!watcher)
            append(from == TableSender::Own ? m_setup.ownName : withoutGrade(sender), line.text);
        return;
    case GameCommand::WatcherTalk:
        // Only the echo of the member's own line to a watcher is shown here.
        if (from == TableSender::Own)
            append(m_setup.ownName, line.text);
        return;
    case GameCommand::WatcherChat:
        if (watcher)
            onWatcherChat(sender, line);
        return;
    case GameCommand::ChannelIn:
        // A watcher who is already listed is not added a second time.
        if (watcher && !m_watchers.contains(sender))
            m_watchers.append(sender);
        return;
    case GameCommand::ChannelOut:
        if (watcher) {
            m_watchers.removeAll(sender);
            // The chosen watcher is held without his grade, so the sender is compared the same
            // way; once he leaves, say sends to the table again.
            if (withoutGrade(sender) == m_selectedWatcher)
                m_selectedWatcher.clear();
        } else if (opponent) {
            // The opponent leaving is passed to the game window; the watcher list is left as it
            // is.
            m_context.opponentLeft();
        }
        return;
    case GameCommand::ChatAsk:
        // A watcher's request is answered only when it names this member, and the answer follows
        // the member's current setting.
        if (watcher && isPlayerName(line.name))
            m_context.send(m_chatWithWatchers ? wire::ChatOkLine() : wire::ChatNoLine());
        return;
    case GameCommand::ChatAllowed:
    case GameCommand::ChatNo:
        if (opponent)
            m_context.showNotice(line.command == GameCommand::ChatAllowed ? kChatAllowedText : kChatRefusedText);
        return;
    default:
        return;
    }
}

QString TableTalk::watcherCountText() const
{
    return QStringLiteral("観戦者：") + QString::number(m_watchers.size()) + QStringLiteral("人");
}

void TableTalk::setChatWithWatchers(bool on)
{
    m_chatWithWatchers = on;
    // The new setting is announced to the table at once, with the member's own colour when chat is
    // allowed.
    m_context.send(on ? wire::ChatAllowedLine(m_ownColour) : wire::ChatNoLine());
    m_context.changed();
}

void TableTalk::selectWatcher(const QString &entry)
{
    // Stored without the grade so it matches senders as they leave.
    m_selectedWatcher = withoutGrade(entry);
    m_context.changed();
}

void TableTalk::say(const QString &text)
{
    const QString line = wire::OneLine(text);
    // OneLine flattens the text first; a result that is empty or only blanks sends nothing and
    // adds nothing to the history.
    if (line.trimmed().isEmpty())
        return;
    // A line goes to the chosen watcher only while chat with watchers is on; otherwise it goes to
    // the table under the own tag, even when a watcher is chosen.
    if (!m_selectedWatcher.isEmpty() && m_chatWithWatchers)
        m_context.send(wire::WatcherTalkLine(m_selectedWatcher, line));
    else
        m_context.send(wire::TalkLine(m_setup.ownTag, line));
    append(m_setup.ownName, line);
}

void TableTalk::onWatcherChat(const QString &sender, const wire::GameLine &line)
{
    // A line naming anyone other than this member is ignored.
    if (!isPlayerName(line.name))
        return;
    if (!m_chatWithWatchers) {
        // With chat switched off, the watcher is told no and his text is not shown.
        m_context.send(wire::ChatNoLine());
        return;
    }
    // The watcher who speaks becomes the chosen one, so the member's reply from say goes to him.
    m_selectedWatcher = withoutGrade(sender);
    append(m_selectedWatcher, line.text);
}

void TableTalk::append(const QString &who, const QString &text)
{
    const QString line = m_history.add(who, text);
    // opened is true only for the first line ever added, so changed is raised once to show the
    // box, and later lines reach only talkAdded.
    const bool opened = !m_shown;
    m_shown = true;
    m_context.talkAdded(line);
    if (opened)
        m_context.changed();
}

bool TableTalk::isPlayerName(const QString &name) const
{
    // SenderField builds the name together with its grade, so both forms of the member's name
    // match.
    return name == m_setup.ownName || name == wire::SenderField(m_setup.ownName, m_setup.ownGrade);
}

} // namespace kobanza
