/*
 * Stores members in an SQLite file through a Qt SQL connection that each MemberStore names for
 * itself, using a process-wide counter. open must succeed before any query: it creates the file
 * readable only by its owner, tightens older files, and creates the members table. Every later
 * query looks the connection up by that name. add runs every static check and the database checks
 * before it hashes the password and inserts. Most failures come back as a readable reason, while
 * setters return only whether exactly one row changed.
 */
#include "memberstore.h"

#include "clubconfig.h"
#include "wire/cp932.h"
#include "wire/handles.h"
#include "wire/user_ids.h"
#include "passwordhash.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kobanza::club {

namespace {

// Each store gets a distinct connection name, such as "kobanza-club-0" and then "kobanza-club-1",
// so two stores can be open at once without sharing a connection.
QAtomicInt g_connectionCounter;

constexpr int kMaxHandleBytes = 12;
constexpr int kMaxFullNameChars = 40;
constexpr int kMaxPasswordChars = 64;

// The value indexes follow the order of kColumns, so a column added there needs a matching line
// here.
Member memberFrom(const QSqlQuery &q)
{
    Member m;
    m.userId = q.value(0).toString();
    m.fullName = q.value(1).toString();
    m.handle = q.value(2).toString();
    m.points = q.value(3).toInt();
    m.wins = q.value(4).toInt();
    m.losses = q.value(5).toInt();
    m.profile = q.value(6).toString();
    m.history = q.value(7).toString();
    m.blocked = q.value(8).toInt() != 0;
    m.passwordHash = q.value(9).toString();
    return m;
}

const char kColumns[] =
    "user_id, full_name, handle, points, wins, losses, profile, history, blocked, password_hash";

} // namespace

MemberStore::MemberStore(QString path)
    : m_path(std::move(path))
    , m_connection(QStringLiteral("kobanza-club-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

MemberStore::~MemberStore()
{
    {
        // The handle lives in its own scope so that it is destroyed before removeDatabase; Qt
        // warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool MemberStore::open(QString &error)
{
    // Password hashes and full names: the file is its owner's only, also
    // when an older club created it readable by all.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::exists(m_path)) {
        QFile create(m_path);
        // NewOnly fails if the file appeared since the exists check, instead of opening a file
        // created by someone else.
        if (!create.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
            error = QStringLiteral("cannot create database %1: %2").arg(m_path, create.errorString());
            return false;
        }
    }
    // SQLite's side files for the journal, WAL and shared memory hold the same data, so they get
    // the same tightening as the main file.
    for (const QString &file : {m_path, m_path + QStringLiteral("-journal"), m_path + QStringLiteral("-wal"),
                                m_path + QStringLiteral("-shm")})
        if (QFile::exists(file)
            && (QFile::permissions(file)
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                   | QFileDevice::WriteOther | QFileDevice::ExeOther)))
            QFile::setPermissions(file, ownerOnly);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        error = QStringLiteral("cannot open database %1: %2").arg(m_path, db.lastError().text());
        return false;
    }
    QSqlQuery q(db);
    // CREATE TABLE IF NOT EXISTS leaves an existing table unchanged, so reopening a club's
    // database keeps its rows.
    if (!q.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS members ("
            " user_id TEXT PRIMARY KEY NOT NULL,"
            " full_name TEXT NOT NULL,"
            " handle TEXT NOT NULL UNIQUE,"
            " points INTEGER NOT NULL DEFAULT 0,"
            " wins INTEGER NOT NULL DEFAULT 0,"
            " losses INTEGER NOT NULL DEFAULT 0,"
            " profile TEXT NOT NULL DEFAULT '',"
            " history TEXT NOT NULL DEFAULT '',"
            " blocked INTEGER NOT NULL DEFAULT 0,"
            " password_hash TEXT NOT NULL)"))) {
        error = QStringLiteral("cannot prepare database %1: %2").arg(m_path, q.lastError().text());
        return false;
    }
    return true;
}

std::optional<Member> MemberStore::find(const QString &userId) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT %1 FROM members WHERE user_id = ?").arg(QLatin1String(kColumns)));
    q.addBindValue(userId);
    // A failed query and an unknown ID both give nullopt.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return memberFrom(q);
}

QString MemberStore::handleReadAs(const QString &handle) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // The two instr tests match in both directions: a new "taro" finds a stored "taro2", and a new
    // "taro2" finds a stored "taro". An equal handle matches both ways. Stored empty handles are
    // excluded, because every handle contains the empty string.
    q.prepare(QStringLiteral("SELECT handle FROM members WHERE handle <> ''"
                             " AND (instr(?, handle) > 0 OR instr(handle, ?) > 0) LIMIT 1"));
    q.addBindValue(handle);
    q.addBindValue(handle);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool MemberStore::nameHoldsHandle(const QString &name) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // Only one direction is tested here: the name must contain a stored handle, so "taro2" matches
    // a stored "taro" but "taro" does not match "taro2".
    q.prepare(QStringLiteral("SELECT 1 FROM members WHERE handle <> '' AND instr(?, handle) > 0 LIMIT 1"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

QList<Member> MemberStore::list() const
{
    QList<Member> out;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (q.exec(QStringLiteral("SELECT %1 FROM members ORDER BY user_id").arg(QLatin1String(kColumns))))
        while (q.next())
            out.append(memberFrom(q));
    return out;
}

QString MemberStore::checkHandle(const QString &handle)
{
    if (handle.isEmpty())
        return QStringLiteral("the handle is empty");
    if (cp932::byteLength(handle) > kMaxHandleBytes)
        return QStringLiteral("the handle is longer than 12 bytes in Shift_JIS");
    // Encoding then decoding gives back the same text only when every character exists in
    // Shift_JIS. Unmappable characters come back changed.
    if (cp932::decode(cp932::encode(handle)) != handle)
        return QStringLiteral("the handle holds characters outside Shift_JIS");
    if (const QString f = wire::ForbiddenTextInHandle(handle); !f.isEmpty()) {
        // A single control character gets its own message instead of printing that character.
        if (f.size() == 1 && f[0].unicode() < 0x20)
            return QStringLiteral("the handle holds a control character");
        return QStringLiteral("the handle must not contain \"%1\"").arg(f);
    }
    return {};
}

QString MemberStore::checkFullName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("the full name is empty");
    // The size is counted in UTF-16 code units, so a character outside the Basic Multilingual
    // Plane counts as two.
    if (name.size() > kMaxFullNameChars)
        return QStringLiteral("the full name is longer than %1 characters").arg(kMaxFullNameChars);
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == u',' || c == u';')
            return QStringLiteral("the full name must not contain a comma, a semicolon or a control character");
    return {};
}

QString MemberStore::checkPassword(const QString &password)
{
    if (password.size() < 4)
        return QStringLiteral("the password must have at least 4 characters");
    if (password.size() > kMaxPasswordChars)
        return QStringLiteral("the password is longer than %1 characters").arg(kMaxPasswordChars);
    for (const QChar c : password)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return QStringLiteral("the password must be printable ASCII without blanks");
    return {};
}

QString MemberStore::add(const Member &m, const QString &password, int iterations)
{
    // The checks run from cheapest to costliest. Shape, reserved prefixes and texts come first,
    // then the database lookups, and hashing comes last because iterations makes it slow.
    if (!wire::IsUserIdShape(m.userId))
        return QStringLiteral("the user ID must be three lower-case letters and five digits");
    // Three kinds of ID are refused: temporary IDs, IDs sharing kNonMemberId's first three
    // letters, and IDs whose first three letters are equal, such as "aaa12345".
    if (wire::IsTemporaryId(m.userId) || m.userId.startsWith(QStringView(wire::kNonMemberId).left(3))
        || (m.userId[0] == m.userId[1] && m.userId[1] == m.userId[2]))
        return QStringLiteral("user IDs beginning with three equal letters are kept for non-members");
    if (m.userId.startsWith(QStringLiteral("end")))
        return QStringLiteral("user IDs beginning with \"end\" would read as a finished game in table lines");
    if (QString e = checkFullName(m.fullName); !e.isEmpty())
        return e;
    if (QString e = checkHandle(m.handle); !e.isEmpty())
        return e;
    // A handle that holds another member's, or is held in it, would let one
    // pass for the other wherever a sender is matched by its name.
    if (const QString other = handleReadAs(m.handle); !other.isEmpty())
        return other == m.handle
            ? QStringLiteral("the handle %1 is in use by another member").arg(m.handle)
            : QStringLiteral("the handle %1 would read as the handle %2 of another member").arg(m.handle, other);
    // Points are bounded to 0–9999, the same range recordRatedResult clamps to.
    if (m.points < 0 || m.points > 9999)
        return QStringLiteral("points must be between 0 and 9999");
    if (QString e = checkPassword(password); !e.isEmpty())
        return e;
    // This lookup is separate from the insert, so the primary key still guards against an ID added
    // in between.
    if (find(m.userId))
        return QStringLiteral("the user ID %1 exists already").arg(m.userId);
    const QString hash = passwordhash::make(password, iterations);
    if (hash.isEmpty())
        return QStringLiteral("could not hash the password");

    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("INSERT INTO members (user_id, full_name, handle, points, wins, losses,"
                             " profile, history, blocked, password_hash) VALUES (?,?,?,?,?,?,COALESCE(?,''),COALESCE(?,''),0,?)"));
    q.addBindValue(m.userId);
    q.addBindValue(m.fullName);
    q.addBindValue(m.handle);
    q.addBindValue(m.points);
    q.addBindValue(m.wins);
    q.addBindValue(m.losses);
    // A new member without a profile gets the full name as the first of six items, with the other
    // five left empty.
    q.addBindValue(m.profile.isEmpty() ? m.fullName + QStringLiteral(";;;;;") : m.profile);
    q.addBindValue(m.history);
    q.addBindValue(hash);
    if (!q.exec()) {
        // A handle taken between the handleReadAs check and this insert surfaces here as a UNIQUE
        // constraint failure.
        if (q.lastError().text().contains(QStringLiteral("UNIQUE")))
            return QStringLiteral("the handle %1 is in use by another member").arg(m.handle);
        return QStringLiteral("could not store the member: %1").arg(q.lastError().text());
    }
    return {};
}

QString MemberStore::setPassword(const QString &userId, const QString &password, int iterations)
{
    if (QString e = checkPassword(password); !e.isEmpty())
        return e;
    // Checking existence before hashing avoids the slow hash for an unknown ID. A failed update
    // returns the driver's error text, not a sentence.
    if (!find(userId))
        return QStringLiteral("no member %1").arg(userId);
    const QString hash = passwordhash::make(password, iterations);
    if (hash.isEmpty())
        return QStringLiteral("could not hash the password");
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE members SET password_hash = ? WHERE user_id = ?"));
    q.addBindValue(hash);
    q.addBindValue(userId);
    return q.exec() ? QString() : q.lastError().text();
}

bool MemberStore::setBlocked(const QString &userId, bool blocked)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE members SET blocked = ? WHERE user_id = ?"));
    q.addBindValue(blocked ? 1 : 0);
    q.addBindValue(userId);
    // The result is false when no member has the ID or when the statement fails.
    return q.exec() && q.numRowsAffected() == 1;
}

QSet<QString> MemberStore::blockedIds() const
{
    QSet<QString> ids;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // The blocked flag is read from the file each time, so a change written by another process
    // shows up here.
    if (q.exec(QStringLiteral("SELECT user_id FROM members WHERE blocked <> 0")))
        while (q.next())
            ids.insert(q.value(0).toString());
    return ids;
}

bool MemberStore::setProfile(const QString &userId, const QString &profile)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE members SET profile = COALESCE(?,'') WHERE user_id = ?"));
    q.addBindValue(profile);
    q.addBindValue(userId);
    return q.exec() && q.numRowsAffected() == 1;
}

bool MemberStore::setHistory(const QString &userId, const QString &history)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE members SET history = COALESCE(?,'') WHERE user_id = ?"));
    q.addBindValue(history);
    q.addBindValue(userId);
    return q.exec() && q.numRowsAffected() == 1;
}

int MemberStore::rankOf(const QString &userId) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    // An unknown ID makes the subquery NULL, so no row compares greater and the answer is 1. Only
    // a failed query gives 0. Ties share a rank: with three unblocked members above 1500, every
    // member at 1500 gets rank 4.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM members WHERE blocked = 0 AND points >"
                             " (SELECT points FROM members WHERE user_id = ?)"));
    q.addBindValue(userId);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt() + 1;
}

} // namespace kobanza::club
