/*
 * Drives the match-conditions controller through a fake link, timers, dialogs and files, and
 * checks what it sends, shows and records. The fixture builds one MatchSetup for the member
 * against the opponent, opens a MatchConditions window on it, and counts its toLobby and toGame
 * signals. Server text reaches the window by queuing CP932 lines on the fake transport and then
 * advancing the fake timers in whole ticks. The tests rely on sent() returning only the lines
 * written since its last call, so they call it once to discard earlier output before checking the
 * next step.
 */
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/match_conditions.h"
#include "link/link.h"
#include "printers.h"
#include "wire/cp932.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace kobanza;
using namespace kobanza::testing;
using H = MatchConditions::Handicap;
using State = MatchConditions::State;

namespace {

// A match-conditions window on fakes: the member 山田 三段 against 佐藤 ２級.
class MatchFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    // Every test starts with the fake transport connected to the club host before any window is
    // built.
    MatchFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    // The member has 2710 points and the opponent 2150. Only role and board vary here; ownCode,
    // time and rankingGame keep their defaults unless a test sets them.
    MatchSetup setup(MatchSetup::Role role = MatchSetup::Role::Proposer, int board = 19)
    {
        MatchSetup s;
        s.role = role;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.ownPoints = 2710;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.opponentPoints = 2150;
        s.boardSize = board;
        return s;
    }

    // Replaces any earlier window, so a loop can open a fresh one per case. The default drawBlack
    // always returns true, so any lot the program draws puts the member on black; TheLotIsFair
    // passes an empty function instead.
    MatchConditions &open(MatchSetup s, std::function<bool()> drawBlack = [] { return true; })
    {
        window = std::make_unique<MatchConditions>(link, timers, dialogs, files, std::move(s), std::move(drawBlack));
        // lobbies counts every toLobby; game keeps the last agreed game, and tests reset it per
        // case.
        QObject::connect(window.get(), &MatchConditions::toLobby, [this] { ++lobbies; });
        QObject::connect(window.get(), &MatchConditions::toGame, [this](const AgreedGame &g) { game = g; });
        return *window;
    }

    // A proposer with plain conditions sent: even game, 30 minutes.
    MatchConditions &sentProposal(int board = 19)
    {
        MatchConditions &w = open(setup(MatchSetup::Role::Proposer, board));
        w.chooseHandicap(H::Nigiri);
        w.chooseTime(u"30"_qs);
        w.send();
        // Drops the /CONDITION line, so callers see only what follows the proposal.
        sent();
        return w;
    }

    // Each line is CP932-encoded and ended with CRLF before it is queued; tests then advance one
    // tick before checking the reaction.
    void serverSends(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += cp932::encode(l) + "\r\n";
        transport.queueRead(bytes);
    }
    // The widening to qint64 keeps n * kTickMs out of int range for long waits such as ticks(60).
    void ticks(int n) { timers.advance(qint64(n) * MatchConditions::kTickMs); }

    std::unique_ptr<MatchConditions> window;
    int lobbies = 0;
    std::optional<AgreedGame> game;
};

// Name, one space, grade and a colon; OnlyTheExactOpponentIsHeard shows that any other prefix is
// ignored.
const QString kOpp = u"佐藤 ２級:"_qs; // how the club relays the opponent's lines

} // namespace

// Each case applies its steps to a fresh window and presses send. A non-empty text must be the
// only dialog, with nothing sent and the window still Composing. An empty one needs exactly one
// line, state Sent and the kSent status.
TEST_F(MatchFixture, ValidationStopsSendingWithItsText)
{
    struct Step { H handicap; int stones; const char *time; const char *timeOver; };
    const struct {
        const char *name;
        std::vector<Step> steps;
        const char16_t *shown; // empty: sent
    } cases[] = {
        {"nothing chosen", {}, u"対局条件がセットされていません。"},
        {"stones refused before placing", {{H::None, 2, nullptr, nullptr}}, u"対局条件がセットされていません。"},
        {"placing without stones", {{H::IPlace, 0, "30", nullptr}}, u"対局条件の置碁をセットして下さい。"},
        {"no time", {{H::Nigiri, 0, nullptr, nullptr}}, u"持ち時間がセットされていません。"},
        {"complete", {{H::IPlace, 3, "30", "CC"}}, u""},
        {"placing then stones", {{H::TheyPlace, 2, "00", nullptr}}, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears dialogs before opening so the previous case's messages do not carry over.
        dialogs.shown.clear();
        MatchConditions &w = open(setup());
        // Discards anything written on opening, so sent() counts only the proposal.
        sent();
        for (const Step &s : c.steps) {
            // A step with H::None chooses no handicap, letting "stones refused before placing"
            // press stones alone.
            if (s.handicap != H::None)
                w.chooseHandicap(s.handicap);
            if (s.stones)
                w.chooseStones(s.stones);
            if (s.time)
                w.chooseTime(QString::fromLatin1(s.time));
            if (s.timeOver)
                w.chooseTimeOver(QString::fromLatin1(s.timeOver));
        }
        // Cleared again because choosing can itself raise a dialog, such as stones before a
        // handicap; only what send() shows is checked.
        dialogs.shown.clear();
        w.send();
        // The first character decides: u"" starts with a zero, which selects the sent branch.
        if (*c.shown) {
            EXPECT_EQ(dialogs.shown, QStringList{QString::fromUtf16(c.shown)});
            EXPECT_TRUE(sent().isEmpty());
            EXPECT_EQ(w.state(), State::Composing);
        } else {
            EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'|').toStdString();
            EXPECT_EQ(sent().size(), 1);
            EXPECT_EQ(w.state(), State::Sent);
            EXPECT_EQ(w.statusText(), MatchConditions::kSent);
        }
    }
}

// Stones chosen with no handicap raise kSetHandicapGame and stay at 0. Switching from the member
// placing to the opponent placing resets an accepted 2 to 0.
TEST_F(MatchFixture, StonesChosenFirstAreRefusedAndColoursClearThem)
{
    MatchConditions &w = open(setup());
    w.chooseStones(2);
    EXPECT_EQ(dialogs.shown, QStringList{MatchConditions::kSetHandicapGame});
    EXPECT_EQ(w.stones(), 0);
    w.chooseHandicap(H::IPlace);
    w.chooseStones(2);
    EXPECT_EQ(w.stones(), 2);
    w.chooseHandicap(H::TheyPlace);
    EXPECT_EQ(w.stones(), 0);
}

// An opponent with the teaching grade cannot be offered the computer handicap. The choice is
// undone, and handicap() reads None.
TEST_F(MatchFixture, TeachingGamesRefuseTheComputer)
{
    MatchSetup s = setup();
    s.opponentGrade = u"師範"_qs;
    MatchConditions &w = open(s);
    w.chooseHandicap(H::Computer);
    EXPECT_EQ(dialogs.shown, QStringList{MatchConditions::kNoComputerForTeaching});
    EXPECT_EQ(w.handicap(), H::None);
}

// The line is /CONDITION@ followed by own id, name, grade, points, handicap code, time and
// time-over, separated by semicolons. The cases trace the codes: lot KS, member placing three S3,
// opponent placing two K2, member black S1, computer 00. A ranking game sends 00 and BB whatever
// was chosen, but it keeps the chosen time (40). The board size never appears in the line.
TEST_F(MatchFixture, ConditionLinesByChoice)
{
    const struct {
        const char *name;
        bool ranking;
        int board;
        H handicap;
        int stones;
        const char *time, *timeOver;
        const char16_t *line;
    } cases[] = {
        {"lot", false, 19, H::Nigiri, 0, "30", "BB", u"/CONDITION@abc00001;山田;三段;2710;KS;30;BB"},
        {"I place three", false, 19, H::IPlace, 3, "20", "CC", u"/CONDITION@abc00001;山田;三段;2710;S3;20;CC"},
        {"they place two", false, 13, H::TheyPlace, 2, "10", "BB", u"/CONDITION@abc00001;山田;三段;2710;K2;10;BB"},
        {"I take black", false, 9, H::Black, 0, "NH", "BB", u"/CONDITION@abc00001;山田;三段;2710;S1;NH;BB"},
        {"computer", false, 19, H::Computer, 0, "00", "BB", u"/CONDITION@abc00001;山田;三段;2710;00;00;BB"},
        {"ranking game", true, 19, H::IPlace, 3, "40", "CC", u"/CONDITION@abc00001;山田;三段;2710;00;40;BB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MatchSetup s = setup(MatchSetup::Role::Proposer, c.board);
        s.rankingGame = c.ranking;
        MatchConditions &w = open(s);
        // Discards anything written on opening, so the comparison sees the single condition line.
        sent();
        w.chooseHandicap(c.handicap);
        if (c.stones)
            w.chooseStones(c.stones);
        w.chooseTime(QString::fromLatin1(c.time));
        w.chooseTimeOver(QString::fromLatin1(c.timeOver));
        w.send();
        EXPECT_EQ(sent(), QStringList{QString::fromUtf16(c.line)});
    }
}

// From the cases, 9 and 13 lines give placing up to 4 stones and no computer. 19 lines give the
// computer and up to 9 stones. 21 lines give the computer but no placing. A ranking game on 19
// lines hides the computer, placing, the 10-minute time and the time-over choices, while 50
// minutes stays.
TEST_F(MatchFixture, OptionsShownByBoardAndRoom)
{
    const struct {
        int board;
        bool ranking;
        bool computer, placing;
        int mostStones;
    } cases[] = {
        {9, false, false, true, 4}, {13, false, false, true, 4}, {19, false, true, true, 9},
        {21, false, true, false, 0}, {19, true, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.board << (c.ranking ? " ranking" : ""));
        MatchSetup s = setup(MatchSetup::Role::Proposer, c.board);
        s.rankingGame = c.ranking;
        MatchConditions &w = open(s);
        EXPECT_EQ(w.computerShown(), c.computer);
        EXPECT_EQ(w.placingShown(), c.placing);
        // Every count from 2 to 9 must be shown exactly when it is at most mostStones; a 0 hides
        // them all.
        for (int n = 2; n <= 9; ++n)
            EXPECT_EQ(w.stoneShown(n), n <= c.mostStones) << n;
        EXPECT_EQ(w.timeShown(u"10"_qs), !c.ranking);
        EXPECT_TRUE(w.timeShown(u"50"_qs));
        EXPECT_EQ(w.timeOverShown(), !c.ranking);
    }
    // On 9 lines the member placing does not get the 4-stone option.
    MatchConditions &w = open(setup(MatchSetup::Role::Proposer, 9));
    // Opening again replaces the loop's window. With the member placing on 9 lines, the highest
    // stone count is 3, and choosing the opponent placing brings 4 back.
    w.chooseHandicap(H::IPlace);
    EXPECT_FALSE(w.stoneShown(4));
    EXPECT_TRUE(w.stoneShown(3));
    w.chooseHandicap(H::TheyPlace);
    EXPECT_TRUE(w.stoneShown(4));
    // Time-over choices only for a main time.
    w.chooseTime(u"00"_qs);
    // The flag follows the latest time: 00 disables time-over and a later 20 enables it again.
    EXPECT_FALSE(w.timeOverEnabled());
    w.chooseTime(u"20"_qs);
    EXPECT_TRUE(w.timeOverEnabled());
}

// The acceptance carries the opponent's id, the member's name and grade, then a two-character code
// and komi after the semicolon. Code 00 keeps the member's own KS and leaves the decided panel
// hidden, while SS or S2 replaces it and shows the panel.
TEST_F(MatchFixture, LobbyAcceptanceEntersTheGame)
{
    const struct {
        const char *name;
        const char16_t *answer;
        const char *own, *komi;
        bool decided;
    } cases[] = {
        {"code kept", u"OK@abc00002山田三段;00K00", "KS", "K00", false},
        {"lot drawn", u"OK@abc00002山田三段;SSK65", "SS", "K65", true},
        {"decided", u"OK@abc00002山田三段;S2K00", "S2", "K00", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        MatchConditions &w = sentProposal();
        serverSends({kOpp + QString::fromUtf16(c.answer)});
        // One tick handles the queued answer, and OKACK goes out at once.
        ticks(1);
        EXPECT_EQ(sent(), QStringList{u"OKACK"_qs});
        EXPECT_EQ(w.statusText(), MatchConditions::kAccepted);
        EXPECT_EQ(w.decidedShown(), c.decided);
        EXPECT_EQ(w.state(), State::Entering);
        // Three more ticks pass with no game; only the fourth tick after the acceptance sends
        // /FIGHT and emits toGame.
        ticks(3);
        EXPECT_FALSE(game);
        ticks(1);
        // On 19 lines /FIGHT carries no board suffix, unlike the /FIGHT#13 of a 13-line game.
        EXPECT_EQ(sent(), QStringList{u"/FIGHT"_qs});
        ASSERT_TRUE(game);
        EXPECT_EQ(game->ownCode, QString::fromLatin1(c.own));
        EXPECT_EQ(game->komi, QString::fromLatin1(c.komi));
        EXPECT_EQ(game->time, u"30");
        EXPECT_EQ(game->opponentId, u"abc00002");
    }
}

// Each line goes straight to handleLine, which must return false, keep the state Sent and send
// nothing. The prefix must be exactly name, space, grade and colon. The OK must name the member by
// exact name and grade with the keyword first. The OK;code form, teai lines and a lone OKACK are
// not accepted while waiting for the first answer.
TEST_F(MatchFixture, OnlyTheExactOpponentIsHeard)
{
    const struct { const char *name; const char16_t *line; } ignored[] = {
        {"a name that contains his", u"佐藤二 ２級:OK@abc00002山田三段;00K00"},
        {"his name without the grade", u"佐藤:OK@abc00002山田三段;00K00"},
        {"addressed to someone else", u"佐藤 ２級:OK@abc00002山田太郎三段;00K00"},
        {"keyword not at the start", u"佐藤 ２級:xOK@abc00002山田三段;00K00"},
        {"the window's form from the lobby side", u"佐藤 ２級:OK;00K00"},
        {"teai relayed from a member", u"佐藤 ２級:teaiS1K1K65"},
        {"teai not asked for", u"teaiS1K1K65"},
        {"acknowledgement before any acceptance", u"佐藤 ２級:OKACK"},
    };
    for (const auto &c : ignored) {
        SCOPED_TRACE(c.name);
        MatchConditions &w = sentProposal();
        EXPECT_FALSE(w.handleLine(QString::fromUtf16(c.line)));
        EXPECT_EQ(w.state(), State::Sent);
        EXPECT_TRUE(sent().isEmpty());
    }
}

// The raw line begins with NO, the refusal keyword, yet it must be read as an acceptance. Matching
// has to start after the sender's prefix.
TEST_F(MatchFixture, AnOpponentNamedNoguchiAcceptsRatherThanRefuses)
{
    MatchSetup s = setup();
    s.opponentName = u"NOGUCHI"_qs;
    MatchConditions &w = open(s);
    w.chooseHandicap(H::Nigiri);
    w.chooseTime(u"30"_qs);
    w.send();
    sent();
    EXPECT_TRUE(w.handleLine(u"NOGUCHI ２級:OK@abc00002山田三段;00K00"_qs));
    EXPECT_EQ(w.state(), State::Entering);
    EXPECT_EQ(sent(), QStringList{u"OKACK"_qs});
}

// The refusal holds NO with the member's name and grade, then /MSG and a reason. The reason is
// shown under a fixed heading, and the opponent's name is appended to the Refusers file after its
// existing CRLF-ended entries.
TEST_F(MatchFixture, RefusalWithReasonRemembersTheRefuser)
{
    MatchConditions &w = sentProposal();
    files.writeAll(files::Refusers, u"鈴木\r\n"_qs);
    serverSends({kOpp + u"NO山田三段/MSG都合が悪くなりました"_qs});
    ticks(1);
    EXPECT_EQ(w.statusText(), MatchConditions::kRefused);
    EXPECT_EQ(dialogs.shown, QStringList{u"理由は以下の通りです。\n都合が悪くなりました"_qs});
    EXPECT_EQ(files.readAll(files::Refusers), u"鈴木\r\n佐藤\r\n"_qs);
    // The window stays for four more ticks after the tick that read the refusal; the fifth sends
    // /CHANNELOUT* and emits toLobby.
    ticks(4);
    EXPECT_EQ(lobbies, 0);
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
    EXPECT_EQ(lobbies, 1);
}

// The counter-proposer has ownCode K1 and time 30 preset, so it can send without choosing
// anything. Each wait runs limit - 1 ticks with no lobby. The limit-th tick sends /CHANNELOUT*,
// shows kNoAnswer, goes to the lobby and stops polling.
TEST_F(MatchFixture, TimeLimitsOfEveryWait)
{
    // Ticks without an answer before "/CHANNELOUT*" and the lobby.
    const struct { const char *name; MatchSetup::Role role; bool change; int limit; } cases[] = {
        {"proposer waiting for an answer", MatchSetup::Role::Proposer, false, 60},
        {"counter-proposer waiting", MatchSetup::Role::CounterProposer, false, 30},
        {"proposer waiting for the acknowledgement", MatchSetup::Role::Proposer, true, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lobbies = 0;
        dialogs.shown.clear();
        MatchSetup s = setup(c.role);
        s.ownCode = u"K1"_qs;
        s.time = u"30"_qs;
        MatchConditions &w = open(s);
        if (c.role == MatchSetup::Role::Proposer) {
            w.chooseHandicap(H::Nigiri);
            w.chooseTime(u"30"_qs);
        }
        w.send();
        // Accepting a change moves the proposer to waiting for OKACK, whose limit is 20 ticks
        // rather than 60.
        if (c.change) {
            ASSERT_TRUE(w.handleLine(kOpp + u"CHG@abc00002;山田;三段;2150;K2;30;BB"_qs));
            w.acceptChange();
        }
        // Drops the proposal and the OK reply, so the timeout check sees only the leaving line.
        sent();
        ticks(c.limit - 1);
        EXPECT_EQ(lobbies, 0);
        ticks(1);
        EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
        EXPECT_EQ(dialogs.shown, QStringList{MatchConditions::kNoAnswer});
        EXPECT_EQ(lobbies, 1);
        EXPECT_FALSE(w.polling());
    }
}

// A change line holds the sender's id, the member's name and grade, and the sender's points, then
// code, time and time-over. Accepting a kept code sends OK;00K00, and the member keeps S3. For a
// lot, the program draws black for the member, sends SS to the opponent and records KK for itself.
TEST_F(MatchFixture, ProposerAnswersAChange)
{
    const struct {
        const char *name;
        const char16_t *change;
        bool accept;
        QStringList lines; // sent on ＯＫ/ＮＯ
        const char *own, *komi;
    } cases[] = {
        {"handicap kept", u"CHG@abc00002;山田;三段;2150;S3;40;CC", true, {u"OK;00K00"_qs}, "S3", "K00"},
        {"lot, member black", u"CHG@abc00002;山田;三段;2150;KS;30;BB", true, {u"OK;SSK65"_qs}, "KK", "K65"},
        {"refused", u"CHG@abc00002;山田;三段;2150;S3;40;CC", false, {u"NO"_qs}, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        lobbies = 0;
        MatchConditions &w = sentProposal();
        serverSends({kOpp + QString::fromUtf16(c.change)});
        ticks(1);
        ASSERT_EQ(w.state(), State::CounterShown);
        EXPECT_EQ(w.statusText(), MatchConditions::kCounterHeading);
        // Accept or refuse from the same table row; a refusal sends NO, and three ticks later
        // /CHANNELOUT* and the lobby follow.
        c.accept ? w.acceptChange() : w.refuseChange();
        EXPECT_EQ(sent(), c.lines);
        if (!c.accept) {
            ticks(3);
            EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
            EXPECT_EQ(lobbies, 1);
            continue;
        }
        // After OK the proposer waits for OKACK. One tick handles it, and four more ticks bring
        // the game.
        EXPECT_EQ(w.state(), State::AwaitingAck);
        serverSends({kOpp + u"OKACK"_qs});
        ticks(1);
        EXPECT_EQ(w.state(), State::Entering);
        ticks(4);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->ownCode, QString::fromLatin1(c.own));
        EXPECT_EQ(game->komi, QString::fromLatin1(c.komi));
    }
}

// The shown lines give handicap, time and time-over. With the NH time, only two lines appear and
// no time-over line is shown. K1 reads as the member on black.
TEST_F(MatchFixture, ChangeLinesShown)
{
    MatchConditions &w = sentProposal();
    ASSERT_TRUE(w.handleLine(kOpp + u"CHG@abc00002;山田;三段;2150;S3;40;CC"_qs));
    EXPECT_EQ(w.counterLines(),
              (QStringList{u"手合い：相手が３子置きです。"_qs, u"持時間：４０分"_qs, u"時間切れ措置：秒読み（３０秒）です。"_qs}));
    MatchConditions &v = sentProposal();
    ASSERT_TRUE(v.handleLine(kOpp + u"CHG@abc00002;山田;三段;2150;K1;NH;BB"_qs));
    EXPECT_EQ(v.counterLines(), (QStringList{u"手合い：あなたが黒です。"_qs, u"持時間：NHK方式"_qs}));
}

// Code 00 in a change leaves the handicap to the club. Accepting sends /TEAIGIME with the member's
// 2710 followed by 9999, where the change carried 12150. The unprefixed teai reply is heard only
// in this state. Its S2 and K00 go out as OK;S2K00, and the decided panel shows the member placing
// two with no komi.
TEST_F(MatchFixture, ChangeToTheClubsDecision)
{
    MatchConditions &w = sentProposal();
    ASSERT_TRUE(w.handleLine(kOpp + u"CHG@abc00002;山田;三段;12150;00;30;BB"_qs));
    w.acceptChange();
    EXPECT_EQ(sent(), QStringList{u"/TEAIGIME27109999"_qs});
    EXPECT_EQ(w.state(), State::AwaitingDecision);
    serverSends({u"teaiK2S2K00"_qs});
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"OK;S2K00"_qs});
    EXPECT_TRUE(w.decidedShown());
    EXPECT_EQ(w.decidedHeading(), MatchConditions::kComputerHeading);
    EXPECT_EQ(w.decidedHandicap(), u"手合い：あなたが２子置です。");
    EXPECT_EQ(w.decidedKomi(), u"コ　ミ：なし。（ジゴ白勝ち）");
    EXPECT_EQ(w.state(), State::AwaitingAck);
}

// A change the board cannot take is refused at once: 5 stones on 13 lines, 6 on 9, any placing on
// 21. The window answers NO while handling the line and leaves after three ticks.
TEST_F(MatchFixture, HandicapsTheBoardCannotTakeAreRefused)
{
    const struct { int board; const char16_t *line; } cases[] = {
        {13, u"CHG@abc00002;山田;三段;2150;S5;30;BB"},
        {9, u"CHG@abc00002;山田;三段;2150;K6;30;BB"},
        {21, u"CHG@abc00002;山田;三段;2150;K2;30;BB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.board);
        lobbies = 0;
        MatchConditions &w = sentProposal(c.board);
        ASSERT_TRUE(w.handleLine(kOpp + QString::fromUtf16(c.line)));
        EXPECT_EQ(sent(), QStringList{u"NO"_qs});
        ticks(3);
        EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
        EXPECT_EQ(lobbies, 1);
    }
}

// A counter-proposer's preset code selects its controls: K3 gives the member placing 3, S3 the
// opponent placing 3, KS the lot and S1 white.
TEST_F(MatchFixture, CounterProposerPresetAndAnswers)
{
    const struct { const char *code; H handicap; int stones; } presets[] = {
        {"K3", H::IPlace, 3}, {"S3", H::TheyPlace, 3}, {"KS", H::Nigiri, 0}, {"S1", H::White, 0},
    };
    for (const auto &p : presets) {
        MatchSetup s = setup(MatchSetup::Role::CounterProposer);
        s.ownCode = QString::fromLatin1(p.code);
        MatchConditions &w = open(s);
        EXPECT_EQ(w.handicap(), p.handicap) << p.code;
        EXPECT_EQ(w.stones(), p.stones) << p.code;
    }

    const struct {
        const char *name;
        const char16_t *answer;
        const char *own, *komi;
        const char16_t *status;
        bool enters;
    } answers[] = {
        {"lot drawn by the proposer", u"OK;SSK65", "SS", "K65", u"対局が受け入れられました。対局画面に入ります。", true},
        {"code kept", u"OK;00K00", "K3", "K00", u"対局が受け入れられました。対局画面に入ります。", true},
        {"refused", u"NO", "", "", u"変更が受け入れられませんでしたので、対局表示画面に戻ります。", false},
    };
    // Codes are written from the receiver's side: the member's own K3 goes out as S3 in the
    // change. An answer of OK;SSK65 gives own code SS, 00 keeps K3, and NO leaves after four more
    // ticks.
    for (const auto &a : answers) {
        SCOPED_TRACE(a.name);
        game.reset();
        lobbies = 0;
        MatchSetup s = setup(MatchSetup::Role::CounterProposer, 13);
        s.ownCode = u"K3"_qs;
        s.time = u"20"_qs;
        s.timeOver = u"CC"_qs;
        MatchConditions &w = open(s);
        sent();
        w.send();
        EXPECT_EQ(sent(), QStringList{u"CHG@abc00001;佐藤;２級;2710;S3;20;CC"_qs});
        EXPECT_EQ(w.statusText(), MatchConditions::kChangeSent);
        serverSends({kOpp + QString::fromUtf16(a.answer)});
        ticks(1);
        EXPECT_EQ(w.statusText(), QString::fromUtf16(a.status));
        if (!a.enters) {
            ticks(4);
            EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
            EXPECT_EQ(lobbies, 1);
            continue;
        }
        EXPECT_EQ(sent(), QStringList{u"OKACK"_qs});
        ticks(4);
        // Outside 19 lines the board size follows /FIGHT, here as #13.
        EXPECT_EQ(sent(), QStringList{u"/FIGHT#13"_qs});
        ASSERT_TRUE(game);
        EXPECT_EQ(game->ownCode, QString::fromLatin1(a.own));
        EXPECT_EQ(game->komi, QString::fromLatin1(a.komi));
        EXPECT_EQ(game->boardSize, 13);
    }
}

// The opponent's relayed /CHANNELOUT ends the wait like a timeout: kNoAnswer, the member's own
// leaving line and the lobby, with the window Closed.
TEST_F(MatchFixture, OpponentLeavingEndsTheWait)
{
    MatchConditions &w = sentProposal();
    serverSends({kOpp + u"/CHANNELOUT"_qs});
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
    EXPECT_EQ(dialogs.shown, QStringList{MatchConditions::kNoAnswer});
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(w.state(), State::Closed);
}

// While a proposal waits, the close box is refused with kUseCancel. Once cancel has left the
// channel, closing is allowed.
TEST_F(MatchFixture, CancelAndCloseBox)
{
    MatchConditions &w = sentProposal();
    EXPECT_FALSE(w.requestClose());
    EXPECT_EQ(dialogs.shown, QStringList{MatchConditions::kUseCancel});
    w.cancel();
    EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
    EXPECT_EQ(lobbies, 1);
    EXPECT_TRUE(w.requestClose());
}

// Each round opens a window with an empty drawBlack, so the program's own draw picks the colour
// when a KS change is accepted. Of 2000 draws, black must fall strictly between 800 (2000 * 4 /
// 10) and 1200 (2000 * 6 / 10).
TEST_F(MatchFixture, TheLotIsFair)
{
    // The program's own draw: both colours come up about equally often.
    int black = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        MatchConditions &w = open(setup(), {});
        w.chooseHandicap(H::Nigiri);
        w.chooseTime(u"30"_qs);
        w.send();
        ASSERT_TRUE(w.handleLine(kOpp + u"CHG@abc00002;山田;三段;2150;KS;30;BB"_qs));
        w.acceptChange();
        black += w.agreed().ownCode == u"KK" ? 1 : 0;
    }
    EXPECT_GT(black, draws * 4 / 10);
    EXPECT_LT(black, draws * 6 / 10);
}
