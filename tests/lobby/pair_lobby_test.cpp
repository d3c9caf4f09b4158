// The general room's pair-go tables in the lobby: the colours and handicap
// of a four-player game, the status and seat lines, taking and leaving a
// seat, the partner's consent and the hand-over to the game window.
#include "lobby/lobby_texts.h"
#include "lobby_fixture.h"

#include "game/game_window.h"
#include "wire/pair_lines.h"

#include <optional>

namespace kobanza::testing {
namespace {

TEST(PairStartTest, ColoursAndHandicapFromTheFourGrades)
{
    const QDate even(2026, 12, 12), odd(2026, 12, 13);
    const struct {
        std::array<const char16_t *, 4> labels; // seats a, b, c, d
        QDate day;
        int seat;
        const char16_t *own, *opponent, *komi, *text;
        int n;
    } cases[] = {
        // a/c = (22 + 18) / 2 = 20, b/d = 20: the lot by the day of the month.
        {{u"山田 三段", u"佐藤 初段", u"鈴木 ２級", u"伊藤 初段"}, even, 0, u"KK", u"SS", u"K65", u"握ってあなた方が黒です。", 0},
        {{u"山田 三段", u"佐藤 初段", u"鈴木 ２級", u"伊藤 初段"}, even, 1, u"SS", u"KK", u"K65", u"握ってあなた方が白です。", 0},
        {{u"山田 三段", u"佐藤 初段", u"鈴木 ２級", u"伊藤 初段"}, odd, 2, u"SS", u"KK", u"K65", u"握ってあなた方が白です。", 0},
        {{u"山田 三段", u"佐藤 初段", u"鈴木 ２級", u"伊藤 初段"}, odd, 3, u"KK", u"SS", u"K65", u"握ってあなた方が黒です。", 0},
        // a/c 24, b/d 20.5: D = 3.5, n = 4, a/c white.
        {{u"山田 五段", u"佐藤 初段", u"鈴木 五段", u"伊藤 二段"}, odd, 0, u"S4", u"K4", u"K00", u"相手方が4子置きです。", 4},
        {{u"山田 五段", u"佐藤 初段", u"鈴木 五段", u"伊藤 二段"}, odd, 3, u"K4", u"S4", u"K00", u"あなた方が4子置きです。", 4},
        // A difference of 12 is held to nine stones.
        {{u"山田 九段", u"佐藤 ４級", u"鈴木 九段", u"伊藤 ４級"}, odd, 1, u"K9", u"S9", u"K00", u"あなた方が9子置きです。", 9},
        // Half a grade weaker: one stone, black without komi.
        {{u"山田 初段", u"佐藤 初段", u"鈴木 １級", u"伊藤 初段"}, odd, 2, u"K1", u"S1", u"K00", u"あなた方が黒です。", 1},
        {{u"山田 初段", u"佐藤 初段", u"鈴木 １級", u"伊藤 初段"}, odd, 1, u"S1", u"K1", u"K00", u"あなた方が白です。", 1},
        // Two-digit kyu grades; a name with a blank is split at the last one.
        {{u"A B 10級", u"佐藤 15級", u"鈴木 10級", u"伊藤 15級"}, odd, 0, u"S5", u"K5", u"K00", u"相手方が5子置きです。", 5},
    };
    for (const auto &c : cases) {
        std::array<QString, 4> labels;
        for (int i = 0; i < 4; ++i)
            labels[size_t(i)] = QString::fromUtf16(c.labels[size_t(i)]);
        const PairStart s = DecidePairStart(labels, c.seat, c.day);
        const QString name = labels[0] + u'/' + QString::number(c.seat);
        EXPECT_EQ(s.ownCode, QString::fromUtf16(c.own)) << name.toStdString();
        EXPECT_EQ(s.opponentCode, QString::fromUtf16(c.opponent)) << name.toStdString();
        EXPECT_EQ(s.komi, QString::fromUtf16(c.komi)) << name.toStdString();
        EXPECT_EQ(s.colourText, QString::fromUtf16(c.text)) << name.toStdString();
        EXPECT_EQ(s.handicap, c.n) << name.toStdString();
        EXPECT_EQ(s.ownTag, c.seat % 2 == 0 ? QChar(u'$') : QChar(u'\\'));
        EXPECT_EQ(s.opponentTag, c.seat % 2 == 0 ? QChar(u'\\') : QChar(u'$'));
    }
    EXPECT_EQ(PairGradeNumber(u"山田 師範"_qs), 30);
    EXPECT_EQ(PairGradeNumber(u"名無し"_qs), 20);
}

class PairLobbyTest : public LobbyFixture {
protected:
    Lobby &openRoom()
    {
        Lobby &l = open(QStringLiteral("gr"));
        l.setClock(&clock);
        QObject::connect(&l, &Lobby::openGame, [this](const AgreedGame &g) { game = g; });
        l.activate();
        return l;
    }
    void ticks(int n) { timers.advance(qint64(n) * Lobby::kTickMs); }
    // A tick that reads these lines.
    void receive(const QStringList &lines)
    {
        serverSends(lines);
        ticks(1);
    }

    std::optional<AgreedGame> game;
};

TEST_F(PairLobbyTest, StatusLinesShowTheTable)
{
    Lobby &l = openRoom();
    const struct {
        const char16_t *line;
        PairTable::Status status;
        bool blue;
        const char16_t *spectators, *moves, *seatA, *seatD;
    } cases[] = {
        {u"081@000:wait:a1abc00002佐藤 初段;:1", PairTable::Status::Gathering, false, u"", u"000", u"佐藤 初段", u""},
        {u"081@012:fight:a1abc00002佐藤 初段;b1abc00003鈴木 ２級;c1abc00004伊藤 初段;d1abc00005木村 三段;:4",
         PairTable::Status::Playing, true, u"", u"012", u"佐藤 初段", u"木村 三段"},
        {u"081@013:fight:a1abc00002佐藤 初段;b1abc00003鈴木 ２級;c1abc00004伊藤 初段;d1abc00005木村 三段;:7",
         PairTable::Status::Playing, true, u"3", u"013", u"佐藤 初段", u"木村 三段"},
        {u"081@150:shori:a1abc00002佐藤 初段;:4", PairTable::Status::Processing, true, u"", u"150", u"佐藤 初段", u""},
        {u"081@000:vacant::0", PairTable::Status::Vacant, true, u"", u"000", u"", u""},
    };
    for (const auto &c : cases) {
        receive({QString::fromUtf16(c.line)});
        const PairTable &t = l.pairTable(1);
        EXPECT_EQ(t.status, c.status) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(t.blue, c.blue) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(t.spectators, QString::fromUtf16(c.spectators));
        EXPECT_EQ(t.moves, QString::fromUtf16(c.moves));
        EXPECT_EQ(t.labels[0], QString::fromUtf16(c.seatA));
        EXPECT_EQ(t.labels[3], QString::fromUtf16(c.seatD));
    }
    EXPECT_EQ(l.pairTable(2).status, PairTable::Status::Vacant);
    EXPECT_EQ(l.pairTable(1).statusText(), u"空席"_qs);
}

TEST_F(PairLobbyTest, SeatLinesFromOthers)
{
    Lobby &l = openRoom();
    // A spectator turns an empty table into one that gathers, with no seat.
    receive({u"/PAIRADD;k2abc00009見物 ５級"_qs});
    EXPECT_EQ(l.pairTable(2).status, PairTable::Status::Gathering);
    EXPECT_TRUE(l.pairTable(2).noneSeated());
    receive({u"/PAIRADD;d2abc00002佐藤 初段"_qs});
    EXPECT_EQ(l.pairTable(2).labels[3], u"佐藤 初段"_qs);
    EXPECT_EQ(l.pairTable(2).ids[3], u"abc00002"_qs);
    receive({u"/PAIRDEL;d2abc00002"_qs});
    EXPECT_TRUE(l.pairTable(2).noneSeated());
    EXPECT_EQ(l.pairTable(2).status, PairTable::Status::Vacant);
    // Talk that quotes a seat line is talk, not a seat.
    receive({u"/LOBYCHAT;佐藤:/PAIRADD;a1abc00002佐藤 初段"_qs});
    EXPECT_TRUE(l.pairTable(1).noneSeated());
}

TEST_F(PairLobbyTest, TakingAndLeavingAFreeSeat)
{
    Lobby &l = openRoom();
    sent();
    l.clickPairSeat(1, 1);
    EXPECT_EQ(sent(), (QStringList{u"/81;山田 三段"_qs, u"/PAIRADD;b1abc00001山田 三段"_qs}));
    EXPECT_TRUE(l.pairSeated());
    EXPECT_EQ(l.pairTable(1).labels[1], u"山田 三段"_qs);
    EXPECT_FALSE(l.pairTable(1).blue);
    EXPECT_EQ(l.pairTable(1).status, PairTable::Status::Gathering);
    EXPECT_TRUE(l.releaseShown());
    // One seat at a time; the close box asks for "解 除" first.
    l.clickPairSeat(2, 0);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(l.requestClose());
    EXPECT_EQ(dialogs.shown.last(), lobbytext::kReleaseFirst);

    l.release();
    EXPECT_EQ(sent(), QStringList{u"/PAIRDEL;b1abc00001"_qs});
    EXPECT_FALSE(l.pairSeated());
    EXPECT_FALSE(l.releaseShown());
    EXPECT_EQ(l.pairTable(1).status, PairTable::Status::Vacant);
    EXPECT_TRUE(l.tickRunning()); // the lobby is not reloaded
}

TEST_F(PairLobbyTest, ASeatTheClubGaveAnotherIsNotHis)
{
    Lobby &l = openRoom();
    l.clickPairSeat(1, 0);
    // The club's answer to the channel entry, before it has the seat: still his.
    receive({u"081@000:vacant::0"_qs});
    EXPECT_TRUE(l.pairSeated());
    EXPECT_EQ(l.pairTable(1).labels[0], u"山田 三段"_qs);
    // Another member had it first.
    receive({u"081@000:wait:a1abc00002佐藤 初段;b1abc00003鈴木 ２級;c1abc00004伊藤 初段;d1abc00005木村 三段;:4"_qs});
    EXPECT_FALSE(l.pairSeated());
    EXPECT_EQ(l.pairTable(1).labels[0], u"佐藤 初段"_qs);
    ticks(1);
    EXPECT_FALSE(game); // four seats, none of them his
    EXPECT_TRUE(l.waitingButtonsShown());
}

TEST_F(PairLobbyTest, TheRequesterWaitsForThePartner)
{
    const struct {
        const char16_t *answer;
        bool seated;
        const char16_t *notice;
        QStringList sentAfter;
    } cases[] = {
        {u"伊藤 初段:/DOUIOKc", true, u"ペアの同意が得られました｡", {u"/PAIRADD;a1abc00001山田 三段"_qs}},
        {u"伊藤 初段:/DOUINOc", false, u"ペアの同意が得られませんでした｡", {u"/PAIRCHKAIJO"_qs}},
    };
    for (const auto &c : cases) {
        Lobby &l = openRoom();
        receive({u"081@000:wait:c1abc00004伊藤 初段;:1"_qs});
        sent();
        dialogs.shown.clear();
        l.clickPairSeat(1, 0);
        EXPECT_EQ(sent(), (QStringList{u"/81;山田 三段"_qs, u"/PAIRDOUIc山田 三段"_qs}));
        EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kPairAskingPartner});
        EXPECT_TRUE(l.pairReactionRunning());
        EXPECT_TRUE(l.pairTable(1).labels[0].isEmpty()); // not shown yet
        // Leaving waits for the answer.
        EXPECT_FALSE(l.requestClose());
        EXPECT_EQ(dialogs.shown.last(), lobbytext::kWaitForReaction);
        l.leaveRoom();
        EXPECT_FALSE(l.busy());

        // An answer about another seat changes nothing of his.
        receive({u"木村 三段:/DOUIOKa"_qs});
        EXPECT_TRUE(l.pairReactionRunning());
        receive({QString::fromUtf16(c.answer)});
        EXPECT_FALSE(l.pairReactionRunning());
        EXPECT_EQ(dialogs.shown.last(), QString::fromUtf16(c.notice));
        EXPECT_EQ(l.pairSeated(), c.seated);
        EXPECT_EQ(sent(), c.sentAfter);
        EXPECT_EQ(l.pairTable(1).labels[0], c.seated ? u"山田 三段"_qs : QString());
    }
}

TEST_F(PairLobbyTest, NoReactionIn20Ticks)
{
    Lobby &l = openRoom();
    receive({u"082@000:wait:b2abc00004伊藤 初段;:1"_qs});
    l.clickPairSeat(2, 3);
    sent();
    ticks(18);
    EXPECT_TRUE(l.pairReactionRunning());
    EXPECT_FALSE(dialogs.shown.contains(lobbytext::kPairNoReaction));
    ticks(1);
    EXPECT_FALSE(l.pairReactionRunning());
    EXPECT_EQ(dialogs.shown.last(), lobbytext::kPairNoReaction);
    EXPECT_EQ(sent(), QStringList{u"/PAIRCHKAIJO"_qs});
    EXPECT_EQ(l.pairSeat(), -1);
    EXPECT_TRUE(l.requestClose());
}

TEST_F(PairLobbyTest, ThePartnerConsentsAfterASkippedBatch)
{
    Lobby &l = openRoom();
    l.clickPairSeat(1, 2); // seat c, partner free
    sent();
    dialogs.answers.push_back(true);
    receive({u"佐藤 初段:/PAIRDOUIc佐藤 初段"_qs});
    EXPECT_EQ(dialogs.shown.last(), u"佐藤 初段"_qs + lobbytext::kPairConsentQuestion);
    EXPECT_EQ(l.pairReplyPending(), Lobby::PairReply::BatchSkipped); // this batch's end is the skipped one
    EXPECT_TRUE(sent().isEmpty());
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/DOUIOKc"_qs});
    EXPECT_EQ(l.pairReplyPending(), Lobby::PairReply::Sent);

    // A request for another seat only marks a consent as pending in the room:
    // "解 除" waits for its answer.
    receive({u"木村 三段:/PAIRDOUIb木村 三段"_qs});
    EXPECT_TRUE(l.pairConsentPending());
    l.release();
    EXPECT_TRUE(l.pairSeated());
    EXPECT_TRUE(sent().isEmpty());
    receive({u"鈴木 二段:/DOUINOb"_qs});
    EXPECT_FALSE(l.pairConsentPending());
    // The member's own lines, echoed, are not his to answer.
    receive({u"山田 三段:/PAIRDOUIc山田 三段"_qs});
    EXPECT_FALSE(l.pairConsentPending());
}

TEST_F(PairLobbyTest, ConsentRefusedOrTheRequesterGone)
{
    {
        Lobby &l = openRoom();
        l.clickPairSeat(1, 2);
        sent();
        dialogs.answers.push_back(false);
        receive({u"佐藤 初段:/PAIRDOUIc佐藤 初段"_qs});
        EXPECT_EQ(sent(), QStringList{u"/DOUINOc"_qs});
        EXPECT_EQ(l.pairReplyPending(), Lobby::PairReply::None);
    }
    {
        Lobby &l = openRoom();
        // A withdrawal from before the question belongs to another request.
        receive({u"木村 三段:/PAIRCHKAIJO"_qs});
        l.clickPairSeat(1, 2);
        sent();
        dialogs.answers.push_back(true);
        serverSends({u"佐藤 初段:/PAIRDOUIc佐藤 初段"_qs});
        ticks(1);
        receive({u"佐藤 初段:/PAIRCHKAIJO"_qs});
        EXPECT_EQ(dialogs.shown.last(), lobbytext::kPairPartnerGone);
        EXPECT_EQ(sent(), QStringList{u"/PAIRDEL;c1abc00001"_qs});
        EXPECT_FALSE(l.pairSeated());
        EXPECT_EQ(l.pairReplyPending(), Lobby::PairReply::None);
    }
}

TEST_F(PairLobbyTest, FourSeatsStartTheGame)
{
    Lobby &l = openRoom();
    clock.time = QDateTime(QDate(2026, 12, 12), QTime(23, 0)); // an even day
    l.clickPairSeat(1, 1); // seat b
    receive({u"081@000:wait:a1abc00002佐藤 五段;b1abc00001山田 三段;c1abc00004伊藤 五段;:3"_qs});
    EXPECT_FALSE(game);
    receive({u"/PAIRADD;d1abc00005木村 初段"_qs});
    // b/d (22 + 20) / 2 = 21 against a/c 24: D = 3, three stones for b/d.
    ticks(1);
    ASSERT_TRUE(game);
    EXPECT_FALSE(l.tickRunning());
    EXPECT_TRUE(link.pairGame());
    EXPECT_TRUE(room.inFreeRoom);
    EXPECT_EQ(dialogs.shown.last(), u"あなた方が3子置きです。"_qs + lobbytext::kPairGameStarts);
    EXPECT_EQ(game->ownCode, u"K3"_qs);
    EXPECT_EQ(game->opponentCode, u"S3"_qs);
    EXPECT_EQ(game->komi, u"K00"_qs);
    EXPECT_EQ(game->time, u"00"_qs);
    EXPECT_EQ(game->ownTag, QChar(u'\\'));
    EXPECT_EQ(game->opponentTag, QChar(u'$'));
    // The opponent is the other pair's first seat.
    EXPECT_EQ(game->opponentId, u"abc00002"_qs);
    EXPECT_EQ(game->opponentName, u"佐藤"_qs);
    EXPECT_EQ(game->opponentGrade, u"五段"_qs);

    const GameSetup setup = MakeGameSetup(*game, identity, room);
    EXPECT_TRUE(setup.isPair());
    EXPECT_EQ(setup.pairSeat, QChar(u'b'));
    EXPECT_EQ(setup.pairNames, (std::array<QString, 4>{u"佐藤"_qs, u"山田"_qs, u"伊藤"_qs, u"木村"_qs}));
    EXPECT_EQ(setup.pairGrades, (std::array<QString, 4>{u"五段"_qs, u"三段"_qs, u"五段"_qs, u"初段"_qs}));
    EXPECT_EQ(setup.ownCode, u"K3"_qs);
    EXPECT_EQ(setup.roomCode, u"gr"_qs);

    // The flag stays until the lobby is loaded again.
    open(QStringLiteral("gr"));
    EXPECT_FALSE(link.pairGame());
}

TEST_F(PairLobbyTest, WatchingAPairGame)
{
    Lobby &l = openRoom();
    receive({u"082@000:wait:a2abc00002佐藤 五段;:1"_qs});
    sent();
    l.watchPairTable(2); // not playing: nothing happens
    EXPECT_TRUE(sent().isEmpty());
    receive({u"082@004:fight:a2abc00002佐藤 五段;b2abc00003鈴木 ２級;c2abc00004伊藤 初段;d2abc00005木村 三段;:4"_qs});
    l.watchPairTable(2);
    EXPECT_EQ(sent(), (QStringList{u"/82;山田 三段"_qs, u"/LOBYOUT@abc00001"_qs, u"/PAIRADD;k2abc00001山田 三段"_qs}));
    EXPECT_TRUE(link.pairGame());
    EXPECT_EQ(l.watchState(), Lobby::WatchState::ToSend);
    EXPECT_TRUE(l.pairTable(2).watching);
    // The watching window learns the four players and the pair table's channel.
    const WatchSetup w = l.watchSetup();
    EXPECT_EQ(w.channel, 82);
    EXPECT_EQ(w.pairPlayers, (std::array<QString, 4>{u"佐藤 五段"_qs, u"鈴木 ２級"_qs, u"伊藤 初段"_qs,
                                                     u"木村 三段"_qs}));
}

// A pair game's watch has no ordinary table behind it: the club refusing
// it once read the row before the first table.
TEST_F(PairLobbyTest, TheClubRefusingAPairGamesWatch)
{
    Lobby &l = openRoom();
    receive({u"082@004:fight:a2abc00002佐藤 五段;b2abc00003鈴木 ２級;c2abc00004伊藤 初段;d2abc00005木村 三段;:4"_qs,
        u"001wait*abc000061500::木村 ３級:1"_qs});
    const TableRow first = l.table(1);
    l.watchPairTable(2);
    ticks(1);
    ASSERT_EQ(l.watchState(), Lobby::WatchState::Sent);
    sent();
    receive({u"/CHANNELIN:003;082;山田 三段"_qs});
    EXPECT_EQ(l.watchState(), Lobby::WatchState::Idle);
    EXPECT_FALSE(l.pointerBusy());
    EXPECT_EQ(dialogs.shown.last(), lobbytext::kNoWatching);
    EXPECT_EQ(sent(), QStringList{u"/LOBYIN@abc00001山田 三段"_qs});
    EXPECT_TRUE(l.table(1) == first);
    EXPECT_FALSE(game);
}

TEST_F(PairLobbyTest, OtherRoomsHaveNoPairTables)
{
    Lobby &l = open(QStringLiteral("ra"));
    l.activate();
    l.clickPairSeat(1, 0);
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
} // namespace kobanza::testing
