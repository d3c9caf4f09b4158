#pragma once

#include "lobby/lobby_messages.h"

#include "members/talk_history.h"

#include <QString>
#include <QStringList>

namespace kobanza {

class Dialogs;
class Entrants;
class Link;
class LocalFiles;
struct Identity;

// What lobby talk needs of its lobby.
class LobbyTalkContext {
public:
    virtual ~LobbyTalkContext() = default;
    virtual Link &link() = 0;
    virtual LocalFiles &files() = 0;
    virtual Dialogs &dialogs() = 0;
    virtual const Identity &identity() const = 0;
    // The member entered the room refusing talk.
    virtual bool refusesTalk() const = 0;
    virtual Entrants &entrants() = 0;
    // The panel, its input or its phrase list changed.
    virtual void talkChanged() = 0;
    // A line came into the conversation box, as shown; or the box was emptied.
    virtual void conversationAdded(const QString &line) = 0;
    virtual void conversationCleared() = 0;
    virtual void entrantsChanged() = 0;
};

// Lobby talk: private talk with one entrant or talk with the whole room,
// the talk panel, its phrase list and the conversation marks of the
// entrants list.
class LobbyTalk {
public:
    explicit LobbyTalk(LobbyTalkContext &context);

    // The registered phrases, read again from their file.
    void loadPhrases();

    bool panelShown() const { return m_shown; }
    QString partner() const { return m_partner; }
    bool partnerClosed() const { return m_partnerClosed; }
    // The conversation box: oldest line first in the history, newest on top
    // in the box and in its text.
    const TalkHistory &conversation() const { return m_conversation; }
    QString conversationText() const { return m_conversation.text(true); }
    QString input() const { return m_input; }
    void setInput(const QString &text) { m_input = text; }
    QString lastSent() const { return m_lastSent; }
    bool phraseListShown() const { return m_phrasesShown; }
    const QStringList &phrases() const { return m_phrases; }
    bool roomTalkAvailable() const; // the "全員会話" button
    bool canTalkWith(int entrantIndex) const; // the "会話" menu entry

    void openPrivateTalk(int entrantIndex); // "会話" on a line of the entrants list
    void openRoomTalk(); // "全員会話"
    void showPhraseList(); // "登録文"
    void choosePhrase(int index);
    void send(); // "送  信" or Enter
    void close(); // "閉じる"
    // The panel closes without ending the talk (an application arrived).
    void hidePanel();

    void handle(const lobbymsg::Talk &m);
    void handle(const lobbymsg::TalkEnd &m);

private:
    bool hasOwnId() const;
    // Opens the panel for a talk with `partner` (empty: the whole room).
    void openPanel(const QString &partner);
    // A line into the conversation box, cut as every talk box cuts it.
    void insert(const QString &text);
    void clearConversation();

    LobbyTalkContext &m_context;
    bool m_shown = false;
    QString m_partner; // the private partner's ID; empty for room talk
    bool m_partnerClosed = false;
    TalkHistory m_conversation;
    QString m_input;
    QString m_lastSent;
    bool m_phrasesShown = false;
    QStringList m_phrases;
};

} // namespace kobanza
