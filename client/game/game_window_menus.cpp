/*
 * Runs the menu on a player's name. openMenu records which player was clicked; choosing the
 * profile or results entry sends a request with that player's ID and keeps the panel caption.
 * handleLine later fills the matching panel when the club's reply arrives. A waiting flag ties
 * each reply to a request, so replies nobody asked for are taken but ignored. Every state change
 * emits changed.
 */
#include "game/game_window_menus.h"

#include "game/game_window.h"
#include "link/link.h"
#include "wire/client_lines.h"
#include "wire/lobby_lines.h"
#include "wire/member_results.h"
#include "wire/rooms.h"

#include <QLoggingCategory>

namespace kobanza {

namespace {
Q_LOGGING_CATEGORY(lcMenus, "kobanza.game.menus")
} // namespace

GameWindowMenus::GameWindowMenus(Link &link, const GameSetup &setup, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_setup(setup)
{
}

bool GameWindowMenus::resultsOffered() const
{
    // Results are offered in ranking rooms and in any game with a nonzero tournament class.
    return wire::IsRankingRoom(m_setup.roomCode) || m_setup.tournamentClass != 0;
}

QString GameWindowMenus::idOf(Player player) const
{
    return player == Player::Own ? m_setup.ownId : m_setup.opponentId;
}

QString GameWindowMenus::captionOf(Player player) const
{
    const QString &name = player == Player::Own ? m_setup.ownName : m_setup.opponentName;
    const QString &grade = player == Player::Own ? m_setup.ownGrade : m_setup.opponentGrade;
    // An empty grade gives the name alone, with no trailing space.
    return grade.isEmpty() ? name : name + u' ' + grade;
}

void GameWindowMenus::openMenu(Player player)
{
    m_menu = player;
    emit changed();
}

void GameWindowMenus::menuClose()
{
    m_menu = Player::None;
    emit changed();
}

void GameWindowMenus::menuProfile()
{
    if (m_menu == Player::None)
        return;
    const QString id = idOf(m_menu);
    m_profileCaption = captionOf(m_menu);
    m_menu = Player::None;
    // An empty ID sends nothing and sets no waiting flag, so the menu just closes and no panel
    // appears.
    if (!id.isEmpty()) {
        m_waitingProfile = true;
        m_link.sendMessage(wire::ProfileRequestLine(id, false));
    }
    emit changed();
}

void GameWindowMenus::menuResults()
{
    if (m_menu == Player::None || !resultsOffered())
        return;
    const QString id = idOf(m_menu);
    m_resultsCaption = captionOf(m_menu);
    m_menu = Player::None;
    if (!id.isEmpty()) {
        m_waitingResults = true;
        m_link.sendMessage(wire::ResultsRequestLine(id));
    }
    emit changed();
}

void GameWindowMenus::closeProfile()
{
    m_profile.visible = false;
    emit changed();
}

void GameWindowMenus::closeResults()
{
    m_results.visible = false;
    emit changed();
}

bool GameWindowMenus::handleLine(const QString &line)
{
    if (const auto profile = wire::ParseProfileReply(line)) {
        // An unasked-for profile is logged and dropped, but still returns true because the line
        // was a profile reply.
        if (!m_waitingProfile) {
            qCDebug(lcMenus) << "a profile nobody here asked for:" << line;
            return true;
        }
        m_waitingProfile = false;
        m_profile.caption = m_profileCaption;
        m_profile.profile = Profile::fromAnswer(*profile);
        m_profile.visible = true;
        emit changed();
        return true;
    }
    // Any line starting "/seiseki" counts as a results reply; a malformed one is dropped and
    // leaves m_waitingResults set, so a later valid reply can still fill the panel.
    if (line.startsWith(QStringLiteral("/seiseki"))) {
        const auto results = wire::ParseResultsReply(line);
        if (!m_waitingResults || !results) {
            qCDebug(lcMenus) << "results not asked for, or malformed:" << line;
            return true;
        }
        m_waitingResults = false;
        m_results = ResultsPanel::shown(m_resultsCaption, *results);
        emit changed();
        return true;
    }
    return false;
}

} // namespace kobanza
