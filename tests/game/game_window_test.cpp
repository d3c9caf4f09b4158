#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_window.h"
#include "link/link.h"
#include "printers.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;

namespace {

const QString kOpp = u"佐藤 ２級:"_qs;      // how the club relays the opponent's lines
const QString kWatcher = u"見物 初段:"_qs;  // and a watcher's

// A game window on fakes: 山田 三段 ("$") against 佐藤 ２級 ("\").
class GameFixture : public ::testing::Test {
protected:
    GameFixture() { transport.connectToHost(QStringLiteral("club"), 7000); }

    GameSetup setup(const QString &ownCode = u"KK"_qs, const QString &room = u"gr"_qs)
    {
        GameSetup s;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.ownPoints = 2710;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.ownCode = ownCode;
        s.komi = u"K65"_qs;
        s.time = u"30"_qs;
        s.timeOver = u"CC"_qs;
        s.roomCode = room;
        s.ownTag = u'$';
        s.opponentTag = u'\\';
        return s;
    }

    GameWindow &open(GameSetup s)
    {
        window = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, std::move(s));
        QObject::connect(window.get(), &GameWindow::countingRequested, [this] { ++countings; });
        QObject::connect(window.get(), &GameWindow::toLobby, [this] { ++lobbies; });
        QObject::connect(window.get(), &GameWindow::toStart, [this] { ++starts; });
        QObject::connect(window.get(), &GameWindow::anotherGame, [this](const AgreedGame &g) { another = g; });
        window->start();
        sent();
        return *window;
    }

    void receive(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += cp932::encode(l) + "\r\n";
        transport.queueRead(bytes);
        ticks(1);
    }
    void fromOpponent(const QString &text) { receive({kOpp + text}); }
    void ticks(int n) { timers.advance(qint64(n) * GameWindow::kTickMs); }

    QStringList sent()
    {
        const QStringList all = transport.sentLines();
        const QStringList fresh = all.mid(m_seen);
        m_seen = int(all.size());
        return fresh;
    }

    // Plays own move at p (two clicks) and has it acknowledged.
    void playOwn(BoardPoint p, bool ack = true)
    {
        window->clickBoard(p);
        window->clickBoard(p);
        if (ack)
            fromOpponent(u"/DOKT0!"_qs);
    }
    // The opponent plays at a point given in this client's codes.
    void opponentPlays(const QString &code) { fromOpponent(u"/DATA:\\S"_qs + code + u'!'); }

    // A game with n moves each side played (black = own side).
    void playPairs(int n)
    {
        for (int i = 1; i <= n; ++i) {
            playOwn({i, 1});
            opponentPlays(PointCode({i, 19}));
        }
    }

    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeClock clock;
    Link link{transport, dialogs, files};
    std::unique_ptr<GameWindow> window;
    int countings = 0;
    int lobbies = 0;
    int starts = 0;
    std::optional<AgreedGame> another;

private:
    int m_seen = 0;
};

} // namespace

TEST_F(GameFixture, OpensOnTheEmptyBoardOfTheAgreedSize)
{
    GameSetup s = setup(u"SS"_qs);
    s.boardSize = 13;
    GameWindow &w = open(s);
    EXPECT_EQ(w.board().size(), 13);
    EXPECT_EQ(w.board().moveNumber(), 0);
    EXPECT_EQ(w.caption(), u"13路盤対局画面"_qs);
    EXPECT_EQ(w.ownPanelName(), u"山田 三段"_qs);
    EXPECT_EQ(w.opponentPanelName(), u"佐藤 ２級"_qs);
    EXPECT_EQ(w.ownColourLabel(), u"[白]"_qs);
    EXPECT_EQ(w.opponentColourLabel(), u"[黒]"_qs);
    EXPECT_EQ(w.ownCaptures(), u"アゲハマ：0"_qs);
    EXPECT_EQ(w.conditionLines(),
              (QStringList{u"手合い:互先"_qs, u"コ　ミ:黒６目半コミ出し。"_qs, u"持時間:30分(秒読３０秒)"_qs}));
    // White waits and reports the game to the watchers once.
    EXPECT_FALSE(w.myTurn());
    EXPECT_EQ(w.turnText(), u"相手の手番です。"_qs);
    EXPECT_EQ(transport.sentLines(),
              QStringList{u"/DATA:黒：佐藤 ２級白：山田 三段:互先K6530CC"_qs});
    ticks(10);
    EXPECT_EQ(sent(), QStringList{u"/MSG:$よろしくお願いします。"_qs});
}

TEST_F(GameFixture, FirstMoverStartsAndPlacesHandicap)
{
    GameWindow &w = open(setup(u"S4"_qs));
    EXPECT_TRUE(w.myTurn()); // white against four stones moves first
    EXPECT_EQ(w.turnText(), u"あなたの手番です。"_qs);
    int stones = 0;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 19; ++y)
            stones += w.board().stoneAt({x, y}) == StoneColour::Black ? 1 : 0;
    EXPECT_EQ(stones, 4);
    EXPECT_EQ(w.conditionLines().first(), u"手合い:４子局"_qs);
}
