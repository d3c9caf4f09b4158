// Lobby talk: private talk with one entrant or talk with the whole room.
#include "lobby/lobby_talk.h"

#include "lobby/entrants.h"
#include "lobby/lobby_texts.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "members/phrases.h"
#include "ports/dialogs.h"
#include "session/program_state.h"

namespace kobanza {

LobbyTalk::LobbyTalk(LobbyTalkContext &context) : m_context(context) { }

void LobbyTalk::loadPhrases()
{
    m_phrases = phrases::Load(m_context.files(), files::LobbyPhrases);
}

bool LobbyTalk::roomTalkAvailable() const
{
    return !m_context.refusesTalk();
}

bool LobbyTalk::canTalkWith(int entrantIndex) const
{
    Entrants &entrants = m_context.entrants();
    if (m_context.refusesTalk() || entrantIndex < 0 || entrantIndex >= entrants.size())
        return false;
    const Entrants::Item &item = entrants.items()[entrantIndex];
    // True only for another member who doesn't refuse talk and isn't already shown talking.
    return item.entrant.userId != m_context.identity().userId && !item.entrant.refuses() && !item.shownTalking;
}

bool LobbyTalk::hasOwnId() const
{
    const QString &id = m_context.identity().userId;
    // An ID containing "aaa" or "zzz" counts as no own ID, which blocks both private and room
    // talk.
    return !id.contains(u"aaa") && !id.contains(u"zzz");
}

void LobbyTalk::openPrivateTalk(int entrantIndex)
{
    Entrants &entrants = m_context.entrants();
    if (m_context.refusesTalk() || entrantIndex < 0 || entrantIndex >= entrants.size())
        return;
    if (!hasOwnId()) {
        m_context.dialogs().inform(lobbytext::kNoTalkWithoutId);
        return;
    }
    // A fresh private talk forgets that an earlier partner had closed.
    m_partnerClosed = false;
    openPanel(entrants.items()[entrantIndex].entrant.userId);
}

void LobbyTalk::openRoomTalk()
{
    if (!roomTalkAvailable())
        return;
    if (!hasOwnId()) {
        m_context.dialogs().inform(lobbytext::kNoTalkWithoutId);
        return;
    }
    openPanel({});
}

void LobbyTalk::openPanel(const QString &partner)
{
    m_partner = partner;
    m_shown = true;
    clearConversation();
    m_input.clear();
    m_phrasesShown = false;
    // Phrases are reread only when their file exists; otherwise the list loaded before stays.
    if (m_context.files().exists(files::LobbyPhrases))
        loadPhrases();
    m_context.talkChanged();
}

void LobbyTalk::showPhraseList()
{
    m_phrasesShown = true;
    m_context.talkChanged();
}

void LobbyTalk::choosePhrase(int index)
{
    if (index < 0 || index >= m_phrases.size())
        return;
    m_input = m_phrases[index];
    // Setting lastSent too lets send() repeat the phrase after the input is cleared.
    m_lastSent = m_input;
    m_phrasesShown = false;
    m_context.talkChanged();
}

void LobbyTalk::send()
{
    // An empty input resends the last line: after sending "hi" the input is cleared, and pressing
    // send again sends "hi" once more. Nothing goes out only while no line was ever sent.
    if (!m_input.isEmpty())
        m_lastSent = m_input;
    if (m_lastSent.isEmpty())
        return;
    const Identity &me = m_context.identity();
    const QString speaker = me.handleName + u':' + m_lastSent;
    if (m_partner.isEmpty())
        m_context.link().sendMessage(wire::RoomTalkLine(speaker));
    else
        m_context.link().sendMessage(wire::PrivateTalkLine(m_partner, me.userId, speaker));
    // The member's own line comes back from the server.
    m_input.clear();
    m_context.talkChanged();
}

void LobbyTalk::close()
{
    // Closing takes two steps when the phrase list is up: the first click hides only the list.
    if (m_phrasesShown) {
        m_phrasesShown = false;
        m_context.talkChanged();
        return;
    }
    // The end line names partner and own ID only for a private partner who hasn't closed; room
    // talk or an already closed partner gets the bare end line.
    if (!m_partner.isEmpty() && !m_partnerClosed)
        m_context.link().sendMessage(wire::TalkEndLine(m_partner, m_context.identity().userId));
    else
        m_context.link().sendMessage(wire::TalkEndLine());
    m_partner.clear();
    clearConversation();
    m_shown = false;
    m_context.entrants().showWithoutTalkMarks();
    m_context.talkChanged();
    m_context.entrantsChanged();
}

void LobbyTalk::hidePanel()
{
    // The partner and conversation stay, so the next incoming line reopens the panel on the same
    // talk.
    if (!m_shown && !m_phrasesShown)
        return;
    m_shown = false;
    m_phrasesShown = false;
    m_context.talkChanged();
}

void LobbyTalk::insert(const QString &text)
{
    m_context.conversationAdded(m_conversation.add(text));
}

void LobbyTalk::clearConversation()
{
    if (m_conversation.isEmpty())
        return;
    m_conversation.clear();
    m_context.conversationCleared();
}

void LobbyTalk::handle(const lobbymsg::Talk &m)
{
    // A line changes only the conversation box, unless it opens the panel.
    const bool wasShown = m_shown;
    // talkChanged fires only when this line switched the panel from hidden to shown; otherwise
    // insert's conversationAdded is the only signal.
    const auto opened = [&] {
        if (m_shown != wasShown)
            m_context.talkChanged();
    };
    if (!m.privateTalk) {
        if (!m_partner.isEmpty())
            return; // room talk is not shown during a private talk
        m_shown = true;
        insert(m.text);
        opened();
        return;
    }
    const QString &me = m_context.identity().userId;
    Entrants &entrants = m_context.entrants();
    // A private line between two other members only marks them in the entrants list.
    if (m.receiver != me && m.sender != me) {
        entrants.showTalkBetween(m.receiver, m.sender);
        m_context.entrantsChanged();
        return;
    }
    // Receiver is someone else and sender is the member: his own line echoed back.
    if (m.receiver != me) {
        insert(m.text); // the member's own line, back from the server
        return;
    }
    if (!m_shown) {
        // The request notice needs the sender in the entrants list; an unknown sender still opens
        // the panel silently.
        const int from = entrants.indexOf(m.sender);
        if (from >= 0)
            m_context.dialogs().inform(entrants.items()[from].entrant.name + lobbytext::kTalkRequest);
    }
    // A third member's line during a private talk is shown, but the talk
    // stays with the partner.
    if (!(m_shown && !m_partner.isEmpty() && m.sender != m_partner)) {
        m_partner = m.sender;
        m_partnerClosed = false;
    }
    m_shown = true;
    insert(m.text);
    opened();
}

void LobbyTalk::handle(const lobbymsg::TalkEnd &m)
{
    const QString &me = m_context.identity().userId;
    // An end between two other members clears all talk marks, but not when either ID is empty or
    // the member sent it himself.
    if (m.receiver != me) {
        if (m.receiver.isEmpty() || m.sender.isEmpty() || m.sender == me)
            return;
        m_context.entrants().showWithoutTalkMarks();
        m_context.entrantsChanged();
        return;
    }
    if (m_partner.isEmpty() || m.sender != m_partner)
        return; // only the partner ends the talk
    // With this set, close() sends the bare end line instead of one addressed to the partner.
    m_partnerClosed = true;
    m_context.dialogs().inform(lobbytext::kPartnerClosed);
    m_context.talkChanged();
}

} // namespace kobanza
