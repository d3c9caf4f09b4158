// The game server object in this process with a manual clock: timeouts and
// the member-check window, which the real program measures in hours.
#include "club_harness.h"

#include "clubconfig.h"
#include "gameserver.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"
#include "wire/lobby_lines.h"
#include "membercheck.h"
#include "memberstore.h"
#include "noticefile.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club;
using namespace kobanza::club::testing;

namespace {

// A client in the server's own thread: every wait lets the server run.
struct LocalClient {
    QTcpSocket socket;
    QByteArray buffer;

    bool connectTo(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
    }
    void send(const QString &line) { socket.write(cp932::encode(line) + "\r"); }
    std::optional<QString> waitFor(const QString &text)
    {
        std::optional<QString> found;
        [[maybe_unused]] const bool arrived = QTest::qWaitFor(
            [&] {
                buffer += socket.readAll();
                qsizetype end;
                while (!found && (end = buffer.indexOf("\r\n")) >= 0) {
                    const QString line = cp932::decode(buffer.left(end));
                    buffer.remove(0, end + 2);
                    if (line.contains(text))
                        found = line;
                }
                return found.has_value();
            },
            kWaitMs);
        return found;
    }
    bool waitClosed()
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, kWaitMs);
    }
};

struct LocalClub {
    QTemporaryDir dir;
    ClubConfig config;
    std::unique_ptr<MemberStore> store;
    MemberCheckLog checks;
    qint64 now = 1'700'000'000'000;
    std::unique_ptr<GameServer> server;

    bool start()
    {
        ensureApp();
        config.gamePort = 0;
        config.databasePath = dir.filePath(u"club.sqlite"_qs);
        store = std::make_unique<MemberStore>(config.databasePath);
        QString error;
        if (!store->open(error))
            return false;
        Member m;
        m.userId = u"abc12345"_qs;
        m.fullName = u"山田太郎"_qs;
        m.handle = u"山田"_qs;
        m.points = 2430;
        if (!store->add(m, u"secret1"_qs, 1000).isEmpty())
            return false;
        Member second;
        second.userId = u"abc12346"_qs;
        second.fullName = u"佐藤花子"_qs;
        second.handle = u"佐藤"_qs;
        second.points = 2150;
        if (!store->add(second, u"pw22"_qs, 1000).isEmpty())
            return false;
        server = std::make_unique<GameServer>(config, *store, checks, [this] { return now; });
        return server->listen(error);
    }
};

TEST(ClubServerClock, SilentConnectionsAreDroppedAfterTheirTimeouts)
{
    LocalClub club;
    ASSERT_TRUE(club.start());
    LocalClient quiet, member;
    ASSERT_TRUE(quiet.connectTo(club.server->port()));
    ASSERT_TRUE(quiet.waitFor(u"SelectCorner"_qs));
    club.checks.record(u"abc12345"_qs, QHostAddress::LocalHost, club.now);
    ASSERT_TRUE(member.connectTo(club.server->port()));
    ASSERT_TRUE(member.waitFor(u"SelectCorner"_qs));
    member.send(u"gr;abc12345;山田 初段"_qs);
    ASSERT_TRUE(member.waitFor(u"/ENTRYNAME"_qs));

    // No login line within the login timeout: dropped; the member stays.
    club.now += qint64(club.config.loginTimeoutSeconds) * 1000 + 1;
    club.server->sweep();
    EXPECT_TRUE(quiet.waitClosed());
    member.send(u"nyuusitu"_qs);
    member.send(u"/GRFDATAabc12345"_qs);
    ASSERT_TRUE(member.waitFor(u"/grfdata"_qs));

    // Silent for the idle timeout: dropped.
    club.now += qint64(club.config.idleTimeoutSeconds) * 1000;
    club.server->sweep();
    member.send(u"/GRFDATAabc12345"_qs);
    ASSERT_TRUE(member.waitFor(u"/grfdata"_qs));
    club.now += qint64(club.config.idleTimeoutSeconds) * 1000 + 1;
    club.server->sweep();
    EXPECT_TRUE(member.waitClosed());
}

// The record window asks for the tournament records without a login: each
// request gives its connection the login minute again, nothing else does.
TEST(ClubServerClock, ARecordWindowHasTheLoginMinuteFromItsLastRequest)
{
    LocalClub club;
    ASSERT_TRUE(club.start());
    LocalClient window;
    ASSERT_TRUE(window.connectTo(club.server->port()));
    ASSERT_TRUE(window.waitFor(u"SelectCorner"_qs));
    const qint64 minute = qint64(club.config.loginTimeoutSeconds) * 1000;
    club.now += minute - 1;
    window.send(u"/taikaikif"_qs);
    ASSERT_TRUE(window.waitFor(u"/TAIKIF"_qs));
    club.now += minute - 1;
    club.server->sweep();
    window.send(u"/RQEKIF1"_qs);
    ASSERT_TRUE(window.waitFor(u"/SNDKIF"_qs));
    club.now += minute + 1;
    club.server->sweep();
    EXPECT_TRUE(window.waitClosed());
}

TEST(ClubServerClock, LeavingARoomKeepsTheMemberAdmittedForTheWindow)
{
    LocalClub club;
    ASSERT_TRUE(club.start());
    club.checks.record(u"abc12345"_qs, QHostAddress::LocalHost, club.now);
    {
        LocalClient first;
        ASSERT_TRUE(first.connectTo(club.server->port()));
        ASSERT_TRUE(first.waitFor(u"SelectCorner"_qs));
        first.send(u"gr;abc12345;山田 初段"_qs);
        ASSERT_TRUE(first.waitFor(u"/ENTRYNAME"_qs));
        // Two hours in the room, then he leaves.
        club.now += 2 * qint64(club.config.memberCheckWindowSeconds) * 1000;
        first.send(u"/LOBYOUT@abc12345"_qs);
        ASSERT_TRUE(first.waitFor(u"/LOBYOUT"_qs));
        first.socket.disconnectFromHost();
        ASSERT_TRUE(first.waitClosed());
        ASSERT_TRUE(QTest::qWaitFor([&] { return club.server->connectionCount() == 0; }, kWaitMs));
    }
    club.now += 60'000;
    LocalClient next;
    ASSERT_TRUE(next.connectTo(club.server->port()));
    ASSERT_TRUE(next.waitFor(u"SelectCorner"_qs));
    next.send(u"ch;abc12345;山田 初段"_qs);
    EXPECT_TRUE(next.waitFor(u"/ENTRYNAME"_qs));
}

TEST(ClubServerClock, TheMemberCheckOpensTheRoomsOnlyForItsWindow)
{
    LocalClub club;
    ASSERT_TRUE(club.start());
    club.checks.record(u"abc12345"_qs, QHostAddress::LocalHost, club.now);
    club.now += qint64(club.config.memberCheckWindowSeconds) * 1000 + 1;
    LocalClient late;
    ASSERT_TRUE(late.connectTo(club.server->port()));
    ASSERT_TRUE(late.waitFor(u"SelectCorner"_qs));
    late.send(u"gr;abc12345;山田 初段"_qs);
    const QString signOnAgain = wire::AccountNoticeLine({wire::AccountNotice::Kind::SignOnAgain, {}});
    EXPECT_EQ(late.waitFor(signOnAgain), signOnAgain);
    EXPECT_TRUE(late.waitClosed());
}

TEST(ClubSample, TheShippedConfigStartsAClub)
{
    // Copied as its README says: readable by its owner only.
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"club.ini"_qs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOBANZA_SAMPLE_CONFIG), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ClubConfig config;
    QString error;
    ASSERT_TRUE(ClubConfig::load(copy, config, error)) << error.toStdString();
    EXPECT_EQ(config.gameAddress, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(config.webAddress, QHostAddress(QHostAddress::LocalHost));
    const NoticeFile notice = NoticeFile::build(config, config.gamePort, config.webPort);
    EXPECT_TRUE(notice.error.isEmpty()) << notice.error.toStdString();
    EXPECT_TRUE(notice.text.contains(u"\r\n表示：\r\nKobanza通信対局へようこそ。\r\n"_qs)) << notice.text.toStdString();
}

TEST(ClubSample, ConfigsThatCannotServeAClubAreRefusedWithTheirKey)
{
    const struct {
        const char *ini;
        const char *names;
    } cases[] = {
        {"[game]\naddress=0.0.0.0\n", "game/rankingHost"},
        {"[web]\naddress=0.0.0.0\n", "web/base"},
        {"[game]\naddress=somewhere\n", "game/address"},
        {"[game]\nport=70000\n", "game/port"},
        {"[web]\nuser=kobanza\n", "web/user"},
        {"[club]\nexemptStaffId=ABC00001\n", "club/exemptStaffId"},
        {"[club]\ntournamentStart=13/1\n", "club/tournamentStart"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(u"club.ini"_qs);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        f.write(c.ini);
        f.close();
        ClubConfig config;
        QString error;
        EXPECT_FALSE(ClubConfig::load(path, config, error)) << c.ini;
        EXPECT_TRUE(error.contains(QLatin1String(c.names))) << error.toStdString();
    }
}

} // namespace

// ---------------------------------------------------------------- games a player left

namespace {

// Both members at table 5 of the room, playing: 山田 black, 佐藤 white,
// with `pairs` moves each.
struct LeftGame {
    LocalClub club;
    LocalClient yamada, sato;
    QString room;

    bool enter(LocalClient &c, const QString &login)
    {
        return c.connectTo(club.server->port()) && c.waitFor(u"SelectCorner"_qs) && (c.send(login), true)
               && c.waitFor(u"/ENTRYNAME"_qs);
    }
    bool start(const QString &roomCode, int pairs)
    {
        room = roomCode;
        if (!club.start())
            return false;
        club.checks.record(u"abc12345"_qs, QHostAddress::LocalHost, club.now);
        club.checks.record(u"abc12346"_qs, QHostAddress::LocalHost, club.now);
        if (!enter(yamada, loginOf(true)) || !enter(sato, loginOf(false)))
            return false;
        yamada.send(u"/5;山田"_qs);
        if (!yamada.waitFor(u"/CHANNELIN:001"_qs))
            return false;
        sato.send(u"/5;佐藤"_qs);
        if (!sato.waitFor(u"/CHANNELIN:002"_qs))
            return false;
        if (!AgreeGame(yamada, sato, u"/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs))
            return false;
        yamada.send(u"/FIGHT"_qs);
        sato.send(u"/FIGHT"_qs);
        if (!sato.waitFor(u"005fight"_qs))
            return false;
        for (int i = 1; i <= pairs; ++i) {
            yamada.send(u"/DATA:$K%1!"_qs.arg(i * 100 + 1, 4, 10, QLatin1Char('0')));
            if (!sato.waitFor(u"/DATA:$K"_qs))
                return false;
            sato.send(u"/DATA:\\S%1!"_qs.arg(i * 100 + 19, 4, 10, QLatin1Char('0')));
            if (!yamada.waitFor(u"/DATA:\\S"_qs))
                return false;
        }
        return true;
    }
    QString loginOf(bool first) const
    {
        if (room == u"ra")
            return first ? u"ra;abc1234524300001;山田三段!secr;0:0:0:0;"_qs : u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs;
        return first ? room + u";abc12345;山田 三段"_qs : room + u";abc12346;佐藤 ２級"_qs;
    }
};

} // namespace

TEST(ClubInterruptedGame, APlayerWhoComesBackTakesHisSeatAndTheGameGoesOn)
{
    LeftGame g;
    ASSERT_TRUE(g.start(u"gr"_qs, 3));
    // Both lines break; the game stays at its table.
    g.sato.socket.abort();
    g.yamada.socket.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.club.server->connectionCount() == 0; }, kWaitMs));
    LocalClient sato, watcher;
    ASSERT_TRUE(g.enter(sato, g.loginOf(false)));
    ASSERT_TRUE(sato.waitFor(u"005fight"_qs)); // the room still shows the game
    sato.send(u"/5;佐藤"_qs);
    ASSERT_TRUE(sato.waitFor(u"/CHANNELIN:002"_qs)); // his seat, not a watcher's
    // The other seat is not anybody's to take.
    LocalClient yamada;
    ASSERT_TRUE(g.enter(yamada, g.loginOf(true)));
    yamada.send(u"/5;山田"_qs);
    ASSERT_TRUE(yamada.waitFor(u"/CHANNELIN:001"_qs));
    yamada.send(u"/DATA:$K1010!"_qs);
    EXPECT_TRUE(sato.waitFor(u"/DATA:$K1010!"_qs));
}

// Back in the room, the player first sits down to wait elsewhere, then
// goes back to his game: the other table lets him go, so that nobody there
// speaks to a seat whose line is gone once he leaves.
TEST(ClubInterruptedGame, APlayerGoingBackToHisGameGivesUpTheTableHeWaitedAt)
{
    LeftGame g;
    ASSERT_TRUE(g.start(u"gr"_qs, 3));
    g.sato.socket.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.club.server->connectionCount() == 1; }, kWaitMs));
    LocalClient sato;
    ASSERT_TRUE(g.enter(sato, g.loginOf(false)));
    sato.send(u"/7;佐藤"_qs);
    ASSERT_TRUE(sato.waitFor(u"/CHANNELIN:001"_qs)); // waiting at table 7
    ASSERT_TRUE(g.yamada.waitFor(u"007"_qs));
    sato.send(u"/5;佐藤"_qs);
    ASSERT_TRUE(sato.waitFor(u"/CHANNELIN:002"_qs)); // his seat at the game
    EXPECT_TRUE(g.yamada.waitFor(u"007vacant"_qs));
    g.yamada.send(u"/DATA:$K1010!"_qs);
    EXPECT_TRUE(sato.waitFor(u"/DATA:$K1010!"_qs));
}

TEST(ClubInterruptedGame, ARatedGameLeftForFiveMinutesIsWonByThePlayerWhoStayed)
{
    LeftGame g;
    ASSERT_TRUE(g.start(u"ra"_qs, 6));
    g.sato.socket.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.club.server->connectionCount() == 1; }, kWaitMs));
    g.club.now += 4 * 60'000;
    g.club.server->sweep();
    EXPECT_EQ(g.club.store->find(u"abc12345"_qs)->points, 2430);
    g.club.now += 60'000;
    g.yamada.send(u"/GRFDATAabc12345"_qs); // not dropped as idle
    g.club.server->sweep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.club.store->find(u"abc12345"_qs)->points > 2430; }, kWaitMs));
    EXPECT_LT(g.club.store->find(u"abc12346"_qs)->points, 2150);
}

TEST(ClubInterruptedGame, AGameBothPlayersLeftIsStoredWithoutAResultAndItsTableFreed)
{
    LeftGame g;
    ASSERT_TRUE(g.start(u"ra"_qs, 6));
    LocalClient other;
    g.sato.socket.abort();
    g.yamada.socket.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.club.server->connectionCount() == 0; }, kWaitMs));
    g.club.now += 5 * 60'000;
    g.club.server->sweep();
    EXPECT_EQ(g.club.store->find(u"abc12345"_qs)->points, 2430);
    EXPECT_EQ(g.club.store->find(u"abc12346"_qs)->points, 2150);
    // The table is free again: a new waiting takes it.
    ASSERT_TRUE(g.enter(other, g.loginOf(true)));
    other.send(u"/5;山田三段"_qs);
    EXPECT_TRUE(other.waitFor(u"/CHANNELIN:001"_qs));
    EXPECT_TRUE(other.waitFor(u"005"_qs));
}

// The opponent's line breaks: the player who stays is told, and his claim
// of the game wins only once the line has been gone as long as a client
// waits for a silent opponent. Back in time, the other takes his seat again.
TEST(ClubInterruptedGame, AWinOnADropWaitsForTheAbsence)
{
    LeftGame g;
    ASSERT_TRUE(g.start(u"ra"_qs, 6));
    g.sato.socket.abort();
    ASSERT_TRUE(g.yamada.waitFor(u"/PKAISENDAN"_qs)); // told why Sato is silent
    g.club.now += 300;
    g.yamada.send(wire::ResignConfirmedLine(u"abc12345"_qs));
    g.yamada.send(u"/GRFDATAabc12345"_qs);
    ASSERT_TRUE(g.yamada.waitFor(u"/grfdata"_qs));
    EXPECT_EQ(g.club.store->find(u"abc12345"_qs)->points, 2430);

    // Two seconds later Sato is back at his seat, not a watcher's place.
    g.club.now += 2000;
    LocalClient sato;
    ASSERT_TRUE(g.enter(sato, g.loginOf(false)));
    sato.send(u"/5;佐藤"_qs);
    ASSERT_TRUE(sato.waitFor(u"/CHANNELIN:002"_qs));
    g.yamada.send(u"/DATA:$K0701!"_qs);
    ASSERT_TRUE(sato.waitFor(u"/DATA:$K0701!"_qs));
    sato.send(u"/DATA:\\S0719!"_qs);
    ASSERT_TRUE(g.yamada.waitFor(u"/DATA:\\S0719!"_qs)); // the game goes on

    // His line breaks again and stays gone: the claim waits two minutes.
    sato.socket.abort();
    ASSERT_TRUE(g.yamada.waitFor(u"/PKAISENDAN"_qs));
    g.yamada.send(wire::ResignConfirmedLine(u"abc12345"_qs));
    g.yamada.send(u"/GRFDATAabc12345"_qs);
    ASSERT_TRUE(g.yamada.waitFor(u"/grfdata"_qs));
    g.club.now += 60'000;
    g.club.server->sweep();
    EXPECT_EQ(g.club.store->find(u"abc12345"_qs)->points, 2430);
    g.club.now += 60'000;
    g.yamada.send(u"/GRFDATAabc12345"_qs); // not dropped as idle
    ASSERT_TRUE(g.yamada.waitFor(u"/grfdata"_qs));
    g.club.server->sweep();
    EXPECT_GT(g.club.store->find(u"abc12345"_qs)->points, 2430);
    EXPECT_LT(g.club.store->find(u"abc12346"_qs)->points, 2150);
}
