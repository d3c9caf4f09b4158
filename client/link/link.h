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
namespace window {
inline constexpr int NextGame = 0;
inline constexpr int StartNotice = 1;
inline constexpr int StartMemberData = 2;
inline constexpr int Lobby = 3;
inline constexpr int MatchConditions = 4;
inline constexpr int Game = 5;
inline constexpr int Watching = 6;
inline constexpr int GameRecord = 7;
inline constexpr int Settings = 9;
inline constexpr int ProfileEntry = 11;
inline constexpr int ChatRoom = 17;
} // namespace window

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

    // --- state (read and set by the windows) ---
    QString serverHost;          // plain host of the next connect
    int serverPort = 0;
    QString scrambledAddress;    // the room's address as distributed
    QByteArray recvBuffer;       // received, not yet cut
    bool recvPending = false;    // recvBuffer holds a chunk that did not end in LF
    bool recvIncomplete = false; // the last receive produced nothing: text incomplete
    int inboxCount = 0;          // messages stored by the last cut
    int receiveError = 0;        // 0 none, 1 wrong connection state (40006), 2 any other
    int receiveErrorNumber = 0;
    bool sendBroken = false;     // a send failed outside the game window
    int currentWindow = 0;
    bool pairGame = false;          // receive errors are ignored while set
    bool placementPending = false;  // a failed send shows nothing while set

    // Entry i of the inbox, from 1. Entries above the last cut are not
    // cleared by a cut; reading past the end gives an empty text.
    QString inbox(int i) const;
    void setInbox(int i, const QString &text);

    // --- operations ---
    void descrambleServerAddress();   // scrambledAddress -> serverHost
    QString connectHost() const;      // the host override, or serverHost
    void connectServer();
    void closeServer();
    void sendMessage(const QString &text);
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
    std::vector<QString> m_inbox; // index 0 unused
    std::deque<QString> m_held;   // messages of an interrupted batch
};

} // namespace kobanza
