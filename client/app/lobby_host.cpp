/*
 * Builds the lobby window for the window switcher. A Lobby controller is made from the
 * application's ports and from settings drawn from the notice and the probed screen, and it is
 * owned by the LobbyView that the caller receives. Leaving, reloading, match conditions and agreed
 * games go to the switcher over queued connections, so the switch runs from the event loop after
 * the emitting call has returned. Rankings, and watching while waiting at his own table, are
 * handled here instead: the lobby window hides, then comes back maximized through activate or
 * returnFromWatching once the other window ends.
 */
#include "app/lobby_host.h"

#include "board/window_background.h"
#include "app/watching_host.h"
#include "lobby/lobby.h"
#include "lobby/lobby_view.h"
#include "ports/sound.h"
#include "rankings/rankings.h"
#include "rankings/rankings_view.h"
#include "signon/screen_layout.h"
#include "signon/screen_probe.h"

#include <QApplication>
#include <QPointer>
#include <memory>

namespace kobanza {

namespace {

LobbySettings SettingsOf(const AppContext &app)
{
    LobbySettings settings;
    settings.exemptStaffId = app.settings.exemptStaffId;
    // Only whether the probed layout has any wide level counts; the level itself is not passed on.
    settings.wideScreen = ComputeScreenLayout(ProbeScreen()).wideLevel > 0;
    settings.clubRoomCaption = app.notice.clubRoomCaption;
    settings.applicationsInARow = app.notice.clockManualDigit;
    settings.handicapLimit = app.notice.tournamentLimitPoints;
    settings.sameOpponentLimit = app.notice.sameOpponentLimit;
    return settings;
}

// The rankings window stands in for the lobby until its "戻る".
void ShowRankings(AppContext &app, Lobby *controller, QWidget *lobbyWindow, RankingMode mode)
{
    // Controller and view are raw pointers: the controller is parented to its view, so deleting
    // the view on close takes the controller with it.
    auto *rankings = new Rankings({app.link, app.timers, app.dialogs, app.clock, app.files}, app.identity, app.room,
                                  mode);
    auto *view = new RankingsView(*rankings);
    rankings->setParent(view);
    // Queued, so the view is hidden and deleted only after the closed signal's emitter has
    // returned; with the lobby window as context, the connection ends if that window is destroyed
    // first.
    QObject::connect(rankings, &Rankings::closed, lobbyWindow, [view, controller, lobbyWindow] {
        view->hide();
        view->deleteLater();
        lobbyWindow->showMaximized();
        controller->activate();
    }, Qt::QueuedConnection);
    ApplyWindowBackground(view, LoadWindowBackground(app.files));
    // The lobby hides before the rankings open and is shown again only by the closed handler
    // above.
    lobbyWindow->hide();
    rankings->open();
    view->showMaximized();
}

// Watching: the lobby is unloaded, except while the member waits at his
// own table; then it only hides until the watcher comes back.
void ShowWatching(AppContext &app, WindowSwitcher &switcher, Lobby *controller, QWidget *lobbyWindow,
                  const WatchSetup &setup)
{
    // Not waiting at his own table: the switcher replaces the lobby with a watching window, queued
    // so the switch runs after this handler returns.
    if (!setup.whileWaiting) {
        QMetaObject::invokeMethod(&switcher, [&switcher, setup] { switcher.openWatching(setup); },
                                  Qt::QueuedConnection);
        return;
    }
    // The closing callback is made before the view exists, so it reaches the view through this
    // shared slot; the QPointer reads null if the view is already gone, and then the callback only
    // restores the lobby.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto view = OpenWatchingWindow(app, setup, [shown, controller, lobbyWindow](const QString &pending) {
        if (*shown) {
            (*shown)->hide();
            (*shown)->deleteLater();
        }
        lobbyWindow->showMaximized();
        controller->returnFromWatching(pending);
    });
    *shown = view.get();
    lobbyWindow->hide();
    // Ownership leaves the unique_ptr here; the callback above removes the view with deleteLater
    // when watching ends.
    view.release()->showMaximized();
}

} // namespace

std::unique_ptr<QWidget> OpenLobbyWindow(AppContext &app, WindowSwitcher &switcher)
{
    auto lobby = std::make_unique<Lobby>(app.link, app.files, app.timers, app.dialogs, app.identity, app.room,
                                         SettingsOf(app));
    Lobby *controller = lobby.get();
    controller->setClock(&app.clock); // the day of the month decides an even pair game's colours
    auto window = std::make_unique<LobbyView>(std::move(lobby));
    QWidget *lobbyWindow = window.get();
    QObject::connect(controller, &Lobby::leftRoom, &switcher, [&switcher] { switcher.returnToStart(); },
                     Qt::QueuedConnection);
    QObject::connect(controller, &Lobby::reloadRequested, &switcher, [&switcher] { switcher.openLobby(); },
                     Qt::QueuedConnection);
    // Not queued: the rankings window opens during the signal, with the lobby window as the
    // connection's context.
    QObject::connect(controller, &Lobby::rankingsRequested, lobbyWindow,
                     [&app, controller, lobbyWindow](RankingMode mode) {
                         ShowRankings(app, controller, lobbyWindow, mode);
                     });
    QObject::connect(controller, &Lobby::openMatchConditions, &switcher,
                     [&switcher](const MatchSetup &setup) { switcher.openMatchConditions(setup); },
                     Qt::QueuedConnection);
    // An application arrived at the member's table.
    QObject::connect(controller, &Lobby::applicationArrived, controller, [&app] {
        // Without a Sound port the system beep stands in for the table sound.
        if (app.sound)
            app.sound->play(QStringLiteral("対局.wav"));
        else
            QApplication::beep();
    });
    QObject::connect(controller, &Lobby::openGame, &switcher,
                     [&switcher](const AgreedGame &game) { switcher.openGame(game); }, Qt::QueuedConnection);
    QObject::connect(controller, &Lobby::openWatching, lobbyWindow,
                     [&app, &switcher, controller, lobbyWindow](const WatchSetup &setup) {
                         ShowWatching(app, switcher, controller, lobbyWindow, setup);
                     });
    // Activated only after every connection exists, so signals it emits already reach their
    // handlers.
    controller->activate();
    return window;
}

} // namespace kobanza
