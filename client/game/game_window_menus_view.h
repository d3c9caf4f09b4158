#pragma once

#include <QObject>

class QLabel;
class QMenu;
class QWidget;

namespace kobanza {

class GameWindowMenus;
class ProfilePanelView;
class ResultsPanelView;

// The game window's menu on the players' names ("mnujouhou") and the two
// panels it opens: the profile ("picprofile") and the results
// ("picseiseki"). It lives on the window's widget and draws the menus'
// state; a click on either name label opens the menu.
class GameWindowMenusView : public QObject {
    Q_OBJECT
public:
    GameWindowMenusView(GameWindowMenus &menus, QWidget *window, QLabel *ownName, QLabel *opponentName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();

    GameWindowMenus &m_menus;
    QWidget *m_window = nullptr;
    QLabel *m_ownName = nullptr;
    QLabel *m_opponentName = nullptr;
    QMenu *m_menu = nullptr;
    ProfilePanelView *m_profile = nullptr;
    ResultsPanelView *m_results = nullptr;
};

} // namespace kobanza
