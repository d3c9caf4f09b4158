// Lobby talk: private talk with one entrant or talk with the whole room.
#include "lobby/lobby.h"
#include "lobby/lobby_texts.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "members/phrases.h"
#include "ports/dialogs.h"
#include "session/program_state.h"

namespace kobanza {

QString Lobby::conversationText() const
{
    return m_conversation.join(QString());
}

bool Lobby::roomTalkAvailable() const
{
    return !m_room.chatRefusal;
}

bool Lobby::canTalkWith(int entrantIndex) const
{
    if (m_room.chatRefusal || entrantIndex < 0 || entrantIndex >= m_entrants.size())
        return false;
    const Entrants::Item &item = m_entrants.items()[entrantIndex];
    return item.entrant.userId != m_identity.userId && !item.entrant.refuses() && !item.shownTalking;
}

void Lobby::openPrivateTalk(int entrantIndex)
{
    if (m_room.chatRefusal || entrantIndex < 0 || entrantIndex >= m_entrants.size())
        return;
    if (!hasOwnId()) {
        m_dialogs.inform(lobbytext::kNoTalkWithoutId);
        return;
    }
    m_partner = m_entrants.items()[entrantIndex].entrant.userId;
    m_partnerClosed = false;
    m_talkShown = true;
    m_conversation.clear();
    m_input.clear();
    m_phrasesShown = false;
    if (m_files.exists(files::LobbyPhrases))
        m_phrases = phrases::Load(m_files, files::LobbyPhrases);
    emit talkChanged();
}

void Lobby::openRoomTalk()
{
    if (!roomTalkAvailable())
        return;
    if (!hasOwnId()) {
        m_dialogs.inform(lobbytext::kNoTalkWithoutId);
        return;
    }
    m_partner.clear();
    m_talkShown = true;
    m_conversation.clear();
    m_input.clear();
    m_phrasesShown = false;
    if (m_files.exists(files::LobbyPhrases))
        m_phrases = phrases::Load(m_files, files::LobbyPhrases);
    emit talkChanged();
}

void Lobby::showPhraseList()
{
    m_phrasesShown = true;
    emit talkChanged();
}

void Lobby::choosePhrase(int index)
{
    if (index < 0 || index >= m_phrases.size())
        return;
    m_input = m_phrases[index];
    m_lastSent = m_input;
    m_phrasesShown = false;
    emit talkChanged();
}

void Lobby::sendTalk()
{
    if (!m_input.isEmpty())
        m_lastSent = m_input;
    if (m_lastSent.isEmpty())
        return;
    const QString speaker = m_identity.handleName + u':' + m_lastSent;
    if (m_partner.isEmpty())
        m_link.sendMessage(wire::RoomTalkLine(speaker));
    else
        m_link.sendMessage(wire::PrivateTalkLine(m_partner, m_identity.userId, speaker));
    // The member's own line comes back from the server.
    m_input.clear();
    emit talkChanged();
}

void Lobby::closeTalk()
{
    if (m_phrasesShown) {
        m_phrasesShown = false;
        emit talkChanged();
        return;
    }
    if (!m_partner.isEmpty() && !m_partnerClosed)
        m_link.sendMessage(wire::TalkEndLine(m_partner, m_identity.userId));
    else
        m_link.sendMessage(wire::TalkEndLine());
    m_partner.clear();
    m_conversation.clear();
    m_talkShown = false;
    m_entrants.showWithoutTalkMarks();
    emit talkChanged();
    emit entrantsChanged();
}

void Lobby::hideTalkPanel()
{
    if (!m_talkShown && !m_phrasesShown)
        return;
    m_talkShown = false;
    m_phrasesShown = false;
    emit talkChanged();
}

void Lobby::insertTalk(const QString &text)
{
    QString line = text.left(kMaxTalkLineChars);
    line.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); });
    m_conversation.prepend(line + u'\n');
    // The oldest lines go once the box is full.
    if (m_conversation.size() > kMaxTalkLines)
        m_conversation.resize(kMaxTalkLines);
}

void Lobby::handle(const lobbymsg::Talk &m)
{
    if (!m.privateTalk) {
        if (!m_partner.isEmpty())
            return; // room talk is not shown during a private talk
        m_talkShown = true;
        insertTalk(m.text);
        emit talkChanged();
        return;
    }
    const QString &me = m_identity.userId;
    if (m.receiver != me && m.sender != me) {
        m_entrants.showTalkBetween(m.receiver, m.sender);
        emit entrantsChanged();
        return;
    }
    if (m.receiver != me) {
        insertTalk(m.text); // the member's own line, back from the server
        emit talkChanged();
        return;
    }
    if (!m_talkShown) {
        const int from = m_entrants.indexOf(m.sender);
        if (from >= 0)
            m_dialogs.inform(m_entrants.items()[from].entrant.name + lobbytext::kTalkRequest);
    }
    // A third member's line during a private talk is shown, but the talk
    // stays with the partner.
    if (!(m_talkShown && !m_partner.isEmpty() && m.sender != m_partner)) {
        m_partner = m.sender;
        m_partnerClosed = false;
    }
    m_talkShown = true;
    insertTalk(m.text);
    emit talkChanged();
}

void Lobby::handle(const lobbymsg::TalkEnd &m)
{
    const QString &me = m_identity.userId;
    if (m.receiver != me) {
        if (m.receiver.isEmpty() || m.sender.isEmpty() || m.sender == me)
            return;
        m_entrants.showWithoutTalkMarks();
        emit entrantsChanged();
        return;
    }
    if (m_partner.isEmpty() || m.sender != m_partner)
        return; // only the partner ends the talk
    m_partnerClosed = true;
    m_dialogs.inform(lobbytext::kPartnerClosed);
    emit talkChanged();
}

} // namespace kobanza
