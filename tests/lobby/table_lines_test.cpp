// Table-status lines: every kind, its labels, colours and flags, and the
// lines that must change nothing.
#include "lobby_fixture.h"

#include "lobby/lobby_messages.h"

#include <optional>

// The expectation rows name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kobanza::testing {
namespace {

// One row's expected fields; the defaults are what an untouched row holds (plain colour, no wish,
// a 19-line board, no flags), so a case names only the fields its line should change.
struct Expect {
    QString status;
    QString first;
    QString second;
    QString spectators;
    QString moves;
    LabelColour firstColour = LabelColour::Plain;
    int wish = 0;
    // firstId comes from the eight characters after *, secondId from the next eight in a fight
    // line; lines without * leave both empty.
    QString firstId;
    QString secondId;
    int waitingPoints = 0;
    int boardSize = 19;
    bool sameDirection = false;
    bool noWatch = false;
    bool noReview = false;
};

// ownTable marks the member's own table (0 for none) and waitState 1 puts it in WaitState::ToSend;
// before lines are fed first so the checked line meets an earlier state, and table may differ from
// the line's channel to show a row the line must not reach.
struct TableCase {
    const char *name;
    const char *room;
    int waitState;
    int ownTable;
    QStringList before; // lines handled first
    QString line;
    int table;          // the row to check
    Expect expect;
};

// The whole expectation of a row no line has changed: only the status text is set.
const Expect kVacant{QStringLiteral("空席")};

class TableLines : public LobbyFixture, public ::testing::WithParamInterface<TableCase> {};

// Each case opens its own lobby, so no table state carries over between rows.
TEST_P(TableLines, RowAfterLine)
{
    const TableCase &c = GetParam();
    LobbySettings settings;
    // The screen width comes from the case name: a name holding narrow gets the narrow layout, in
    // which the general room drops the blank between name and grade, so renaming a row can change
    // its expectation.
    settings.wideScreen = QString::fromLatin1(c.name).indexOf(u"narrow") < 0;
    Lobby &l = open(QString::fromLatin1(c.room), settings);
    // The own table is set before any line is fed; a line for that table leaves its row as it was,
    // and with waitState 1 a nego line on another table keeps that table's 対局中 status while its
    // spectator count still updates.
    l.assumeOwnTable(c.ownTable, c.waitState == 1 ? Lobby::WaitState::ToSend : Lobby::WaitState::Idle);
    feed(c.before);
    feed({c.line});
    // For lines that must change nothing the checked row is a nearby one, such as table 80 for
    // general channel 081, and it must still equal kVacant.
    const TableRow &row = l.table(c.table);
    const Expect &e = c.expect;
    // Every field is compared, so a case that leaves a field out asserts its default.
    EXPECT_EQ(row.status, e.status);
    EXPECT_EQ(row.firstLabel, e.first);
    EXPECT_EQ(row.secondLabel, e.second);
    EXPECT_EQ(row.spectators, e.spectators);
    EXPECT_EQ(row.moves, e.moves);
    EXPECT_EQ(row.firstColour, e.firstColour);
    EXPECT_EQ(row.wish, e.wish);
    EXPECT_EQ(row.firstId, e.firstId);
    EXPECT_EQ(row.secondId, e.secondId);
    EXPECT_EQ(row.waitingPoints, e.waitingPoints);
    EXPECT_EQ(row.offeredBoardSize, e.boardSize);
    EXPECT_EQ(row.sameDirection, e.sameDirection);
    EXPECT_EQ(row.noWatch, e.noWatch);
    EXPECT_EQ(row.noReview, e.noReview);
}

// Waiting and adjourned rows are shown red, rows with two players blue.
const auto R = LabelColour::Red;
const auto B = LabelColour::Blue;
// The usual two-player names field; rows split it into a first label and a second label that keeps
// the 対.
const QString kPlayers = QStringLiteral("山田 三段対佐藤 二段");

// Reading the rows: in 001wait*abc000022210:%22430 the id abc00002 is followed by 2210 points,
// then %2 sets wish 2 and its 2430 replaces them; %1 keeps wish 0 but still takes 1500, while %6
// keeps the 2210 from the id field. #09 or #21 sets the board size and a # before the name the
// same-direction mark. The last field counts everyone at the table, so :5 leaves 3 spectators, and
// of several @ counts the last gives the moves.
INSTANTIATE_TEST_SUITE_P(
    Lobby, TableLines,
    ::testing::Values(
        TableCase{"waiting_same_level", "gr", 0, 0, {}, QStringLiteral("001wait*abc000022210:%22430:山田 三段:1"), 1,
                  {.status = "対局待", .first = "山田 三段 同じくらいの人と", .firstColour = R, .wish = 2,
                   .firstId = "abc00002", .waitingPoints = 2430}},
        TableCase{"waiting_points_from_id_field", "gr", 0, 0, {}, QStringLiteral("002wait*abc000022210::山田 三段:1"), 2,
                  {.status = "対局待", .first = "山田 三段", .firstColour = R, .firstId = "abc00002", .waitingPoints = 2210}},
        TableCase{"waiting_reserved", "gr", 0, 0, {}, QStringLiteral("003wait*abc000022210:%11500:山田 三段:1"), 3,
                  {.status = "対局待", .first = "山田 三段 予約対局", .firstColour = R, .firstId = "abc00002", .waitingPoints = 1500}},
        TableCase{"waiting_teach_me", "gr", 0, 0, {}, QStringLiteral("003wait*abc000022210:%61500:山田 三段:1"), 3,
                  {.status = "対局待", .first = "山田 三段 教えて下さい", .firstColour = R, .wish = 6, .firstId = "abc00002", .waitingPoints = 2210}},
        TableCase{"waiting_bit_stronger_bit_weaker", "gr", 0, 0, {QStringLiteral("004wait:%42000:a 初段:1")},
                  QStringLiteral("004wait:%52100:山田 三段:1"), 4,
                  {.status = "対局待", .first = "山田 三段 少し下の人と", .firstColour = R, .wish = 5, .waitingPoints = 2100}},
        TableCase{"waiting_board_9_before_wish", "gr", 0, 0, {}, QStringLiteral("005wait:%2#092430:山田 三段:1"), 5,
                  {.status = "対局待", .first = "山田 三段(９路盤）", .firstColour = R, .wish = 2, .waitingPoints = 2430, .boardSize = 9}},
        TableCase{"waiting_board_13_and_21", "gr", 0, 0, {QStringLiteral("006wait:#13:x 初段:1")}, QStringLiteral("006wait:#21:山田 三段:1"), 6,
                  {.status = "対局待", .first = "山田 三段(21路盤）", .firstColour = R, .boardSize = 21}},
        TableCase{"waiting_same_direction_mark", "gr", 0, 0, {}, QStringLiteral("007wait::#山田 三段:1"), 7,
                  {.status = "対局待", .first = "山田 三段", .firstColour = R, .sameDirection = true}},
        TableCase{"vacant_clears_same_direction", "gr", 0, 0, {QStringLiteral("007wait*abc00002:%22430:#山田 三段:1")},
                  QStringLiteral("007vacant::"), 7, kVacant},
        TableCase{"game_two_people_no_spectators", "gr", 0, 0, {}, QStringLiteral("010fight*abc00002abc00003@012::") + kPlayers + ":2", 10,
                  {.status = "対局中", .first = "山田 三段", .second = "対佐藤 二段", .moves = "012", .firstColour = B,
                   .firstId = "abc00002", .secondId = "abc00003"}},
        TableCase{"game_five_people_three_spectators", "gr", 0, 0, {}, QStringLiteral("010fight@099::") + kPlayers + ":5", 10,
                  {.status = "対局中", .first = "山田 三段", .second = "対佐藤 二段", .spectators = "3", .moves = "099", .firstColour = B}},
        TableCase{"game_last_at_counts", "gr", 0, 0, {}, QStringLiteral("010fight@001@150::") + kPlayers + ":2", 10,
                  {.status = "対局中", .first = "山田 三段", .second = "対佐藤 二段", .moves = "150", .firstColour = B}},
        TableCase{"kentou_and_fight_show_playing", "gr", 0, 0, {}, QStringLiteral("011kentoufight@033::") + kPlayers + ":2", 11,
                  {.status = "対局中", .first = "山田 三段", .second = "対佐藤 二段", .moves = "033", .firstColour = B}},
        TableCase{"no_review_and_no_watch_flags", "gr", 0, 0, {QStringLiteral("012nkentou::") + kPlayers + ":2"},
                  QStringLiteral("012nfight@001::") + kPlayers + ":2", 12,
                  {.status = "対局中", .first = "山田 三段", .second = "対佐藤 二段", .moves = "001", .firstColour = B,
                   .noWatch = true, .noReview = true}},
        TableCase{"negotiating", "gr", 0, 0, {}, QStringLiteral("013nego::") + kPlayers + ":2", 13,
                  {.status = "交渉中", .first = "山田 三段", .second = "対佐藤 二段", .firstColour = B}},
        TableCase{"nego_while_waiting_keeps_status", "gr", 1, 5, {QStringLiteral("013fight@020::") + kPlayers + ":2"},
                  QStringLiteral("013nego::") + kPlayers + ":3", 13,
                  {.status = "対局中", .first = "山田 三段", .second = "対佐藤 二段", .spectators = "1", .moves = "020", .firstColour = B}},
        TableCase{"ended_processing_reviewing", "gr", 0, 0, {QStringLiteral("014end::") + kPlayers + ":2", QStringLiteral("014shori::") + kPlayers + ":2"},
                  QStringLiteral("014kentou::") + kPlayers + ":2", 14,
                  {.status = "検討中", .first = "山田 三段", .second = "対佐藤 二段", .firstColour = B}},
        TableCase{"adjourned_game", "gr", 0, 0, {}, QStringLiteral("015utikake*abc00002::山田 三段(対佐藤 二段):2"), 15,
                  {.status = "対局待", .first = "山田 打掛再開(対佐藤 二段)", .firstColour = R, .firstId = "abc00002"}},
        TableCase{"adjourned_two_digit_kyu", "gr", 0, 0, {}, QStringLiteral("015utikake::山田 12級(対佐藤 二段):2"), 15,
                  {.status = "対局待", .first = "山田 打掛再開(対佐藤 二段)", .firstColour = R}},
        TableCase{"narrow_general_room_drops_blanks", "gr", 0, 0, {}, QStringLiteral("016fight@005::山田 三段対佐藤 二段:2"), 16,
                  {.status = "対局中", .first = "山田三段", .second = "対佐藤二段", .moves = "005", .firstColour = B}},
        // The member's own row is painted by waiting and applying.
        TableCase{"own_table_unchanged", "gr", 0, 17, {}, QStringLiteral("017wait::山田 三段:1"), 17, kVacant},
        // Channels outside the room and malformed channels change nothing.
        TableCase{"league_channel_100_ignored", "le", 0, 0, {}, QStringLiteral("100wait::山田 三段:1"), 1, kVacant},
        TableCase{"league_channel_101_is_table_1", "le", 0, 0, {}, QStringLiteral("101wait::山田 三段:1"), 1,
                  {.status = "対局待", .first = "山田 三段", .firstColour = R}},
        TableCase{"tournament_ua_channel_121_is_table_1", "ua", 0, 0, {}, QStringLiteral("121wait::山田 三段:1"), 1,
                  {.status = "対局待", .first = "山田 三段", .firstColour = R}},
        TableCase{"tournament_ua_channel_141_ignored", "ua", 0, 0, {}, QStringLiteral("141wait::山田 三段:1"), 20, kVacant},
        TableCase{"club_channel_220_is_table_20", "sp", 0, 0, {}, QStringLiteral("220wait::山田 三段:1"), 20,
                  {.status = "対局待", .first = "山田 三段", .firstColour = R}},
        TableCase{"ranking_channel_81_is_a_table", "ra", 0, 0, {}, QStringLiteral("081wait::山田三段 12位:1"), 81,
                  {.status = "対局待", .first = "山田三段 12位", .firstColour = R}},
        TableCase{"general_channel_81_is_pair_go", "gr", 0, 0, {}, QStringLiteral("081wait::山田 三段:1"), 80, kVacant},
        TableCase{"ranking_channel_201_ignored", "ra", 0, 0, {}, QStringLiteral("201wait::山田 三段:1"), 200, kVacant},
        TableCase{"channel_not_three_digits_ignored", "gr", 0, 0, {}, QStringLiteral("1 1wait::山田 三段:1"), 1, kVacant},
        TableCase{"channel_zero_ignored", "gr", 0, 0, {}, QStringLiteral("000wait::山田 三段:1"), 1, kVacant},
        TableCase{"line_without_status_word_ignored", "gr", 0, 0, {}, QStringLiteral("001hello::山田 三段:1"), 1, kVacant},
        // Status words and "@" inside the names field are names, not status.
        TableCase{"player_named_kendo_is_not_ended", "gr", 0, 0, {}, QStringLiteral("020fight@007::Kendo 三段対佐藤 二段:2"), 20,
                  {.status = "対局中", .first = "Kendo 三段", .second = "対佐藤 二段", .moves = "007", .firstColour = B}},
        TableCase{"names_with_vacant_wait_and_percent", "gr", 0, 0, {}, QStringLiteral("021nego::vacant% 初段対waiter 二段:2"), 21,
                  {.status = "交渉中", .first = "vacant% 初段", .second = "対waiter 二段", .firstColour = B}},
        TableCase{"at_sign_in_names_is_not_the_move_count", "gr", 0, 0, {}, QStringLiteral("022fight@045::a@999 初段対b 二段:2"), 22,
                  {.status = "対局中", .first = "a@999 初段", .second = "対b 二段", .moves = "045", .firstColour = B}},
        TableCase{"name_deltid_is_a_table_line", "gr", 0, 0, {}, QStringLiteral("023fight@001::deltid 初段対newscr 二段:2"), 23,
                  {.status = "対局中", .first = "deltid 初段", .second = "対newscr 二段", .moves = "001", .firstColour = B}}),
    [](const auto &info) { return std::string(info.param.name); });

// The ranking room cuts the grade from the shown label but keeps it in the player name: 山田三段 12位
// shows as 山田 12位 with firstPlayerName 山田三段, and the two-digit kyu of 佐藤15級 is cut whole.
TEST_F(LobbyFixture, RankingRoomSplitsNamesAndGrades)
{
    Lobby &l = open(QStringLiteral("ra"));
    feed({QStringLiteral("007fight*abc00002abc00003@001::山田三段 12位対佐藤15級 150位:2")});
    const TableRow &row = l.table(7);
    EXPECT_EQ(row.firstLabel, QStringLiteral("山田 12位"));
    EXPECT_EQ(row.firstPlayerName, QStringLiteral("山田三段"));
    EXPECT_EQ(row.secondLabel, QStringLiteral("対佐藤 150位"));
    EXPECT_EQ(row.secondPlayerName, QStringLiteral("佐藤15級"));
}

// The second 003 line finds row 3 already as it says and 004vacant finds row 4 already vacant, so
// only rows 3 and 5 emit tableChanged.
TEST_F(LobbyFixture, OnlyChangedRowsAreAnnounced)
{
    Lobby &l = open(QStringLiteral("gr"));
    QList<int> changed;
    QObject::connect(&l, &Lobby::tableChanged, [&](int t) { changed.append(t); });
    feed({QStringLiteral("003wait::山田 三段:1"), QStringLiteral("003wait::山田 三段:1"), QStringLiteral("004vacant::"),
          QStringLiteral("005fight@001::") + kPlayers + ":2"});
    EXPECT_EQ(changed, (QList<int>{3, 5}));
}

TEST_F(LobbyFixture, CountersAfterABatch)
{
    Lobby &l = open(QStringLiteral("gr"));
    l.activate();
    serverSends({QStringLiteral("/ENTRYNAME;@abc00001山田 三段;@abc00002佐藤 二段;"), QStringLiteral("001wait::a 初段:1"),
                 QStringLiteral("002fight@001::") + kPlayers + ":5"});
    // The batch is handed over after activate and read only when the timers advance, so the
    // counters are checked after that.
    timers.advance(1000);
    EXPECT_EQ(l.seatedText(), QStringLiteral("着席中：6人")); // 1 waiting, 2 players and 3 spectators
    // The two entrants in the ENTRYNAME list make 着席外 2, while otherEntrants leaves out the
    // member's own id abc00001.
    EXPECT_EQ(l.outsideText(), QStringLiteral("着席外：2人"));
    EXPECT_EQ(l.waitingNames(), QStringList{QStringLiteral("a 初段")});
    ASSERT_EQ(l.otherEntrants().size(), 1);
    EXPECT_EQ(l.otherEntrants()[0].userId, QStringLiteral("abc00002"));
}

// The table's state is read once from its line; a waiting member's name
// holding "再開" is still an offer to play, not an adjourned game.
TEST_F(LobbyFixture, TableStateOfEachLine)
{
    Lobby &l = open(QStringLiteral("gr"));
    const struct {
        const char16_t *line;
        int table;
        TableState state;
    } cases[] = {
        {u"001wait::山田 三段:1", 1, TableState::Waiting},
        {u"002wait::再開太郎 三段:1", 2, TableState::Waiting},
        {u"003utikake::山田 三段(対佐藤 二段):2", 3, TableState::Adjourned},
        {u"004nego::山田 三段対佐藤 二段:2", 4, TableState::Negotiating},
        {u"005fight@010::山田 三段対佐藤 二段:2", 5, TableState::Playing},
        {u"006kentou::山田 三段対佐藤 二段:2", 6, TableState::Reviewing},
        {u"007end::山田 三段対佐藤 二段:2", 7, TableState::Ended},
        {u"008shori::山田 三段対佐藤 二段:2", 8, TableState::Processing},
        {u"009vacant::", 9, TableState::Vacant},
    };
    // SCOPED_TRACE tags each failure with its line; each line uses a different table, and the
    // status text must be exactly StatusText of the state read from the line, so no second reading
    // of the names, such as the 再開 in 再開太郎, can change it.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        feed({QString::fromUtf16(c.line)});
        EXPECT_EQ(l.table(c.table).state, c.state);
        EXPECT_EQ(l.table(c.table).status, StatusText(c.state));
    }
}

} // namespace
} // namespace kobanza::testing
