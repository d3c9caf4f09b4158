// Every line the club server writes to a lobby, built as the server builds
// it, read back through the lobby's recognition; and member text the server
// relays to a table, which must never act as one of those lines.
#include "lobby_fixture.h"

#include "files/file_names.h"
#include "lobby/lobby_talk.h"
#include "lobby/table_rows.h"
#include "printers.h"
#include "room.h"
#include "session.h"
#include "wire/lobby_lines.h"
#include "wire/rooms.h"

namespace kobanza::testing {
namespace {

using club::Session;
using club::Table;

// ---------------------------------------------------------------- table-status lines

struct TableCase {
    const char *name;
    const char *room;
    Table::State state;
    int channel;
    QString options;
    bool sameDirection;
    QString resumeOpponent;
    int moves;
    int spectators;
    // What the lobby shows.
    int table;
    QString status;
    QString firstLabel;
    QString secondLabel;
    QString spectatorsLabel;
    QString movesLabel;
    int wish;
    int boardSize;
};

class TableRoundTrip : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableRoundTrip, ServerLineReadsAsTheLobbyShowsIt)
{
    // Each case builds a table the way the server holds it, writes its status line, recognizes
    // that line with the case's room layout, and then applies the result to a lobby row, so both
    // the parse and the displayed labels are checked.
    const TableCase &c = GetParam();
    // The sessions are only used as seat pointers; the one watcher is appended once per spectator,
    // so only the spectator count reaches the line.
    Session first, second, watcher;
    Table t;
    t.channel = c.channel;
    t.state = c.state;
    // A vacant table gets no first player, and none of the case's options, same-direction flag or
    // resume opponent, so those fields stay default for the vacant cases.
    if (c.state != Table::State::Vacant) {
        t.first = &first;
        t.firstId = QStringLiteral("abc00002");
        t.firstDisplay = QStringLiteral("山田 三段");
        t.firstPoints = 2430;
        t.options = c.options;
        t.sameDirection = c.sameDirection;
        t.resumeOpponent = c.resumeOpponent;
    }
    // A waiting table has only its first player; the second player and move count are set only
    // once a game is negotiating or playing.
    if (c.state == Table::State::Negotiating || c.state == Table::State::Playing) {
        t.second = &second;
        t.secondId = QStringLiteral("abc00003");
        t.secondDisplay = QStringLiteral("佐藤 ２級");
        t.moves = c.moves;
    }
    for (int i = 0; i < c.spectators; ++i)
        t.spectators.append(&watcher);

    // The room code decides how a channel becomes a table number: in the cases, league room "le"
    // channel 101 reads as table 1 and club room "sp" channel 220 as table 20, while "gr" keeps
    // the channel as the number.
    const wire::RoomLayout layout = wire::LayoutOfRoom(QString::fromLatin1(c.room));
    const QString line = t.statusLine();
    // The own user id "abc00001" differs from both seated ids, so nothing here is read as the
    // viewer's own table.
    const lobbymsg::Message m = lobbymsg::Recognize(line, {&layout, QStringLiteral("abc00001"), {}, false});
    // Asserting first stops the test before std::get, which would throw on any other alternative.
    ASSERT_TRUE(std::holds_alternative<lobbymsg::TableLine>(m)) << line.toStdString();
    const auto &read = std::get<lobbymsg::TableLine>(m);
    EXPECT_EQ(read.table, c.table);

    TableRow row;
    row.number = c.table;
    // The row's number is set beforehand, as the lobby's row would already carry it, and
    // ApplyTableLine then fills the labels from the recognized line.
    ApplyTableLine(row, read, {});
    EXPECT_EQ(row.status, c.status) << line.toStdString();
    EXPECT_EQ(row.firstLabel, c.firstLabel);
    EXPECT_EQ(row.secondLabel, c.secondLabel);
    EXPECT_EQ(row.spectators, c.spectatorsLabel);
    EXPECT_EQ(row.moves, c.movesLabel);
    EXPECT_EQ(row.wish, c.wish);
    EXPECT_EQ(row.offeredBoardSize, c.boardSize);
    EXPECT_EQ(row.sameDirection, c.sameDirection);
    if (c.state != Table::State::Vacant) {
        EXPECT_EQ(row.firstId, QStringLiteral("abc00002"));
    }
    // Only a plain waiting table is checked for the waiting player's points; the adjourned case
    // shows a resume label naming the opponent instead.
    if (c.state == Table::State::Waiting && c.resumeOpponent.isEmpty()) {
        EXPECT_EQ(row.waitingPoints, 2430);
    }
    if (c.state == Table::State::Negotiating || c.state == Table::State::Playing) {
        EXPECT_EQ(row.secondId, QStringLiteral("abc00003"));
    }
}

using S = Table::State;

// In the expected values, move count 42 shows as "042" and 7 as "007", a zero count leaves the
// moves and spectators labels empty, and board size stays 19 unless options carry "#13".
INSTANTIATE_TEST_SUITE_P(
    Wire, TableRoundTrip,
    ::testing::Values(
        TableCase{"vacant", "gr", S::Vacant, 5, {}, false, {}, 0, 0, 5, u"空席"_qs, {}, {}, {}, {}, 0, 19},
        TableCase{"waiting_plain", "gr", S::Waiting, 1, {}, false, {}, 0, 0, 1, u"対局待"_qs, u"山田 三段"_qs, {}, {},
                  {}, 0, 19},
        TableCase{"waiting_same_level", "ra", S::Waiting, 120, u"%22430"_qs, false, {}, 0, 0, 120, u"対局待"_qs,
                  u"山田 三段 同じくらいの人と"_qs, {}, {}, {}, 2, 19},
        TableCase{"waiting_teach_me", "gr", S::Waiting, 7, u"%6"_qs, false, {}, 0, 0, 7, u"対局待"_qs,
                  u"山田 三段 教えて下さい"_qs, {}, {}, {}, 6, 19},
        TableCase{"waiting_13_same_direction", "gr", S::Waiting, 2, u"#13"_qs, true, {}, 0, 0, 2, u"対局待"_qs,
                  u"山田 三段(13路盤）"_qs, {}, {}, {}, 0, 13},
        TableCase{"adjourned", "gr", S::Waiting, 3, {}, false, u"佐藤"_qs, 0, 0, 3, u"対局待"_qs,
                  u"山田 打掛再開(対佐藤)"_qs, {}, {}, {}, 0, 19},
        TableCase{"negotiating", "gr", S::Negotiating, 4, {}, false, {}, 0, 0, 4, u"交渉中"_qs, u"山田 三段"_qs,
                  u"対佐藤 ２級"_qs, {}, {}, 0, 19},
        TableCase{"playing_watched", "gr", S::Playing, 80, {}, false, {}, 42, 2, 80, u"対局中"_qs, u"山田 三段"_qs,
                  u"対佐藤 ２級"_qs, u"2"_qs, u"042"_qs, 0, 19},
        TableCase{"league_channel_101_is_table_1", "le", S::Playing, 101, {}, false, {}, 7, 0, 1, u"対局中"_qs,
                  u"山田 三段"_qs, u"対佐藤 ２級"_qs, {}, u"007"_qs, 0, 19},
        TableCase{"club_room_last_table", "sp", S::Vacant, 220, {}, false, {}, 0, 0, 20, u"空席"_qs, {}, {}, {}, {},
                  0, 19}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the other server lines

class ServerLines : public LobbyFixture {
protected:
    // Setup opens the ranking room "ra" and activates the lobby, and the trailing sent() call
    // takes what activation wrote out of the way, so later checks of sent() see only lines caused
    // by the test.
    void SetUp() override
    {
        room.inRankingRoom = true;
        open(QStringLiteral("ra"));
        lobby->activate();
        sent();
    }

    // Recognition alone, with the lobby's current layout and own id; it changes no lobby state,
    // unlike feed().
    lobbymsg::Message read(const QString &line) const
    {
        return lobbymsg::Recognize(line, {&lobby->layout(), identity.userId, {}, false});
    }
};

TEST_F(ServerLines, AccountNoticesReadAsBuilt)
{
    using Kind = wire::AccountNotice::Kind;
    // Six notices, two of them carrying a user id, each built by the server's own function and
    // expected back with the same kind and id.
    for (const wire::AccountNotice &n :
         {wire::AccountNotice{Kind::Restricted, {}}, wire::AccountNotice{Kind::RankingRoomId, u"zzz00007"_qs},
          wire::AccountNotice{Kind::GeneralRoomId, u"zzz00008"_qs}, wire::AccountNotice{Kind::DuplicateLogin, {}},
          wire::AccountNotice{Kind::IdDeleted, {}}, wire::AccountNotice{Kind::SignOnAgain, {}}}) {
        const QString line = wire::AccountNoticeLine(n);
        const lobbymsg::Message m = read(line);
        ASSERT_TRUE(std::holds_alternative<wire::AccountNotice>(m)) << line.toStdString();
        EXPECT_EQ(std::get<wire::AccountNotice>(m).kind, n.kind);
        EXPECT_EQ(std::get<wire::AccountNotice>(m).userId, n.userId);
    }
}

// The handle keeps the display name without its space, the grade shows rank number 12 as "12位",
// and record "15:3:0:0" appears in the score panel as "15勝3敗".
TEST_F(ServerLines, OwnScoreReadsAsBuilt)
{
    const QString line = wire::OwnScoreLine(u"山田 三段"_qs, 2710, 12, u"15:3:0:0"_qs);
    feed({line});
    EXPECT_EQ(identity.points, 2710);
    EXPECT_EQ(identity.rankNo, 12);
    EXPECT_EQ(identity.recordText, u"15:3:0:0"_qs);
    EXPECT_EQ(identity.handleName, u"山田三段"_qs);
    EXPECT_EQ(identity.gradeText, u"12位"_qs);
    EXPECT_EQ(lobby->scorePanel().record, u"15勝3敗"_qs);
}

TEST_F(ServerLines, EntrantsArriveAndLeaveAsBuilt)
{
    // The mark character decides the suffix shown: 'C' gives "(会話中)", '\\' gives "(会話お断り)", and a
    // null QChar gives none.
    wire::Entrant a{u"abc00002"_qs, QChar(u'C'), u"佐藤 ２級"_qs};
    wire::Entrant b{u"abc00003"_qs, QChar(u'\\'), u"鈴木 初段"_qs};
    wire::Entrant c{u"abc00004"_qs, QChar(), u"田中 10級"_qs};
    feed({wire::EntrantListLine({a, b})});
    EXPECT_EQ(lobby->entrants().lines(), (QStringList{u"佐藤 ２級(会話中)"_qs, u"鈴木 初段(会話お断り)"_qs}));
    feed({wire::EntrantArrivedLine(c)});
    EXPECT_EQ(lobby->entrants().size(), 3);
    EXPECT_EQ(lobby->entrants().items().back().entrant.userId, c.userId);
    // Leaving is matched by user id alone, and the remaining entrants keep their arrival order.
    feed({wire::LobbyOutLine(a.userId)});
    EXPECT_EQ(lobby->entrants().lines(), (QStringList{u"鈴木 初段(会話お断り)"_qs, u"田中 10級"_qs}));
}

TEST_F(ServerLines, TalkReadsAsBuilt)
{
    // Room talk containing the notice word "deltid" stays talk, with its text unchanged.
    const auto room = std::get<wire::Talk>(read(wire::RoomTalkLine(u"佐藤:こんにちは deltid"_qs)));
    EXPECT_FALSE(room.privateTalk);
    EXPECT_EQ(room.text, u"佐藤:こんにちは deltid"_qs);
    const auto own = std::get<wire::Talk>(read(wire::PrivateTalkLine(u"abc00001"_qs, u"abc00002"_qs, u"佐藤:やあ"_qs)));
    EXPECT_TRUE(own.privateTalk);
    EXPECT_EQ(own.receiver, u"abc00001"_qs);
    EXPECT_EQ(own.sender, u"abc00002"_qs);
    EXPECT_EQ(own.text, u"佐藤:やあ"_qs);
    // Private talk between two other members, with empty text, still reads as private talk.
    const auto mark = std::get<wire::Talk>(read(wire::PrivateTalkLine(u"abc00003"_qs, u"abc00002"_qs, {})));
    EXPECT_TRUE(mark.privateTalk);
    EXPECT_TRUE(mark.text.isEmpty());
    const auto end = std::get<wire::TalkEnd>(read(wire::TalkEndLine(u"abc00001"_qs, u"abc00002"_qs)));
    EXPECT_EQ(end.receiver, u"abc00001"_qs);
    EXPECT_EQ(end.sender, u"abc00002"_qs);
}

TEST_F(ServerLines, RepliesTheLobbyDoesNotHandleAreIgnored)
{
    // Neither the history reply nor the greeting is handled, so both must come back as Ignored
    // rather than as some other message.
    for (const QString &line : {wire::HistoryReplyLine(u"noscr"_qs), QString::fromUtf16(wire::kGreeting)})
        EXPECT_TRUE(std::holds_alternative<lobbymsg::Ignored>(read(line))) << line.toStdString();
}

TEST_F(ServerLines, ProfileRepliesReadBack)
{
    // A profile reply that begins with a notice word keeps its whole text as profile text.
    const auto reply = std::get<lobbymsg::ProfileReply>(read(wire::ProfileReplyLine(u"deltid;;;;;"_qs)));
    EXPECT_EQ(reply.text, u"deltid;;;;;"_qs);
}

TEST_F(ServerLines, ChannelGrantsAndErrorsReadBack)
{
    const auto grant = std::get<lobbymsg::ChannelGrant>(read(wire::ChannelGrantLine(1, 5, u"山田 三段"_qs)));
    EXPECT_EQ(grant.code, 1);
    EXPECT_EQ(grant.channel, 5);
    EXPECT_EQ(grant.member, u"山田 三段"_qs);
    const auto error = std::get<lobbymsg::ChannelError>(read(wire::ChannelErrorLine(u"山田 三段"_qs)));
    EXPECT_EQ(error.member, u"山田 三段"_qs);
    // Relayed from a member, neither is the club's answer.
    EXPECT_TRUE(std::holds_alternative<lobbymsg::TableRelay>(
        read(wire::RelayedLine(u"佐藤 ２級"_qs, wire::ChannelGrantLine(1, 5, u"山田 三段"_qs)))));
    // The relayed forms must not read as a grant or an error, even though the text after the name
    // is exactly the server's line.
    EXPECT_TRUE(std::holds_alternative<lobbymsg::TableRelay>(
        read(wire::RelayedLine(u"佐藤 ２級"_qs, wire::ChannelErrorLine(u"山田 三段"_qs)))));
}

// ---------------------------------------------------------------- relayed member text

// Member text holding every line the lobby acts on. Relayed by the server
// (display name, ":", text), none of it may act; fed without the name it
// shows that the text itself would.
const QStringList &relayedTexts()
{
    // The list is built once and shared by both tests below, so the two always check the same
    // texts.
    static const QStringList texts = {
        u"deltid"_qs,
        u"noscr"_qs,
        u"idlogin"_qs,
        u"ratid@abc12345"_qs,
        u"grtid@abc12345"_qs,
        u"newscr@悪者 九段@89990001999:0:0:10"_qs,
        u"/ENTRYNAME;@abc12345偽者 初段;"_qs,
        u"/LOBYIN@abc12345偽者 初段"_qs,
        u"/LOBYOUT@abc00002"_qs,
        u"/LOBYCHAT;偽者:こんにちは"_qs,
        u"/LOBYCHAT;@abc00001abc12345偽者:やあ"_qs,
        u"/CHATEND;@abc00001abc12345"_qs,
        u"001vacant"_qs,
        u"002fight*abc12345abc12346@100::偽者 初段対某 二段:9"_qs,
    };
    return texts;
}

TEST_F(ServerLines, RelayedMemberTextNeverActs)
{
    // A waiting table on channel 2 and one entrant give the relayed lines state they could
    // disturb.
    Session waiting;
    Table t;
    t.channel = 2;
    t.state = Table::State::Waiting;
    t.first = &waiting;
    t.firstId = u"abc00003"_qs;
    t.firstDisplay = u"鈴木 初段"_qs;
    feed({wire::EntrantListLine({{u"abc00002"_qs, QChar(), u"佐藤 ２級"_qs}}), t.statusLine()});
    // Without this guard a status line that failed to apply would leave table 2 empty before and
    // after, and its final comparison would prove nothing.
    ASSERT_EQ(lobby->table(2).firstId, u"abc00003"_qs);
    const auto entrantsBefore = lobby->entrants().lines();
    const TableRow table1 = lobby->table(1);
    const TableRow table2 = lobby->table(2);
    // The files are removed so the existence checks at the end show that nothing relayed wrote
    // them.
    files.remove(files::Points);
    files.remove(files::RecordText);
    dialogs.shown.clear();

    for (const QString &text : relayedTexts()) {
        // One name starts with digits, as table status lines do, and the others end in a kyu grade
        // or a ranking position.
        for (const QString &display : {u"アリス ７級"_qs, u"アリス 12位"_qs, u"123 ゲスト"_qs}) {
            const QString line = wire::RelayedLine(display, text);
            // A member's text reaches only the lines of his table, which
            // act on nothing but a negotiation.
            EXPECT_TRUE(std::holds_alternative<lobbymsg::TableRelay>(read(line))) << line.toStdString();
            // Each line is also fed, so any effect of a wrong classification shows up in the
            // checks after the loop.
            feed({line});
        }
    }
    // A profile reply holding a notice word is no notice either.
    feed({wire::ProfileReplyLine(u"deltid"_qs)});

    // No dialog, no sent line, no busy state, a running tick, an unchanged user id and watch-only
    // flag, untouched files, entrants and tables, and a hidden talk panel together show that no
    // relayed text acted.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(lobby->busy());
    EXPECT_TRUE(lobby->tickRunning());
    EXPECT_EQ(identity.userId, u"abc00001"_qs);
    EXPECT_FALSE(files.exists(files::RatingIdNotice));
    EXPECT_FALSE(files.exists(files::GradeIdNotice));
    EXPECT_FALSE(files.exists(files::Points));
    EXPECT_FALSE(files.exists(files::RecordText));
    EXPECT_FALSE(identity.watchOnly);
    EXPECT_EQ(lobby->entrants().lines(), entrantsBefore);
    EXPECT_EQ(lobby->table(1), table1);
    EXPECT_EQ(lobby->table(2), table2);
    EXPECT_FALSE(lobby->talk().panelShown());
}

// This makes the test above meaningful: each text, read on its own, must be recognized as
// something other than Ignored.
TEST_F(ServerLines, TheSameTextsSentAsServerLinesDoAct)
{
    // The check above is only worth something if these texts are lines the
    // lobby acts on when the server writes them.
    for (const QString &text : relayedTexts())
        EXPECT_FALSE(std::holds_alternative<lobbymsg::Ignored>(read(text))) << text.toStdString();
}

} // namespace
} // namespace kobanza::testing
