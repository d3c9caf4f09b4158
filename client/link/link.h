#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace kobanza {

class Dialogs;
class LocalFiles;
class Transport;

// Which window is in front; the link and the HTTP progress display read it.
// The values are the window codes the club's other programs know.
enum class Window {
    None = 0,            // the start window's room panel, or a game window handing over to the lobby
    StartNotice = 1,     // start window: notice and login
    StartMemberData = 2, // start window: member data
    Lobby = 3,
    MatchConditions = 4,
    Game = 5,
    Watching = 6,
    GameRecord = 7,
    Settings = 9,
    ProfileEntry = 11,
    ChatRoom = 17,
};

// The one connection to the club's game server, shared by every window:
// host choice, sending, receiving and cutting what arrives into the inbox.
//
// What arrives is kept as bytes and decoded a whole line at a time, so a
// read that ends inside a two-byte character loses nothing.
class Link {
public:
    static constexpr qsizetype kMaxPendingBytes = 1024 * 1024;
    static constexpr int kOutOfMemoryError = 7; // reported when a line never ends

    Link(Transport &transport, Dialogs &dialogs, const LocalFiles &files);

    // --- the window in front ---
    Window currentWindow() const { return m_currentWindow; }
    void setCurrentWindow(Window window) { m_currentWindow = window; }

    // --- where the next connect goes ---
    int serverPort() const { return m_serverPort; }
    void setServerPort(int port) { m_serverPort = port; }
    // The room's address as distributed (scrambled); descrambleServerAddress
    // turns it into serverHost.
    const QString &scrambledAddress() const { return m_scrambledAddress; }
    void setScrambledAddress(const QString &scrambled) { m_scrambledAddress = scrambled; }

    // --- what arrived ---
    // A chunk that did not end in LF is held until the rest arrives.
    bool recvPending() const { return m_recvPending; }
    // The last receive produced nothing because the text so far is incomplete.
    bool recvIncomplete() const { return m_recvIncomplete; }
    // A window that loads drops a half-received line of the previous window.
    void dropPartialLine();

    // Plain host of the next connect (descrambleServerAddress sets it).
    const QString &serverHost() const { return m_serverHost; }
    void setServerHost(const QString &host) { m_serverHost = host; }
    // Messages stored by the last cut.
    int inboxCount() const { return m_inboxCount; }
    // 0 none, 1 wrong connection state (40006), 2 any other; with the
    // transport's error number.
    int receiveError() const { return m_receiveError; }
    int receiveErrorNumber() const { return m_receiveErrorNumber; }
    // The game window forgets a transient receive error.
    void clearReceiveError() { m_receiveError = 0; m_receiveErrorNumber = 0; }

    // --- what the windows tell the link ---
    // A send failed outside the game window; a window clears it before the
    // sends it watches.
    bool sendBroken() const { return m_sendBroken; }
    void clearSendBroken() { m_sendBroken = false; }
    // Receive errors are ignored while a pair game is played.
    void setPairGame(bool pairGame) { m_pairGame = pairGame; }
    bool pairGame() const { return m_pairGame; }
    // A failed send shows nothing while a stone placement is pending.
    void setPlacementPending(bool pending) { m_placementPending = pending; }

    // Entry i of the inbox, from 1. Entries above the last cut are not
    // cleared by a cut; reading past the end gives an empty text.
    QString inbox(int i) const;
    void setInbox(int i, const QString &text);

    // --- operations ---
    void descrambleServerAddress();   // scrambledAddress() -> serverHost()
    QString connectHost() const;      // the host override, or serverHost()
    void connectServer();
    void closeServer();
    void sendMessage(const QString &text);
    // Reads what has arrived and cuts complete lines into the inbox; sets
    // recvIncomplete() when the text so far does not end a line.
    void receiveMessages();

    // One polling tick of a window: receive, then hand each entry from 1 up
    // to the first empty one to `handle`, emptying it. When `handle` returns
    // false the rest of the batch is kept, in order, for the next tick.
    void poll(const std::function<bool(const QString &)> &handle);
    bool hasHeldMessages() const { return !m_held.empty(); }

    Transport &transport() { return m_transport; }

private:
    void cut();
    void recordReceiveError(int number);

    Transport &m_transport;
    Dialogs &m_dialogs;
    const LocalFiles &m_files;
    Window m_currentWindow = Window::None;
    int m_serverPort = 0;
    QString m_scrambledAddress;
    QString m_serverHost;
    int m_inboxCount = 0;
    int m_receiveError = 0;
    int m_receiveErrorNumber = 0;
    bool m_sendBroken = false;
    bool m_pairGame = false;
    bool m_placementPending = false;
    QByteArray m_recvBuffer;      // received, not yet cut
    bool m_recvPending = false;   // m_recvBuffer holds a chunk that did not end in LF
    bool m_recvIncomplete = false;
    std::vector<QString> m_inbox; // index 0 unused
    std::deque<QString> m_held;   // messages of an interrupted batch
};

} // namespace kobanza
