#pragma once

#include "session/client_settings.h"
#include "session/program_state.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include <QWidget>

namespace kobanza {

class Clock;
class CredentialStore;
struct AgreedGame;
class Desktop;
class Dialogs;
class Link;
class LocalFiles;
class Sound;
class Timers;
class Upgrader;
class WebFetch;
struct MatchSetup;
struct WatchSetup;

// Everything the program owns once and hands to its windows.
struct AppContext {
    LocalFiles &files;
    Link &link;
    WebFetch &web;
    Timers &timers;
    Dialogs &dialogs;
    Clock &clock;
    Desktop &desktop;
    CredentialStore &credentials;
    Upgrader *upgrader = nullptr;
    ClientSettings settings;
    Identity identity;
    RoomState room;
    NoticeValues notice;
    Sound *sound = nullptr; // the program's sounds; the game window beeps without them
};

// Navigation between the windows: exactly one is in front. Each window is
// a view that owns its controller; the switcher creates it and disposes of
// the previous one once control has returned to the event loop.
//
// The lobby plugs in with one call, made in main() before the start window
// opens:
//
//     switcher.setLobbyFactory([](AppContext &app, WindowSwitcher &switcher) {
//         return std::unique_ptr<QWidget>(new LobbyView(...));  // view owning its controller
//     });
//
// The lobby leaves through switcher.returnToStart(), which sets the return
// mark so the start window shows the room panel at once.
class WindowSwitcher : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<QWidget>(AppContext &, WindowSwitcher &)>;
    using GameFactory =
        std::function<std::unique_ptr<QWidget>(AppContext &, WindowSwitcher &, const AgreedGame &)>;

    explicit WindowSwitcher(AppContext &app);
    ~WindowSwitcher() override;

    void setLobbyFactory(WindowFactory factory) { m_lobbyFactory = std::move(factory); }
    bool hasLobby() const { return bool(m_lobbyFactory); }
    // The game window plugs in the same way (OpenGameWindow in game/game_window_host.h).
    void setGameFactory(GameFactory factory) { m_gameFactory = std::move(factory); }

    // A fresh load of the start window (program start and its reloads).
    void openStart(bool reloadedByRoomPanel = false);
    // Back from a room: the start window opens on the room panel.
    void returnToStart();
    // The login line went out: the lobby takes over.
    void openLobby();
    // Both members agreed the conditions: the game window takes over.
    void openGame(const AgreedGame &game);
    // The login line went out to the chat room ("ch").
    void openChatRoom();
    // The lobby hands an application or a change of conditions over to the
    // match-conditions window; ｷｬﾝｾﾙ and refusals load the lobby again.
    void openMatchConditions(const MatchSetup &setup);
    // The lobby's game text is complete: the watching window takes over
    // and "終了" loads the lobby again.
    void openWatching(const WatchSetup &setup);
    // The stone-arrangement editor ("石ならべ"); its "戻る" reloads the start window.
    void openEditor();
    // The settings window ("設　　定"); its "戻  る" reloads the start window.
    void openSettings();
    // The record library ("棋譜検討"); its "終了" reloads the start window.
    // With `sgfPath` (a file given on the command line) that game record
    // opens for replay at once.
    void openRecordLibrary(const QString &sgfPath = {});
    // Ends the program.
    void quit();

    QWidget *current() const { return m_current; }
    AppContext &app() { return m_app; }

signals:
    void windowChanged(QWidget *window);
    void quitRequested();

private:
    void show(std::unique_ptr<QWidget> window, bool maximised = true);

    AppContext &m_app;
    WindowFactory m_lobbyFactory;
    GameFactory m_gameFactory;
    QPointer<QWidget> m_current;
};

} // namespace kobanza
