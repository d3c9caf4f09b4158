/*
 * Shows the menu that a click on either player's name label opens, and the profile and results
 * panels, as a mirror of a GameWindowMenus model. Clicks and menu choices go only to the model.
 * The model's changed signal then drives render, which pops up or hides the menu, sets the
 * window's cursor and shows the panels.
 */
#include "game/game_window_menus_view.h"

#include "game/game_window_menus.h"
#include "members/profile_panel_view.h"
#include "members/results_panel_view.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>

namespace kobanza {

// Parented to the window, so it is deleted with it; the model is held by reference.
GameWindowMenusView::GameWindowMenusView(GameWindowMenus &menus, QWidget *window, QLabel *ownName,
                                         QLabel *opponentName)
    : QObject(window)
    , m_menus(menus)
    , m_window(window)
    , m_ownName(ownName)
    , m_opponentName(opponentName)
{
    for (QLabel *name : {ownName, opponentName}) {
        name->installEventFilter(this);
        name->setCursor(Qt::PointingHandCursor);
    }

    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("mnujouhou"));
    QAction *profile = m_menu->addAction(QStringLiteral("自己紹介"));
    profile->setObjectName(QStringLiteral("mnujikoshoukai"));
    QAction *results = m_menu->addAction(QStringLiteral("成績"));
    results->setObjectName(QStringLiteral("mnuseiseki"));
    // Shown or hidden once, here; a later change of resultsOffered does not reach this entry.
    results->setVisible(m_menus.resultsOffered());
    QAction *close = m_menu->addAction(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("mnutojiru"));
    connect(profile, &QAction::triggered, this, [this] { m_menus.menuProfile(); });
    connect(results, &QAction::triggered, this, [this] { m_menus.menuResults(); });
    connect(close, &QAction::triggered, this, [this] { m_menus.menuClose(); });
    // After a choice (the choice comes first) or a click elsewhere.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        // Closes only while the model still names a player, so a choice that already left no
        // player set is not closed twice.
        if (m_menus.menuPlayer() != GameWindowMenus::Player::None)
            m_menus.menuClose();
    }, Qt::QueuedConnection);

    m_profile = new ProfilePanelView(window);
    m_profile->move(40, 40);
    m_profile->resize(360, 330);
    connect(m_profile, &ProfilePanelView::closeClicked, this, [this] { m_menus.closeProfile(); });

    m_results = new ResultsPanelView(window);
    connect(m_results, &ResultsPanelView::closeClicked, this, [this] { m_menus.closeResults(); });
    m_results->move(40, 40);
    m_results->resize(240, 260);

    connect(&m_menus, &GameWindowMenus::changed, this, &GameWindowMenusView::render);
    render();
}

bool GameWindowMenusView::eventFilter(QObject *watched, QEvent *event)
{
    // A button release on either label opens the menu for that label's player; the event is passed
    // on, so the label still gets it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_ownName)
            m_menus.openMenu(GameWindowMenus::Player::Own);
        else if (watched == m_opponentName)
            m_menus.openMenu(GameWindowMenus::Player::Opponent);
    }
    return QObject::eventFilter(watched, event);
}

void GameWindowMenusView::render()
{
    const GameWindowMenus::Player player = m_menus.menuPlayer();
    // Render runs on every change, so the menu pops up only when hidden and hides only when shown.
    // It opens at the label's bottom-left corner in screen coordinates: a label 20 pixels high
    // gives a point 20 pixels below its top-left.
    if (player != GameWindowMenus::Player::None && !m_menu->isVisible()) {
        QLabel *name = player == GameWindowMenus::Player::Own ? m_ownName : m_opponentName;
        m_menu->popup(name->mapToGlobal(QPoint(0, name->height())));
    } else if (player == GameWindowMenus::Player::None && m_menu->isVisible()) {
        m_menu->hide();
    }
    m_window->setCursor(m_menus.waiting() ? Qt::BusyCursor : Qt::ArrowCursor);

    m_profile->show(m_menus.profilePanel());
    if (m_menus.profilePanel().visible)
        m_profile->raise();

    // Both panels sit at 40,40; with both visible, results is raised last and lies on top.
    m_results->show(m_menus.resultsPanel());
    if (m_menus.resultsPanel().visible)
        m_results->raise();
}

} // namespace kobanza
