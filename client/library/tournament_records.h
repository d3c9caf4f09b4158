#pragma once

#include "wire/tournament_records.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kobanza {

class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;

// What the tournament-records part needs from the record window: the
// server link, its timers, the local files and the message boxes, and a
// word when the list or a record has arrived.
class TournamentRecordsContext {
public:
    virtual Link &link() = 0;
    virtual Timers &timers() = 0;
    virtual const LocalFiles &files() = 0;
    virtual Dialogs &dialogs() = 0;
    // lines() changed.
    virtual void tournamentListChanged() = 0;
    // record() holds a record for replay; the connection is closed.
    virtual void tournamentRecordArrived() = 0;

protected:
    ~TournamentRecordsContext() = default;
};

// The tournament records the club keeps ("大会棋譜"): the part of the
// record window that connects to the general server without entering a
// room, fetches the list and, for a chosen line, the record.
//
// It polls once a second. Until the greeting arrives it closes and
// connects again every 5 ticks up to tick 44 while nothing at all has been
// received; at tick 60 without the answer it waits for it shows
// kCannotConnect, closes and stops. A list left open for kIdleCloseTicks
// is closed (the club drops a connection that stays out of its rooms), and
// a record asked for after that connects afresh.
class TournamentRecords {
public:
    enum class Phase {
        Closed,         // no connection
        Connecting,     // waiting for the greeting
        AwaitingList,   // "/taikaikif" sent
        Listed,         // the list is shown; the connection is open
        AwaitingRecord, // "/RQEKIF" sent
    };

    static constexpr int kTickMs = 1000;
    static constexpr int kReconnectEvery = 5;
    static constexpr int kLastReconnectTick = 44;
    static constexpr int kGiveUpTick = 60;
    static constexpr int kIdleCloseTicks = 30;
    static inline const QString kCannotConnect = QStringLiteral("対局サーバに接続出来ません。");
    // The club had no record under that number, or sent one that does not read.
    static inline const QString kNoRecord = QStringLiteral("この大会棋譜は取得できませんでした。");

    explicit TournamentRecords(TournamentRecordsContext &context);
    ~TournamentRecords();

    // "大会棋譜": connects and asks for the list.
    void open();
    // "表示" on list line `number` (from 1): asks for that record, on the
    // open connection or on a new one. Ignored while an answer is awaited.
    void request(int number);
    // Stops polling and closes the connection ("戻る", leaving the window).
    void close();

    Phase phase() const { return m_phase; }
    // Ticks since the connection (or the last request) began.
    int ticks() const { return m_tick; }
    // The list as shown: "(" + the number right-aligned in three
    // characters + ") " + the club's entry.
    const QStringList &lines() const { return m_lines; }
    // The list shows the club's records (set by the first list).
    bool showsServerRecords() const { return m_showsServerRecords; }
    bool hasRecord() const { return m_hasRecord; }
    const wire::TournamentRecord &record() const { return m_record; }
    // "コ　ミ：黒６目半コミ出し" and the like, for the record's komi.
    QString komiText() const { return wire::KomiCaption(m_record.komi); }

    void tick();

private:
    void connect(int wanted);
    void greeted();
    bool dispatch(const QString &message);
    void listArrived(const QStringList &entries);
    void recordArrived(const QString &message);
    void giveUp();
    void stop();

    TournamentRecordsContext &m_context;
    std::unique_ptr<Timer> m_timer;
    Phase m_phase = Phase::Closed;
    int m_tick = 0;
    int m_idle = 0;
    bool m_anyBytes = false;
    int m_wanted = 0; // the record to ask for after the greeting; 0: the list
    QStringList m_lines;
    bool m_showsServerRecords = false;
    bool m_hasRecord = false;
    wire::TournamentRecord m_record;
};

} // namespace kobanza
