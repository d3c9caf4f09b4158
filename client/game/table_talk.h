#pragma once

#include "game/table_sender.h"
#include "members/talk_history.h"
#include "wire/point_code.h"

#include <QString>
#include <QStringList>

namespace kobanza {

struct GameSetup;
namespace wire {
struct GameLine;
} // namespace wire

// The talk at a game table: what the players say, the watchers who come
// and go, and the talk with one watcher once the member allows it.
class TableTalk {
public:
    // What the talk needs of the game window.
    class Context {
    public:
        virtual ~Context() = default;
        virtual void send(const QString &line) = 0;
        virtual void showNotice(const QString &text) = 0;
        virtual void changed() = 0;
        // A line came into the conversation box, as shown.
        virtual void talkAdded(const QString &line) = 0;
        virtual void opponentLeft() = 0; // his "/CHANNELOUT"
    };

    TableTalk(Context &context, const GameSetup &setup, StoneColour ownColour);

    // A talk line, a watcher coming or going, or a wish to talk with the
    // players, as the game window read it.
    void onLine(TableSender from, const QString &sender, const wire::GameLine &line);

    // The conversation box, oldest line first.
    const TalkHistory &history() const { return m_history; }
    // Its text: every line followed by a line break.
    QString text() const { return m_history.text(); }
    bool shown() const { return m_shown; }
    QStringList watchers() const { return m_watchers; }
    QString watcherCountText() const; // "観戦者：2人"
    QString selectedWatcher() const { return m_selectedWatcher; }
    bool chatWithWatchers() const { return m_chatWithWatchers; }

    void setChatWithWatchers(bool on); // "会話する" / "会話しない"
    void selectWatcher(const QString &entry);
    // Says the text at the table, or to the chosen watcher.
    void say(const QString &text);

private:
    void onWatcherChat(const QString &sender, const wire::GameLine &line);
    void append(const QString &who, const QString &text);
    bool isPlayerName(const QString &name) const; // the own name, with or without the grade

    Context &m_context;
    const GameSetup &m_setup;
    StoneColour m_ownColour;
    TalkHistory m_history;
    bool m_shown = false;
    QStringList m_watchers;
    QString m_selectedWatcher;
    bool m_chatWithWatchers = false;
};

} // namespace kobanza
