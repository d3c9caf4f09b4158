#pragma once

#include "lobby/pair_tables.h"
#include "session/hand_over.h"

#include <QChar>
#include <QString>
#include <array>

namespace kobanza {

class Clock;
class Dialogs;
class Link;
struct Identity;
namespace wire::pair {
struct ConsentAnswer;
struct ConsentRequest;
struct TableStatusFields;
} // namespace wire::pair

// What the pair-go tables need of their lobby.
class LobbyPairContext {
public:
    virtual ~LobbyPairContext() = default;
    virtual Link &link() = 0;
    virtual Dialogs &dialogs() = 0;
    virtual const Identity &identity() const = 0;
    // Only the general room has pair tables.
    virtual bool generalRoom() const = 0;
    // The member waits, applies or enters a watch at an ordinary table.
    virtual bool busyAtATable() const = 0;
    // The lobby is leaving or has left.
    virtual bool leaving() const = 0;
    // The member's name and grade as seat lines carry them.
    virtual QString ownDisplay() const = 0;
    virtual void sendLobbyOut() = 0;
    // A pair game's watch: its channel is entered at the click.
    virtual void enterPairWatch() = 0;
    // The consent question is modal: the lobby's tick stops meanwhile.
    virtual void stopTick() = 0;
    virtual void startTick() = 0;
    // The member plays in the free room from the start of a pair game.
    virtual void enterFreeRoom() = 0;
    virtual void pairTableChanged(int table) = 0;
    virtual void matchChanged() = 0;
    virtual void openGame(const AgreedGame &game) = 0;
};

// The general room's two pair-go tables: the seats the club reports, the
// member's own seat and his partner's consent, and the start of the
// four-player game once every seat is taken.
class LobbyPair {
public:
    static constexpr int kTables = 2;
    static constexpr int kReactionTicks = 20;

    // The member's "yes" to a partner's consent request, on its way out:
    // answered, then one batch skipped to let a withdrawal arrive, then sent.
    enum class Reply { None, Answered, BatchSkipped, Sent };

    explicit LobbyPair(LobbyPairContext &context);

    // The day of the month decides the colours of an even pair game.
    void setClock(const Clock *clock) { m_clock = clock; }

    // Table 1 or 2 (a number outside is held to the nearest).
    const PairTable &table(int table) const;
    bool seated() const { return m_state.seated; }
    int seat() const { return m_state.seat; } // -1: none
    int tableOfMember() const { return m_state.table; }
    bool reactionRunning() const { return m_state.reaction != 0; }
    bool consentPending() const { return m_state.consentPending; }
    Reply reply() const { return m_state.reply; }
    // The table whose game the member entered as a watcher (0: none).
    int watchedTable() const { return m_state.watchTable; }
    // The pair game handed to the game window, as it was last started.
    const AgreedGame &game() const { return m_game; }

    // A click on seat 0 .. 3 (a .. d) of pair table 1 or 2.
    void clickSeat(int table, int seat);
    // A click on a table's status button: watching its game.
    void watch(int table);
    // "解 除" while seated; nothing while a consent is pending.
    void release();
    // The program ends: a seated member is released even while a consent
    // is pending.
    void releaseAtProgramEnd();

    // A received line: true when it was one of the pair tables'.
    bool handleLine(const QString &line);
    // The tick's count of the partner's reaction time.
    void countReaction();
    // The end of a batch: a consent reply to send (true when one was pending).
    bool sendReply();
    // The tick's checks: the reaction time-out and the start of the game
    // (true when the game window takes over).
    bool checks();

private:
    struct State {
        int table = 0; // the pair table the member acts on
        int seat = -1; // his seat 0 .. 3 (a .. d), -1 none
        bool seated = false; // the seat is his (shown)
        int reaction = 0; // ticks while a consent request is out (0: not running)
        bool consentPending = false;
        Reply reply = Reply::None;
        bool partnerLeft = false;
        QChar requesterSeat;
        int watchTable = 0;
    };

    void setTable(int table, const PairTable &value);
    bool handleSeatLine(const QString &line);
    bool handleConsentLine(const QString &line);
    void applyStatus(const wire::pair::TableStatusFields &fields);
    void consentRequested(const wire::pair::ConsentRequest &request);
    void consentAnswered(const wire::pair::ConsentAnswer &answer);
    void takeSeat();
    void clearSeat();
    void startGame();

    LobbyPairContext &m_context;
    const Clock *m_clock = nullptr;
    std::array<PairTable, kTables> m_tables{};
    State m_state;
    AgreedGame m_game;
};

} // namespace kobanza
