// The record window's tournament records against the real club over
// loopback TCP: a tournament game and a league game stored by the club,
// the list fetched without entering a room, and one record with its moves.
#include "library/record_library.h"
#include "review/record_review.h"
#include "library/tournament_records.h"

#include "app/qt_transport.h"
#include "club_harness.h"
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "memberstore.h"
#include "wire/game_lines.h"
#include "wire/grades.h"
#include "wire/point_code.h"
#include "wire/scramble.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;
using namespace kobanza::club::testing;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};

// The record window's side: its own data directory, a real socket, manual timers.
struct RecordWindow : TournamentRecordsContext {
    QTemporaryDir dir;
    LocalFiles localFiles{dir.path()};
    QtTransport transport;
    FakeDialogs fakeDialogs;
    FakeTimers fakeTimers;
    Link serverLink{transport, fakeDialogs, localFiles};
    TournamentRecords records{*this};

    Link &link() override { return serverLink; }
    Timers &timers() override { return fakeTimers; }
    const LocalFiles &files() override { return localFiles; }
    Dialogs &dialogs() override { return fakeDialogs; }
    void tournamentListChanged() override {}
    void tournamentRecordArrived() override {}

    bool until(const std::function<bool()> &done)
    {
        return PumpUntil(done, [this] { fakeTimers.advance(TournamentRecords::kTickMs); });
    }
};

club::GameRecordRow storedGame(const QString &room, const QString &moves)
{
    club::GameRecordRow row;
    row.room = room;
    row.channel = 1;
    row.firstId = kYamada.id;
    row.secondId = kSato.id;
    row.firstDisplay = u"山田 三段"_qs;
    row.secondDisplay = u"佐藤 ２級"_qs;
    row.colours = u"KS"_qs;
    row.moves = moves;
    row.handicapText = u"互先"_qs;
    row.komi = u"K65"_qs;
    row.winnerId = kYamada.id;
    row.kind = u"JJ"_qs;
    row.playedAtMs = 1765584000000;
    return row;
}

} // namespace

TEST(TournamentRecordsEndToEnd, ListAndRecordFromTheClub)
{
    ensureApp();
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    {
        club::MemberStore store(club.dir.filePath(u"club.sqlite"_qs));
        QString error;
        ASSERT_TRUE(store.open(error)) << error.toStdString();
        // As the players sent them: black's codes for white's board.
        ASSERT_GE(store.recordGame(storedGame(u"ka"_qs, u"K0416:S1616:K0000"_qs)), 0);
        ASSERT_GE(store.recordGame(storedGame(u"le"_qs, u"K1604"_qs)), 0);
    }

    RecordWindow window;
    window.localFiles.writeText(files::GeneralAddress, *scramble::scramble(u"127.0.0.1"_qs));
    window.localFiles.writeInt(files::ServerPort, club.gamePort);
    window.records.open();
    ASSERT_TRUE(window.until([&] { return !window.records.lines().isEmpty(); }));
    ASSERT_EQ(window.records.lines().size(), 2);
    EXPECT_TRUE(window.records.lines()[0].startsWith(u"(  1) "_qs));
    EXPECT_TRUE(window.records.lines()[1].contains(u"黒：山田 三段 対 白：佐藤 ２級"_qs))
        << window.records.lines()[1].toStdString();

    window.records.request(2);
    ASSERT_TRUE(window.until([&] { return window.records.hasRecord(); }));
    EXPECT_EQ(window.records.record().black, u"黒：山田 三段"_qs);
    EXPECT_EQ(window.records.komiText(), u"コ　ミ：黒６目半コミ出し"_qs);
    EXPECT_EQ(window.records.record().moves,
              (QList<Move>{Move::stone(StoneColour::Black, {16, 4}), Move::stone(StoneColour::White, {16, 16}),
                           Move::pass(StoneColour::Black)}));
    EXPECT_EQ(window.records.phase(), TournamentRecords::Phase::Closed);
    EXPECT_TRUE(window.fakeDialogs.shown.isEmpty());

    // A second record over a new connection; a number beyond the list is told, not fatal.
    window.records.request(9);
    ASSERT_TRUE(window.until([&] { return !window.fakeDialogs.shown.isEmpty(); }));
    EXPECT_EQ(window.fakeDialogs.shown, QStringList{TournamentRecords::kNoRecord});
    EXPECT_EQ(window.records.phase(), TournamentRecords::Phase::Listed);
    window.records.close();
}

// Two members play a short league game through the club, each sending his
// codes for the other's board as the game window does; the record window
// then replays it from black's side.
TEST(TournamentRecordsEndToEnd, APlayedLeagueGameIsReplayedFromBlacksSide)
{
    ensureApp();
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient a, b;
    ASSERT_TRUE(memberCheck(club.webPort, kYamada.id, kYamada.password));
    ASSERT_TRUE(a.login(club.gamePort, u"le;abc12345;山田 三段"_qs));
    ASSERT_TRUE(memberCheck(club.webPort, kSato.id, kSato.password));
    ASSERT_TRUE(b.login(club.gamePort, u"le;abc12346;佐藤 ２級"_qs));
    ASSERT_TRUE(a.waitFor(u"/ENTRYNAME"_qs));
    ASSERT_TRUE(b.waitFor(u"/ENTRYNAME"_qs));

    a.send(u"/105;山田 三段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN"_qs));
    b.send(u"/105;佐藤 ２級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN"_qs));
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs));
    a.send(u"/FIGHT"_qs);
    b.send(u"/FIGHT"_qs);
    b.send(wire::OpeningReportLine({wire::PanelText(StoneColour::Black, u"山田"_qs, u"三段"_qs),
                                    wire::PanelText(StoneColour::White, u"佐藤"_qs, u"２級"_qs), u"互先"_qs,
                                    u"K65"_qs, u"30"_qs, u"BB"_qs}));
    ASSERT_TRUE(a.waitFor(u"/DATA:黒"_qs));
    // On black's board: black at (16, 4) and (15, 3), white at (4, 16) and (3, 17).
    const QList<Move> played = {Move::stone(StoneColour::Black, {16, 4}), Move::stone(StoneColour::White, {4, 16}),
                                Move::stone(StoneColour::Black, {15, 3}), Move::stone(StoneColour::White, {3, 17})};
    for (const Move &m : played) {
        const bool black = m.colour == StoneColour::Black;
        LineClient &mover = black ? a : b;
        LineClient &other = black ? b : a;
        // Each player clicks on his own board; white's board is turned.
        const BoardPoint clicked = black ? m.point : TurnedPoint(m.point, 19);
        mover.send(u"/DATA:"_qs + (black ? u'$' : u'\\') + ColourLetter(m.colour)
                   + SendCode(clicked, 19, Orientation::Opposite) + u'!');
        ASSERT_TRUE(other.waitFor(u"/DATA"_qs));
        other.send(u"/DOKT0!"_qs);
        ASSERT_TRUE(mover.waitFor(u"/DOK"_qs));
    }
    b.send(wire::ResignLine(StoneColour::White, u'\\', u"abc12346"_qs));
    ASSERT_TRUE(a.waitFor(u"nage"_qs));
    a.send(wire::ResignConfirmedLine(u"abc12345"_qs));
    ASSERT_TRUE(b.waitFor(u"/END/CHUOSIKATI"_qs));

    // The record library ("棋譜検討") lists the club's records and shows the game.
    RecordWindow window;
    window.localFiles.writeText(files::GeneralAddress, *scramble::scramble(u"127.0.0.1"_qs));
    window.localFiles.writeInt(files::ServerPort, club.gamePort);
    FakeClock clock;
    FakeDesktop desktop;
    RecordLibrary library({window.localFiles, window.fakeDialogs, window.fakeTimers, clock, desktop, window.serverLink},
                          window.dir.filePath(u"media"_qs));
    QSignalSpy shown(&library, &RecordLibrary::replayRequested);
    library.sourceClicked(RecordSource::Tournament);
    ASSERT_TRUE(window.until([&] { return !library.lines().isEmpty(); }));
    ASSERT_EQ(library.lines().size(), 1);
    library.linesSelected({0});
    library.showChosen();
    ASSERT_TRUE(window.until([&] { return !shown.isEmpty(); }));
    const auto setup = shown.at(0).at(0).value<RecordReplaySetup>();
    // The club names each player by his handle and the grade of his points.
    EXPECT_EQ(setup.record.secondLine, u"黒：山田 "_qs + GradeOfPoints(kYamada.points));
    EXPECT_EQ(setup.record.thirdLine, u"白：佐藤 "_qs + GradeOfPoints(kSato.points));
    // The review shows the stones where black saw them.
    RecordReview replay({window.localFiles, window.fakeTimers}, {setup.record, setup.boardSize, {}, {}, {}, {}});
    replay.toEnd();
    EXPECT_EQ(replay.moveCount(), played.size());
    for (const Move &m : played)
        EXPECT_EQ(replay.board().stoneAt(m.point), m.colour);
    EXPECT_TRUE(window.fakeDialogs.shown.isEmpty()) << window.fakeDialogs.shown.join(u'|').toStdString();
}
