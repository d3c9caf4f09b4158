// The SGF of a game holds the board as black sees it and the players'
// grades, whichever player saves it: the white player's turned board and
// the ranking room's places ("2位") do not reach the file.
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "game/game_window.h"
#include "game/watching.h"
#include "records/sgf_reader.h"
#include "records/sgf_writer.h"
#include "wire/negotiation.h"

#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Texts for one player. In the ranking room the grade field holds a place such as "2位", and the
// grade stays at the end of the name.
struct Player {
    const char16_t *name, *grade; // as the game window is given them
};

// The fixture joins gtest with PortsOnFakes, whose fakes (link, timers, dialogs, files, clock) are
// handed to each window it opens.
class SaverSide : public ::testing::Test, protected PortsOnFakes {
protected:
    // The fake transport is connected to a host before any window opens, so each window in a test
    // starts on a connected link.
    SaverSide() { transport.connectToHost(QStringLiteral("club"), 7000); }

    // One side's game window: black is `black`, white is `white`; three
    // handicap stones; each side's moves as its own board shows them.
    std::unique_ptr<GameWindow> open(bool saverIsBlack, const char *room, Orientation o, Player black, Player white)
    {
        GameSetup s;
        // Own fields always describe the saver and opponent fields the other player, so the same
        // black/white pair is filled in mirrored for the two sides. The ids stay fixed: abc00001
        // is always the saver.
        const Player own = saverIsBlack ? black : white, opponent = saverIsBlack ? white : black;
        s.ownId = QStringLiteral("abc00001");
        s.ownName = QString::fromUtf16(own.name);
        s.ownGrade = QString::fromUtf16(own.grade);
        s.opponentId = QStringLiteral("abc00002");
        s.opponentName = QString::fromUtf16(opponent.name);
        s.opponentGrade = QString::fromUtf16(opponent.grade);
        // K marks the saver as black and S as white, the same letters the opponent's move data
        // carries below.
        s.ownCode = saverIsBlack ? QStringLiteral("K3") : QStringLiteral("S3");
        s.komi = QStringLiteral("K00");
        s.time = QStringLiteral("30");
        s.timeOver = QStringLiteral("CC");
        s.roomCode = QString::fromLatin1(room);
        s.orientation = o;
        // Each side's tag is the other's opponentTag: '$' belongs to black and '\' to white in
        // both windows. Incoming move data starts with the opponent's tag.
        s.ownTag = saverIsBlack ? u'$' : u'\\';
        s.opponentTag = saverIsBlack ? u'\\' : u'$';
        auto w = std::make_unique<GameWindow>(GameWindow::Ports{link, timers, dialogs, files, clock}, s);
        w->start();
        // Ticking through kGreetingTicks after start() puts the window past its greeting before
        // any move is clicked or received.
        ticks(GameWindow::kGreetingTicks, GameWindow::kTickMs);
        return w;
    }
};

} // namespace

TEST_F(SaverSide, BlackAndWhiteSaveTheSameBoardAndGrades)
{
    // Each case opens both sides with the same players and compares their saved SGF.
    const struct {
        const char *name;
        const char *room;
        Orientation orientation;
        Player black, white;
        const char16_t *names; // PB and PW, BR and WR as written
    } cases[] = {
        {"ranking room, opposite boards", "ra", Orientation::Opposite, {u"山田三段", u"2位"}, {u"佐藤２級", u"15位"},
         u"PB[山田]\nPW[佐藤]\nBR[3d]\nWR[2k]\n"},
        {"general room, opposite boards", "gr", Orientation::Opposite, {u"山田", u"初段"}, {u"佐藤", u"15級"},
         u"PB[山田]\nPW[佐藤]\nBR[1d]\nWR[15k]\n"},
        {"general room, boards alike", "gr", Orientation::Same, {u"山田", u"三段"}, {u"佐藤 次郎", u"師範"},
         u"PB[山田]\nPW[佐藤 次郎]\nBR[3d]\nWR[師範]\n"},
    };
    // The real board: white (against three stones) moves first.
    const QList<Move> real{Move::stone(StoneColour::White, {17, 3}), Move::stone(StoneColour::Black, {3, 17}),
                           Move::stone(StoneColour::White, {10, 11})};
    // For each case the black saver's window is opened first, then the white saver's, and both
    // take the same three real moves.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString saved[2];
        for (int side = 0; side < 2; ++side) {
            const bool black = side == 0;
            const auto w = open(black, c.room, c.orientation, c.black, c.white);
            // Only the white saver on opposite boards sees a turned board. Black's board and the
            // boards-alike case use the real points.
            const bool turned = !black && c.orientation == Orientation::Opposite;
            // mine maps a real point to the saver's board (TurnedPoint on 19 lines when turned),
            // so clicks and received codes match that board's orientation.
            const auto mine = [&](BoardPoint p) { return turned ? TurnedPoint(p, 19) : p; };
            // Received lines start with the opponent's sender field and a colon, so they read as
            // coming from the opponent.
            const QString from = wire::SenderField(w->setup().opponentName, w->setup().opponentGrade) + u':';
            for (const Move &m : real) {
                // A move of the saver's own colour is clicked twice on the same point, then the
                // opponent's "/DOKT0!" is received. The opponent's moves arrive as /DATA with its
                // tag and colour letter, which is S when the saver is black.
                if ((m.colour == StoneColour::Black) == black) {
                    w->clickBoard(mine(m.point));
                    w->clickBoard(mine(m.point));
                    receive(from + QStringLiteral("/DOKT0!"));
                } else {
                    // The opponent's client has already put the code into this board's orientation.
                    receive(from + QStringLiteral("/DATA:") + w->setup().opponentTag + (black ? u'S' : u'K')
                            + PointCode(mine(m.point)) + u'!');
                }
                // One tick after each move gives the window a turn to handle it before the next
                // one.
                ticks(1, GameWindow::kTickMs);
            }
            // ASSERT stops the case if a move was not taken, since the saved records could not
            // then be compared.
            ASSERT_EQ(w->board().moves().size(), real.size());
            saved[side] = FormatSgf(w->sgfRecord());
        }
        // Both sides' files must match character for character. This shows that the white saver's
        // turned board and its own/opponent swap do not reach the record.
        EXPECT_EQ(saved[0].toStdString(), saved[1].toStdString());
        EXPECT_TRUE(saved[0].contains(QString::fromUtf16(c.names))) << saved[0].toStdString();
        // The three handicap stones are written in black's orientation.
        EXPECT_TRUE(saved[0].contains(QStringLiteral("HA[3]\nAB[dp][pd][pp]\n"))) << saved[0].toStdString();
        // SGF letters count from a=1. The real White (17,3) gives q,c -> qc, Black (3,17) gives cq
        // and White (10,11) gives jk, whichever side saved.
        EXPECT_TRUE(saved[0].contains(QStringLiteral(";W[qc]\n;B[cq]\n;W[jk]\n"))) << saved[0].toStdString();
        // No ranking place from the ranking-room case is left anywhere in the file.
        EXPECT_FALSE(saved[0].contains(u'位'));
    }
}

// Records converted from labels, as the watching window and kobanza-sgf
// hand them over.
TEST(SgfPlayerTexts, NamesAndGradesFromLabelsAndRankingPlaces)
{
    // Each case gives a label, the name and grade SplitPlayerText should find, and the SGF grade
    // SgfGrade makes of that grade.
    const struct {
        // A leading 黒：/白： and a trailing place are dropped. A place alone leaves the grade empty,
        // as does "段田 5位", where 段 belongs to the name. Full-width １級 gives 1k, and 師範 passes
        // through unchanged.
        const char16_t *text, *name, *grade, *sgf;
    } cases[] = {
        {u"黒：山田三段 2位", u"山田", u"三段", u"3d"},
        {u"白：佐藤15級 123位", u"佐藤", u"15級", u"15k"},
        {u"黒：山田 2位", u"山田", u"", u""},
        {u"白：鈴木 太郎 １級", u"鈴木 太郎", u"１級", u"1k"},
        {u"山田 初段", u"山田", u"初段", u"1d"},
        {u"段田 5位", u"段田", u"", u""},
        {u"中村 師範", u"中村", u"師範", u"師範"},
    };
    for (const auto &c : cases) {
        QString name, grade;
        SplitPlayerText(QString::fromUtf16(c.text), &name, &grade);
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(grade, QString::fromUtf16(c.grade)) << QString::fromUtf16(c.text).toStdString();
        // An empty grade maps to an empty SGF grade.
        EXPECT_EQ(SgfGrade(grade), QString::fromUtf16(c.sgf)) << QString::fromUtf16(c.text).toStdString();
    }
}

// A watcher's SGF: black's board whatever player announced the handicap,
// and grades instead of the ranking room's places.
TEST_F(SaverSide, WatchedRecordsHoldBlacksBoardAndGrades)
{
    const struct {
        const char *name;
        const char16_t *handicap;
    } cases[] = {{"announced by white", u"３子局(S)"}, {"announced by black", u"３子局(K)"}};
    // Only the colour letter in the handicap announcement differs between the two cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WatchSetup s;
        s.ownId = QStringLiteral("abc00009");
        s.ownName = QStringLiteral("鈴木初段");
        s.ownGrade = QStringLiteral("40位");
        s.roomCode = QStringLiteral("ra");
        s.channel = 3;
        s.firstName = QStringLiteral("山田三段");
        s.firstId = QStringLiteral("abc00001");
        s.secondName = QStringLiteral("佐藤２級");
        s.secondId = QStringLiteral("abc00002");
        // The game text names both players with grades and places, then the handicap, then K00, 30
        // and CC, which open() above uses as komi, time and timeOver. The one move \S1703! is
        // white's tag '\', S and point code 1703, i.e. White at (17,3).
        s.gameText = QStringLiteral("GSS黒：山田三段 2位白：佐藤２級 15位:") + QString::fromUtf16(c.handicap)
                     + QStringLiteral("K0030CC:\\S1703!");
        Watching w(Watching::Ports{link, timers, dialogs, files, clock, &sound}, s);
        w.start();
        // With the record format set to sgf, saveRecord writes SGF to the path the fake dialog
        // answers with.
        files.writeText(files::RecordFormat, QStringLiteral("sgf"));
        const QString path = dir.filePath(QStringLiteral("kansen.sgf"));
        dialogs.fileNames = {path};
        w.saveRecord();
        QString error;
        // The file is read back through the SGF reader, so the checks cover what is on disk.
        const auto game = ReadSgfFile(path, &error);
        ASSERT_TRUE(game.has_value()) << error.toStdString();
        // Black's handicap stones are (4,16), (16,4) and (16,16) in both cases: the side that
        // announced the handicap does not turn the board.
        EXPECT_EQ(MainLineOf(*game).black, (QList<BoardPoint>{{4, 16}, {16, 4}, {16, 16}}));
        // Names lose their grade suffix, and grades come from the names, not from the places 2位
        // and 15位.
        EXPECT_EQ(game->blackName, QStringLiteral("山田"));
        EXPECT_EQ(game->blackRank, QStringLiteral("3d"));
        EXPECT_EQ(game->whiteName, QStringLiteral("佐藤"));
        EXPECT_EQ(game->whiteRank, QStringLiteral("2k"));
        EXPECT_EQ(MainLineOf(*game).moves, QList<Move>{Move::stone(StoneColour::White, {17, 3})});
    }
}
