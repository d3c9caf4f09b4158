#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "link/link.h"
#include "printers.h"
#include "wire/cp932.h"
#include "wire/point_code.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;

namespace {

// The four seats of the pair table, as the club relays their lines.
const QString kSeatSender[4] = {u"山田 三段:"_qs, u"佐藤 ２級:"_qs, u"鈴木 初段:"_qs, u"田中 ５級:"_qs};

int seatIndex(QChar seat) { return seat.unicode() - u'a'; }

// A pair game on fakes: 山田 (a) and 鈴木 (c) against 佐藤 (b) and 田中 (d).
class PairFixture : public ::testing::Test, protected PortsOnFakes {
protected:
    PairFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    // ownCode is the code of this member's pair.
    GameSetup setup(QChar seat, const QString &ownCode = u"KK"_qs)
    {
        const QString names[4] = {u"山田"_qs, u"佐藤"_qs, u"鈴木"_qs, u"田中"_qs};
        const QString grades[4] = {u"三段"_qs, u"２級"_qs, u"初段"_qs, u"５級"_qs};
        const int own = seatIndex(seat);
        const int opponent = (own + 1) % 4;
        GameSetup s;
        s.ownId = u"abc0000"_qs + QString::number(own + 1);
        s.ownName = names[own];
        s.ownGrade = grades[own];
        s.opponentId = u"abc0000"_qs + QString::number(opponent + 1);
        s.opponentName = names[opponent];
        s.opponentGrade = grades[opponent];
        s.ownCode = ownCode;
        s.komi = u"K65"_qs;
        s.time = u"00"_qs;
        s.roomCode = u"gr"_qs;
        s.ownTag = own % 2 == 0 ? u'$' : u'\\';
        s.opponentTag = own % 2 == 0 ? u'\\' : u'$';
        s.pairSeat = seat;
        for (int i = 0; i < 4; ++i) {
            s.pairNames[i] = names[i];
            s.pairGrades[i] = grades[i];
        }
        return s;
    }

    GameWindow &open(GameSetup s, bool pastGreeting = true)
    {
        window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, std::move(s));
        QObject::connect(window.get(), &GameWindow::countingRequested, [this] { ++countings; });
        QObject::connect(window.get(), &GameWindow::toStart, [this] { ++starts; });
        window->start();
        if (pastGreeting) {
            ticks(GameWindow::kGreetingTicks);
            sent();
        }
        return *window;
    }

    void ticks(int n) { timers.advance(qint64(n) * GameWindow::kTickMs); }
    void from(QChar seat, const QString &text)
    {
        receive(kSeatSender[seatIndex(seat)] + text);
        ticks(1);
    }
    // A seat's stone at p; a and c play black, b and d white (a/c took "KK").
    void plays(QChar seat, BoardPoint p, QChar tag = {})
    {
        const bool ac = seatIndex(seat) % 2 == 0;
        const QChar t = tag.isNull() ? (ac ? u'$' : u'\\') : tag;
        from(seat, u"/DATA:"_qs + t + (ac ? u'K' : u'S') + PointCode(p) + u'!');
    }
    void playOwn(BoardPoint p)
    {
        window->clickBoard(p);
        window->clickBoard(p);
    }
    // Rounds of four moves from seat a, this member (seat c) playing his own.
    void rounds(int n)
    {
        for (int i = 1; i <= n; ++i) {
            plays(u'a', {i, 1});
            plays(u'b', {i, 19});
            playOwn({i, 3});
            from(u'd', u"/DOKT0!"_qs);
            plays(u'd', {i, 17});
        }
    }

    std::unique_ptr<GameWindow> window;
    int countings = 0;
    int starts = 0;
};

} // namespace

// Who moves first, who reports the game to the watchers, and when each
// player greets: the pair that moves first after 1 s, the other after 3 s.
TEST_F(PairFixture, OpeningOfEachSeat)
{
    const struct {
        QChar seat;
        QString code;
        QString turn;
        bool reports;
        int greetingTicks;
    } cases[] = {
        {u'a', u"KK"_qs, u"あなたの手番です。"_qs, false, 2},
        {u'c', u"KK"_qs, u"味方の山田さんの手番です。"_qs, false, 2},
        {u'b', u"SS"_qs, u"相手の山田さんの手番です。"_qs, true, 6},
        {u'd', u"SS"_qs, u"相手の山田さんの手番です。"_qs, false, 6},
        // b and d black: seat b opens, then c, d, a.
        {u'a', u"SS"_qs, u"相手の佐藤さんの手番です。"_qs, false, 6},
        {u'c', u"SS"_qs, u"相手の佐藤さんの手番です。"_qs, true, 6},
        {u'b', u"KK"_qs, u"あなたの手番です。"_qs, false, 2},
        // A handicap game: white moves first.
        {u'd', u"K2"_qs, u"相手の山田さんの手番です。"_qs, false, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.seat + u' ' + c.code).toStdString());
        GameWindow &w = open(setup(c.seat, c.code), false);
        EXPECT_EQ(w.caption(), u"ペア碁対局画面"_qs);
        EXPECT_EQ(w.turnText(), c.turn);
        const QStringList first = sent();
        EXPECT_EQ(first.filter(u"/DATA:"_qs).size(), c.reports ? 1 : 0) << first.join(u'|').toStdString();
        ticks(c.greetingTicks - 1);
        EXPECT_TRUE(sent().filter(u"/MSG:"_qs).isEmpty());
        ticks(1);
        EXPECT_EQ(sent(), QStringList{u"/MSG:"_qs + w.setup().ownTag + u"よろしくお願いします。"_qs});
        window.reset();
    }
}

TEST_F(PairFixture, ViewNamesBothPairs)
{
    GameWindow &w = open(setup(u'c'));
    EXPECT_EQ(w.ownSidePanel(), u"鈴木 初段\n山田 三段"_qs);
    EXPECT_EQ(w.otherSidePanel(), u"佐藤 ２級\n田中 ５級"_qs);
}

// A round a, b, c, d seen from seat c: only the move before ours gives us
// the turn and is acknowledged; only the player after us acknowledges ours.
TEST_F(PairFixture, TurnsGoRoundTheFourSeats)
{
    GameWindow &w = open(setup(u'c'));
    plays(u'a', {4, 4});
    EXPECT_EQ(w.board().moveNumber(), 1);
    EXPECT_EQ(w.turnText(), u"相手の佐藤さんの手番です。"_qs);
    EXPECT_TRUE(sent().filter(u"/DOK"_qs).isEmpty());
    // Out of turn: 田中 cannot move before 佐藤.
    plays(u'd', {10, 10});
    EXPECT_EQ(w.board().moveNumber(), 1);
    // Either pair's tag is taken.
    plays(u'b', {16, 16}, u'$');
    EXPECT_EQ(w.board().moveNumber(), 2);
    EXPECT_TRUE(w.myTurn());
    EXPECT_EQ(w.turnText(), u"あなたの手番です。"_qs);
    EXPECT_EQ(sent().filter(u"/DOK"_qs).size(), 1);
    // 佐藤's move again: acknowledged again, not placed twice.
    plays(u'b', {16, 16});
    EXPECT_EQ(w.board().moveNumber(), 2);
    EXPECT_EQ(sent().filter(u"/DOK"_qs).size(), 1);

    playOwn({3, 3});
    EXPECT_EQ(sent().filter(u"/DATA:$K"_qs).size(), 1);
    // Only 田中 answers our move.
    from(u'a', u"/DOKT0!"_qs);
    from(u'b', u"/DOKT0!"_qs);
    EXPECT_TRUE(w.awaitingAck());
    from(u'd', u"/DOKT0!"_qs);
    EXPECT_FALSE(w.awaitingAck());
    EXPECT_EQ(w.turnText(), u"相手の田中さんの手番です。"_qs);
    plays(u'd', {17, 17});
    EXPECT_EQ(w.turnText(), u"味方の山田さんの手番です。"_qs);
    EXPECT_EQ(w.board().stoneAt({4, 4}), StoneColour::Black);
    EXPECT_EQ(w.board().stoneAt({16, 16}), StoneColour::White);
    EXPECT_EQ(w.board().stoneAt({3, 3}), StoneColour::Black);
    EXPECT_EQ(w.board().stoneAt({17, 17}), StoneColour::White);
    EXPECT_FALSE(w.board().stoneAt({10, 10}));
}

// Two passes in a row, by any two players, lead to the count.
TEST_F(PairFixture, TwoPassesInARowCount)
{
    const struct {
        const char *name;
        QStringList passes; // seats passing in turn from seat a, "c" is ours, "-" a stone
        QString notice;
        int countings;
    } cases[] = {
        {"b then us", {u"-"_qs, u"b"_qs, u"c"_qs}, u"パスを送信しました。計算に入って下さい。"_qs, 1},
        {"a then b", {u"a"_qs, u"b"_qs}, u"佐藤さんがパスされました。二人連続してパスしましたので、計算に入ります。"_qs, 1},
        {"us then d", {u"-"_qs, u"-"_qs, u"c"_qs, u"d"_qs},
         u"田中さんがパスされました。二人連続してパスしましたので、計算に入ります。"_qs, 1},
        {"pass, stone, pass", {u"a"_qs, u"-"_qs, u"c"_qs},
         u""_qs, 0},
        {"one pass", {u"-"_qs, u"b"_qs}, u"佐藤さんがパスされました。もう一人パスすれば計算に入れます。"_qs, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow &w = open(setup(u'c'));
        rounds(3); // past move ten
        countings = 0;
        for (int i = 0; i < c.passes.size(); ++i) {
            const QChar seat = QChar(u'a' + i);
            if (c.passes[i] == u"c") {
                w.pass();
                from(u'd', u"/DOKT0!"_qs);
            } else if (c.passes[i] == u"-") {
                if (seat == u'c') {
                    playOwn({9, 9});
                    from(u'd', u"/DOKT0!"_qs);
                } else {
                    plays(seat, {9 + i, 10});
                }
            } else {
                from(seat, u"/PASS:"_qs + (i % 2 == 0 ? u'$' : u'\\'));
            }
        }
        EXPECT_EQ(countings, c.countings);
        EXPECT_EQ(w.phase(), c.countings ? Phase::Counting : Phase::Playing);
        if (!c.notice.isEmpty()) {
            EXPECT_EQ(w.noticeText(), c.notice);
        }
        window.reset();
    }
}

TEST_F(PairFixture, ResigningAsksThePartnerFirst)
{
    GameWindow &w = open(setup(u'c'));
    rounds(1);
    sent();
    dialogs.answers = {true};
    w.resign();
    EXPECT_EQ(sent(), QStringList{u"/TOURYOU"_qs});
    EXPECT_EQ(w.noticeText(), u"ペア相手に投了の同意を取ります。"_qs);
    // Only the partner answers; a word in talk is no answer.
    from(u'b', u"/OKTOURYOU"_qs);
    from(u'a', u"/MSG:$/OKTOURYOU"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing);
    from(u'a', u"/NOTOURYOU"_qs);
    EXPECT_EQ(w.noticeText(), u"ペア相手が投了の了承をしませんでしたので、続けてください。"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing);

    dialogs.answers = {true};
    w.resign();
    sent();
    from(u'a', u"/OKTOURYOU"_qs);
    EXPECT_EQ(w.noticeText(), u"ペア相手から投了の了承を得ました。"_qs);
    EXPECT_EQ(sent(), QStringList{u"/ENDKnage$abc00003"_qs});
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_EQ(w.resultText(), u"黒中押し負け。"_qs);
    EXPECT_EQ(w.resultMark(), u"×"_qs);
    // A pair game is not rated: no result report, no points moved.
    EXPECT_TRUE(w.lastReport().isEmpty());
    EXPECT_FALSE(files.exists(files::PointsHistory));
    // The end of a pair game: "終了" only.
    EXPECT_TRUE(w.endButtonsShown());
    EXPECT_FALSE(w.nextGameShown());
    EXPECT_FALSE(w.anotherGameShown());
    EXPECT_FALSE(w.postReviewShown());
    EXPECT_EQ(w.turnText(), u"「終了」をクリックしてください。"_qs);
    ticks(2);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$どうも有難うございました。またよろしくお願いします。"_qs});
}

TEST_F(PairFixture, PartnerAnswersTheResignationAsked)
{
    const struct {
        QChar asker;
        bool yes;
        QStringList answer;
        Phase phase;
    } cases[] = {
        {u'a', true, {u"/OKTOURYOU"_qs}, Phase::Over},
        {u'a', false, {u"/NOTOURYOU"_qs}, Phase::Playing},
        {u'b', true, {}, Phase::Playing}, // not our partner
    };
    for (const auto &c : cases) {
        GameWindow &w = open(setup(u'c'));
        dialogs.answers = {c.yes};
        dialogs.shown.clear();
        from(c.asker, u"/TOURYOU"_qs);
        EXPECT_EQ(sent(), c.answer);
        EXPECT_EQ(w.phase(), c.phase);
        EXPECT_EQ(dialogs.shown.contains(u"ペア相手から投了の打診があります。よろしいですか。"_qs), c.asker == u'a');
        window.reset();
    }
}

// The other pair's resignation wins; our partner's resignation line is
// ours already and changes nothing.
TEST_F(PairFixture, ResignationOfEachSide)
{
    GameWindow &w = open(setup(u'c'));
    from(u'a', u"/ENDKnage$abc00001"_qs);
    EXPECT_EQ(w.phase(), Phase::Playing);
    from(u'd', u"/ENDSnage\\abc00004"_qs);
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_TRUE(w.won());
    EXPECT_EQ(w.noticeText(), u"相手の方が投了されました。"_qs);
    EXPECT_EQ(sent(), QStringList{u"/END/CHUOSIKATIabc00003"_qs});
}

// "中止", a player leaving, a line cut: each ends the game for everyone,
// with the name of the player concerned.
TEST_F(PairFixture, GameEndsForAllWithTheName)
{
    const struct {
        QChar seat;
        QString text;
        QString notice;
    } cases[] = {
        {u'd', u"/CHUUSI"_qs,
         u"田中さんから対局中止の希望がありますので、本対局はここで打ち切りとします。「終了」してください。"_qs},
        {u'a', u"/CHUUSI"_qs,
         u"山田さんから対局中止の希望がありますので、本対局はここで打ち切りとします。「終了」してください。"_qs},
        {u'b', u"/CHANNELOUT"_qs, u"佐藤さんが退席しました。"_qs},
        {u'a', u"/PKAISENDAN田中"_qs,
         u"田中さんの回線が切れている可能性がありますので、本対局はここで終了します。「終了」を押してください。"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        GameWindow &w = open(setup(u'c'));
        from(c.seat, c.text);
        EXPECT_EQ(w.phase(), Phase::Over);
        EXPECT_EQ(w.noticeText(), c.notice);
        EXPECT_TRUE(sent().isEmpty());
        ticks(60); // the notice stays until "終了"
        EXPECT_EQ(w.noticeText(), c.notice);
        window.reset();
    }
}

TEST_F(PairFixture, OwnStopEndsTheGameAtOnce)
{
    GameWindow &w = open(setup(u'b', u"SS"_qs));
    w.stop();
    EXPECT_EQ(dialogs.shown, QStringList{u"対局中止をメンバーに送信します。 "_qs});
    EXPECT_EQ(sent(), QStringList{u"/CHUUSI"_qs});
    EXPECT_EQ(w.phase(), Phase::Over);
}

// "終了" gives up the pair seat and closes the link; no "/CHANNELOUT".
TEST_F(PairFixture, FinishLeavesThePairSeat)
{
    files.writeInt(files::GameInProgress, 82);
    GameWindow &w = open(setup(u'c'));
    from(u'b', u"/CHANNELOUT"_qs);
    dialogs.answers = {false}; // no record
    w.finish();
    EXPECT_EQ(sent(), QStringList{u"/PAIRDEL;c2abc00003"_qs});
    EXPECT_EQ(starts, 1);
    EXPECT_GE(transport.closes, 1);
}

// Our move unanswered for 60 s: the player who should answer seems cut off.
TEST_F(PairFixture, UnansweredMoveReportsTheLineCut)
{
    GameWindow &w = open(setup(u'a'));
    playOwn({4, 4});
    from(u'b', u"/DOKT0!"_qs);
    plays(u'b', {16, 16});
    plays(u'c', {3, 3});
    plays(u'd', {16, 4});
    playOwn({4, 16});
    sent();
    ticks(118);
    EXPECT_TRUE(sent().filter(u"PKAISENDAN"_qs).isEmpty());
    ticks(2);
    const QStringList out = sent();
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.first(), u"/PKAISENDAN佐藤"_qs);
    EXPECT_TRUE(dialogs.shown.contains(
        u"相手方佐藤さんの回線が切れている可能性がありますので本対局はここで終了します。「終了」を押してください。"_qs));
    EXPECT_EQ(w.phase(), Phase::Over);
    EXPECT_EQ(starts, 1);
}
