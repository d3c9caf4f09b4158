#pragma once

#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <optional>

namespace kobanza::club {

struct Member {
    QString userId;      // three lower-case letters and five digits
    QString fullName;
    QString handle;      // the name other members see
    int points = 0;
    int wins = 0;
    int losses = 0;
    QString profile;     // six items separated by ";"
    QString history;     // results history records, newest first
    bool blocked = false;
    QString passwordHash;
};

// One game as the club stores it when it ends.
struct GameRecordRow {
    qint64 id = -1;         // as stored; games() fills it
    QString room;
    int channel = 0;
    QString firstId, secondId;
    QString moves;          // entries joined by ":"
    QString winnerId;       // empty: no result (stopped, adjourned)
    QString kind;           // result kind code
    bool disputed = false;  // a win claimed alone: no points moved
    bool contested = false; // agreed by hand against the club's own count: no points moved
    QString clubCount;      // the club's own count ("黒3目半勝ち"); empty when it could not count
    bool pointsMoved = false;
    qint64 playedAtMs = 0;
    // The conditions, kept so that a result reported later (at the next
    // sign-on) moves the same points as one reported at the table.
    QString firstDisplay, secondDisplay;
    QString colours;        // the seats' colour letters, e.g. "KS"; blank while unknown
    QString timeCode, handicapText, komi;
    bool casual = false;
};

// The club's members in SQLite. Every statement binds its values.
class MemberStore {
public:
    explicit MemberStore(QString path);
    ~MemberStore();
    MemberStore(const MemberStore &) = delete;
    MemberStore &operator=(const MemberStore &) = delete;

    bool open(QString &error);

    std::optional<Member> find(const QString &userId) const;
    // A stored handle that equals, contains or is contained in this one; empty when none.
    QString handleReadAs(const QString &handle) const;
    // True when the name equals or contains a member's handle.
    bool nameHoldsHandle(const QString &name) const;
    QList<Member> list() const;

    // Why a new member or a change was refused; empty when it was stored.
    QString add(const Member &member, const QString &password, int iterations);
    QString setPassword(const QString &userId, const QString &password, int iterations);
    bool setBlocked(const QString &userId, bool blocked);
    // Members blocked now, also by another process (the command line).
    QSet<QString> blockedIds() const;
    bool setProfile(const QString &userId, const QString &profile);
    bool setHistory(const QString &userId, const QString &history);

    // Games and results (memberstore_games.cpp). A rated result moves both
    // members' points and puts each one's record in front of his history
    // (at most kMaxHistoryRecords), in one transaction.
    static constexpr int kMaxHistoryRecords = 2000;
    bool recordRatedResult(const QString &winnerId, int gain, const QString &winnerRecord, const QString &loserId,
                           int loss, const QString &loserRecord);
    // The stored game's id, -1 when it could not be stored.
    qint64 recordGame(const GameRecordRow &row);
    bool updateGame(qint64 id, const GameRecordRow &row);
    QList<GameRecordRow> games() const;
    // The newest games with moves played in these rooms, newest first, at most `limit`.
    QList<GameRecordRow> recentGames(const QStringList &rooms, int limit) const;
    std::optional<GameRecordRow> game(qint64 id) const;
    // Games a member won by counting by hand against the club's own count.
    bool addManipulation(const QString &userId);
    int manipulations(const QString &userId) const;

    // 1 + the number of members (not blocked) with more points.
    int rankOf(const QString &userId) const;

    // Checks of the texts a member is shown by; empty when acceptable.
    static QString checkHandle(const QString &handle);
    static QString checkFullName(const QString &name);
    static QString checkPassword(const QString &password);

private:
    QString m_path;
    QString m_connection;
};

} // namespace kobanza::club
