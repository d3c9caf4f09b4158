// Games and results in the member store.
#include "memberstore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kobanza::club {

namespace {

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
                                 " played_at INTEGER NOT NULL)"));
}

// The history with a record in front, cut to the newest `max` records.
// Records start with "+" or "-"; names inside records carry neither.
QString prepend(const QString &history, const QString &record, int max)
{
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
    const auto w = find(winnerId);
    const auto l = find(loserId);
    if (!w || !l || winnerId == loserId)
        return false;
    if (!db.transaction())
        return false;
    const auto update = [&](const Member &m, int points, bool won, const QString &record) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE members SET points = ?, wins = ?, losses = ?, history = ? WHERE user_id = ?"));
        q.addBindValue(qBound(0, points, 9999));
        q.addBindValue(m.wins + (won ? 1 : 0));
        q.addBindValue(m.losses + (won ? 0 : 1));
        q.addBindValue(prepend(m.history, record, kMaxHistoryRecords));
        q.addBindValue(m.userId);
        return q.exec() && q.numRowsAffected() == 1;
    };
    if (!update(*w, w->points + gain, true, winnerRecord) || !update(*l, l->points - loss, false, loserRecord)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool MemberStore::recordGame(const GameRecordRow &row)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureGamesTable(db))
        return false;
    QSqlQuery q(db);
    // A game stopped or adjourned has no winner and no kind, one stopped
    // before its first move no moves: their empty texts reach the database
    // as null and are stored as ''.
    q.prepare(QStringLiteral("INSERT INTO games (room, channel, first_id, second_id, moves, winner_id, kind,"
                             " disputed, points_moved, played_at)"
                             " VALUES (?, ?, ?, ?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), ?, ?, ?)"));
    q.addBindValue(row.room);
    q.addBindValue(row.channel);
    q.addBindValue(row.firstId);
    q.addBindValue(row.secondId);
    q.addBindValue(row.moves);
    q.addBindValue(row.winnerId);
    q.addBindValue(row.kind);
    q.addBindValue(row.disputed ? 1 : 0);
    q.addBindValue(row.pointsMoved ? 1 : 0);
    q.addBindValue(row.playedAtMs);
    return q.exec();
}

QList<GameRecordRow> MemberStore::games() const
{
    QList<GameRecordRow> out;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!ensureGamesTable(db))
        return out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT room, channel, first_id, second_id, moves, winner_id, kind, disputed,"
                               " points_moved, played_at FROM games ORDER BY id")))
        return out;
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
        out.append(r);
    }
    return out;
}

} // namespace kobanza::club
