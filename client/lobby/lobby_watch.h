#pragma once

#include <QString>

namespace kobanza {

class Dialogs;
class Link;
struct Identity;
struct TableRow;
namespace wire {
struct RoomLayout;
}

// What entering a watch needs of its lobby.
class LobbyWatchContext {
public:
    virtual ~LobbyWatchContext() = default;
    virtual Link &link() = 0;
    virtual Dialogs &dialogs() = 0;
    virtual const Identity &identity() const = 0;
    virtual const wire::RoomLayout &layout() const = 0;
    // Table 1 .. layout().tables; no other number is asked for.
    virtual TableRow &row(int table) = 0;
    virtual void tableChanged(int table) = 0;
    virtual void matchChanged() = 0;
    // The table the member acts on: the watched one unless he waits at his own.
    virtual void setOwnTable(int table) = 0;
    virtual bool isWaiting() const = 0;
    virtual void setPointerBusy(bool busy) = 0;
    // The member's name and grade as table lines carry them.
    virtual QString ownDisplay() const = 0;
};

// Entering a game in progress as a watcher from the lobby: the table
// entry, the game text the club sends a new watcher, and what the
// watching window is handed.
class LobbyWatch {
public:
    // The table entry to send, then sent: the game text is collected.
    enum class State { Idle, ToSend, Sent };

    // The game entered and what was collected of it.
    struct Entry {
        int table = 0; // the ordinary table entered; 0 for a pair game's
        bool whileWaiting = false;
        QString gameText;
        QString watchers; // the club's line of the table's watchers
        QString firstName, firstId, secondName, secondId;
        QString savedFirst, savedSecond; // the table's labels before the entry
    };

    explicit LobbyWatch(LobbyWatchContext &context);

    State state() const { return m_state; }
    const Entry &entry() const { return m_entry; }

    // Enters the game at `table`; the lobby has checked that the member is
    // free to. A table whose game may not be watched says so.
    void enter(int table);
    // A pair table's game: its channel was entered at the click.
    void enterPairGame() { m_state = State::ToSend; }
    // The tick's part: the table entry of an entry to send. True when it
    // ended the tick.
    bool sendEntry();
    // A received line: true when it was part of the game text.
    bool collect(const QString &line);
    // The whole game text is in: the watching window can take over.
    bool textComplete() const;
    // The watching window took the game text over.
    void handedOver();
    // Back from watching: the watched table's labels come back.
    void restoreAfterWatching();
    // Whether the lobby comes back from watching (once).
    bool takeReturning();

private:
    void stop(const QString &text);
    // Whether `table` is one of the room's ordinary tables; a pair game's
    // entry holds none (0).
    bool hasTableRow(int table) const;
    // The entered table's labels as they were before the entry.
    void restoreLabels();

    LobbyWatchContext &m_context;
    State m_state = State::Idle;
    Entry m_entry;
    bool m_collecting = false; // the game text goes on in the following lines
    bool m_complete = false;
    bool m_returning = false; // back from watching while waiting
};

} // namespace kobanza
