// Waiting and applying in the lobby: the table entry, the club's grants,
// applying with its checks, a received application and its answers, the
// answer timer on the manual clock and the hand-overs.
#include "lobby/lobby_texts.h"
#include "lobby_fixture.h"

#include "files/file_names.h"
#include "records/interrupted_games.h"
#include "printers.h"
#include "wire/client_lines.h"
#include "wire/match_codes.h"

#include <optional>

namespace kobanza::testing {
namespace {

// Exercises the lobby's side of matchmaking: posting a waiting at a table, the club's grants and
// refusals, applying at another member's table with its checks, receiving an application and
// answering it, and the hand-overs to the match-conditions and game windows. WaitingTest builds
// each scene from a fresh room with openRoom, then waiting (the member posts at table 1 and the
// club confirms it), applied (an application then arrives for that waiting) or applyAt (an
// opponent waits at table 1 and the member clicks it). Lines given to serverSends are handled only
// when the manual clock moves on by ticks, so each step is a send followed by ticks, and sent()
// drains the lobby's output for comparison. The hand-over signals land in setup, game, reloads and
// arrivals, which openRoom resets.
const QString kSato = QStringLiteral("佐藤 ２級");

class WaitingTest : public LobbyFixture {
protected:
    // 2710 is the member's points; the handicap questions below send it before the opponent's
    // 2150.
    WaitingTest() { identity.points = 2710; }

    // Clears the captured results, opens the room, wires the hand-over signals into the fields,
    // activates the lobby and drains the opening output, so each scene starts with nothing sent.
    Lobby &openRoom(const QString &code = QStringLiteral("gr"), LobbySettings settings = {})
    {
        setup.reset();
        game.reset();
        reloads = 0;
        arrivals = 0;
        dialogs.shown.clear();
        Lobby &l = open(code, std::move(settings));
        QObject::connect(&l, &Lobby::openMatchConditions, [this](const MatchSetup &s) { setup = s; });
        QObject::connect(&l, &Lobby::openGame, [this](const AgreedGame &g) { game = g; });
        QObject::connect(&l, &Lobby::reloadRequested, [this] { ++reloads; });
        QObject::connect(&l, &Lobby::applicationArrived, [this] { ++arrivals; });
        l.activate();
        sent();
        return l;
    }

    // Moves the manual clock by n periods of ms (kTickMs by default); lines queued by serverSends
    // are handled on these periods.
    void ticks(int n, int ms = Lobby::kTickMs) { timers.advance(qint64(n) * ms); }

    // The member waits at table 1, confirmed by the club.
    Lobby &waiting(int boardSize = 19, const QString &room = QStringLiteral("gr"))
    {
        Lobby &l = openRoom(room);
        l.chooseBoardSize(boardSize);
        l.clickTable(1);
        // The first tick sends the table entry.
        ticks(1);
        const int channel = l.layout().channelOfTable(1);
        // The grant names the table's channel padded to three digits, so a channel of 1 gives 001.
        serverSends({QStringLiteral("/CHANNELIN:001;%1;山田 三段").arg(channel, 3, 10, QLatin1Char('0'))});
        // The second tick lets the lobby take the grant, after which the waiting is Confirmed.
        ticks(1);
        sent();
        return l;
    }

    // An application with this code for the member arrives and its panel shows.
    Lobby &applied(const QString &code, int boardSize = 19, const QString &time = QStringLiteral("30"))
    {
        Lobby &l = waiting(boardSize);
        // Relayed under the applicant's label, the CONDITION line carries his id, short name,
        // grade, 2150 points, the given code, the time and BB in the last field.
        serverSends({kSato + u":/CONDITION@abc00002;佐藤;２級;2150;"_qs + code + u';' + time + u";BB"_qs});
        ticks(1);
        // Advancing by kApplicationTimerMs as well lets the application's own timer run out before
        // the tests look at the panel.
        timers.advance(Lobby::kApplicationTimerMs);
        return l;
    }

    // Sato waits at table 1 with these options; the member clicks it.
    Lobby &applyAt(const QString &options, const QString &room = QStringLiteral("gr"), LobbySettings settings = {})
    {
        Lobby &l = openRoom(room, std::move(settings));
        const int channel = l.layout().channelOfTable(1);
        // A table line: channel, wait*, the opponent's id and 2150 points, the options, the
        // opponent's label and a trailing 1.
        serverSends({QStringLiteral("%1wait*abc000022150:").arg(channel, 3, 10, QLatin1Char('0')) + options
                     + u":佐藤 ２級:1"_qs});
        // After this tick table 1 shows the waiting, so the click below is an application.
        ticks(1);
        l.clickTable(1);
        return l;
    }

    // The last MatchSetup passed to openMatchConditions, empty if none came.
    std::optional<MatchSetup> setup;
    // The last AgreedGame passed to openGame, empty if none came.
    std::optional<AgreedGame> game;
    // Counts reloadRequested, which each release asks for once.
    int reloads = 0;
    // Counts applicationArrived, once per taken application.
    int arrivals = 0;
};

// ---------------------------------------------------------------- posting a waiting

TEST_F(WaitingTest, PostingSendsTheTableEntryByWishAndBoard)
{
    // Points go into the entry right-aligned in four places after the wish digit: 85 gives "%2
    // 85", 900 gives "%5 900", and 12000 is capped to 9999; TeachMe sends only %6 and NoWish
    // nothing.
    const struct {
        int wish;       // -1: a plain click on the vacant table
        int board;
        int points;
        bool sameDirection;
        const char16_t *label;
        const char16_t *entry;
    } cases[] = {
        {-1, 19, 2710, false, u"山田 三段 対局待", u"/001;山田 三段"},
        {-1, 19, 2710, true, u"山田 三段 対局待", u"/001;#山田 三段"},
        {Lobby::SameLevel, 19, 1234, false, u"山田 三段 同じくらいの人と", u"/001;山田 三段;%21234"},
        {Lobby::SameLevel, 19, 85, false, u"山田 三段 同じくらいの人と", u"/001;山田 三段;%2  85"},
        {Lobby::BitStronger, 19, 12000, false, u"山田 三段 少し上の人と", u"/001;山田 三段;%49999"},
        {Lobby::BitWeaker, 19, 900, false, u"山田 三段 少し下の人と", u"/001;山田 三段;%5 900"},
        {Lobby::Reserved, 19, 900, false, u"山田 三段 予約対局待", u"/001;山田 三段;%1 900"},
        {Lobby::TeachMe, 19, 85, false, u"山田 三段 教えて下さい", u"/001;山田 三段;%6"},
        {Lobby::NoWish, 19, 85, false, u"山田 三段 対局待", u"/001;山田 三段"},
        // A board other than 19 lines wins over any wish.
        {Lobby::SameLevel, 13, 85, false, u"山田 三段(13路盤)", u"/001;山田 三段;#13"},
        {-1, 9, 85, false, u"山田 三段(９路盤)", u"/001;山田 三段;#09"},
        {Lobby::Reserved, 21, 85, false, u"山田 三段(21路盤)", u"/001;山田 三段;#21"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.entry).toStdString());
        identity.points = c.points;
        // The BoardSameDirection mark puts # before the name in the plain entry.
        if (c.sameDirection)
            files.mark(files::BoardSameDirection);
        else
            files.remove(files::BoardSameDirection);
        Lobby &l = openRoom();
        l.chooseBoardSize(c.board);
        if (c.wish < 0) {
            l.clickTable(1);
        } else {
            l.openWishPanel();
            EXPECT_TRUE(l.wishPanelShown());
            l.chooseWish(c.wish);
            l.postWithWish();
            EXPECT_FALSE(l.wishPanelShown());
        }
        // Posting first sends LOBYOUT with the member's id and only marks the table ToSend; the
        // entry itself waits for the next tick.
        EXPECT_EQ(sent(), QStringList{u"/LOBYOUT@abc00001"_qs});
        EXPECT_EQ(l.waitState(), Lobby::WaitState::ToSend);
        EXPECT_EQ(l.ownTable(), 1);
        EXPECT_EQ(l.table(1).status, u"対局待");
        EXPECT_EQ(l.table(1).firstLabel, QString::fromUtf16(c.label));
        EXPECT_EQ(l.table(1).firstColour, LabelColour::Black);
        // Until the club answers, the pointer stays busy and only the release button is offered.
        EXPECT_TRUE(l.pointerBusy());
        EXPECT_TRUE(l.releaseShown());
        EXPECT_FALSE(l.waitingButtonsShown());
        ticks(1);
        EXPECT_EQ(sent(), QStringList{QString::fromUtf16(c.entry)});
        EXPECT_EQ(l.waitState(), Lobby::WaitState::Sent);
        // Once the entry is sent, the GameInProgress file holds 1.
        EXPECT_EQ(files.readText(files::GameInProgress), u"1");
    }
}

TEST_F(WaitingTest, PostingIsRefusedQuietly)
{
    // Watch-only members, a second waiting, and the wish panel's first
    // vacant table when table 1 is taken.
    identity.watchOnly = true;
    Lobby &l = openRoom();
    l.clickTable(1);
    l.openWishPanel();
    l.postWithWish();
    // A watch-only member posts neither by click nor by the wish panel, and nothing at all is
    // sent.
    EXPECT_EQ(l.waitState(), Lobby::WaitState::Idle);
    EXPECT_EQ(sent(), QStringList{});

    identity.watchOnly = false;
    Lobby &m = openRoom();
    // Table 1 is taken, so the wish panel posts at table 2, the first vacant one.
    serverSends({u"001wait*abc000022150::佐藤 ２級:1"_qs});
    ticks(1);
    m.openWishPanel();
    m.chooseWish(Lobby::TeachMe);
    m.postWithWish();
    EXPECT_EQ(m.ownTable(), 2);
    // While posted, neither another click nor the wish panel opens a second waiting.
    m.clickTable(3);
    m.openWishPanel();
    EXPECT_FALSE(m.wishPanelShown());
    EXPECT_EQ(m.ownTable(), 2);
    EXPECT_EQ(sent(), QStringList{u"/LOBYOUT@abc00001"_qs});
    // The board size of a posted offer stays.
    m.chooseBoardSize(13);
    // chooseBoardSize is ignored while an offer is posted.
    EXPECT_EQ(m.boardSize(), 19);
}

TEST_F(WaitingTest, ChannelGrantsByCode)
{
    using W = Lobby::WaitState;
    using A = Lobby::ApplyState;
    // Each case posts or applies at table 1, feeds one grant line and checks the states, the
    // dialog and any release; the same code after CHANNELIN: gives different outcomes for a
    // waiting and for an application, as the rows show.
    const struct {
        const char *name;
        bool applying;
        const char16_t *grant;
        Lobby::WaitState waitState;
        Lobby::ApplyState applyState;
        const char16_t *shown;
        int reloads;
    } cases[] = {
        {"waiting confirmed", false, u"/CHANNELIN:001;001;山田 三段", W::Confirmed, A::Idle, nullptr, 0},
        {"waiting, first come", false, u"/CHANNELIN:003;001;山田 三段", W::Idle, A::Idle,
            u"先着待ちがありますので、一旦解除します。", 1},
        {"waiting, applicant's code", false, u"/CHANNELIN:002;001;山田 三段", W::Sent, A::Idle, nullptr, 0},
        {"applying granted", true, u"/CHANNELIN:002;001;山田 三段", W::Idle, A::Idle, nullptr, 0},
        {"applying, congested", true, u"/CHANNELIN:001;001;山田 三段", W::Idle, A::Idle,
            u"チャンネル輻輳状態ですので、一旦解除します。", 1},
        {"applying, first come", true, u"/CHANNELIN:003;001;山田 三段", W::Idle, A::Idle,
            u"先着がありました。一旦解除します。", 1},
        {"applying, refused table", true, u"ChannelinError:山田 三段", W::Idle, A::Idle,
            u"先着がありました。一旦解除します。", 1},
        {"a name that holds the member's", false, u"/CHANNELIN:001;001;山田 三段x", W::Sent, A::Idle, nullptr, 0},
        {"a name inside another's", false, u"/CHANNELIN:001;001;小山田 三段", W::Sent, A::Idle, nullptr, 0},
        {"another member's error", true, u"ChannelinError:山田 三段x", W::Idle, A::Sent, nullptr, 0},
        {"relayed by a member", true, u"山田 三段:/CHANNELIN:001;001;山田 三段", W::Idle, A::Sent, nullptr, 0},
    };
    // A grant counts only when the club sends it and it names the member's label exactly; a longer
    // name, a name that holds the member's inside it, or a grant relayed by a member leaves the
    // states untouched.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Lobby &l = c.applying ? applyAt({}) : openRoom();
        if (!c.applying)
            l.clickTable(1);
        ticks(1);
        sent();
        serverSends({QString::fromUtf16(c.grant)});
        ticks(1);
        EXPECT_EQ(l.waitState(), c.waitState);
        EXPECT_EQ(l.applyState(), c.applyState);
        EXPECT_EQ(dialogs.shown, c.shown ? QStringList{QString::fromUtf16(c.shown)} : QStringList{});
        EXPECT_EQ(reloads, c.reloads);
        // Each release sends CHANNELOUT* and asks for one reload; the other cases send nothing.
        EXPECT_EQ(sent(), c.reloads ? QStringList{u"/CHANNELOUT*"_qs} : QStringList{});
        if (c.waitState == W::Confirmed) {
            EXPECT_EQ(l.table(1).status, u"待状態");
            EXPECT_EQ(l.table(1).statusColour, StatusColour::Yellow);
            EXPECT_FALSE(l.pointerBusy());
        }
        // A granted application hands over to the match conditions and stops the tick.
        if (QByteArray(c.name) == "applying granted") {
            ASSERT_TRUE(setup);
            EXPECT_FALSE(l.tickRunning());
        }
    }
}

TEST_F(WaitingTest, ReleaseGivesTheTableUp)
{
    Lobby &l = waiting();
    // Release gives the table up at once, without waiting for a tick.
    l.release();
    EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(l.tickRunning());
}

// ---------------------------------------------------------------- applying

TEST_F(WaitingTest, ApplyingHandsOverToTheMatchConditions)
{
    // readsHandicap follows the room, true in gr and false in sp, whatever the board.
    const struct {
        const char *room;
        const char16_t *options;
        int board;
        bool readsHandicap;
    } cases[] = {
        {"gr", u"", 19, true},
        {"gr", u"#13", 13, true},
        {"gr", u"#09", 9, true},
        {"sp", u"", 19, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room + std::to_string(c.board));
        Lobby &l = applyAt(QString::fromUtf16(c.options), QString::fromLatin1(c.room));
        // Clicking a waiting table first sends LOBYOUT and labels the table kApplying; the
        // application waits for the next tick.
        EXPECT_EQ(sent(), QStringList{u"/LOBYOUT@abc00001"_qs});
        EXPECT_EQ(l.applyState(), Lobby::ApplyState::ToSend);
        EXPECT_EQ(l.table(1).firstLabel, lobbytext::kApplying);
        EXPECT_FALSE(l.waitingButtonsShown());
        ticks(1);
        const int channel = l.layout().channelOfTable(1);
        // On the tick the application goes out as the channel and the member's label.
        EXPECT_EQ(sent(), QStringList{QStringLiteral("/%1;山田 三段").arg(channel, 3, 10, QLatin1Char('0'))});
        // The grant comes in one batch with a table line; only the grant is handled before the
        // hand-over.
        serverSends({QStringLiteral("/CHANNELIN:002;%1;山田 三段").arg(channel, 3, 10, QLatin1Char('0')),
                     u"008vacant"_qs});
        ticks(1);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->role, MatchSetup::Role::Proposer);
        EXPECT_EQ(setup->opponentName, u"佐藤");
        EXPECT_EQ(setup->opponentGrade, u"２級");
        EXPECT_EQ(setup->opponentId, u"abc00002");
        EXPECT_EQ(setup->opponentPoints, 2150);
        EXPECT_EQ(setup->ownPoints, 2710);
        EXPECT_EQ(setup->boardSize, c.board);
        EXPECT_EQ(setup->readsHandicap, c.readsHandicap);
        // The applicant is tagged with a backslash and the waiting side with $; AcceptingByKind
        // shows the waiting side's view swapped.
        EXPECT_EQ(setup->ownTag, u'\\');
        EXPECT_EQ(setup->opponentTag, u'$');
        EXPECT_FALSE(l.tickRunning());
        EXPECT_TRUE(link.hasHeldMessages()); // the rest of the batch is the next window's
    }
}

TEST_F(WaitingTest, ApplyingChecks)
{
    const struct {
        const char *name;
        const char *room;
        const char16_t *options;
        const char16_t *label;         // the waiting member's names field
        const char16_t *refusers;      // the refused-members file, or null
        bool ownSameDirection;
        bool waitingElsewhere;
        const char16_t *shown;
        bool applies;
    } cases[] = {
        {"plain", "gr", u"", u"佐藤 ２級", nullptr, false, false, nullptr, true},
        {"refused before", "gr", u"", u"佐藤 ２級", u"鈴木\r\n\r\n佐藤\r\n", false, false, nullptr, false},
        {"refusers: whole names only", "gr", u"", u"佐藤 ２級", u"佐\r\n\r\n藤\r\n佐藤二\r\n", false, false, nullptr, true},
        {"refusers: blank lines", "gr", u"", u"佐藤 ２級", u"\r\n \r\n", false, false, nullptr, true},
        {"their board direction", "gr", u"", u"#佐藤 ２級", nullptr, false, false, u"相手の碁盤方向が同方向に設定されていますので、この方とは対局できません。", false},
        {"own board direction", "gr", u"", u"佐藤 ２級", nullptr, true, false, u"貴方の碁盤方向が同方向に設定されていますので、この方とは対局できません。", false},
        {"both same direction", "gr", u"", u"#佐藤 ２級", nullptr, true, false, nullptr, true},
        {"direction counts in the general room only", "sp", u"", u"#佐藤 ２級", nullptr, false, false, nullptr, true},
        {"waiting elsewhere", "gr", u"", u"佐藤 ２級", nullptr, false, true, u"対局待ちを一旦解除してください。", false},
        {"own table", "gr", u"", u"山田 三段", nullptr, false, false, nullptr, false},
        {"instructor", "gr", u"", u"佐藤 師範", nullptr, false, false, nullptr, true},
        {"no grade in the label", "gr", u"", u"佐藤", nullptr, false, false, nullptr, false},
    };
    // Refusers-file lines match whole short names only: 佐藤 refuses, while parts such as 佐 or 藤,
    // longer names such as 佐藤二, and blank lines do not; a leading # on the label marks the
    // opponent's same direction, which blocks in gr only when exactly one side has it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusers)
            files.writeAll(files::Refusers, QString::fromUtf16(c.refusers));
        else
            files.remove(files::Refusers);
        if (c.ownSameDirection)
            files.mark(files::BoardSameDirection);
        else
            files.remove(files::BoardSameDirection);
        Lobby &l = openRoom(QString::fromLatin1(c.room));
        // A confirmed waiting at table 5 makes the click at table 1 ask for that waiting to be
        // released first.
        if (c.waitingElsewhere) {
            l.clickTable(5);
            ticks(1);
            serverSends({u"/CHANNELIN:001;005;山田 三段"_qs});
            ticks(1);
            sent();
        }
        const int channel = l.layout().channelOfTable(1);
        serverSends({QStringLiteral("%1wait*abc000022150:").arg(channel, 3, 10, QLatin1Char('0'))
                     + QString::fromUtf16(c.options) + u':' + QString::fromUtf16(c.label) + u":1"_qs});
        ticks(1);
        // The checks run on the click, before anything is sent; a refused check sends nothing and
        // leaves the state Idle, with or without a dialog.
        l.clickTable(1);
        EXPECT_EQ(dialogs.shown, c.shown ? QStringList{QString::fromUtf16(c.shown)} : QStringList{});
        EXPECT_EQ(l.applyState(), c.applies ? Lobby::ApplyState::ToSend : Lobby::ApplyState::Idle);
        EXPECT_EQ(sent(), c.applies ? QStringList{u"/LOBYOUT@abc00001"_qs} : QStringList{});
        // A 師範 label passes the grade check, and 師範 becomes the opponent's grade.
        if (QByteArray(c.name) == "instructor") {
            EXPECT_EQ(l.negotiation().opponentGrade, u"師範");
        }
    }
}

TEST_F(WaitingTest, RankingAndTournamentChecks)
{
    // Ranking room: applications in a row, and the handicap limit's question.
    files.writeInt(files::ProfileCount, 3);
    LobbySettings ranking;
    ranking.applicationsInARow = 3;
    Lobby &r = applyAt({}, QStringLiteral("ra"), ranking);
    EXPECT_EQ(dialogs.shown, QStringList{u"3回連続で申し込みは出来ませんので対局待ち出してください。"_qs});
    EXPECT_EQ(r.applyState(), Lobby::ApplyState::Idle);
    files.remove(files::ProfileCount);

    // 2710 against 2150: stronger middle... both middle, (560 div 210) = 2: "S3";
    // a limit of 2 asks whether to play a casual game.
    ranking.handicapLimit = 2;
    // The answer false drops the application and leaves the member without a table; true applies
    // with casualConfirmed set and the code kept as S3.
    dialogs.answers = {false};
    Lobby &no = applyAt({}, QStringLiteral("ra"), ranking);
    EXPECT_EQ(dialogs.shown, QStringList{u"手合いが違いすぎますので、楽番対局となります。よろしいですか？"_qs});
    EXPECT_EQ(no.applyState(), Lobby::ApplyState::Idle);
    EXPECT_EQ(no.ownTable(), 0);
    dialogs.answers = {true};
    Lobby &yes = applyAt({}, QStringLiteral("ra"), ranking);
    EXPECT_EQ(yes.applyState(), Lobby::ApplyState::ToSend);
    EXPECT_TRUE(yes.negotiation().casualConfirmed);
    EXPECT_EQ(yes.negotiation().ownCode, u"S3");
    // Raising the limit to 3 lets the same pair apply with no question and casualConfirmed unset.
    ranking.handicapLimit = 3;
    Lobby &within = applyAt({}, QStringLiteral("ra"), ranking);
    EXPECT_EQ(dialogs.shown, QStringList{});
    EXPECT_EQ(within.applyState(), Lobby::ApplyState::ToSend);
    EXPECT_FALSE(within.negotiation().casualConfirmed);

    // Tournament rooms: games already played against this opponent.
    LobbySettings tournament;
    tournament.sameOpponentLimit = 2;
    // The opponent's full label appears twice; the blank line and the longer 佐藤二 ２級 are not
    // counted, so a limit of 2 is reached and a limit of 3 is not.
    files.writeAll(files::OpponentCount, u"佐藤 ２級\r\n\r\n佐藤二 ２級\r\n佐藤 ２級\r\n"_qs);
    Lobby &t = applyAt({}, QStringLiteral("mm"), tournament);
    EXPECT_EQ(dialogs.shown, QStringList{lobbytext::kSameOpponentDone});
    EXPECT_EQ(t.ownTable(), 0);
    tournament.sameOpponentLimit = 3;
    Lobby &t2 = applyAt({}, QStringLiteral("mm"), tournament);
    EXPECT_EQ(t2.applyState(), Lobby::ApplyState::ToSend);

    // League room: grades ten apart cannot meet.
    identity.gradeText = QStringLiteral("九段");
    // Against a ２級 opponent, a 九段 member is refused in the le room with a dialog.
    Lobby &far = applyAt({}, QStringLiteral("le"));
    EXPECT_EQ(dialogs.shown, QStringList{u"手合いに差があり過ぎ対局できません。"_qs});
    EXPECT_EQ(far.applyState(), Lobby::ApplyState::Idle);
}

TEST_F(WaitingTest, WishesAreCheckedByTheClub)
{
    const struct {
        const char16_t *options;
        const char16_t *teai;  // null: no question asked
        bool applies;
    } cases[] = {
        {u"%42150", u"teaiS3K3K00", true},
        {u"%42150", u"teaiS2K2K00", true},
        {u"%42150", u"teaiK3S3K00", false},
        {u"%42150", u"teaiS1K1K00", false},
        {u"%22150", u"teaiK1S1K00", true},
        {u"%22150", u"teaiS1K1K65", true},
        {u"%22150", u"teaiS2K2K00", false},
        {u"%52150", u"teaiK2S2K00", true},
        {u"%52150", u"teaiK3S3K00", true},
        {u"%52150", u"teaiS3K3K00", false},
        {u"%6", nullptr, true},
        {u"%12150", nullptr, true},
    };
    // A wish that carries points (%4, %2 or %5 with 2150) makes the lobby ask the club with
    // TEAIGIME, own points then the opponent's, and the first code of the teai answer decides: for
    // %4 S3 and S2 pass, for %2 K1 and S1, for %5 K2 and K3; %6 and %1 apply at once.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.options).toStdString());
        Lobby &l = applyAt(QString::fromUtf16(c.options));
        if (c.teai) {
            EXPECT_EQ(sent(), QStringList{u"/TEAIGIME27102150"_qs});
            EXPECT_EQ(l.applyState(), Lobby::ApplyState::Idle);
            // While the question is out, the pointer is busy and the application is not yet marked
            // ToSend.
            EXPECT_TRUE(l.pointerBusy());
            serverSends({QString::fromUtf16(c.teai)});
            ticks(1);
        }
        EXPECT_EQ(l.applyState(), c.applies ? Lobby::ApplyState::ToSend : Lobby::ApplyState::Idle);
        EXPECT_EQ(sent(), c.applies ? QStringList{u"/LOBYOUT@abc00001"_qs} : QStringList{});
        // A wish the answer does not meet ends with kWishNotMet and frees the pointer.
        EXPECT_EQ(dialogs.shown, c.applies ? QStringList{} : QStringList{lobbytext::kWishNotMet});
        if (!c.applies) {
            EXPECT_FALSE(l.pointerBusy());
        }
    }
    // "teai" relayed from a member is no answer of the club.
    Lobby &l = applyAt(u"%42150"_qs);
    // Drains the TEAIGIME line, so the check below sees only what the relayed line causes.
    sent();
    serverSends({u"佐藤 ２級:teaiS3K3K00"_qs});
    ticks(1);
    EXPECT_EQ(l.applyState(), Lobby::ApplyState::Idle);
    EXPECT_EQ(sent(), QStringList{});
}

TEST_F(WaitingTest, TeachingGameAndResumption)
{
    Lobby &l = applyAt(u"%6"_qs);
    // The %6 option marks the negotiation as teaching.
    EXPECT_TRUE(l.negotiation().teaching);

    // Tables offered to resume an adjourned game: the stored games decide the text.
    const struct {
        const char16_t *stored; // the first adjourned-game file, or null
        const char16_t *shown;
    } cases[] = {
        {nullptr, u"打掛け棋譜の保存がありません。"},
        {u"鈴木 初段", u"打掛けの相手が違います。"},
        {u"佐藤 ２級", u"打掛け棋譜が読めませんので、この対局は再開できません。"},
    };
    for (const auto &c : cases) {
        if (c.stored)
            files.writeText(files::AdjournedGame1, QString::fromUtf16(c.stored));
        else
            files.remove(files::AdjournedGame1);
        Lobby &r = openRoom();
        // A table offering to resume: utikake, the opponent's label and, after 対, the member's
        // name.
        serverSends({u"001utikake*abc000022150::佐藤 ２級(対山田三段):1"_qs});
        ticks(1);
        EXPECT_TRUE(r.tableToolTip(1).isEmpty());
        r.clickTable(1);
        // Each stored state gives its own dialog and no application: no file, a different
        // opponent, or a file holding only a label that cannot be read as a game.
        EXPECT_EQ(dialogs.shown, QStringList{QString::fromUtf16(c.shown)});
        EXPECT_EQ(r.applyState(), Lobby::ApplyState::Idle);
        EXPECT_EQ(r.ownTable(), 0);
        dialogs.shown.clear();
    }
    // The same game kept by the member: he applies to resume it.
    SavedGame kept;
    kept.opponent = u"佐藤 ２級"_qs;
    kept.own = u"山田 三段"_qs;
    // AdjournedGameText writes a game file naming both players, which the lobby can read.
    files.writeAll(files::AdjournedGame1, AdjournedGameText(kept));
    Lobby &r = openRoom();
    serverSends({u"001utikake*abc000022150::佐藤 ２級(対山田三段):1"_qs});
    ticks(1);
    sent();
    r.clickTable(1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(r.applyState(), Lobby::ApplyState::ToSend);
    EXPECT_TRUE(r.resuming());
    EXPECT_EQ(r.table(1).firstLabel, u"再開対局を申し込みます。"_qs);
    EXPECT_EQ(sent(), QStringList{u"/LOBYOUT@abc00001"_qs});
}

TEST_F(WaitingTest, ReviewsSayTheirWindowIsNotBuilt)
{
    Lobby &l = openRoom();
    // Table 3 holds a game in progress, table 4 a review, and table 5 is vacant.
    serverSends({u"003fight*abc00002abc00003@012::佐藤 ２級対鈴木 10級:2"_qs,
                 u"004kentou*abc00002abc00003@012::佐藤 ２級対鈴木 10級:2"_qs});
    ticks(1);
    EXPECT_EQ(l.tableToolTip(3), QString()); // a game in progress is watched
    EXPECT_EQ(l.tableToolTip(4), lobbytext::kReviewNotBuiltYet);
    EXPECT_EQ(l.tableToolTip(5), QString());
    // Clicking the review table sends nothing and starts no watching.
    l.clickTable(4);
    EXPECT_EQ(sent(), QStringList{});
    EXPECT_EQ(l.watchState(), Lobby::WatchState::Idle);
}

// ---------------------------------------------------------------- a received application

TEST_F(WaitingTest, ApplicationPanelTexts)
{
    // Code and time become the panel lines: 00 leaves the handicap to the computer, KS is nigiri,
    // S1 and K1 give the colours, S3 and K9 stones placed by one side; minutes show in full-width
    // digits with a time-over line, while 00 and NH show no such line.
    const struct {
        const char16_t *code;
        const char16_t *time;
        QStringList lines;
    } cases[] = {
        {u"00", u"30", {u"佐藤 ２級より対局の申し込みがあります。"_qs, u"手合い：コンピュータが決定します。"_qs,
                        u"持時間：３０分"_qs, u"時間切れ処理：即負け終了です。"_qs}},
        {u"KS", u"00", {u"佐藤 ２級より対局の申し込みがあります。"_qs, u"手合い：にぎりです。"_qs, u"持時間：制限なし"_qs}},
        {u"S1", u"NH", {u"佐藤 ２級より対局の申し込みがあります。"_qs, u"手合い：あなたが白です。"_qs, u"持時間：NHK方式"_qs}},
        {u"K1", u"10", {u"佐藤 ２級より対局の申し込みがあります。"_qs, u"手合い：あなたが黒です。"_qs, u"持時間：１０分"_qs,
                        u"時間切れ処理：即負け終了です。"_qs}},
        {u"S3", u"50", {u"佐藤 ２級より対局の申し込みがあります。"_qs, u"手合い：相手が３子置きです。"_qs, u"持時間：５０分"_qs,
                        u"時間切れ処理：即負け終了です。"_qs}},
        {u"K9", u"20", {u"佐藤 ２級より対局の申し込みがあります。"_qs, u"手合い：あなたが９子置きです。"_qs, u"持時間：２０分"_qs,
                        u"時間切れ処理：即負け終了です。"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        Lobby &l = applied(QString::fromUtf16(c.code), 19, QString::fromUtf16(c.time));
        // One application raises applicationArrived once.
        EXPECT_EQ(arrivals, 1);
        EXPECT_EQ(l.table(1).status, u"申込有");
        EXPECT_EQ(l.table(1).statusColour, StatusColour::Red);
        EXPECT_TRUE(l.conditionsPanelShown());
        EXPECT_EQ(l.conditionsLines(), c.lines);
        EXPECT_EQ(l.negotiation().opponentId, u"abc00002");
        EXPECT_EQ(l.negotiation().opponentPoints, 2150);
        // The tick keeps running while the panel waits for an answer.
        EXPECT_TRUE(l.tickRunning());
    }
}

TEST_F(WaitingTest, ApplicationsThatAreNotTaken)
{
    const struct {
        const char *name;
        const char16_t *line;
    } cases[] = {
        {"the sender is not the member the conditions name", u"鈴木 10級:/CONDITION@abc00002;佐藤;２級;2150;00;30;BB"},
        {"a sender whose name holds the applicant's", u"佐藤 ２級x:/CONDITION@abc00002;佐藤;２級;2150;00;30;BB"},
        {"a bad code", u"佐藤 ２級:/CONDITION@abc00002;佐藤;２級;2150;Z9;30;BB"},
        {"a missing field", u"佐藤 ２級:/CONDITION@abc00002;佐藤;２級;2150;00;30"},
        {"a change is no application", u"佐藤 ２級:CHG@abc00002;佐藤;２級;2150;00;30;BB"},
        {"a server line", u"/CONDITION@abc00002;佐藤;２級;2150;00;30;BB"},
    };
    // The sender's label must equal the applicant's name, a space and his grade from the line; the
    // code must be valid, all seven fields present, the keyword CONDITION and the line relayed by
    // a member; otherwise the waiting is left as it was.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Lobby &l = waiting();
        serverSends({QString::fromUtf16(c.line)});
        ticks(1);
        timers.advance(Lobby::kApplicationTimerMs);
        EXPECT_EQ(l.application(), Lobby::Application::None);
        EXPECT_FALSE(l.conditionsPanelShown());
        EXPECT_EQ(l.table(1).status, u"待状態");
    }
    // Not waiting yet (the club has not confirmed the table): the line is passed by.
    Lobby &l = openRoom();
    l.clickTable(1);
    ticks(1);
    serverSends({u"佐藤 ２級:/CONDITION@abc00002;佐藤;２級;2150;00;30;BB"_qs});
    ticks(1);
    // The waiting is only Sent here, so the application is not taken.
    EXPECT_EQ(l.application(), Lobby::Application::None);
}

TEST_F(WaitingTest, TheRestOfABatchWaitsForTheApplication)
{
    Lobby &l = waiting();
    // The application and a table line arrive in one batch.
    serverSends({kSato + u":/CONDITION@abc00002;佐藤;２級;2150;00;30;BB"_qs, u"005wait*abc000032150::鈴木 10級:1"_qs});
    ticks(1);
    EXPECT_EQ(l.application(), Lobby::Application::Answering);
    EXPECT_TRUE(l.applicationTimerRunning());
    // The first tick takes only the application and holds the table line back.
    EXPECT_EQ(l.table(5).status, TableRow::kVacant);
    ticks(1);
    // The next tick handles the held line.
    EXPECT_EQ(l.table(5).status, u"対局待");
}

TEST_F(WaitingTest, TheApplicantLeavingBeforeTheAnswer)
{
    Lobby &l = applied(u"S3"_qs);
    // The applicant's CHANNELOUT* before any answer drops the application but keeps the member's
    // waiting confirmed, with no reload.
    serverSends({kSato + u":/CHANNELOUT*"_qs});
    ticks(1);
    EXPECT_FALSE(l.conditionsPanelShown());
    EXPECT_EQ(l.application(), Lobby::Application::None);
    EXPECT_EQ(l.waitState(), Lobby::WaitState::Confirmed);
    EXPECT_EQ(l.table(1).status, u"待状態");
    EXPECT_EQ(reloads, 0);
}

// ---------------------------------------------------------------- answering

TEST_F(WaitingTest, AcceptingByKind)
{
    // The acceptance is OK@, the member's id, the opponent's name and grade joined without a
    // space, then a semicolon and the codes: for 00 the club's answer minus its first code
    // (teaiS3K3K00 gives K3K00), for fixed codes 00K00, and for KS the drawn code followed by K65.
    const struct {
        const char16_t *code;
        int board;
        const char16_t *teai;     // the club's decision after "/TEAIGIME", or null
        QString acceptancePattern; // the acceptance ("%1": the drawn code), or "NO"
        QString heading;
    } cases[] = {
        {u"00", 19, u"teaiS3K3K00", u"OK@abc00001佐藤２級;K3K00"_qs, u"コンピュータ判定の結果手合いは次の通りです。"_qs},
        {u"00", 13, u"teaiS1K1K65", u"OK@abc00001佐藤２級;K1K65"_qs, u"コンピュータ判定の結果手合いは次の通りです。"_qs},
        {u"S3", 19, nullptr, u"OK@abc00001佐藤２級;00K00"_qs, {}},
        {u"K1", 19, nullptr, u"OK@abc00001佐藤２級;00K00"_qs, {}},
        {u"KS", 19, nullptr, u"OK@abc00001佐藤２級;%1K65"_qs, u"にぎりの結果手合いは次の通りです。"_qs},
        {u"S4", 13, nullptr, u"OK@abc00001佐藤２級;00K00"_qs, {}},
        // Handicaps the board cannot take are refused at once.
        {u"S5", 13, nullptr, u"NO佐藤２級"_qs, {}},
        {u"K2", 21, nullptr, u"NO佐藤２級"_qs, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString() + " on " + std::to_string(c.board));
        Lobby &l = applied(QString::fromUtf16(c.code), c.board);
        // Codes the board cannot take (S5 on 13 lines, K2 on 21) are refused as soon as the
        // application comes, and the table is released three ticks later.
        if (c.acceptancePattern == u"NO佐藤２級") {
            EXPECT_EQ(sent(), QStringList{c.acceptancePattern});
            ticks(3);
            EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
            EXPECT_EQ(reloads, 1);
            continue;
        }
        // Accepting stops the tick and starts the answer timer.
        l.acceptApplication();
        EXPECT_FALSE(l.tickRunning());
        EXPECT_TRUE(l.answerTimerRunning());
        if (c.teai) {
            // With 00 the lobby first asks the club and waits in the Answer state.
            EXPECT_EQ(sent(), QStringList{u"/TEAIGIME27102150"_qs});
            EXPECT_EQ(l.answerWait(), Lobby::AnswerWait::Answer);
            serverSends({QString::fromUtf16(c.teai)});
            ticks(1);
        }
        const QStringList lines = sent();
        ASSERT_EQ(lines.size(), 1);
        const QString drawn = l.negotiation().opponentCode;
        // For KS the expected line is filled in with the code the lobby drew.
        EXPECT_EQ(lines[0], c.acceptancePattern.contains(u"%1") ? c.acceptancePattern.arg(drawn) : c.acceptancePattern);
        EXPECT_EQ(l.answerWait(), Lobby::AnswerWait::OkSent);
        EXPECT_EQ(l.resultPanelShown(), !c.heading.isEmpty());
        if (!c.heading.isEmpty()) {
            EXPECT_EQ(l.resultLines().value(0), c.heading);
        }

        // "OKACK" from the opponent, then four ticks to the game.
        serverSends({kSato + u":OKACK"_qs});
        ticks(1);
        EXPECT_EQ(l.answerWait(), Lobby::AnswerWait::Acknowledged);
        ticks(3);
        EXPECT_FALSE(game);
        // The fourth tick after the one that took OKACK opens the game and sends the FIGHT line
        // for the board.
        ticks(1);
        ASSERT_TRUE(game);
        EXPECT_EQ(sent(), QStringList{wire::FightLine(c.board)});
        EXPECT_EQ(game->boardSize, c.board);
        // Each side's code mirrors the other's.
        EXPECT_EQ(game->opponentCode, wire::codes::Mirror(game->ownCode));
        EXPECT_EQ(game->opponentId, u"abc00002");
        EXPECT_EQ(game->opponentName, u"佐藤");
        // The waiting side is tagged with $ and the applicant with a backslash, the reverse of the
        // applicant's own setup.
        EXPECT_EQ(game->ownTag, u'$');
        EXPECT_EQ(game->opponentTag, u'\\');
        EXPECT_EQ(game->time, u"30");
        EXPECT_EQ(game->timeOver, u"BB");
        EXPECT_TRUE(game->newGame);
        // With a fixed code the game keeps the application's code with K00.
        if (c.teai == nullptr && QStringView(c.code) != u"KS") {
            EXPECT_EQ(game->ownCode, QString::fromUtf16(c.code));
            EXPECT_EQ(game->komi, u"K00");
        }
        EXPECT_FALSE(l.answerTimerRunning());
    }
}

TEST_F(WaitingTest, TheAnswerTimerTakesOnlyTheOpponent)
{
    const struct {
        const char *name;
        const char16_t *line;
        bool acknowledged;
    } cases[] = {
        {"the opponent", u"佐藤 ２級:OKACK", true},
        {"a sender whose name holds his", u"佐藤 ２級x:OKACK", false},
        {"a sender inside his name", u"藤 ２級:OKACK", false},
        {"the keyword later in the text", u"佐藤 ２級:well OKACK", false},
        {"the club's line", u"OKACK", false},
        {"a table line", u"005wait*abc000032150::鈴木 10級:1", false},
    };
    // Only a line whose sender equals the applicant's label exactly and whose text starts with
    // OKACK counts; the club's own OKACK and table lines do not.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Lobby &l = applied(u"S3"_qs);
        l.acceptApplication();
        sent();
        serverSends({QString::fromUtf16(c.line)});
        ticks(1);
        EXPECT_EQ(l.answerWait(), c.acknowledged ? Lobby::AnswerWait::Acknowledged : Lobby::AnswerWait::OkSent);
    }
}

TEST_F(WaitingTest, AnApplicantNamedLikeAKeyword)
{
    // "NOGUCHI" is a name, not a refusal; his "OKACK" is what counts.
    Lobby &l = waiting();
    serverSends({u"NOGUCHI 初段:/CONDITION@abc00009;NOGUCHI;初段;2100;S2;30;BB"_qs});
    ticks(1);
    timers.advance(Lobby::kApplicationTimerMs);
    l.acceptApplication();
    // The name and grade are joined without the space, as NOGUCHI初段.
    EXPECT_EQ(sent(), QStringList{u"OK@abc00001NOGUCHI初段;00K00"_qs});
    serverSends({u"NOGUCHI 初段:OKACK"_qs});
    ticks(1);
    EXPECT_EQ(l.answerWait(), Lobby::AnswerWait::Acknowledged);
    // A name that begins with NO is not read as a refusal, so nothing is released.
    EXPECT_EQ(reloads, 0);
}

TEST_F(WaitingTest, RefusalsAndTimeOutsDuringTheAnswer)
{
    const struct {
        const char *name;
        const char16_t *line; // null: nothing comes
        int ticks;
        const char16_t *shown;
    } cases[] = {
        {"refused", u"佐藤 ２級:NO", 1, u"対局が受け入れられませんでしたので、対局表示画面に戻ります。"},
        {"refused with a reason", u"佐藤 ２級:NO/MSG都合が悪くなりました", 1,
         u"対局が受け入れられませんでしたので、対局表示画面に戻ります。理由は以下の通りです。\n都合が悪くなりました"},
        {"the opponent left", u"佐藤 ２級:/CHANNELOUT*", 1, u"相手からの反応がありませんので中止します。"},
        {"no answer", nullptr, 30, u"相手からの反応がありませんので中止します。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Lobby &l = applied(u"S3"_qs);
        l.acceptApplication();
        sent();
        if (c.line)
            serverSends({QString::fromUtf16(c.line)});
        // Every tick but the last passes with no reload, so the release comes exactly on tick
        // c.ticks: the first tick after a line, the thirtieth when nothing comes.
        ticks(c.ticks - 1);
        EXPECT_EQ(reloads, 0);
        ticks(1);
        // A /MSG part puts its reason in the dialog after a newline.
        EXPECT_EQ(dialogs.shown, QStringList{QString::fromUtf16(c.shown)});
        EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
        EXPECT_EQ(reloads, 1);
        EXPECT_FALSE(l.answerTimerRunning());
    }
}

TEST_F(WaitingTest, RefusingWithAReason)
{
    const struct {
        const char *name;
        const char16_t *file;   // "noriyuu.txt" before, or null
        int chosen;             // -1 none
        const char16_t *typed;
        const char16_t *line;
        const char16_t *fileAfter;
    } cases[] = {
        {"defaults written", nullptr, 1, u"", u"NO佐藤２級/MSG約束した方を待っていますので申し訳ありません。",
         u"ちょっとレベルが違いそうなので申し訳ありません。\r\n約束した方を待っていますので申し訳ありません。\r\n"
         u"申し訳ありませんが自分の希望に合いません。\r\n"},
        {"typed reason appended", u"忙しい\r\n\r\n眠い", -1, u"都合が悪くなりました",
         u"NO佐藤２級/MSG都合が悪くなりました", u"忙しい\r\n\r\n眠い\r\n都合が悪くなりました\r\n"},
        {"typed wins over the chosen line", u"忙しい\r\n", 0, u"都合が悪くなりました",
         u"NO佐藤２級/MSG都合が悪くなりました", u"忙しい\r\n都合が悪くなりました\r\n"},
        {"no reason", u"忙しい\r\n", -1, u"", u"NO佐藤２級", u"忙しい\r\n"},
    };
    // With no file the three default reasons are offered and written back; a typed reason wins
    // over a chosen line and is added at the end, and a last line without CRLF gets one before it;
    // blank lines stay, and with no reason the file is left alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file)
            files.writeAll(files::NoReason, QString::fromUtf16(c.file));
        else
            files.remove(files::NoReason);
        Lobby &l = applied(u"S3"_qs);
        // Refusing opens the reason panel and stops the tick.
        l.refuseApplication();
        EXPECT_FALSE(l.tickRunning());
        ASSERT_TRUE(l.reasonPanelShown());
        if (!c.file) {
            EXPECT_EQ(l.reasons(), lobbytext::kDefaultReasons);
        }
        if (c.chosen >= 0)
            l.chooseReason(c.chosen);
        l.setReasonText(QString::fromUtf16(c.typed));
        l.sendRefusal();
        EXPECT_EQ(sent(), QStringList{QString::fromUtf16(c.line)});
        EXPECT_TRUE(l.pointerBusy());
        // Two ticks pass with nothing sent; the third releases the table.
        ticks(2);
        EXPECT_EQ(sent(), QStringList{});
        ticks(1);
        EXPECT_EQ(sent(), QStringList{u"/CHANNELOUT*"_qs});
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(files.readAll(files::NoReason), QString::fromUtf16(c.fileAfter));
    }
}

TEST_F(WaitingTest, ClosingTheReasonPanelReturnsToTheConditions)
{
    Lobby &l = applied(u"S3"_qs);
    l.refuseApplication();
    l.acceptApplication(); // not while the reason panel shows
    EXPECT_EQ(sent(), QStringList{});
    // Closing the reason panel brings back the conditions panel, so accept works again.
    l.closeReasonPanel();
    EXPECT_TRUE(l.conditionsPanelShown());
    l.acceptApplication();
    EXPECT_EQ(sent(), QStringList{u"OK@abc00001佐藤２級;00K00"_qs});
}

TEST_F(WaitingTest, CasualProposedIsAskedFirst)
{
    dialogs.answers = {true};
    Lobby &l = waiting();
    // CONDITION* marks a casual proposal, which is asked about before the panel shows.
    serverSends({kSato + u":/CONDITION*@abc00002;佐藤;２級;2150;S3;30;BB"_qs});
    ticks(1);
    timers.advance(Lobby::kApplicationTimerMs);
    EXPECT_EQ(dialogs.shown, QStringList{u"手合いが違いすぎますので、楽番対局となります。よろしいですか？"_qs});
    EXPECT_TRUE(l.negotiation().casualConfirmed);
    EXPECT_TRUE(l.conditionsPanelShown());

    dialogs.answers = {false};
    Lobby &m = waiting();
    serverSends({kSato + u":/CONDITION*@abc00002;佐藤;２級;2150;S3;30;BB"_qs});
    ticks(1);
    timers.advance(Lobby::kApplicationTimerMs);
    // Saying no answers NO with the joined label at once, and no panel shows.
    EXPECT_EQ(sent(), QStringList{u"NO佐藤２級"_qs});
    EXPECT_FALSE(m.conditionsPanelShown());
}

TEST_F(WaitingTest, ChangeHandsOverAsCounterProposer)
{
    Lobby &l = applied(u"S3"_qs, 13, u"40"_qs);
    // Change hands the application's code, time, time-over field and board to the match
    // conditions, with the member as counter proposer and the waiting side's tags.
    l.changeApplication();
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->role, MatchSetup::Role::CounterProposer);
    EXPECT_EQ(setup->ownCode, u"S3");
    EXPECT_EQ(setup->time, u"40");
    EXPECT_EQ(setup->timeOver, u"BB");
    EXPECT_EQ(setup->boardSize, 13);
    EXPECT_EQ(setup->opponentId, u"abc00002");
    EXPECT_EQ(setup->ownTag, u'$');
    EXPECT_EQ(setup->opponentTag, u'\\');
    EXPECT_FALSE(l.tickRunning());
}

TEST_F(WaitingTest, DecisionsOutOfTurnAreIgnored)
{
    // A "teai" before "ＯＫ", one naming a code the board cannot take, and
    // one whose codes do not mirror each other change nothing.
    Lobby &l = applied(u"00"_qs, 13);
    // A teai that arrives before the member accepts is ignored.
    serverSends({u"teaiS3K3K00"_qs});
    ticks(1);
    EXPECT_TRUE(l.conditionsPanelShown());
    l.acceptApplication();
    sent();
    serverSends({u"teaiS6K6K00"_qs, u"teaiS2S2K00"_qs});
    ticks(2);
    // Both decisions leave the lobby waiting in Answer with nothing sent.
    EXPECT_EQ(l.answerWait(), Lobby::AnswerWait::Answer);
    EXPECT_EQ(sent(), QStringList{});
}

// ---------------------------------------------------------------- tournament rooms

TEST_F(WaitingTest, TournamentRoomsNegotiateInTheLobby)
{
    room.tournamentTimeMinutes = 30;
    room.tournamentTimeKind = u"CC"_qs; // as room entry reads the notice's "30B"
    // The applicant: "/CONDITION" with the handicap by grades, then the acceptance.
    identity.gradeText = QStringLiteral("三段");
    Lobby &a = applyAt({}, QStringLiteral("mm"));
    // An extra tick lets the application go out before the grant arrives.
    ticks(1);
    sent();
    serverSends({u"/CHANNELIN:002;101;山田 三段"_qs});
    ticks(1);
    // In a tournament room the applicant sends its own CONDITION: id, short name, grade, points,
    // K4 by grades, and the room's 30 minutes and CC.
    EXPECT_EQ(sent(), QStringList{u"/CONDITION@abc00001;山田;三段;2710;K4;30;CC"_qs});
    EXPECT_EQ(a.answerWait(), Lobby::AnswerWait::Answer);
    // The opponent's OK is answered with OKACK, and the result lines show S4 by grades with no
    // komi.
    serverSends({kSato + u":OK@abc00002山田三段;00K00"_qs});
    ticks(1);
    EXPECT_EQ(sent(), QStringList{u"OKACK"_qs});
    EXPECT_EQ(a.answerWait(), Lobby::AnswerWait::Accepted);
    EXPECT_EQ(a.resultLines(), (QStringList{u"対局が受け入れられました。ハンディ判定の結果手合いは次の通りです。"_qs,
                                            u"手合い：相手が４子置です。"_qs, u"コ　ミ：なし。（ジゴ白勝ち）"_qs}));
    // Four ticks later the game opens with S4 and the applicant's backslash tag, and the line sent
    // is /FIGHT.
    ticks(4);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->ownCode, u"S4");
    EXPECT_EQ(game->ownTag, u'\\');
    EXPECT_EQ(sent(), QStringList{u"/FIGHT"_qs});

    // The waiting member: a question, then the acceptance by grades.
    dialogs.answers = {true};
    Lobby &w = waiting(19, QStringLiteral("mm"));
    serverSends({kSato + u":/CONDITION@abc00002;佐藤;２級;2150;KS;30;BB"_qs});
    ticks(1);
    timers.advance(Lobby::kApplicationTimerMs);
    // The waiting member is asked by a dialog instead of the panel; yes accepts with K4K00 by
    // grades even though the applicant proposed KS.
    EXPECT_EQ(dialogs.shown, QStringList{u"佐藤 ２級より対局の申し込みがあります。よろしいですか？"_qs});
    EXPECT_EQ(sent(), QStringList{u"OK@abc00001佐藤２級;K4K00"_qs});
    EXPECT_EQ(w.resultLines().value(0), u"ハンディ判定の結果手合いは次の通りです。");
    EXPECT_EQ(w.negotiation().ownCode, u"S4");

    dialogs.answers = {false};
    waiting(19, QStringLiteral("mm"));
    serverSends({kSato + u":/CONDITION@abc00002;佐藤;２級;2150;KS;30;BB"_qs});
    ticks(1);
    timers.advance(Lobby::kApplicationTimerMs);
    // Saying no answers NO with the joined label.
    EXPECT_EQ(sent(), QStringList{u"NO佐藤２級"_qs});
}

// ---------------------------------------------------------------- resuming an adjourned game

TEST_F(WaitingTest, ResumingOffersTheAdjournedGamesOfThisRoomAndPostsAtOnce)
{
    Lobby &none = openRoom();
    // With no adjourned game the Resume wish is not offered, and choosing it leaves NoWish.
    EXPECT_FALSE(none.resumeOffered());
    none.openWishPanel();
    none.chooseWish(Lobby::Resume);
    EXPECT_EQ(none.wish(), Lobby::NoWish);

    const auto keep = [&](const QString &file, const QString &opponent, int board) {
        SavedGame g;
        g.opponent = opponent;
        g.own = u"山田 三段"_qs;
        g.boardSize = board;
        files.writeAll(file, AdjournedGameText(g));
    };
    keep(files::AdjournedGame1, u"佐藤 ２級"_qs, 19);
    keep(files::AdjournedGame2, u"鈴木 初段"_qs, 13); // no resumption on 13 lines
    keep(files::AdjournedGame3, u"田中 五段"_qs, 21);
    Lobby &l = openRoom();
    ASSERT_TRUE(l.resumeOffered());
    l.openWishPanel();
    // Only the games on 19 and 21 lines are listed in the gr room.
    EXPECT_EQ(l.adjournedGames(), (QStringList{u"佐藤 ２級"_qs, u"田中 五段"_qs}));
    l.chooseWish(Lobby::Resume);
    l.postWithWish(); // no game chosen: the panel stays
    EXPECT_EQ(dialogs.shown.value(0), u"打掛け棋譜を選択して下さい。"_qs);
    EXPECT_TRUE(l.wishPanelShown());
    EXPECT_EQ(l.waitState(), Lobby::WaitState::Idle);
    // Choosing a game closes the panel and posts at once.
    l.chooseAdjourned(0);
    EXPECT_FALSE(l.wishPanelShown());
    EXPECT_TRUE(l.resuming());
    // The table label names the opponent with the name and grade joined.
    EXPECT_EQ(l.table(1).firstLabel, u"山田 打掛再開待(対佐藤２級)"_qs);
    EXPECT_EQ(sent(), QStringList{u"/LOBYOUT@abc00001"_qs});
    ticks(1);
    // The club is told whom the waiting is for.
    EXPECT_EQ(sent(), QStringList{u"/001;山田 三段;佐藤 ２級"_qs});
    // The agreed game keeps the chosen file for the resumed game.
    EXPECT_EQ(l.agreedGame().resumeFile, files::AdjournedGame1);

    // Outside the general room a game on 21 lines is not offered.
    Lobby &club = openRoom(u"sp"_qs);
    club.openWishPanel();
    // In sp only the 19-line game remains.
    EXPECT_EQ(club.adjournedGames(), QStringList{u"佐藤 ２級"_qs});
}

} // namespace
} // namespace kobanza::testing
