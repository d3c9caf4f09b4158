/*
 * Creates each window from the shared AppContext, connects its controller's requests to the
 * switcher's open methods and passes it to show. show hides the current window, schedules it for
 * deletion and displays the new one. Every connection is queued, so a switch a controller asks for
 * runs only after the emitting call has returned to the event loop. The lobby and game windows
 * come from factories set from outside; while none is set, those requests leave the current window
 * in place. Host lets a view own the controller it was built on.
 */
#include "app/window_switcher.h"

#include "app/record_library_host.h"
#include "app/settings_host.h"
#include "board/window_background.h"
#include "game/match_conditions.h"
#include "game/match_conditions_view.h"
#include "app/watching_host.h"
#include "link/link.h"
#include "records/stone_editor.h"
#include "records/stone_editor_view.h"
#include "chat/chat_room.h"
#include "chat/chat_room_view.h"
#include "signon/screen_probe.h"
#include "signon/start_window.h"
#include "signon/start_window_view.h"
#include "wire/rooms.h"

#include <QScreen>
#include <QWidget>

namespace kobanza {

namespace {
// A window's view owning its controller.
template <typename View, typename Controller>
class Host final : public View {
public:
    // The view is built on a reference to the controller, and then the pointer moves into the
    // member. Moving the unique_ptr does not move the controller, so the reference stays pointing
    // at it.
    explicit Host(std::unique_ptr<Controller> controller)
        : View(*controller)
        , m_controller(std::move(controller))
    {
    }

private:
    std::unique_ptr<Controller> m_controller;
};
using StartWindowHost = Host<StartWindowView, StartWindow>;
using StoneEditorHost = Host<StoneEditorView, StoneEditor>;
using ChatRoomHost = Host<ChatRoomView, ChatRoom>;
} // namespace

WindowSwitcher::WindowSwitcher(AppContext &app)
    : m_app(app)
{
}

WindowSwitcher::~WindowSwitcher()
{
    // m_current is a QPointer, so it is null if the window is already gone, and deleting null does
    // nothing.
    delete m_current;
}

void WindowSwitcher::show(std::unique_ptr<QWidget> window, bool maximised)
{
    if (m_current) {
        // The old window may be the one whose click brought us here.
        m_current->hide();
        m_current->deleteLater();
    }
    // Ownership leaves the unique_ptr here. The raw window is released again only through
    // deleteLater in the next show or by the destructor.
    m_current = window.release();
    // The background is read from the files again on every switch, so a change made in the
    // settings window shows on the next window.
    ApplyWindowBackground(m_current, LoadWindowBackground(m_app.files));
    if (maximised)
        m_current->showMaximized();
    else
        m_current->show();
    emit windowChanged(m_current);
}

void WindowSwitcher::openStart(bool reloadedByRoomPanel)
{
    StartWindow::Ports ports{m_app.link, m_app.web, m_app.files, m_app.timers, m_app.dialogs,
                             m_app.clock, m_app.desktop, m_app.credentials, m_app.upgrader};
    StartWindow::State state{m_app.identity, m_app.room, m_app.notice};
    // The screen is probed afresh each time the start window opens.
    auto controller = std::make_unique<StartWindow>(ports, state, m_app.settings, ProbeScreen(), reloadedByRoomPanel);
    StartWindow *c = controller.get();
    // If the start window cannot load, the program ends without showing any window.
    if (!c->load()) {
        quit();
        return;
    }
    connect(c, &StartWindow::quitRequested, this, &WindowSwitcher::quit, Qt::QueuedConnection);
    // A reload builds a whole new start window and controller rather than resetting the current
    // one.
    connect(c, &StartWindow::reloadRequested, this, [this](bool byRoomPanel) { openStart(byRoomPanel); },
            Qt::QueuedConnection);
    connect(c, &StartWindow::editorRequested, this, &WindowSwitcher::openEditor, Qt::QueuedConnection);
    connect(c, &StartWindow::settingsRequested, this, &WindowSwitcher::openSettings, Qt::QueuedConnection);
    connect(c, &StartWindow::recordWindowRequested, this, [this] { openRecordLibrary(); }, Qt::QueuedConnection);
    connect(c, &StartWindow::gameContinued, this, &WindowSwitcher::openGame, Qt::QueuedConnection);
    // The room code alone decides between the chat room and the lobby.
    connect(c, &StartWindow::roomEntered, this, [this](const QString &code) {
        if (wire::IsChatRoom(code))
            openChatRoom();
        else
            openLobby();
    }, Qt::QueuedConnection);
    show(std::make_unique<StartWindowHost>(std::move(controller)));
}

void WindowSwitcher::openEditor()
{
    auto controller = std::make_unique<StoneEditor>(StoneEditor::Ports{m_app.files, m_app.dialogs},
                                                    ComputeScreenLayout(ProbeScreen()).screenClass);
    controller->load();
    // Closing the editor opens a fresh start window, not one reloaded by the room panel.
    connect(controller.get(), &StoneEditor::closeRequested, this, [this] { openStart(); }, Qt::QueuedConnection);
    show(std::make_unique<StoneEditorHost>(std::move(controller)), false);
}

void WindowSwitcher::openRecordLibrary(const QString &sgfPath)
{
    show(OpenRecordLibrary(m_app, *this, sgfPath));
}

void WindowSwitcher::openSettings()
{
    auto window = OpenSettingsWindow(m_app, *this);
    // Screen class 1 fills the screen; the others get a window of their
    // size, centred.
    const int screenClass = ComputeScreenLayout(ProbeScreen()).screenClass;
    // For example, class 3 gets an 800 by 600 window, and class 5 or 6 gets 1024 by 768. The
    // window is moved so that its centre sits at the centre of the screen's available area.
    if (screenClass <= 1) {
        show(std::move(window));
        return;
    }
    const QSize size = screenClass >= 5 ? QSize(1024, 768) : QSize(800, 600);
    window->resize(size);
    // Without a screen, the window keeps its new size but is not moved.
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    show(std::move(window), false);
}

void WindowSwitcher::openMatchConditions(const MatchSetup &setup)
{
    auto controller = std::make_unique<MatchConditions>(m_app.link, m_app.timers, m_app.dialogs, m_app.files, setup);
    connect(controller.get(), &MatchConditions::toLobby, this, &WindowSwitcher::openLobby, Qt::QueuedConnection);
    connect(controller.get(), &MatchConditions::toGame, this, &WindowSwitcher::openGame, Qt::QueuedConnection);
    show(std::make_unique<MatchConditionsView>(std::move(controller)), false);
}

void WindowSwitcher::openWatching(const WatchSetup &setup)
{
    // The line the watching window passes back is dropped, and the lobby is simply reopened.
    show(OpenWatchingWindow(m_app, setup, [this](const QString &) { openLobby(); }));
}

void WindowSwitcher::returnToStart()
{
    // The server connection is closed before the start window loads. The returning mark tells the
    // start window to show the room panel.
    m_app.link.closeServer();
    m_app.room.returning = true;
    openStart();
}

void WindowSwitcher::openLobby()
{
    if (!m_lobbyFactory)
        return; // no lobby in this build: the start window stays
    show(m_lobbyFactory(m_app, *this));
}

void WindowSwitcher::openGame(const AgreedGame &game)
{
    if (!m_gameFactory)
        return; // no game window in this build
    show(m_gameFactory(m_app, *this, game));
}

void WindowSwitcher::openChatRoom()
{
    auto controller = std::make_unique<ChatRoom>(m_app.link, m_app.timers, m_app.dialogs, m_app.identity, m_app.room);
    // Leaving the chat room goes through returnToStart, so the connection is closed and the
    // returning mark is set.
    connect(controller.get(), &ChatRoom::leftRoom, this, &WindowSwitcher::returnToStart, Qt::QueuedConnection);
    controller->activate();
    show(std::make_unique<ChatRoomHost>(std::move(controller)));
}

void WindowSwitcher::quit()
{
    // The switcher itself closes no window; whoever receives quitRequested ends the program.
    m_app.link.closeServer();
    emit quitRequested();
}

} // namespace kobanza
