// The rankings window against the real kobanza-club over loopback TCP: a
// member's lobby asks for the dan ranking of 300 members; the window opens
// on his own page, pages through the whole table and finds a member by
// handle.
#include "club_harness.h"

#include "app/qt_transport.h"
#include "fakes.h"
#include "files/local_files.h"
#include "link/link.h"
#include "lobby/lobby.h"
#include "memberstore.h"
#include "session/program_state.h"
#include "rankings/rankings.h"
#include "wire/grades.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::TestMember;

const TestMember kYamada{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("山田"), 2430,
                         QStringLiteral("secret1")};

bool until(const std::function<bool()> &done, FakeTimers &timers)
{
    return PumpUntil(done, [&] { timers.advance(1000); });
}

TEST(RankingsEndToEnd, PagesThroughThreeHundredMembersAndFindsOneByHandle)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada}));
    {
        // 300 more members straight into the club's store: handles m001 ..
        // m300, points 2999 down to 2700.
        club::MemberStore store(club.dir.filePath(QStringLiteral("club.sqlite")));
        QString error;
        ASSERT_TRUE(store.open(error)) << error.toStdString();
        for (int n = 1; n <= 300; ++n) {
            club::Member m;
            m.userId = QStringLiteral("mem%1").arg(n, 5, 10, QLatin1Char('0'));
            m.fullName = QStringLiteral("会員");
            m.handle = QStringLiteral("m%1").arg(n, 3, 10, QLatin1Char('0'));
            m.points = 3000 - n;
            ASSERT_EQ(store.add(m, QStringLiteral("pass%1").arg(n), 1), QString()) << n;
        }
    }

    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    QtTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    Link link{transport, dialogs, files};
    Identity identity;
    RoomState room;
    identity.userId = kYamada.id;
    identity.handleName = kYamada.handle;
    identity.gradeText = GradeOfPoints(kYamada.points);
    room.roomCode = QStringLiteral("ra");

    ASSERT_TRUE(club::testing::memberCheck(club.webPort, kYamada.id, kYamada.password));
    link.setServerHost(QStringLiteral("127.0.0.1"));
    link.setServerPort(club.gamePort);
    link.connectServer();
    QByteArray greeting;
    ASSERT_TRUE(until([&] {
        QByteArray chunk;
        transport.readAll(chunk);
        greeting += chunk;
        return greeting.contains("SelectCorner");
    }, timers));
    link.sendMessage(wire::RankingLoginLine({kYamada.id, 2430, 0, kYamada.handle + identity.gradeText,
                                             QStringLiteral("pass"), QStringLiteral("0:0:0:0"), QString()}));

    // The lobby asks and hands over.
    Lobby lobby(link, files, timers, dialogs, identity, room);
    lobby.activate();
    ASSERT_TRUE(until([&] { return lobby.entrants().indexOf(kYamada.id) >= 0; }, timers));
    std::optional<RankingMode> asked;
    QObject::connect(&lobby, &Lobby::rankingsRequested, [&](RankingMode mode) { asked = mode; });
    lobby.openRankings(RankingMode::DanPoints);
    ASSERT_EQ(asked, RankingMode::DanPoints);
    EXPECT_FALSE(lobby.tickRunning());

    Rankings rankings({link, timers, dialogs, clock, files}, identity, room, RankingMode::DanPoints);
    rankings.open();
    ASSERT_TRUE(until([&] { return rankings.entryCount() > 0; }, timers));
    ASSERT_EQ(rankings.entryCount(), 301);
    // Yamada's 2430 points come last: his page is the fourth (271 .. 360).
    EXPECT_EQ(rankings.ownIndex(), 301);
    EXPECT_EQ(rankings.pageStart(), 270);
    EXPECT_EQ(rankings.pageRows()[30].colour, Rankings::kOwnRow);

    // From the first page to the last, every member once.
    while (rankings.pageStart() > 0)
        rankings.previousPage();
    QStringList seen;
    int pages = 0;
    for (int last = -1; last != rankings.pageStart(); rankings.nextPage()) {
        last = rankings.pageStart();
        ++pages;
        for (const Rankings::Row &row : rankings.pageRows())
            if (!row.name.isEmpty())
                seen.append(row.name);
    }
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(seen.size(), 301);
    EXPECT_EQ(seen.first(), QStringLiteral("m001 ") + GradeOfPoints(2999));
    EXPECT_EQ(seen[89], QStringLiteral("m090 ") + GradeOfPoints(2910));

    // The search finds m250 on the third page.
    rankings.search(QStringLiteral("m250"));
    EXPECT_EQ(rankings.searchHit(), 250);
    EXPECT_EQ(rankings.pageStart(), 180);
    EXPECT_EQ(rankings.pageRows()[69].colour, Rankings::kHitRow);
    EXPECT_EQ(rankings.entries()[249].userId, QStringLiteral("mem00250"));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Back in the lobby, Yamada is listed again.
    rankings.back();
    lobby.activate();
    ASSERT_TRUE(until([&] { return lobby.entrants().indexOf(kYamada.id) >= 0; }, timers));
}

} // namespace
} // namespace kobanza::testing
