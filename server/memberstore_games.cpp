// Games and results in the member store.
#include "memberstore.h"

#include <algorithm>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kobanza::club {

namespace {

// Adds a column that a database of an older club lacks.
bool ensureColumn(QSqlDatabase db, const QString &table, const QString &column, const QString &declaration)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (q.next())
        if (q.value(1).toString() == column)
            return true;
    QSqlQuery add(db);
    return add.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, declaration));
}

// The conditions of a game, in bindGame's order after the result.
constexpr const char *kConditionColumns[] = {"first_display", "second_display", "colours", "time_code",
                                             "handicap", "komi"};

// The CREATE statement has only the first columns. Every later column is added through
// ensureColumn, so a new file and an older club's file end up with the same set. Statements name
// their columns, so the order in which columns were added does not matter. The check runs on every
// games call and is idempotent. all_of stops at the first column that fails.
bool ensureGamesTable(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS games ("
                                 " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                 " room TEXT NOT NULL,"
                                 " channel INTEGER NOT NULL,"
                                 " first_id TEXT NOT NULL,"
                                 " second_id TEXT NOT NULL,"
                                 " moves TEXT NOT NULL,"
                                 " winner_id TEXT NOT NULL,"
                                 " kind TEXT NOT NULL,"
                                 " disputed INTEGER NOT NULL,"
                                 " points_moved INTEGER NOT NULL,"
                                 " played_at INTEGER NOT NULL)"))
        && ensureColumn(db, QStringLiteral("games"), QStringLiteral("contested"),
                        QStringLiteral("INTEGER NOT NULL DEFAULT 0"))
        && ensureColumn(db, QStringLiteral("games"), QStringLiteral("club_count"),
                        QStringLiteral("TEXT NOT NULL DEFAULT ''"))
        && std::all_of(std::begin(kConditionColumns), std::end(kConditionColumns), [&](const char *column) {
               return ensureColumn(db, QStringLiteral("games"), QString::fromLatin1(column),
                                   QStringLiteral("TEXT NOT NULL DEFAULT ''"));
           })
        && ensureColumn(db, QStringLiteral("games"), QStringLiteral("casual"),
                        QStringLiteral("INTEGER NOT NULL DEFAULT 0"));
}

bool ensureManipulationsTable(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS manipulations ("
                                 " user_id TEXT PRIMARY KEY NOT NULL,"
                                 " count INTEGER NOT NULL)"));
}

// In the statements' order. Empty texts (a game without moves or without a
// result) reach the database as null: the statements store them as ''.
void bindGame(QSqlQuery &q, const GameRecordRow &row)
{
    // The order must match both the INSERT column list and the UPDATE SET list. updateGame binds
    // the id after these nineteen values.
    q.addBindValue(row.room);
    q.addBindValue(row.channel);
    q.addBindValue(row.firstId);
    q.addBindValue(row.secondId);
    q.addBindValue(row.moves);
    q.addBindValue(row.winnerId);
    q.addBindValue(row.kind);
    q.addBindValue(row.disputed ? 1 : 0);
    q.addBindValue(row.contested ? 1 : 0);
    q.addBindValue(row.clubCount);
    q.addBindValue(row.pointsMoved ? 1 : 0);
    q.addBindValue(row.playedAtMs);
    for (const QString &text : {row.firstDisplay, row.secondDisplay, row.colours, row.timeCode, row.handicapText,
                                row.komi})
        q.addBindValue(text.isNull() ? QStringLiteral("") : text);
    q.addBindValue(row.casual ? 1 : 0);
}

// The history with a record in front, cut to the newest `max` records.
// Records start with "+" or "-"; names inside records carry neither.
QString prepend(const QString &history, const QString &record, int max)
{
    // Each '+' or '-' starts a record. When the count passes max, the text is cut just before that
    // marker. With max 2, "+a-b+c" reaches its third marker at index 4 and becomes "+a-b".
    QString out = record + history;
    int count = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u'+' || out[i] == u'-') {
            if (++count > max)
                return out.left(i);
        }
    }
    return out;
}

} // namespace

bool MemberStore::recordRatedResult(const QString &winnerId, int gain, const QString &winnerRecord,
                                    const QString &loserId, int loss, const QString &loserRecord)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    // Both members are read before the transaction. The updates write absolute values computed
    // from this snapshot, not increments. An unknown ID or a game against oneself stores nothing.
    const auto w = find(winnerId);
    const auto l = find(loserId);
    if (!w || !l || winnerId == loserId)
        return false;
    if (!db.transaction())
        return false;
    const auto update = [&](const Member &m, int points, bool won, const QString &record) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE members SET points = ?, wins = ?, losses = ?, history = ? WHERE user_id = ?"));
        // Points are clamped to 0–9999. A loser at 10 who loses 25 ends at 0, not at -15.
        q.addBindValue(qBound(0, points, 9999));
        q.addBindValue(m.wins + (won ? 1 : 0));
        q.addBindValue(m.losses + (won ? 0 : 1));
        q.addBindValue(prepend(m.history, record, kMaxHistoryRecords));
        q.addBindValue(m.userId);
        return q.exec() && q.numRowsAffected() == 1;
    };
    // The loser is updated only if the winner's update succeeded. Either failure rolls back, so
    // the two rows never change alone.
    if (!update(*w, w->points + gain, true, winnerRecord) || !update(*l, l->points - loss, false, loserRecord)) {
        db.rollback();
        return false;
    }
    // A failed commit also reports false.
    return db.commit();
}

qint64 MemberStore::recordGame(const GameRecordRow &row)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    // Each call makes sure the games table and its later columns exist first.
    if (!ensureGamesTable(db))
        return -1;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO games (room, channel, first_id, second_id, moves, winner_id, kind,"
                             " disputed, contested, club_count, points_moved, played_at,"
                             " first_display, second_display, colours, time_code, handicap, komi, casual)"
                             " VALUES (?, ?, ?, ?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), ?, ?,"
                             " COALESCE(?, ''), ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bindGame(q, row);
    if (!q.exec())
        return -1;
    const QVariant id = q.lastInsertId();
    // The id is -1 when the insert or the driver's last-insert id fails, as the header promises.
    return id.isValid() ? id.toLongLong() : -1;
}

bool MemberStore::updateGame(qint64 id, const GameRecordRow &row)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureGamesTable(db))
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE games SET room = ?, channel = ?, first_id = ?, second_id = ?,"
                             " moves = COALESCE(?, ''), winner_id = COALESCE(?, ''), kind = COALESCE(?, ''),"
                             " disputed = ?, contested = ?, club_count = COALESCE(?, ''),"
                             " points_moved = ?, played_at = ?, first_display = ?, second_display = ?,"
                             " colours = ?, time_code = ?, handicap = ?, komi = ?, casual = ? WHERE id = ?"));
    bindGame(q, row);
    q.addBindValue(id);
    // The result is false when no game has this id.
    return q.exec() && q.numRowsAffected() == 1;
}

bool MemberStore::addManipulation(const QString &userId)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureManipulationsTable(db))
        return false;
    QSqlQuery q(db);
    // The first manipulation inserts a count of 1, and each later one adds 1 to the same row.
    q.prepare(QStringLiteral("INSERT INTO manipulations (user_id, count) VALUES (?, 1)"
                             " ON CONFLICT(user_id) DO UPDATE SET count = count + 1"));
    q.addBindValue(userId);
    return q.exec();
}

int MemberStore::manipulations(const QString &userId) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureManipulationsTable(db))
        return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count FROM manipulations WHERE user_id = ?"));
    q.addBindValue(userId);
    // A member with no row, or a failed query, counts 0.
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

namespace {

// This order differs from bindGame's: played_at comes before contested, and id comes in the
// middle. readGames' indexes follow this list, not the statements.
constexpr char kGameColumns[] = "SELECT room, channel, first_id, second_id, moves, winner_id, kind, disputed,"
                                " points_moved, played_at, contested, club_count, id, first_display,"
                                " second_display, colours, time_code, handicap, komi, casual FROM games";

QList<GameRecordRow> readGames(QSqlQuery &q)
{
    QList<GameRecordRow> out;
    while (q.next()) {
        GameRecordRow r;
        r.room = q.value(0).toString();
        r.channel = q.value(1).toInt();
        r.firstId = q.value(2).toString();
        r.secondId = q.value(3).toString();
        r.moves = q.value(4).toString();
        r.winnerId = q.value(5).toString();
        r.kind = q.value(6).toString();
        r.disputed = q.value(7).toInt() != 0;
        r.pointsMoved = q.value(8).toInt() != 0;
        r.playedAtMs = q.value(9).toLongLong();
        r.contested = q.value(10).toInt() != 0;
        r.clubCount = q.value(11).toString();
        r.id = q.value(12).toLongLong();
        r.firstDisplay = q.value(13).toString();
        r.secondDisplay = q.value(14).toString();
        r.colours = q.value(15).toString();
        r.timeCode = q.value(16).toString();
        r.handicapText = q.value(17).toString();
        r.komi = q.value(18).toString();
        r.casual = q.value(19).toInt() != 0;
        out.append(r);
    }
    return out;
}

} // namespace

QList<GameRecordRow> MemberStore::games() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureGamesTable(db))
        return {};
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kGameColumns) + QStringLiteral(" ORDER BY id")))
        return {};
    return readGames(q);
}

QList<GameRecordRow> MemberStore::recentGames(const QStringList &rooms, int limit) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    // An empty room list would give "IN ()", which is not valid SQL, so it returns empty before
    // the query is built.
    if (rooms.isEmpty() || limit <= 0 || !ensureGamesTable(db))
        return {};
    QStringList marks;
    // One placeholder per room, so two rooms make "IN (?,?)". The rooms are bound in this order,
    // and the limit is bound last.
    for (qsizetype i = 0; i < rooms.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery q(db);
    // Games without moves are left out. Ordering by id descending gives the newest stored games
    // first.
    q.prepare(QString::fromLatin1(kGameColumns) + QStringLiteral(" WHERE room IN (%1) AND moves <> ''"
                                                                 " ORDER BY id DESC LIMIT ?")
                                                      .arg(marks.join(u',')));
    for (const QString &room : rooms)
        q.addBindValue(room);
    q.addBindValue(limit);
    if (!q.exec())
        return {};
    return readGames(q);
}

std::optional<GameRecordRow> MemberStore::game(qint64 id) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureGamesTable(db))
        return std::nullopt;
    QSqlQuery q(db);
    q.prepare(QString::fromLatin1(kGameColumns) + QStringLiteral(" WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec())
        return std::nullopt;
    const QList<GameRecordRow> rows = readGames(q);
    // id is the primary key, so at most one row comes back. No row gives nullopt, the same as a
    // failed query.
    return rows.isEmpty() ? std::nullopt : std::optional<GameRecordRow>(rows.front());
}

} // namespace kobanza::club
