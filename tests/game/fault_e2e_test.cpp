// Games through the real kobanza-club with a faulty line between one of the
// players and the club: lines lost in either direction, a silent opponent,
// the club closing the connection. Each game goes on to its end, and both
// boards and the club's own copy of the game hold the same moves.
#include "club_program.h"
#include "club_harness.h"
#include "app/qt_transport.h"
#include "fakes.h"
#include "fault_proxy.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/connection_watch.h"
#include "game/game_window.h"
#include "link/link.h"
#include "wire/client_lines.h"
#include "wire/grades.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace kobanza::testing {
namespace {

using club::testing::ClubProcess;
using club::testing::TestMember;
using Phase = GameWindow::Phase;
using Dir = FaultProxy::Direction;

const TestMember kYamada{QStringLiteral("abc12345"), QStringLiteral("山田太郎"), QStringLiteral("山田"), 2430,
                         QStringLiteral("secret1")};
const TestMember kSato{QStringLiteral("abc12346"), QStringLiteral("佐藤花子"), QStringLiteral("佐藤"), 2150,
                       QStringLiteral("pw22")};

struct Player : ClubProgram {
    FakeClock clock;
    std::unique_ptr<GameWindow> window;
    int closed = 0;
};

class FaultEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(club.start({kYamada, kSato}));
        ASSERT_TRUE(proxy.listen(club.gamePort));
        ASSERT_NO_FATAL_FAILURE(connect(yamada, kYamada, proxy.port())); // Yamada's line is the faulty one
        ASSERT_NO_FATAL_FAILURE(connect(sato, kSato, club.gamePort));
        yamada.link.sendMessage(QStringLiteral("/5;") + name(kYamada));
        ASSERT_TRUE(waitLine(yamada, QStringLiteral("/CHANNELIN:001")));
        sato.link.sendMessage(QStringLiteral("/5;") + name(kSato));
        ASSERT_TRUE(waitLine(sato, QStringLiteral("/CHANNELIN:002")));
        ASSERT_TRUE(club::testing::AgreeGame(yamada, sato));
        yamada.link.sendMessage(QStringLiteral("/FIGHT"));
        ASSERT_TRUE(waitLine(sato, QStringLiteral("005fight")));
        open(yamada, kYamada, kSato, QStringLiteral("KK"), u'$', u'\\');
        open(sato, kSato, kYamada, QStringLiteral("SS"), u'\\', u'$');
    }

    bool until(const std::function<bool()> &done)
    {
        return PumpUntil(done, [&] {
            yamada.timers.advance(GameWindow::kTickMs);
            sato.timers.advance(GameWindow::kTickMs);
        });
    }

    void connect(Player &p, const TestMember &who, quint16 port)
    {
        ASSERT_TRUE(club::testing::memberCheck(club.webPort, who.id, who.password));
        p.files.writeInt(files::GameInProgress, 5);
        ASSERT_TRUE(p.signOn(port, who, m_room));
    }

    bool waitLine(Player &p, const QString &text) { return p.waitLine(text, [] {}); }
    // Reads the player's lines itself (his window's tick stands still
    // meanwhile) until one is the line looked for.
    bool waitLine(Player &p, const std::function<bool(const QString &)> &isIt)
    {
        bool seen = false;
        return PumpUntil([&] {
            p.link.poll([&](const QString &line) {
                seen = seen || isIt(line);
                return true;
            });
            return seen;
        }, [] {});
    }

    void open(Player &p, const TestMember &own, const TestMember &other, const QString &code, QChar tag,
              QChar otherTag, bool continued = false)
    {
        GameSetup s;
        s.ownId = own.id;
        s.ownName = name(own);
        s.ownGrade = grade(own);
        s.ownPoints = own.points;
        s.opponentId = other.id;
        s.opponentName = name(other);
        s.opponentGrade = grade(other);
        s.ownCode = code;
        s.time = QStringLiteral("00");
        s.roomCode = m_room;
        s.continueFromServer = continued;
        s.ownTag = tag;
        s.opponentTag = otherTag;
        p.window = std::make_unique<GameWindow>(GameWindow::Ports{p.link, p.timers, p.dialogs, p.files, p.clock},
                                                s);
        QObject::connect(p.window.get(), &GameWindow::toStart, [&p] { ++p.closed; });
        p.window->start();
    }

    // A move by the player to move, waited for until the other has it and
    // the mover has its acknowledgement.
    bool play(Player &mover, Player &other, BoardPoint p)
    {
        const int before = other.window->board().moveNumber();
        if (!mover.window->myTurn())
            return false;
        mover.window->clickBoard(p);
        mover.window->clickBoard(p);
        return until([&] { return other.window->board().moveNumber() == before + 1 && !mover.window->awaitingAck(); });
    }

    // The game's end: Sato resigns and both windows are over.
    void resignAndCompare()
    {
        if (!sato.window->myTurn()) {
            ASSERT_TRUE(play(yamada, sato, {18, 18}));
        }
        sato.dialogs.answers = {true};
        sato.window->resign();
        ASSERT_TRUE(until([&] { return yamada.window->phase() == Phase::Over; }));
        EXPECT_EQ(yamada.window->resultMark(), u"○"_qs);
        EXPECT_EQ(sato.window->resultMark(), u"×"_qs);
        ASSERT_TRUE(until([&] { return !clubMoves().isEmpty(); }));
        EXPECT_EQ(clubWinner(), kYamada.id);
        const QStringList atClub = clubMoves();
        EXPECT_EQ(sentForm(yamada), atClub);
        EXPECT_EQ(sentForm(sato), atClub);
        EXPECT_EQ(yamada.closed + sato.closed, 0);
    }

    // A player's move list as the club holds moves: each as its mover sent
    // it, i.e. the own moves turned to the opponent's side.
    static QStringList sentForm(const Player &p)
    {
        QStringList out;
        const GameWindow &w = *p.window;
        for (const Move &m : w.board().moves()) {
            QString code = u"0000"_qs;
            if (!m.isPass())
                code = m.colour == w.ownColour() ? SendCode(m.point, 19, Orientation::Opposite) : PointCode(m.point);
            out.append(ColourLetter(m.colour) + code);
        }
        return out;
    }

    // A column of the last game the club stored. The database is the
    // club's while it runs: it is read through a read-only connection, so
    // that the test never creates or alters a table under the club's feet
    // (the club's own store creates the games table on its first game).
    QString clubColumn(const QString &column)
    {
        const QString name = QStringLiteral("clubcopy");
        QString value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(club.dir.filePath(QStringLiteral("club.sqlite")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT %1 FROM games ORDER BY id DESC LIMIT 1").arg(column)) && q.next())
                    value = q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return value;
    }
    QStringList clubMoves() { return clubColumn(QStringLiteral("moves")).split(u':', Qt::SkipEmptyParts); }
    QString clubWinner() { return clubColumn(QStringLiteral("winner_id")); }

    void playPairs(int n)
    {
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(play(yamada, sato, {i, 3}));
            ASSERT_TRUE(play(sato, yamada, {i, 3}));
        }
    }

    // Names go by handle in the general room, by handle and grade, then the
    // rank, in the ranking room.
    QString name(const TestMember &who) const
    {
        return m_room == u"ra" ? who.handle + GradeOfPoints(who.points) : who.handle;
    }
    QString grade(const TestMember &who) const
    {
        return m_room == u"ra" ? (who.id == kYamada.id ? u"1位"_qs : u"2位"_qs) : GradeOfPoints(who.points);
    }

    QString m_room = QStringLiteral("gr");
    ClubProcess club;
    FaultProxy proxy;
    Player yamada, sato;
};

// Yamada's move never reaches the club: no echo, so after 60 s he
// reconnects and sends it again with "/RECONNECT:".
TEST_F(FaultEndToEnd, ALostMove)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(2));
    proxy.drop(Dir::ToClub, QStringLiteral("/DATA:$"));
    yamada.window->clickBoard({10, 10});
    yamada.window->clickBoard({10, 10});
    ASSERT_TRUE(until([&] { return sato.window->board().moveNumber() == 5 && !yamada.window->awaitingAck(); }));
    EXPECT_EQ(proxy.connections(), 2);
    EXPECT_EQ(sato.window->board().stoneAt({10, 10}), StoneColour::Black);
    ASSERT_TRUE(play(sato, yamada, {10, 12}));
    ASSERT_NO_FATAL_FAILURE(resignAndCompare());
}

// Sato's acknowledgement is lost: Yamada's move goes again as "/RDATA"
// after 60 s and is acknowledged again, not played twice.
TEST_F(FaultEndToEnd, ALostAcknowledgement)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(2));
    proxy.drop(Dir::ToClient, QStringLiteral("/DOK"));
    yamada.window->clickBoard({10, 10});
    yamada.window->clickBoard({10, 10});
    ASSERT_TRUE(until([&] { return !yamada.window->awaitingAck(); }));
    EXPECT_EQ(proxy.droppedLines(), 1);
    EXPECT_EQ(sato.window->board().moveNumber(), 5);
    EXPECT_EQ(yamada.window->board().moveNumber(), 5);
    ASSERT_TRUE(play(sato, yamada, {10, 12}));
    ASSERT_NO_FATAL_FAILURE(resignAndCompare());
}

// A pass whose acknowledgement is lost goes again and is one pass.
TEST_F(FaultEndToEnd, ALostAcknowledgementOfAPass)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(6));
    proxy.drop(Dir::ToClient, QStringLiteral("/DOK"));
    yamada.window->pass();
    ASSERT_TRUE(until([&] { return !yamada.window->awaitingAck(); }));
    EXPECT_EQ(sato.window->board().moveNumber(), 13);
    EXPECT_EQ(sato.window->phase(), Phase::Playing);
    ASSERT_TRUE(play(sato, yamada, {10, 12}));
    ASSERT_NO_FATAL_FAILURE(resignAndCompare());
}

// The club's echo of Yamada's move is lost but the move arrives: the game
// simply goes on.
TEST_F(FaultEndToEnd, ALostEcho)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(2));
    proxy.drop(Dir::ToClient, QStringLiteral(":/DATA:$"));
    ASSERT_TRUE(play(yamada, sato, {10, 10}));
    EXPECT_EQ(proxy.connections(), 1);
    ASSERT_TRUE(play(sato, yamada, {10, 12}));
    ASSERT_NO_FATAL_FAILURE(resignAndCompare());
}

// The club closes Yamada's connection while Sato is to move: Yamada
// reconnects, sits down at his table again, and Sato's move that went
// nowhere meanwhile is sent again and played.
TEST_F(FaultEndToEnd, TheClubClosesTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(2));
    ASSERT_TRUE(play(yamada, sato, {10, 10}));
    proxy.cut();
    sato.window->clickBoard({10, 12});
    sato.window->clickBoard({10, 12});
    ASSERT_TRUE(until([&] { return yamada.window->board().moveNumber() == 6 && !sato.window->awaitingAck(); }));
    EXPECT_EQ(proxy.connections(), 2);
    EXPECT_EQ(yamada.window->connectionWatch().reconnecting(), ConnectionWatch::Reconnect::Off);
    ASSERT_TRUE(play(yamada, sato, {11, 11}));
    ASSERT_NO_FATAL_FAILURE(resignAndCompare());
}

// Nothing of Sato's reaches Yamada any more: the checks are echoed but
// never answered, and outside ranking games the game ends without a result
// on Yamada's side after two minutes. Yamada leaves the table as he closes;
// Sato is told, and neither side nor the club has a result.
TEST_F(FaultEndToEnd, ASilentOpponent)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(2));
    ASSERT_TRUE(play(yamada, sato, {10, 10}));
    proxy.blackHole(Dir::ToClient, QStringLiteral("佐藤"));
    ASSERT_TRUE(until([&] { return yamada.closed == 1; }));
    EXPECT_EQ(yamada.dialogs.shown.constLast(), u"相手方がトラブルか何かの理由で中断した模様です。終了してください。"_qs);
    EXPECT_TRUE(yamada.window->resultMark().isEmpty());
    ASSERT_TRUE(until([&] { return sato.window->phase() == Phase::Over; }));
    EXPECT_EQ(sato.window->noticeText(), u"相手の方が退席しました。"_qs);
    EXPECT_TRUE(sato.window->resultMark().isEmpty());
    EXPECT_EQ(sato.closed, 0);
    EXPECT_EQ(sentForm(yamada), sentForm(sato));
    EXPECT_TRUE(clubWinner().isEmpty());
}

// Yamada's program is closed in the middle of the game, while Sato is to
// move, and started again: it signs on, sits down at its table again and
// takes the moves from the club's copy. Sato plays on, and the game ends
// alike on both boards and at the club.
TEST_F(FaultEndToEnd, TheClientClosedAndStartedAgain)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(3));
    ASSERT_TRUE(play(yamada, sato, {10, 10}));
    const QList<Move> before = yamada.window->board().moves();
    yamada.window.reset();
    yamada.link.closeServer();
    // The club keeps Yamada's seat (its table line still counts both
    // players) and is done with his line once the room is told he left.
    QString table;
    ASSERT_TRUE(waitLine(sato, [&](const QString &line) {
        if (line.startsWith(u"005fight*"))
            table = line;
        return line.startsWith(u"/LOBYOUT@abc12345");
    }));
    EXPECT_TRUE(table.endsWith(u":2")) << table.toStdString();

    ASSERT_NO_FATAL_FAILURE(connect(yamada, kYamada, proxy.port()));
    open(yamada, kYamada, kSato, QStringLiteral("KK"), u'$', u'\\', true);
    // Sato is told and rebuilds his board from the same copy.
    ASSERT_TRUE(until([&] {
        return yamada.window->board().moveNumber() == 7 && sato.window->myTurn()
               && sato.window->noticeText() == u"相手がトラブルで打ち継ぎしましたので、こちらも初手から並べ直します。";
    }));
    EXPECT_EQ(yamada.window->board().moves(), before);
    EXPECT_EQ(sato.window->board().moveNumber(), 7);
    EXPECT_FALSE(yamada.window->myTurn());
    EXPECT_EQ(proxy.connections(), 2);
    ASSERT_TRUE(play(sato, yamada, {10, 12}));
    ASSERT_TRUE(play(yamada, sato, {11, 11}));
    ASSERT_NO_FATAL_FAILURE(resignAndCompare());
}

class RankedFaultEndToEnd : public FaultEndToEnd {
protected:
    RankedFaultEndToEnd() { m_room = QStringLiteral("ra"); }
};

// In a rated ranking game a silent opponent loses by default: Yamada, who
// hears nothing from Sato, ends the game as his win, and Sato, who hears
// Yamada's claim, ends it as his loss and claims nothing when Yamada leaves.
// The club stores Yamada's claim.
TEST_F(RankedFaultEndToEnd, ASilentOpponentLosesByDefault)
{
    ASSERT_NO_FATAL_FAILURE(playPairs(6));
    ASSERT_TRUE(play(yamada, sato, {10, 10}));
    proxy.blackHole(Dir::ToClient, name(kSato));
    ASSERT_TRUE(until([&] { return yamada.closed == 1 && sato.window->phase() == Phase::Over; }));
    EXPECT_EQ(yamada.window->resultMark(), u"○"_qs);
    EXPECT_EQ(yamada.window->resultKind(), u"相手中断"_qs);
    EXPECT_EQ(sato.window->resultMark(), u"×"_qs);
    EXPECT_EQ(sato.window->resultKind(), u"相手中断"_qs);
    ASSERT_TRUE(until([&] { return !clubWinner().isEmpty(); }));
    EXPECT_EQ(clubWinner(), kYamada.id);
    EXPECT_EQ(sentForm(yamada), clubMoves());
    EXPECT_EQ(sentForm(sato), clubMoves());
}

} // namespace
} // namespace kobanza::testing
