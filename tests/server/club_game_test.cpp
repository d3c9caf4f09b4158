// A game at a table of kobanza-club: lines relayed to the table only, the
// move count in the table-status lines, and results recorded only when the
// game's own lines support them.
#include "club_harness.h"

#include "gameplay.h"
#include "rules/handicap.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club;
using namespace kobanza::club::testing;
using wire::GameCommand;

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};
const TestMember kSuzuki{u"abc12347"_qs, u"鈴木一郎"_qs, u"鈴木"_qs, 1000, u"pw33"_qs};

wire::GameLine read(const QString &text)
{
    const auto line = wire::ParseGameText(text);
    EXPECT_TRUE(line) << text.toStdString();
    return line.value_or(wire::GameLine{});
}

// Twelve moves: six by each seat (seat 0 black "$", seat 1 white "\").
void playTwelve(GameLog &log)
{
    for (int i = 1; i <= 6; ++i) {
        ObserveGameLine(log, 0, read(wire::MoveLine(GameCommand::Move, u'$', StoneColour::Black,
                                                    QStringLiteral("%1").arg(i * 100 + 4, 4, 10, QChar(u'0')))));
        ObserveGameLine(log, 1, read(wire::MoveLine(GameCommand::Move, u'\\', StoneColour::White,
                                                    QStringLiteral("%1").arg(i * 100 + 16, 4, 10, QChar(u'0')))));
    }
}

} // namespace

// Which lines settle a result, row by row: (seat, line) in order, then the
// expected winner (-1 none) and whether a lone claim was seen.
TEST(ClubGameLog, OnlySupportedResultsCount)
{
    const QString a = u"abc12345"_qs, b = u"abc12346"_qs;
    const struct {
        const char *name;
        std::vector<std::pair<int, QString>> lines;
        int winner;
        bool disputed;
        QString kind;
    } cases[] = {
        {"loser resigns", {{1, wire::ResignLine(StoneColour::White, u'\\', b)}}, 0, false, u"CC"_qs},
        {"resignation sent again", {{0, wire::ResignAgainLine(u'$')}}, 1, false, u"CC"_qs},
        {"loser's time over", {{0, wire::TimeOverLine(u'$', StoneColour::Black, a)}}, 1, false, u"JJ"_qs},
        {"a lone win claim", {{0, wire::ResignConfirmedLine(a)}}, -1, true, u"CC"_qs},
        {"a lone time-win claim", {{1, wire::TimeWinLine(b)}}, -1, true, u"JJ"_qs},
        {"claim after the loser's resignation",
         {{1, wire::ResignLine(StoneColour::White, u'\\', b)}, {0, wire::ResignConfirmedLine(a)}}, 0, false, u"CC"_qs},
        {"a talk line that says nage", {{1, wire::TalkLine(u'\\', u"/ENDSnage\\abc12346"_qs)}}, -1, false, {}},
        {"a stop agreed", {{0, wire::StopLine()}, {1, wire::StopAcceptedLine(u'\\')}}, -1, false, {}},
    };
    for (const auto &c : cases) {
        GameLog log;
        playTwelve(log);
        std::optional<int> winner;
        bool disputed = false;
        QString kind;
        for (const auto &[seat, text] : c.lines) {
            const GameEvent e = ObserveGameLine(log, seat, read(text));
            if (e.winner) {
                winner = e.winner;
                kind = e.kind;
            }
            if (e.disputedClaim) {
                disputed = true;
                kind = e.kind;
            }
        }
        EXPECT_EQ(winner.value_or(-1), c.winner) << c.name;
        EXPECT_EQ(disputed, c.disputed) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST(ClubGameLog, MovesPassesUndoAndTheWinByDefault)
{
    GameLog log;
    playTwelve(log);
    EXPECT_EQ(log.moves.size(), 12);
    // A move onto a stone goes to nobody; a move sent again is kept once.
    EXPECT_FALSE(ObserveGameLine(log, 0, read(u"/DATA:$K0104!"_qs)).refused.isEmpty());
    ObserveGameLine(log, 0, read(u"/DATA:$K0105!"_qs));
    ObserveGameLine(log, 0, read(u"/RDATA:$K0105!"_qs));
    EXPECT_EQ(log.moves.size(), 13);
    ObserveGameLine(log, 1, read(wire::PassLine(u'\\')));
    EXPECT_EQ(log.moves.constLast(), u"S0000"_qs);
    // An undo counts only as the answer to the other's request for as many moves.
    EXPECT_FALSE(ObserveGameLine(log, 1, read(wire::UndoAcceptedLine(2))).refused.isEmpty());
    ObserveGameLine(log, 0, read(wire::UndoLine(2)));
    EXPECT_FALSE(ObserveGameLine(log, 1, read(wire::UndoAcceptedLine(3))).refused.isEmpty());
    ObserveGameLine(log, 0, read(wire::UndoLine(2)));
    EXPECT_TRUE(ObserveGameLine(log, 1, read(wire::UndoAcceptedLine(2))).movesChanged);
    EXPECT_EQ(log.moves.size(), 12);
    EXPECT_FALSE(ObserveGameLine(log, 1, read(wire::UndoAcceptedLine(2))).movesChanged); // used up
    EXPECT_EQ(log.seatToMove(), 0);

    // The opponent left while the game went on: the win claim holds.
    ObserveLeave(log, 1);
    const GameEvent e = ObserveGameLine(log, 0, read(wire::ResignConfirmedLine(u"abc12345"_qs)));
    EXPECT_EQ(e.winner, 0);
    EXPECT_EQ(e.kind, wire::resultkind::OpponentStopped);
}

// The club's board decides which moves are kept: each row plays its lines
// in order on 9 lines (both boards drawn alike) and names the lines that
// must go to nobody.
TEST(ClubGameLog, OnlyMovesTheBoardAllowsAreKept)
{
    const auto b = [](int x, int y) { return u"/DATA:$K"_qs + PointCode({x, y}) + u'!'; };
    const auto w = [](int x, int y) { return u"/DATA:\\S"_qs + PointCode({x, y}) + u'!'; };
    const struct {
        const char *name;
        QStringList lines;  // black (seat 0) and white (seat 1) in turn, by their tag
        QList<int> refused; // indexes into lines
    } cases[] = {
        {"onto a stone", {b(1, 1), w(2, 2), b(2, 2), b(3, 3)}, {2}},
        {"a suicide", {b(2, 1), w(9, 9), b(1, 2), w(1, 1), w(8, 8)}, {3}},
        // White takes nothing at (1, 1): black's corner stones keep their liberties.
        {"the ko at once, and after a move elsewhere",
         {b(2, 1), w(3, 1), b(1, 2), w(4, 2), b(2, 3), w(3, 3), b(9, 9), w(2, 2), b(3, 2), w(2, 2), w(9, 1),
          b(9, 8), w(2, 2)},
         {9}},
        {"off the board", {b(1, 1), u"/DATA:\\S1010!"_qs, u"/DATA:\\S0009!"_qs, w(9, 9)}, {1, 2}},
        {"out of turn and of the other colour", {b(1, 1), b(2, 2), u"/DATA:\\K0303!"_qs, w(3, 3)}, {1, 2}},
    };
    for (const auto &c : cases) {
        GameLog log;
        log.boardSize = 9;
        log.oppositeBoards = false;
        log.rebuildBoard();
        for (int i = 0; i < c.lines.size(); ++i) {
            const int seat = c.lines[i].contains(u'$') ? 0 : 1;
            const GameEvent e = ObserveGameLine(log, seat, read(c.lines[i]));
            EXPECT_EQ(!e.refused.isEmpty(), c.refused.contains(i)) << c.name << " line " << i;
            EXPECT_TRUE(log.board.checkConsistency()) << c.name;
        }
        EXPECT_EQ(log.moves.size(), c.lines.size() - c.refused.size()) << c.name;
    }

    // A handicap stone stands before white's first move.
    GameLog log;
    ObserveGameLine(log, 1, read(wire::OpeningReportLine({u"黒：山田 初段"_qs, u"白：佐藤 2級"_qs, u"２子局"_qs,
                                                         u"K00"_qs, u"30"_qs, u"BB"_qs})));
    const rules::Point p = rules::HandicapPoints(19, 2).front();
    EXPECT_FALSE(ObserveGameLine(log, 0, read(u"/DATA:$S"_qs + PointCode({p.x, p.y}) + u'!')).refused.isEmpty());
    EXPECT_TRUE(ObserveGameLine(log, 0, read(u"/DATA:$S1010!"_qs)).refused.isEmpty());
    EXPECT_FALSE(ObserveGameLine(log, 1, read(u"/DATA:\\S1111!"_qs)).refused.isEmpty()); // black's turn now
}

TEST(ClubGameLog, PointsFollowTheClubsOwnKnowledge)
{
    GameLog log;
    playTwelve(log);
    log.timeCode = u"30"_qs;
    // Black wins: +1; white loses: -1 adjustment, so he loses 11.
    PointsChange p = PointsFor(log, 0, 2430, 2150, wire::resultkind::Resignation);
    EXPECT_EQ(p.gain, 11);
    EXPECT_EQ(p.loss, 11);
    // White wins on time with fifty minutes, black above 4179 points.
    log.timeCode = u"50"_qs;
    p = PointsFor(log, 1, 2000, 4200, wire::resultkind::Time);
    EXPECT_EQ(p.gain, 8);       // 10 - 1 (white) - 1 (fifty minutes)
    EXPECT_EQ(p.loss, 10 - (1 - 1 - 1 - 2));
    EXPECT_EQ(HandicapField(log, 0), u"K1"_qs);
    log.handicapText = u"３子局(K)"_qs;
    EXPECT_EQ(HandicapField(log, 1), u"S3"_qs);
}

namespace {

bool enterRanking(ClubProcess &club, LineClient &c, const TestMember &m, const QString &loginLine)
{
    return memberCheck(club.webPort, m.id, m.password) && c.login(club.gamePort, loginLine)
           && c.waitFor(u"/ENTRYNAME"_qs).has_value();
}

QString pointsOf(ClubProcess &club, const TestMember &m)
{
    return cp932::decode(httpGet(club.webPort, u"cgibin/Manager.cgi?UserID=%1&Password=%2"_qs.arg(m.id, m.password))
                             .body)
        .section(u',', 2, 2);
}

} // namespace

TEST(ClubGamePlay, ARankingGameThroughTheClub)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato, kSuzuki}));
    LineClient a, b, c;
    ASSERT_TRUE(enterRanking(club, a, kYamada, u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs));
    ASSERT_TRUE(enterRanking(club, b, kSato, u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs));
    ASSERT_TRUE(enterRanking(club, c, kSuzuki, u"ra;abc1234710000003;鈴木10級!pw33;0:0:0:0;"_qs));

    a.send(u"/5;山田初段"_qs);
    const auto seatA = a.waitFor(u"/CHANNELIN:001"_qs);
    ASSERT_TRUE(seatA);
    const QString nameA = seatA->section(u';', 2);
    b.send(u"/5;佐藤２級"_qs);
    const auto seatB = b.waitFor(u"/CHANNELIN:002"_qs);
    ASSERT_TRUE(seatB);
    const QString nameB = seatB->section(u';', 2);
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs));
    a.send(u"/FIGHT"_qs);
    b.send(u"/FIGHT"_qs);
    ASSERT_TRUE(c.waitFor(u"005fight"_qs));
    c.send(u"/5;鈴木10級"_qs);
    ASSERT_TRUE(c.waitFor(u"/CHANNELIN:004"_qs));
    ASSERT_TRUE(a.waitFor(u":/CHANNELIN"_qs));
    ASSERT_TRUE(b.waitFor(u":/CHANNELIN"_qs));

    b.send(wire::OpeningReportLine({wire::PanelText(StoneColour::Black, u"山田"_qs, u"初段"_qs),
                                    wire::PanelText(StoneColour::White, u"佐藤"_qs, u"２級"_qs), u"互先"_qs,
                                    u"K65"_qs, u"30"_qs, u"BB"_qs}));
    ASSERT_TRUE(a.waitFor(u"/DATA:黒"_qs));
    for (int i = 1; i <= 6; ++i) {
        const QString black = u"/DATA:$K%1!"_qs.arg(i * 100 + 4, 4, 10, QChar(u'0'));
        const QString white = u"/DATA:\\S%1!"_qs.arg(i * 100 + 16, 4, 10, QChar(u'0'));
        a.send(black);
        EXPECT_EQ(b.waitFor(u"/DATA"_qs), nameA + u':' + black);
        EXPECT_EQ(c.waitFor(u"/DATA:$"_qs), nameA + u':' + black); // the watcher sees the moves
        b.send(u"/DOKT0!"_qs);
        ASSERT_TRUE(a.waitFor(u"/DOK"_qs));
        b.send(white);
        EXPECT_EQ(a.waitFor(u"/DATA"_qs), nameB + u':' + white);
        a.send(u"/DOKT0!"_qs);
        ASSERT_TRUE(b.waitFor(u"/DOK"_qs));
    }
    // The room's table line counts the moves.
    EXPECT_TRUE(c.waitFor(u"@012"_qs));

    // Yamada claims a win he does not have: nothing changes.
    a.send(wire::ResignConfirmedLine(u"abc12345"_qs, u"-1126 512109K1K6CC佐藤２級"_qs));
    ASSERT_TRUE(b.waitFor(u"/END/CHUOSIKATI"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);
    EXPECT_EQ(pointsOf(club, kSato), u"2150"_qs);
    a.send(u"/GRFDATAabc12345"_qs);
    EXPECT_EQ(a.waitFor(u"/grfdata"_qs), u"/grfdata"_qs);

    // Talk that says "nage" is talk.
    b.send(wire::TalkLine(u'\\', u"/ENDSnage\\abc12346"_qs));
    ASSERT_TRUE(a.waitFor(u"/MSG"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);

    // Sato resigns: both points and histories move.
    b.send(wire::ResignLine(StoneColour::White, u'\\', u"abc12346"_qs));
    ASSERT_TRUE(a.waitFor(u"nage"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2441"_qs);
    EXPECT_EQ(pointsOf(club, kSato), u"2139"_qs);
    a.send(u"/GRFDATAabc12345"_qs);
    const auto history = a.waitFor(u"/grfdata"_qs);
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->startsWith(u"/grfdata-11"_qs)) << history->toStdString();
    EXPECT_TRUE(history->endsWith(nameB)) << history->toStdString();
    EXPECT_EQ(history->mid(8 + 10, 6), u"K1K6CC"_qs);
    // His results now hold the game: points, one win, the last games, the run.
    a.send(u"/SEISEKIabc12345"_qs);
    EXPECT_EQ(a.waitFor(u"/seiseki"_qs), u"/seiseki2441" "0001" "0000" "010001"_qs);
    // A second confirmation changes nothing more.
    a.send(wire::ResignConfirmedLine(u"abc12345"_qs));
    ASSERT_TRUE(b.waitFor(u"/END/CHUOSIKATI"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2441"_qs);
}

// The applicant's conditions mark the game casual ("/CONDITION*@"): the
// club keeps it out of the points, however long it runs.
TEST(ClubGamePlay, ACasualRankingGameMovesNoPoints)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient a, b;
    ASSERT_TRUE(enterRanking(club, a, kYamada, u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs));
    ASSERT_TRUE(enterRanking(club, b, kSato, u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs));
    a.send(u"/5;山田初段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/5;佐藤２級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION*@abc12346;佐藤;２級;2150;S1;30;BB"_qs));
    a.send(u"/FIGHT"_qs);
    b.send(u"/FIGHT"_qs);
    ASSERT_TRUE(a.waitFor(u"005fight"_qs));
    for (int i = 1; i <= 6; ++i) {
        a.send(u"/DATA:$K%1!"_qs.arg(i * 100 + 4, 4, 10, QChar(u'0')));
        ASSERT_TRUE(b.waitFor(u"/DATA:$"_qs));
        b.send(u"/DATA:\\S%1!"_qs.arg(i * 100 + 16, 4, 10, QChar(u'0')));
        ASSERT_TRUE(a.waitFor(u"/DATA:\\"_qs));
    }
    b.send(wire::ResignLine(StoneColour::White, u'\\', u"abc12346"_qs));
    ASSERT_TRUE(a.waitFor(u"nage"_qs));
    a.send(wire::ResignConfirmedLine(u"abc12345"_qs));
    ASSERT_TRUE(b.waitFor(u"/END/CHUOSIKATI"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);
    EXPECT_EQ(pointsOf(club, kSato), u"2150"_qs);
}
