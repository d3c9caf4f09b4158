// Rooms and their channels, the texts a handle must not hold, user IDs and
// the shape of table-status lines.
#include "wire/handles.h"
#include "wire/rooms.h"
#include "wire/table_status.h"
#include "wire/user_ids.h"

#include <gtest/gtest.h>

namespace kobanza::wire {
namespace {

// Channels run from `firstChannel` to `lastChannel`, one per table; `tournamentClass` is 0 for
// rooms that are neither tournament nor league.
struct RoomCase {
    const char *code;
    const char16_t *caption;
    int tables;
    int firstChannel;
    int lastChannel;
    int tournamentClass;
};

// Each room's tables sit on consecutive channels. For example, "le" has 100 tables, with table 1
// on channel 101 and table 100 on channel 200, and it refuses channels 100 and 201. Rooms may
// share channel numbers ("le" and "mm" both start at 101), so a channel means nothing without its
// room. isTournamentOrLeague must agree with a non-zero class, which includes the league's 9.
TEST(Rooms, EveryRoomWithItsCaptionTablesAndChannels)
{
    const RoomCase cases[] = {
        {"ra", u"ランキング対局室", 200, 1, 200, 0}, {"gr", u"一般対局室", 80, 1, 80, 0},
        {"le", u"ﾘｰｸﾞ戦対局室", 100, 101, 200, 9},  {"mm", u"大会対局室", 20, 101, 120, 1},
        {"ua", u"大会対局室", 20, 121, 140, 2},      {"ub", u"大会対局室", 20, 141, 160, 3},
        {"ka", u"大会対局室", 20, 161, 180, 4},      {"kb", u"大会対局室", 20, 181, 200, 5},
        {"sp", u"同好会対局室", 20, 201, 220, 0},
    };
    for (const RoomCase &c : cases) {
        const RoomLayout r = LayoutOfRoom(QString::fromLatin1(c.code));
        EXPECT_TRUE(IsRoomCode(r.roomCode)) << c.code;
        EXPECT_EQ(r.caption, QString::fromUtf16(c.caption)) << c.code;
        EXPECT_EQ(r.tables, c.tables) << c.code;
        EXPECT_FALSE(r.acceptsChannel(c.firstChannel - 1)) << c.code;
        EXPECT_EQ(r.tableOfChannel(c.firstChannel), 1) << c.code;
        EXPECT_EQ(r.tableOfChannel(c.lastChannel), c.tables) << c.code;
        EXPECT_FALSE(r.acceptsChannel(c.lastChannel + 1)) << c.code;
        EXPECT_EQ(r.channelOfTable(1), c.firstChannel) << c.code;
        EXPECT_EQ(TournamentClassOfRoom(r.roomCode), c.tournamentClass) << c.code;
        EXPECT_EQ(r.isTournamentOrLeague(), c.tournamentClass != 0) << c.code;
    }
    // Only the caption changes when one is passed for "sp"; every other field of the layout is
    // still checked above.
    EXPECT_EQ(LayoutOfRoom(u"sp"_qs, u"囲碁の会"_qs).caption, u"囲碁の会"_qs);
    // "ch" is a room code with no tables, so it accepts no channel. The unknown "xx" still yields
    // a layout, one with 0 tables, rather than a failure.
    EXPECT_TRUE(IsRoomCode(u"ch"));
    EXPECT_EQ(LayoutOfRoom(u"ch"_qs).tables, 0);
    EXPECT_FALSE(LayoutOfRoom(u"ch"_qs).acceptsChannel(1));
    EXPECT_FALSE(IsRoomCode(u"xx"));
    EXPECT_EQ(LayoutOfRoom(u"xx"_qs).tables, 0);
}

// RoomKindOf and RoomCodeOf must be inverses for all ten kinds. IsTournamentRoom is true for the
// five class 1 to 5 rooms but false for the league room.
TEST(Rooms, EachCodeParsedOnceIntoItsKind)
{
    const struct {
        const char16_t *code;
        RoomKind kind;
        bool tournament;
    } cases[] = {
        {u"ra", RoomKind::Ranking, false},
        {u"gr", RoomKind::General, false},
        {u"le", RoomKind::League, false},
        {u"mm", RoomKind::Master, true},
        {u"ua", RoomKind::UpperA, true},
        {u"ub", RoomKind::UpperB, true},
        {u"ka", RoomKind::KyuA, true},
        {u"kb", RoomKind::KyuB, true},
        {u"sp", RoomKind::Club, false},
        {u"ch", RoomKind::Chat, false},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(RoomKindOf(code), c.kind);
        EXPECT_EQ(RoomCodeOf(c.kind), code);
        EXPECT_EQ(IsTournamentRoom(code), c.tournament);
        EXPECT_EQ(IsRankingRoom(code), c.kind == RoomKind::Ranking);
        EXPECT_EQ(IsGeneralRoom(code), c.kind == RoomKind::General);
        EXPECT_EQ(IsChatRoom(code), c.kind == RoomKind::Chat);
    }
    // Unknown codes, other cases and longer texts are no room.
    for (const char16_t *code : {u"", u"xx", u"RA", u"ra ", u"r"})
        EXPECT_EQ(RoomKindOf(code), RoomKind::None);
    // None maps back to the empty code, which in turn reads as None in the loop above.
    EXPECT_TRUE(RoomCodeOf(RoomKind::None).isEmpty());
}

struct HandleCase {
    const char16_t *handle;
    bool refusedAtSignOn; // the client's check of the member data
    bool refusedByTheClub; // what the club lets into its lines
};

// The two checks differ. Sign-on refuses grade words, "対" between blanks, "/", ":" and the listed
// English words. The club also refuses a bare "対", status words, "(" and any blank.
// ForbiddenTextInHandle counts as a refusal when it returns non-empty text.
TEST(Handles, SignOnAndClubRules)
{
    const HandleCase cases[] = {
        {u"たろう", false, false},
        {u"Taro", false, false},
        {u"対馬", false, true},      // a bare "対" would split a game line's players
        {u"我 対 彼", true, true},
        {u"五段の人", true, true},
        {u"a/b", true, true},
        {u"x:y", true, true},
        {u"DATAman", true, true},
        {u"nagebito", true, true},
        {u"waiter", false, true},    // a status word
        {u"山田(東京)", false, true}, // "(" marks the opponent of an adjourned game
        {u"山田 太郎", false, true},  // the blank before the grade
    };
    for (const HandleCase &c : cases) {
        const QString h = QString::fromUtf16(c.handle);
        EXPECT_EQ(HandleRefusedAtSignOn(h), c.refusedAtSignOn) << h.toStdString();
        EXPECT_EQ(!ForbiddenTextInHandle(h).isEmpty(), c.refusedByTheClub) << h.toStdString();
    }
}

// CleanGuestName drops blanks, ":", "@", ";", control characters, "対" and grade characters, and
// keeps at most six characters ("とても長い名"). If nothing is left, or a removal joins its neighbours
// into another forbidden word, it gives "ゲスト". Every result must then pass the club's check.
TEST(Handles, GuestNamesAreMadeSafe)
{
    const struct {
        const char16_t *chosen;
        const char16_t *shown;
    } cases[] = {
        {u"お客", u"お客"},
        {u"お 客:@;", u"お客"},
        {u"対局者", u"局者"},
        {u"enwaitd", u"ゲスト"}, // removing one word must not leave another
        {u"vacendant", u"ゲスト"},
        {u"お\u007f客\u0085\u001b", u"お客"}, // DEL, C1 and ESC go too
        {u"五段", u"五"},
        {u"/\\!", u"ゲスト"},
        {u"とても長い名前のお客様", u"とても長い名"},
    };
    for (const auto &c : cases) {
        const QString shown = CleanGuestName(QString::fromUtf16(c.chosen));
        EXPECT_EQ(shown, QString::fromUtf16(c.shown)) << QString::fromUtf16(c.chosen).toStdString();
        EXPECT_TRUE(ForbiddenTextInHandle(shown).isEmpty()) << shown.toStdString();
    }
}

// A user ID is exactly three lowercase ASCII letters and five ASCII digits; full-width letters and
// an uppercase first letter are refused. TemporaryId pads its number to five digits after "zzz",
// so 7 gives "zzz00007".
TEST(UserIds, ShapeAndTemporaryIds)
{
    for (const char16_t *good : {u"abc12345", u"zzz00001", u"aaa00000"})
        EXPECT_TRUE(IsUserIdShape(QStringView(good)));
    for (const char16_t *bad : {u"abc1234", u"abc123456", u"Abc12345", u"abc1234x", u"ａbc12345", u""})
        EXPECT_FALSE(IsUserIdShape(QStringView(bad)));
    EXPECT_EQ(TemporaryId(7), u"zzz00007"_qs);
    EXPECT_TRUE(IsTemporaryId(TemporaryId(99999)));
    EXPECT_FALSE(IsTemporaryId(QStringView(kNonMemberId)));
}

// A line must begin with a three-digit channel followed at once by a known state word. A blank
// before the word, two digits, letters, an unknown word and a channel alone are refused.
TEST(TableStatus, OnlyTheServersShapeIsATableLine)
{
    for (const char16_t *line : {u"001vacant", u"012wait*abc123452430:%22430:山田 三段:1", u"200fight@001::a対b:2",
                                 u"003nfight@001::a対b:2", u"004%2 1000::a 初段:1", u"005kentou::a対b:2"})
        EXPECT_TRUE(ParseTableStatus(QString::fromUtf16(line))) << QString::fromUtf16(line).toStdString();
    for (const char16_t *line : {u"123 ７級:vacant", u"12vacant", u"001hello::山田 三段:1", u"abcvacant", u"001"})
        EXPECT_FALSE(ParseTableStatus(QString::fromUtf16(line))) << QString::fromUtf16(line).toStdString();
}

// Fields are fixed width, so values too large are capped rather than widened: 1234 moves read as
// "999" and 12000 points as "9999". A playing line keeps the second ID in `afterId`, joins the two
// names with "対" in `field2`, and puts the people count in `field3`.
TEST(TableStatus, FixedWidthFieldsNeverPushTheNextOnes)
{
    TableStatus t;
    t.channel = 12;
    t.state = TableStatus::State::Playing;
    t.firstId = QStringLiteral("abc00001");
    t.secondId = QStringLiteral("abc00002");
    t.firstDisplay = QStringLiteral("山田 三段");
    t.secondDisplay = QStringLiteral("佐藤 ２級");
    t.moves = 1234;
    t.people = 2;
    const auto read = ParseTableStatus(TableStatusLine(t));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->channel, 12);
    EXPECT_EQ(read->afterId, QStringLiteral("abc00002"));
    EXPECT_EQ(read->moves, QStringLiteral("999"));
    EXPECT_EQ(read->field2, QStringLiteral("山田 三段対佐藤 ２級"));
    EXPECT_EQ(read->field3, QStringLiteral("2"));

    t.state = TableStatus::State::Waiting;
    t.firstPoints = 12000;
    const auto waiting = ParseTableStatus(TableStatusLine(t));
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->afterId.left(4), QStringLiteral("9999"));
}

// A table in review reads as one the lobby offers to join ("kentou"), or,
// when its players review alone, as one it refuses ("nkentou").
TEST(TableStatus, ReviewTablesReadAsReviews)
{
    TableStatus t;
    t.channel = 5;
    t.firstId = QStringLiteral("abc00001");
    t.secondId = QStringLiteral("abc00002");
    t.firstDisplay = QStringLiteral("山田 三段");
    t.secondDisplay = QStringLiteral("佐藤 ２級");
    t.people = 3;
    for (const bool alone : {false, true}) {
        t.state = alone ? TableStatus::State::ReviewingAlone : TableStatus::State::Reviewing;
        const QString line = TableStatusLine(t);
        // After the state word and "*", both IDs run together, an empty field follows, then the
        // joined names and the number of people.
        EXPECT_EQ(line, (alone ? QStringLiteral("005nkentou*") : QStringLiteral("005kentou*"))
                            + QStringLiteral("abc00001abc00002::山田 三段対佐藤 ２級:3"));
        const auto read = ParseTableStatus(line);
        ASSERT_TRUE(read) << line.toStdString();
        // Both review states set `kentou`, and only reviewing alone also sets `nkentou`; neither
        // reads as a fight.
        EXPECT_TRUE(read->kentou);
        EXPECT_EQ(read->nkentou, alone);
        EXPECT_FALSE(read->fight);
        EXPECT_EQ(read->firstId, QStringLiteral("abc00001"));
        EXPECT_EQ(read->afterId, QStringLiteral("abc00002"));
        EXPECT_EQ(read->field2, QStringLiteral("山田 三段対佐藤 ２級"));
    }
}

} // namespace
} // namespace kobanza::wire
