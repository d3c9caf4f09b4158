// The record window's tournament records on fakes: the connection
// schedule (reconnects while nothing is received, giving up at tick 60),
// the list lines, a record fetched on the open connection or on a new one,
// and answers that do not read.
#include "library/tournament_records.h"

#include "files/file_names.h"
#include "ports_on_fakes.h"
#include "wire/scramble.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Entries follow the "/TAIKIF" prefix and each ends in '@';
// ConnectsToTheGeneralServerAndShowsTheNumberedList shows that each entry becomes one numbered
// line.
const QString kListAnswer = QStringLiteral("/TAIKIF25/12/13 黒：山田 三段 対 白：佐藤 ２級@25/12/12 黒：a 1級 対 白：b 2級@");
// Fields are separated by ':': the two player texts, the handicap with the komi code, then one
// move each. ARecordOnTheOpenConnectionClosesIt expects the moves to read as black at (16, 4),
// white at (3, 16), then a black pass.
const QString kRecordAnswer = QStringLiteral("/SNDKIF黒：山田 三段白：佐藤 ２級:互先K65:$K1604:$S0316:$K0000");

// The record window as the part sees it, on the fakes.
struct FakeWindow : TournamentRecordsContext {
    explicit FakeWindow(PortsOnFakes &fakes)
        : f(fakes)
    {
        f.files.writeText(files::GeneralAddress, *scramble::scramble(QStringLiteral("10.0.0.7")));
        f.files.writeInt(files::ServerPort, 7000);
    }
    Link &link() override { return f.link; }
    Timers &timers() override { return f.timers; }
    const LocalFiles &files() override { return f.files; }
    Dialogs &dialogs() override { return f.dialogs; }
    // The two counters let tests check how often each callback fired, for example exactly one list
    // change for one list answer.
    void tournamentListChanged() override { ++listChanges; }
    void tournamentRecordArrived() override { ++recordsArrived; }

    PortsOnFakes &f;
    int listChanges = 0;
    int recordsArrived = 0;
};

class TournamentRecordsTest : public ::testing::Test {
protected:
    // One tick, with `line` (if any) arriving just before it.
    void tickWith(const QString &line = {})
    {
        // The line is queued before the tick, so the part reads it during that same tick.
        if (!line.isEmpty())
            fakes.receive(line);
        fakes.ticks(1, TournamentRecords::kTickMs);
    }
    // Opens the list: greeting on the first tick, the list on the next.
    void openListed()
    {
        part.open();
        tickWith(QStringLiteral("SelectCorner"));
        tickWith(kListAnswer);
        // Empties the record of sent lines, so later checks of sent() see only what the test
        // itself caused, such as "/RQEKIF2" alone.
        fakes.sent();
    }

    // Members are built in declaration order, and that order matters: the window holds a reference
    // to the fakes, and the part holds a reference to the window.
    PortsOnFakes fakes;
    FakeWindow window{fakes};
    TournamentRecords part{window};
};

TEST_F(TournamentRecordsTest, ConnectsToTheGeneralServerAndShowsTheNumberedList)
{
    part.open();
    EXPECT_EQ(fakes.transport.connects, QStringList{QStringLiteral("10.0.0.7:7000")});
    tickWith(QStringLiteral("SelectCorner"));
    EXPECT_EQ(fakes.sent(), QStringList{QStringLiteral("/taikaikif")});
    tickWith(kListAnswer);
    EXPECT_EQ(part.lines(), (QStringList{QStringLiteral("(  1) 25/12/13 黒：山田 三段 対 白：佐藤 ２級"),
                                         QStringLiteral("(  2) 25/12/12 黒：a 1級 対 白：b 2級")}));
    EXPECT_TRUE(part.showsServerRecords());
    EXPECT_EQ(part.phase(), TournamentRecords::Phase::Listed);
    EXPECT_EQ(window.listChanges, 1);
    EXPECT_TRUE(fakes.dialogs.shown.isEmpty());
}

// 120 entries: index 8 becomes "(  9) e" and index 99 becomes "(100) e", so numbers are padded on
// the left to a width of three.
TEST_F(TournamentRecordsTest, ListNumbersAreRightAlignedInThreeCharacters)
{
    QString answer = QStringLiteral("/TAIKIF");
    for (int i = 0; i < 120; ++i)
        answer += QStringLiteral("e@");
    part.open();
    tickWith(QStringLiteral("SelectCorner"));
    tickWith(answer);
    ASSERT_EQ(part.lines().size(), 120);
    EXPECT_EQ(part.lines()[8], QStringLiteral("(  9) e"));
    EXPECT_EQ(part.lines()[99], QStringLiteral("(100) e"));
}

// What happens on the way to the list, tick by tick.
TEST_F(TournamentRecordsTest, ConnectionSchedule)
{
    // Worked schedule: a silent server gets the first connect plus reconnects at 5, 10 .. 40,
    // which makes 9. A greeting at 7 comes after one reconnect, which makes 2. A greeting at 50
    // comes after all 8 reconnects. Any bytes at all, even ones that are not the greeting, stop
    // the reconnects.
    struct Case {
        const char *name;
        int greetingTick;   // 0: never
        int otherBytesTick; // bytes that are not the greeting; 0: none
        int listTick;       // 0: never
        int connects;       // the first connect and the reconnects
        bool gaveUp;
    } cases[] = {
        {"silent server: reconnects at 5, 10 .. 40, gives up at 60", 0, 0, 0, 9, true},
        {"bytes without the greeting stop the reconnects", 0, 3, 0, 1, true},
        {"greeting at tick 7 after one reconnect", 7, 0, 8, 2, false},
        {"greeting at tick 50, list at 55", 50, 0, 55, 9, false},
        {"greeting but no list", 2, 0, 0, 1, true},
        {"the list at tick 61 is too late", 2, 0, 61, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PortsOnFakes fakes;
        FakeWindow context(fakes);
        TournamentRecords records(context);
        records.open();
        // The loop runs ten ticks past the give-up, so a stopped part must still report 60 ticks
        // and show only one message.
        for (int t = 1; t <= 70; ++t) {
            if (t == c.greetingTick)
                fakes.receive(QStringLiteral("SelectCorner"));
            if (t == c.otherBytesTick)
                fakes.receive(QStringLiteral("hello"));
            if (t == c.listTick)
                fakes.receive(kListAnswer);
            fakes.ticks(1, TournamentRecords::kTickMs);
        }
        EXPECT_EQ(fakes.transport.connects.size(), c.connects);
        EXPECT_EQ(fakes.dialogs.shown, c.gaveUp ? QStringList{TournamentRecords::kCannotConnect} : QStringList{});
        EXPECT_EQ(records.lines().isEmpty(), c.gaveUp);
        if (c.gaveUp) {
            EXPECT_EQ(records.phase(), TournamentRecords::Phase::Closed);
            EXPECT_FALSE(fakes.transport.connected);
            EXPECT_EQ(records.ticks(), 60); // stopped: no tick after the message
        }
    }
}

// Without a port no connect is tried, and the message and the Closed phase come at once rather
// than after 60 ticks.
TEST_F(TournamentRecordsTest, NowhereToConnectIsToldAtOnce)
{
    fakes.files.remove(files::ServerPort);
    part.open();
    EXPECT_TRUE(fakes.transport.connects.isEmpty());
    EXPECT_EQ(fakes.dialogs.shown, QStringList{TournamentRecords::kCannotConnect});
    EXPECT_EQ(part.phase(), TournamentRecords::Phase::Closed);
}

TEST_F(TournamentRecordsTest, ARecordOnTheOpenConnectionClosesIt)
{
    openListed();
    const int closes = fakes.transport.closes;
    // On the still-open listed connection the request goes out at once, with no greeting awaited.
    part.request(2);
    EXPECT_EQ(fakes.sent(), QStringList{QStringLiteral("/RQEKIF2")});
    tickWith(kRecordAnswer);
    ASSERT_TRUE(part.hasRecord());
    EXPECT_EQ(window.recordsArrived, 1);
    EXPECT_EQ(part.record().black, QStringLiteral("黒：山田 三段"));
    EXPECT_EQ(part.record().white, QStringLiteral("白：佐藤 ２級"));
    EXPECT_EQ(part.record().handicap, QStringLiteral("互先"));
    EXPECT_EQ(part.komiText(), QStringLiteral("コ　ミ：黒６目半コミ出し"));
    EXPECT_EQ(part.record().moves, (QList<Move>{Move::stone(StoneColour::Black, {16, 4}),
                                                Move::stone(StoneColour::White, {3, 16}), Move::pass(StoneColour::Black)}));
    EXPECT_EQ(fakes.transport.closes, closes + 1);
    EXPECT_EQ(part.phase(), TournamentRecords::Phase::Closed);
    // The list stays for the next choice, which connects afresh.
    EXPECT_EQ(part.lines().size(), 2);
    // The connection was closed once the record arrived, so this request reconnects and sends
    // "/RQEKIF1" only after the greeting.
    part.request(1);
    tickWith(QStringLiteral("SelectCorner"));
    EXPECT_EQ(fakes.sent(), QStringList{QStringLiteral("/RQEKIF1")});
}

TEST_F(TournamentRecordsTest, AnIdleListIsClosedBeforeTheClubDropsIt)
{
    openListed();
    // The quiet ticks close the connection without any message, and the next request opens a
    // second connection.
    fakes.ticks(TournamentRecords::kIdleCloseTicks, TournamentRecords::kTickMs);
    EXPECT_EQ(part.phase(), TournamentRecords::Phase::Closed);
    EXPECT_FALSE(fakes.transport.connected);
    EXPECT_TRUE(fakes.dialogs.shown.isEmpty());
    part.request(1);
    EXPECT_EQ(fakes.transport.connects.size(), 2);
    tickWith(QStringLiteral("SelectCorner"));
    EXPECT_EQ(fakes.sent(), QStringList{QStringLiteral("/RQEKIF1")});
}

TEST_F(TournamentRecordsTest, AnswersThatDoNotReadKeepTheList)
{
    // Each answer that carries the right prefix but fails to read shows kNoRecord and keeps the
    // phase Listed. The lowercase prefix is not taken as an answer at all, so nothing is shown and
    // the test closes the part itself.
    const struct {
        const char16_t *answer;
        bool told;
    } cases[] = {
        {u"/SNDKIF", true},                                   // no such record
        {u"/SNDKIF黒：a 1級白：b 2級:互先:", true},           // no komi code
        {u"/SNDKIF黒：a 1級白：b 2級:互先K65:$K9999", true},  // no such point
        {u"/SNDKIF黒：a 1級白：b 2級:互先K65:$Q1604", true},  // no such colour
        {u"/sndkif黒：a 1級白：b 2級:互先K65:", false},       // not the answer: ignored
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.answer).toStdString());
        // A close in an earlier case leaves the part unlisted, so the list is opened again before
        // the next request.
        if (part.phase() != TournamentRecords::Phase::Listed)
            openListed();
        fakes.dialogs.shown.clear();
        part.request(1);
        fakes.sent();
        tickWith(QString::fromUtf16(c.answer));
        EXPECT_FALSE(part.hasRecord());
        EXPECT_EQ(part.lines().size(), 2);
        EXPECT_EQ(fakes.dialogs.shown, c.told ? QStringList{TournamentRecords::kNoRecord} : QStringList{});
        if (c.told)
            EXPECT_EQ(part.phase(), TournamentRecords::Phase::Listed);
        else
            part.close();
    }
}

TEST_F(TournamentRecordsTest, ARecordNobodyAskedForIsIgnoredAndAListWithoutEntriesIsEmpty)
{
    part.open();
    tickWith(QStringLiteral("SelectCorner"));
    // A record answer that arrives while no request is pending is dropped.
    tickWith(kRecordAnswer);
    EXPECT_FALSE(part.hasRecord());
    // Text with no '@' yields no entries, yet it still counts as a list, so the phase becomes
    // Listed with zero lines.
    tickWith(QStringLiteral("/TAIKIFno end mark"));
    EXPECT_TRUE(part.lines().isEmpty());
    EXPECT_TRUE(part.showsServerRecords());
    EXPECT_EQ(part.phase(), TournamentRecords::Phase::Listed);
}

TEST_F(TournamentRecordsTest, CloseStopsPollingAndTheConnection)
{
    openListed();
    part.close();
    EXPECT_FALSE(fakes.transport.connected);
    // Seventy ticks after close() produce no give-up message, so close() also stops the tick
    // handling.
    fakes.ticks(70, TournamentRecords::kTickMs);
    EXPECT_TRUE(fakes.dialogs.shown.isEmpty());
    // Lines are numbered from 1, so 0 matches no line and causes no new connect.
    part.request(0); // no such line
    EXPECT_EQ(fakes.transport.connects.size(), 1);
}

} // namespace
