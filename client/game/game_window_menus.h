#pragma once

#include "members/profile.h"
#include "members/results_panel.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kobanza {

class Link;
struct GameSetup;

// The menu on a player's name in the game window: "自己紹介" shows the
// member's profile panel, and in ranking and tournament games "成績" shows
// his results (points, run of wins, his totals and his last thirty games).
// Only answers to this window's own request are taken.
class GameWindowMenus : public QObject {
    Q_OBJECT
public:
    enum class Player { None, Own, Opponent };

    // The results panel ("picseiseki").
    using ResultsPanel = kobanza::ResultsPanel;

    GameWindowMenus(Link &link, const GameSetup &setup, QObject *parent = nullptr);

    // --- the menu on a name ---
    void openMenu(Player player);   // a click on a player's name
    Player menuPlayer() const { return m_menu; } // None: no menu shown
    bool resultsOffered() const;    // "成績": ranking and tournament games
    void menuProfile();             // "自己紹介"
    void menuResults();             // "成績"
    void menuClose();               // "閉じる"

    // --- the panels ---
    const ProfilePanel &profilePanel() const { return m_profile; }
    const ResultsPanel &resultsPanel() const { return m_results; }
    void closeProfile();
    void closeResults();
    // A request is on its way (the busy pointer).
    bool waiting() const { return m_waitingProfile || m_waitingResults; }

    // The club's answers ("/SNDPFL", "/seiseki"); true when the line was
    // one of them, taken or (unasked for, malformed) ignored.
    bool handleLine(const QString &line);

signals:
    void changed();

private:
    QString idOf(Player player) const;
    QString captionOf(Player player) const;

    Link &m_link;
    const GameSetup &m_setup;
    Player m_menu = Player::None;
    ProfilePanel m_profile;
    ResultsPanel m_results;
    bool m_waitingProfile = false;
    bool m_waitingResults = false;
    QString m_profileCaption; // of the request on its way
    QString m_resultsCaption;
};

} // namespace kobanza
