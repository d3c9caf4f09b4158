// An adjourned game resumed through the real kobanza-club over loopback
// TCP: the waiting member names the game from his files ("打掛再開"), the
// opponent applies from his own file of the same game, both lobbies settle
// it and open the game windows, which replay the saved moves from both
// files and play on.
#include "club_program.h"

#include "files/file_names.h"
#include "game/game_clock.h"
#include "game/game_window.h"
#include "records/interrupted_games.h"
#include "lobby/lobby.h"
#include "printers.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::TestMember;
using Phase = GameWindow::Phase;

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};

QString display(const TestMember &who)
{
    return who.handle + u' ' + GradeOfPoints(who.points);
}

// One member's program: the lobby, then the game window it opens.
struct Player : ClubProgram {
    FakeClock clock;
    std::unique_ptr<Lobby> lobby;
    std::unique_ptr<GameWindow> window;
    std::optional<AgreedGame> game;

    void openLobby()
    {
        lobby = std::make_unique<Lobby>(link, files, timers, dialogs, identity, room);
        QObject::connect(lobby.get(), &Lobby::openGame, [this](const AgreedGame &g) { game = g; });
        lobby->activate();
    }
    // The switcher's part: the game window replaces the lobby.
    void settle()
    {
        if (game && !window) {
            lobby.reset();
            window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock},
                                                  MakeGameSetup(*game, identity, room));
            window->start();
        }
    }
};

// Half a second for every program.
void step(const QList<Player *> &players)
{
    for (Player *p : players) {
        p->timers.advance(GameWindow::kTickMs);
        p->settle();
    }
}

bool until(const std::function<bool()> &done, const QList<Player *> &players)
{
    return PumpUntil(done, [&] { step(players); });
}

// The same game as each player kept it: 山田 black, 佐藤 white, seen from
// each side of the board.
SavedGame adjourned(bool black)
{
    const QString yamada = display(kYamada);
    const QString sato = display(kSato);
    SavedGame g;
    g.opponent = black ? sato : yamada;
    g.own = black ? yamada : sato;
    g.ownCode = black ? u"KK"_qs : u"SS"_qs;
    g.komi = u"K65"_qs;
    g.time = u"30"_qs;
    g.opponentClock = 1500;
    g.ownRemaining = black ? 1400 : 1500;
    g.clocksKnown = true;
    // Passes in the middle and at the end are saved too (never two in a
    // row: those begin the count).
    const auto B = StoneColour::Black;
    const auto W = StoneColour::White;
    const std::optional<BoardPoint> pass;
    const QList<std::pair<StoneColour, std::optional<BoardPoint>>> moves{
        {B, BoardPoint{4, 4}}, {W, BoardPoint{16, 16}}, {B, BoardPoint{4, 16}}, {W, BoardPoint{16, 4}},
        {B, BoardPoint{10, 10}}, {W, pass}, {B, BoardPoint{3, 3}}, {W, pass}};
    for (const auto &[c, p] : moves)
        g.moves.append(p ? Move::stone(c, black ? *p : TurnedPoint(*p, 19)) : Move::pass(c));
    return g;
}

class ResumeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(club.start({kYamada, kSato}));
        yamada.files.writeAll(files::AdjournedGame2, AdjournedGameText(adjourned(true)));
        sato.files.writeAll(files::AdjournedGame1, AdjournedGameText(adjourned(false)));
        for (auto [p, who] : {std::pair{&yamada, kYamada}, std::pair{&sato, kSato}}) {
            ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
            ASSERT_TRUE(p->signOn(club.gamePort, who, u"gr"_qs));
            p->openLobby();
        }
        ASSERT_TRUE(until([&] {
            return yamada.lobby->entrants().size() == 2 && sato.lobby->entrants().size() == 2;
        }, all));
    }

    ClubProcess club;
    Player yamada, sato;
    QList<Player *> all{&yamada, &sato};
};

TEST_F(ResumeEndToEnd, AnAdjournedGameIsResumedFromBothPlayersFiles)
{
    // 佐藤 waits to resume the game with 山田.
    ASSERT_TRUE(sato.lobby->resumeOffered());
    sato.lobby->openWishPanel();
    EXPECT_EQ(sato.lobby->adjournedGames(), QStringList{display(kYamada)});
    sato.lobby->chooseWish(Lobby::Resume);
    sato.lobby->postWithWish(); // nothing chosen yet
    EXPECT_EQ(sato.dialogs.shown.value(0), u"打掛け棋譜を選択して下さい。"_qs);
    EXPECT_TRUE(sato.lobby->wishPanelShown());
    sato.lobby->chooseAdjourned(0);
    ASSERT_TRUE(until(
        [&] {
            return sato.lobby->waitState() == Lobby::WaitState::Confirmed
                && yamada.lobby->table(1).firstLabel.contains(u"打掛再開"_qs);
        },
        all));
    EXPECT_EQ(sato.lobby->table(1).firstLabel, u"佐藤 打掛再開待(対"_qs + QString(display(kYamada)).remove(u' ') + u')');
    EXPECT_EQ(yamada.lobby->table(1).firstLabel, u"佐藤 打掛再開(対"_qs + display(kYamada) + u')');

    // 山田 applies from his own file; 佐藤 agrees.
    sato.dialogs.answers = {true};
    yamada.lobby->clickTable(1);
    ASSERT_TRUE(until([&] { return yamada.window && sato.window; }, all))
        << yamada.dialogs.shown.join(u'|').toStdString() << " / " << sato.dialogs.shown.join(u'|').toStdString();
    EXPECT_TRUE(sato.dialogs.shown.contains(u"山田 殿より打掛け再開の申し込みがあります。よろしいですか？"_qs));
    EXPECT_EQ(yamada.game->resumeFile, files::AdjournedGame2);
    EXPECT_EQ(sato.game->resumeFile, files::AdjournedGame1);

    // Both boards come back to the saved position; 山田, on turn with
    // nothing left to place, plays on.
    ASSERT_TRUE(until([&] { return !yamada.window->replaying() && !sato.window->replaying(); }, all));
    EXPECT_EQ(yamada.window->board().moves(), adjourned(true).moves);
    EXPECT_EQ(sato.window->board().moves(), adjourned(false).moves);
    EXPECT_EQ(yamada.window->phase(), Phase::Playing);
    ASSERT_TRUE(yamada.window->myTurn());
    EXPECT_FALSE(sato.window->myTurn());
    EXPECT_EQ(sato.window->turnText(), u"並べ終わりました。相手の手番です。"_qs);
    EXPECT_EQ(sato.window->gameClock().ownRemaining(), 1500);

    yamada.window->clickBoard({9, 9});
    yamada.window->clickBoard({9, 9});
    ASSERT_TRUE(until([&] { return sato.window->board().moveNumber() == 9 && !yamada.window->awaitingAck(); },
                      all));
    EXPECT_EQ(sato.window->board().stoneAt({11, 11}), StoneColour::Black);

    // The game ends: both files of the game go.
    sato.dialogs.answers = {true};
    sato.window->resign();
    ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Over; }, all));
    EXPECT_FALSE(yamada.files.exists(files::AdjournedGame2));
    EXPECT_FALSE(sato.files.exists(files::AdjournedGame1));
}

TEST_F(ResumeEndToEnd, AMemberWithoutTheGameCannotApplyToResumeIt)
{
    // 山田 keeps an adjourned game, but not one with 佐藤.
    SavedGame other = adjourned(true);
    other.opponent = u"鈴木 10級"_qs;
    yamada.files.remove(files::AdjournedGame2);
    yamada.files.writeAll(files::AdjournedGame3, AdjournedGameText(other));
    sato.lobby->openWishPanel();
    sato.lobby->chooseAdjourned(0);
    ASSERT_TRUE(until([&] { return yamada.lobby->table(1).firstLabel.contains(u"打掛再開"_qs); }, all));
    yamada.lobby->clickTable(1);
    EXPECT_EQ(yamada.dialogs.shown.value(0), u"打掛けの相手が違います。"_qs);
    EXPECT_EQ(yamada.lobby->applyState(), Lobby::ApplyState::Idle);
    yamada.files.remove(files::AdjournedGame3);
    yamada.lobby->clickTable(1);
    EXPECT_EQ(yamada.dialogs.shown.value(1), u"打掛け棋譜の保存がありません。"_qs);
}

// A rated ranking game whose two players both lose their lines in the
// middle: the club keeps the game, both sign on again, and each game
// window sits down at the table again, takes the club's copy of the moves
// and plays on from it.
class InterruptedEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(club.start({kYamada, kSato}));
        for (auto [p, who] : {std::pair{&yamada, kYamada}, std::pair{&sato, kSato}})
            ASSERT_NO_FATAL_FAILURE(signOn(*p, who));
    }
    void signOn(Player &p, const TestMember &who)
    {
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        ASSERT_TRUE(p.signOn(club.gamePort, who, u"ra"_qs));
        // Names go by handle and grade in the ranking room, then the rank.
        p.identity.handleName = rankingName(who);
        p.identity.gradeText = rank(who);
    }
    static QString rankingName(const TestMember &who) { return who.handle + GradeOfPoints(who.points); }
    static QString rank(const TestMember &who) { return who.id == kYamada.id ? u"1位"_qs : u"2位"_qs; }
    bool waitFor(Player &p, const QString &text)
    {
        return p.waitLine(text, [&] { step(all); });
    }
    // The window the switcher would open for this member's side of the game.
    void open(Player &p, bool black, bool continued)
    {
        AgreedGame g;
        g.ownCode = black ? u"KK"_qs : u"SS"_qs;
        g.opponentCode = black ? u"SS"_qs : u"KK"_qs;
        g.komi = u"K65"_qs;
        g.time = u"30"_qs;
        g.timeOver = u"BB"_qs;
        const TestMember &other = black ? kSato : kYamada;
        g.opponentId = other.id;
        g.opponentName = rankingName(other);
        g.opponentGrade = rank(other);
        g.ownTag = black ? u'$' : u'\\';
        g.opponentTag = black ? u'\\' : u'$';
        g.newGame = !continued;
        g.continueFromServer = continued;
        p.files.writeInt(files::GameInProgress, 5);
        p.game = g;
        p.window.reset();
        p.settle();
    }
    void play(Player &mover, Player &other, BoardPoint at)
    {
        const int before = other.window->board().moveNumber();
        ASSERT_TRUE(mover.window->myTurn());
        mover.window->clickBoard(at);
        mover.window->clickBoard(at);
        ASSERT_TRUE(until([&] {
            return other.window->board().moveNumber() == before + 1 && !mover.window->awaitingAck();
        }, all));
    }

    ClubProcess club;
    Player yamada, sato;
    QList<Player *> all{&yamada, &sato};
};

TEST_F(InterruptedEndToEnd, ARankingGameBothLinesLeftGoesOnFromTheClubsCopy)
{
    yamada.link.sendMessage(u"/5;山田"_qs);
    ASSERT_TRUE(waitFor(yamada, u"/CHANNELIN:001"_qs));
    sato.link.sendMessage(u"/5;佐藤"_qs);
    ASSERT_TRUE(waitFor(sato, u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(club::testing::AgreeGame(yamada, sato));
    yamada.link.sendMessage(u"/FIGHT"_qs);
    sato.link.sendMessage(u"/FIGHT"_qs);
    ASSERT_TRUE(waitFor(sato, u"005fight"_qs));
    open(yamada, true, false);
    open(sato, false, false);
    for (int i = 1; i <= 6; ++i) {
        ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {i, 3}));
        ASSERT_NO_FATAL_FAILURE(play(sato, yamada, {i, 5}));
    }
    ASSERT_NO_FATAL_FAILURE(play(yamada, sato, {10, 10}));
    const QList<Move> satoBefore = sato.window->board().moves();
    const QList<Move> yamadaBefore = yamada.window->board().moves();
    ASSERT_EQ(satoBefore.size(), 13);

    // Both programs end in the middle of the game: each keeps its report.
    sato.window.reset();
    yamada.window.reset();
    sato.link.closeServer();
    yamada.link.closeServer();
    for (Player *p : all)
        ASSERT_TRUE(p->files.exists(files::InterruptedGame));

    ASSERT_NO_FATAL_FAILURE(signOn(yamada, kYamada));
    ASSERT_NO_FATAL_FAILURE(signOn(sato, kSato));
    open(sato, false, true);
    open(yamada, true, true);
    ASSERT_TRUE(until([&] {
        return sato.window->board().moveNumber() == 13 && yamada.window->board().moveNumber() == 13
               && !sato.files.exists(files::InterruptedGame) && !yamada.files.exists(files::InterruptedGame);
    }, all));
    EXPECT_EQ(sato.window->board().moves(), satoBefore);
    EXPECT_EQ(yamada.window->board().moves(), yamadaBefore);
    EXPECT_TRUE(sato.window->myTurn());
    EXPECT_FALSE(yamada.window->myTurn());
    ASSERT_NO_FATAL_FAILURE(play(sato, yamada, {9, 9}));
    EXPECT_EQ(yamada.window->board().stoneAt({11, 11}), StoneColour::White);
    EXPECT_EQ(yamada.window->phase(), Phase::Playing);
    EXPECT_EQ(sato.window->phase(), Phase::Playing);
}

} // namespace
} // namespace kobanza::testing
