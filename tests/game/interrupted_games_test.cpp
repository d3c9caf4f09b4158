/*
 * Tests how games survive interruption: adjourned-game files, the running record kept during
 * ranking games, the replay that rebuilds a resumed game move by move, and continuing from the
 * club's copy of the moves. The file-format tests build text with AdjournedGameText,
 * RunningRecordHead and their helpers and read it back with the parsers. ResumeFixture puts two
 * GameWindows, black and white, on shared fake timers and clock, each with its own data directory.
 * Each run tick advances the timers and then relays every line one side sent to the other, so any
 * exchange between the windows needs ticks.
 */
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_clock.h"
#include "game/game_window.h"
#include "records/interrupted_games.h"
#include "link/link.h"
#include "session/pending_game.h"
#include "printers.h"
#include "wire/cp932.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kobanza;
using namespace kobanza::testing;
using Phase = GameWindow::Phase;

namespace {

// These are the prefixes relay puts before each line, and also the names stored in saved games as
// own and opponent.
const QString kBlackSender = u"山田 三段"_qs;
const QString kWhiteSender = u"佐藤 ２級"_qs;

// A game as black sees it: four moves including a pass, the opponent's clock at 1700 and black's
// remaining time at 1650.
SavedGame sampleGame()
{
    SavedGame g;
    g.opponent = kWhiteSender;
    g.own = kBlackSender;
    g.ownCode = u"KK"_qs;
    g.boardSize = 19;
    g.komi = u"K65"_qs;
    g.time = u"30"_qs;
    g.opponentClock = 1700;
    g.ownRemaining = 1650;
    g.clocksKnown = true;
    g.moves = {Move::stone(StoneColour::Black, {4, 4}), Move::stone(StoneColour::White, {16, 16}),
               Move::pass(StoneColour::Black), Move::stone(StoneColour::White, {3, 17})};
    return g;
}

} // namespace

// ---------------------------------------------------------------- the files

TEST(AdjournedGameFile, WritesTheLinesInOrderAndReadsThemBack)
{
    const SavedGame g = sampleGame();
    // Lines in order: opponent, own, own code joined with the board size, komi, time, opponent's
    // clock, own remaining, a flag, then one line per move. A move is its colour letter (K for
    // black, S for white) followed by two digits of column and two of row, and 0000 for a pass.
    // Every line ends with CRLF, including the last.
    const QString text = AdjournedGameText(g);
    EXPECT_EQ(text, u"佐藤 ２級\r\n山田 三段\r\nKK19\r\nK65\r\n30\r\n1700\r\n1650\r\n0\r\n"
                    "K0404\r\nS1616\r\nK0000\r\nS0317\r\n"_qs);
    const auto back = ParseAdjournedGame(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->opponent, g.opponent);
    EXPECT_EQ(back->own, g.own);
    EXPECT_EQ(back->ownCode, u"KK"_qs);
    EXPECT_EQ(back->boardSize, 19);
    EXPECT_EQ(back->opponentClock, 1700);
    EXPECT_EQ(back->ownRemaining, 1650);
    EXPECT_EQ(back->moves, g.moves);
}

TEST(AdjournedGameFile, SavedPassesReplayAsPassesAndBadCodesAreDamage)
{
    // Reading a saved entry on 19 lines: a column of 20 + n reads as n, so K2404 is (4, 4). Column
    // 20 with row 0 becomes 0, 0, a pass like 0000. K2020 becomes column 0 with row 20, and K0020
    // has row 20, so both are rejected along with too large numbers, an unknown letter, a
    // non-digit and a short entry.
    struct Case {
        QString entry;
        std::optional<Move> move;
    } cases[] = {
        {u"K0000"_qs, Move::pass(StoneColour::Black)},
        {u"S2000"_qs, Move::pass(StoneColour::White)}, // never a point off the board
        {u"K2404"_qs, Move::stone(StoneColour::Black, {4, 4})},
        {u"S1919"_qs, Move::stone(StoneColour::White, {19, 19})},
        {u"K2020"_qs, std::nullopt},
        {u"K0020"_qs, std::nullopt},
        {u"K9999"_qs, std::nullopt},
        {u"X0404"_qs, std::nullopt},
        {u"K04a4"_qs, std::nullopt},
        {u"K040"_qs, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadSavedEntry(c.entry, 19), c.move) << c.entry.toStdString();

    // One bad entry makes the whole file damaged.
    for (const Case &c : cases) {
        // The case's entry goes last, after a valid head and one good move, so the file parses
        // exactly when that single entry does.
        const QString text = u"佐藤 ２級\r\n山田 三段\r\nKK19\r\nK65\r\n30\r\n1700\r\n1650\r\n0\r\nK0404\r\n"_qs + c.entry;
        EXPECT_EQ(ParseAdjournedGame(text).has_value(), c.move.has_value()) << c.entry.toStdString();
    }
}

TEST(AdjournedGameFile, DamagedHeadsAreRefused)
{
    // with copies the good lines and swaps one of them, so each check below damages exactly one
    // head line.
    const QString good = AdjournedGameText(sampleGame());
    QStringList lines = good.split(u"\r\n"_qs);
    const auto with = [&](int index, const QString &value) {
        QStringList l = lines;
        l[index] = value;
        return l.join(u"\r\n"_qs);
    };
    EXPECT_TRUE(ParseAdjournedGame(good));
    // Refused: a head cut off after the code line, an empty opponent name, an unknown code, a size
    // of 17, and a clock that is not a number.
    EXPECT_FALSE(ParseAdjournedGame(u"佐藤 ２級\r\n山田 三段\r\nKK19\r\n"_qs));
    EXPECT_FALSE(ParseAdjournedGame(with(0, QString())));
    EXPECT_FALSE(ParseAdjournedGame(with(2, u"XX19"_qs)));
    EXPECT_FALSE(ParseAdjournedGame(with(2, u"KK17"_qs)));
    EXPECT_FALSE(ParseAdjournedGame(with(5, u"abc"_qs)));
    // Moves off a board of 9 lines are damage there; LF alone ends lines too.
    EXPECT_FALSE(ParseAdjournedGame(with(2, u"S39"_qs)));
    // S39 makes white the own side on 9 lines. The flag line of 1 reads back as casual, and bare
    // LF separators parse the same as CRLF.
    const auto nine = ParseAdjournedGame(u"佐藤 ２級\n山田 三段\nS39\nK65\n30\n1700\n1650\n1\nK0303\n"_qs);
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->boardSize, 9);
    EXPECT_EQ(nine->ownColour(), StoneColour::White);
    EXPECT_TRUE(nine->casual);
    EXPECT_EQ(nine->moves, QList<Move>{Move::stone(StoneColour::Black, {3, 3})});
}

TEST(AdjournedGameFile, ANewAdjournmentTakesTheFirstFreeOfThree)
{
    // Three slots exist. FreeAdjournedGameFile returns the lowest one with no file,
    // AdjournedGameCount counts the files present, and when all three are taken the name returned
    // is empty.
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    EXPECT_EQ(FreeAdjournedGameFile(files), files::AdjournedGame1);
    files.writeText(files::AdjournedGame1, u"x"_qs);
    files.writeText(files::AdjournedGame3, u"x"_qs);
    EXPECT_EQ(FreeAdjournedGameFile(files), files::AdjournedGame2);
    EXPECT_EQ(AdjournedGameCount(files), 2);
    files.writeText(files::AdjournedGame2, u"x"_qs);
    EXPECT_TRUE(FreeAdjournedGameFile(files).isEmpty());
}

TEST(RunningRecord, HeadAndMovesWithTheLastClockValues)
{
    SavedGame g = sampleGame();
    g.opponentId = u"abc00002"_qs;
    g.roomCode = u"ra"_qs;
    g.ownTag = u'$';
    g.adjustment = -1;
    // A running record's head puts the opponent's id after an @ and joins own code, room code, tag
    // and adjustment on one line. It has no clock lines: the flag follows the time directly. An
    // own move is written bare and then again with JT and the clock once acknowledged, and an
    // opponent's move with AT and its clock.
    const QString text = RunningRecordHead(g) + RunningRecordOwnMove(g.moves[0]) + u"\r\n"_qs
                         + RunningRecordAcknowledged(g.moves[0], 1790) + u"\r\n"_qs
                         + RunningRecordOpponentMove(g.moves[1], 1750) + u"\r\n"_qs
                         + RunningRecordOwnMove(g.moves[2]) + u"\r\n"_qs
                         + RunningRecordAcknowledged(g.moves[2], 1700) + u"\r\n"_qs;
    // startsWith leaves the trailing lines unchecked; only the head and the first three move lines
    // are compared literally.
    EXPECT_TRUE(text.startsWith(u"佐藤 ２級@abc00002\r\n山田 三段\r\nKKra$-1\r\nK65\r\n30\r\n0\r\nK0404\r\nK0404JT1790\r\n"
                                "S1616AT1750\r\n"_qs));
    // Parsing keeps the last clock of each side, 1700 for own and 1750 for the opponent. An entry
    // with an unknown marker such as XT, or a tag changed to #, makes the whole record fail.
    const auto back = ParseRunningRecord(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->opponent, kWhiteSender);
    EXPECT_EQ(back->opponentId, u"abc00002"_qs);
    EXPECT_EQ(back->roomCode, u"ra"_qs);
    EXPECT_EQ(back->adjustment, -1);
    // The move written again with its acknowledgement counts once.
    EXPECT_EQ(back->moves, g.moves.mid(0, 3));
    EXPECT_EQ(back->ownRemaining, 1700);
    EXPECT_EQ(back->opponentClock, 1750);
    EXPECT_FALSE(ParseRunningRecord(text + u"K0505XT12\r\n"_qs));
    EXPECT_FALSE(ParseRunningRecord(QString(text).replace(u"KKra$-1"_qs, u"KKra#-1"_qs)));
}

TEST(ReplayCode, SavedMovesTravelInTheReceiversOrientation)
{
    // Expected codes traced: on 19 lines Opposite turns (16, 16) into 20 - 16 = 4, giving (4, 4),
    // which is sent as 2404 with 20 added to the column, while (4, 4) turns into (16, 16) and goes
    // as plain 1616. A pass is 2000. On 9 lines (1, 9) turns into (9, 1), sent as 2901. On 21
    // lines no offset is added.
    struct Case {
        int size;
        Orientation orientation;
        Move move;
        QString code;
    } cases[] = {
        {19, Orientation::Opposite, Move::stone(StoneColour::Black, {4, 4}), u"1616"_qs},
        {19, Orientation::Opposite, Move::stone(StoneColour::Black, {16, 16}), u"2404"_qs},
        {19, Orientation::Same, Move::stone(StoneColour::Black, {4, 4}), u"2404"_qs},
        {19, Orientation::Opposite, Move::pass(StoneColour::White), u"2000"_qs},
        {9, Orientation::Opposite, Move::stone(StoneColour::White, {1, 9}), u"2901"_qs},
        // 21 lines: codes of column 20 and 21 would read back wrong with the offset
        {21, Orientation::Opposite, Move::stone(StoneColour::Black, {18, 18}), u"0404"_qs},
        {21, Orientation::Opposite, Move::stone(StoneColour::Black, {1, 5}), u"2117"_qs},
    };
    for (const Case &c : cases) {
        const QString code = ReplayCode(c.move, c.size, c.orientation);
        EXPECT_EQ(code, c.code) << c.code.toStdString();
        // The receiver reads it back as the same move seen from its side.
        Move seen = c.move;
        if (!seen.isPass() && c.orientation == Orientation::Opposite)
            seen.point = TurnedPoint(seen.point, c.size);
        EXPECT_EQ(ReadSavedCode(code, c.move.colour, c.size), seen) << c.code.toStdString();
    }
}

// ---------------------------------------------------------------- two windows replaying

namespace {

// One player's side: its own data directory, connection and window.
struct Side {
    // Members are initialised in declaration order, so dir exists before files, and transport,
    // dialogs and files all exist before link takes them. timers and clock are references shared
    // by both sides.
    Side(FakeTimers &timers, FakeClock &clock, QString ownSender) : timers(timers), clock(clock), sender(ownSender)
    {
        transport.connectToHost(u"club"_qs, 7000);
    }
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeTransport transport;
    FakeDialogs dialogs;
    FakeTimers &timers;
    FakeClock &clock;
    Link link{transport, dialogs, files};
    QString sender;
    std::unique_ptr<GameWindow> window;
    int seen = 0;

    // Returns only the lines sent since the previous call, using seen as the index into the
    // transport's full log, so every sent line is handed out once.
    QStringList fresh()
    {
        const QStringList all = transport.sentLines();
        const QStringList out = all.mid(seen);
        seen = int(all.size());
        return out;
    }
};

// Black (山田, "$", the first mover) and white (佐藤, "\") at one table:
// the relay hands each line one side sends to the other as the club does.
class ResumeFixture : public ::testing::Test {
protected:
    // The two setups mirror each other: black's own id, name and grade are white's opponent fields
    // and the other way round. Black's code is KK with tag $, white's SS with a backslash, and
    // both use the same room, komi and time.
    GameSetup setup(bool black, const QString &room = u"gr"_qs)
    {
        GameSetup s;
        s.ownId = black ? u"abc00001"_qs : u"abc00002"_qs;
        s.ownName = black ? u"山田"_qs : u"佐藤"_qs;
        s.ownGrade = black ? u"三段"_qs : u"２級"_qs;
        s.opponentId = black ? u"abc00002"_qs : u"abc00001"_qs;
        s.opponentName = black ? u"佐藤"_qs : u"山田"_qs;
        s.opponentGrade = black ? u"２級"_qs : u"三段"_qs;
        s.ownCode = black ? u"KK"_qs : u"SS"_qs;
        s.komi = u"K65"_qs;
        s.time = u"30"_qs;
        s.timeOver = u"CC"_qs;
        s.roomCode = room;
        s.ownTag = black ? u'$' : u'\\';
        s.opponentTag = black ? u'\\' : u'$';
        return s;
    }

    // Assigning the new window destroys any earlier window of that side first. start() runs at
    // once, so anything a window does when it opens happens before any tick.
    void open(Side &side, GameSetup s)
    {
        side.window = std::make_unique<GameWindow>(
            GameWindow::Ports{side.link, timers, side.dialogs, side.files, clock}, std::move(s));
        side.window->start();
    }
    // Black opens first. An empty file name means a fresh game with nothing to resume.
    void openBoth(const QString &blackFile = {}, const QString &whiteFile = {}, const QString &room = u"gr"_qs)
    {
        GameSetup b = setup(true, room);
        b.resumeFile = blackFile;
        GameSetup w = setup(false, room);
        w.resumeFile = whiteFile;
        open(black, b);
        open(white, w);
    }

    // Lines sent so far go to the other side, seen by the logs.
    void relay()
    {
        for (const QString &l : black.fresh()) {
            blackSent.append(l);
            white.transport.queueRead(cp932::encode(black.sender + u':' + l) + "\r\n");
        }
        for (const QString &l : white.fresh()) {
            whiteSent.append(l);
            black.transport.queueRead(cp932::encode(white.sender + u':' + l) + "\r\n");
        }
    }
    // Timers move first and the relay follows, so a line sent during a tick reaches the other
    // window only in a later tick.
    void run(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            timers.advance(GameWindow::kTickMs);
            relay();
        }
    }
    // A move of the side whose turn it is, acknowledged before it returns.
    void play(Side &side, BoardPoint p)
    {
        ASSERT_TRUE(side.window->myTurn());
        side.window->clickBoard(p);
        side.window->clickBoard(p);
        relay();
        run(3);
    }
    // Keeps only move lines: "/DATA:" (6 characters), the tag, the colour letter, four digits and
    // "!" add up to 13.
    static QStringList moveLines(const QStringList &lines)
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.startsWith(u"/DATA:"_qs) && l.endsWith(u'!') && l.size() == 13)
                out.append(l);
        return out;
    }

    // timers and clock are declared before black and white because each Side keeps references to
    // them, and members are built in declaration order.
    FakeTimers timers;
    FakeClock clock;
    Side black{timers, clock, kBlackSender};
    Side white{timers, clock, kWhiteSender};
    QStringList blackSent, whiteSent;
};

} // namespace

TEST_F(ResumeFixture, AnAdjournedGameIsSavedByBothAndResumedFromBothFiles)
{
    openBoth();
    // Twelve ticks let the two windows finish opening before the first move.
    run(12);
    // White's points seen from black: (3, 3) is (17, 17), (3, 17) is (17, 3).
    play(black, {4, 4});
    play(white, {3, 3});
    play(black, {4, 16});
    play(white, {3, 17});
    // Five moves played, so white is on turn and can ask to adjourn.
    play(black, {10, 10});
    // White asks, black agrees: both keep the game in their first free file.
    black.files.writeText(files::AdjournedGame1, u"an earlier adjourned game"_qs);
    ASSERT_TRUE(white.window->myTurn());
    white.window->adjourn();
    run(3);
    ASSERT_EQ(black.window->question(), GameWindow::Question::Adjourn);
    black.window->answerYes();
    run(3);
    EXPECT_EQ(black.window->phase(), Phase::Over);
    EXPECT_EQ(white.window->phase(), Phase::Over);
    // readAll gives an optional; a missing file becomes empty text, which fails to parse and so
    // fails the ASSERTs below.
    const auto blackSaved = ParseAdjournedGame(black.files.readAll(files::AdjournedGame2).value_or(QString()));
    const auto whiteSaved = ParseAdjournedGame(white.files.readAll(files::AdjournedGame1).value_or(QString()));
    ASSERT_TRUE(blackSaved);
    ASSERT_TRUE(whiteSaved);
    EXPECT_EQ(black.files.readText(files::AdjournedGame1), u"an earlier adjourned game"_qs);
    EXPECT_EQ(blackSaved->opponent, kWhiteSender);
    EXPECT_EQ(whiteSaved->own, kWhiteSender);
    EXPECT_EQ(whiteSaved->ownCode, u"SS"_qs);
    ASSERT_EQ(blackSaved->moves.size(), 5);
    EXPECT_EQ(blackSaved->moves[0], Move::stone(StoneColour::Black, {4, 4}));
    // White saw the same moves from his side of the board.
    EXPECT_EQ(whiteSaved->moves[0], Move::stone(StoneColour::Black, {16, 16}));
    // Black's board before the adjournment, compared with the board after the replay.
    const QList<Move> blackBoard = black.window->board().moves();

    // Another day: both open the game from their files.
    black.window.reset();
    white.window.reset();
    blackSent.clear();
    whiteSent.clear();
    openBoth(files::AdjournedGame2, files::AdjournedGame1);
    EXPECT_TRUE(black.window->replaying());
    EXPECT_TRUE(white.window->replaying());
    run(40);
    EXPECT_FALSE(black.window->replaying());
    EXPECT_FALSE(white.window->replaying());
    // Black sent moves 1, 3 and 5, white 2 and 4; then white, with nothing
    // left and on turn, ends the replay and plays on.
    EXPECT_EQ(moveLines(blackSent), (QStringList{u"/DATA:$K1616!"_qs, u"/DATA:$K1604!"_qs, u"/DATA:$K1010!"_qs}));
    EXPECT_EQ(moveLines(whiteSent), (QStringList{u"/DATA:\\S1717!"_qs, u"/DATA:\\S1703!"_qs}));
    EXPECT_TRUE(whiteSent.contains(u"/SAIGENOWA"_qs));
    EXPECT_FALSE(blackSent.contains(u"/SAIGENOWA"_qs));
    EXPECT_FALSE(blackSent.join(u'\n').contains(u"/DOK"_qs)); // replayed moves are not acknowledged
    EXPECT_TRUE(white.window->myTurn());
    EXPECT_EQ(white.window->turnText(), u"並べ終わりました。あなたの手番です。"_qs);
    EXPECT_EQ(black.window->turnText(), u"並べ終わりました。相手の手番です。"_qs);
    EXPECT_EQ(black.window->board().moves(), blackBoard);
    // White's board matches its own saved file, not black's, since it holds the same five moves
    // seen from white's side.
    EXPECT_EQ(white.window->board().moveNumber(), 5);
    EXPECT_EQ(white.window->board().moves(), whiteSaved->moves);

    // Play goes on with acknowledgements carrying the remaining time.
    play(white, {5, 5});
    EXPECT_TRUE(blackSent.constLast().startsWith(u"/DOKU"_qs)) << blackSent.constLast().toStdString();
    EXPECT_EQ(black.window->board().moveNumber(), 6);
    // The game ends: the files it was resumed from go, the other stays.
    black.dialogs.answers.push_back(true);
    black.window->resign();
    run(4);
    // Each side deletes only the slot its game was resumed from; black's earlier game in slot 1
    // stays.
    EXPECT_FALSE(black.files.exists(files::AdjournedGame2));
    EXPECT_TRUE(black.files.exists(files::AdjournedGame1));
    EXPECT_FALSE(white.files.exists(files::AdjournedGame1));
}

TEST_F(ResumeFixture, BlackWithOneMoreSavedMoveSendsItThenWhiteTakesTheTurn)
{
    SavedGame b = sampleGame(); // 4 moves: K0404 S1616 K0000 S0317
    b.moves.append(Move::stone(StoneColour::Black, {10, 10}));
    black.files.writeAll(files::AdjournedGame1, AdjournedGameText(b));
    // White's file is black's file seen from the other side: names swapped, code SS, and every
    // stone turned; passes stay passes.
    SavedGame w = b;
    std::swap(w.own, w.opponent);
    w.ownCode = u"SS"_qs;
    for (Move &m : w.moves)
        if (!m.isPass())
            m.point = TurnedPoint(m.point, 19);
    white.files.writeAll(files::AdjournedGame3, AdjournedGameText(w));
    openBoth(files::AdjournedGame1, files::AdjournedGame3);
    run(40);
    // The saved pass travels as "2000" and is placed as a pass.
    EXPECT_EQ(moveLines(blackSent), (QStringList{u"/DATA:$K1616!"_qs, u"/DATA:$K2000!"_qs, u"/DATA:$K1010!"_qs}));
    EXPECT_EQ(white.window->board().moves(), w.moves);
    EXPECT_EQ(black.window->board().moves(), b.moves);
    EXPECT_TRUE(white.window->myTurn());
    EXPECT_FALSE(black.window->myTurn());
    // Black's remaining time comes from the file, not from the setup.
    EXPECT_EQ(black.window->gameClock().ownRemaining(), 1650);
}

TEST_F(ResumeFixture, ADifferentReplayedMoveStopsWithTheDamagedRecordMessage)
{
    SavedGame b = sampleGame();
    black.files.writeAll(files::AdjournedGame1, AdjournedGameText(b));
    SavedGame w = b;
    std::swap(w.own, w.opponent);
    w.ownCode = u"SS"_qs;
    for (Move &m : w.moves)
        if (!m.isPass())
            m.point = TurnedPoint(m.point, 19);
    w.moves[0].point = {15, 15}; // white's file remembers black's first move elsewhere
    white.files.writeAll(files::AdjournedGame1, AdjournedGameText(w));
    // Both windows resume from slot 1 of their own directories, and the files differ only in
    // black's first move.
    openBoth(files::AdjournedGame1, files::AdjournedGame1);
    run(20);
    EXPECT_EQ(white.window->phase(), Phase::Over);
    EXPECT_EQ(white.window->noticeText(), u"これまでの棋譜データに異常がありますので、初手から復元します。"_qs);
    // White's board goes back to move 0 once the mismatch is found.
    EXPECT_EQ(white.window->board().moveNumber(), 0);
    // Nothing is lost: both files stay for another try.
    EXPECT_TRUE(white.files.exists(files::AdjournedGame1));
    EXPECT_TRUE(black.files.exists(files::AdjournedGame1));
}

TEST_F(ResumeFixture, SixtySecondsWithoutAReplayedMoveEndTheWindow)
{
    // Only white opens, so no replayed move ever arrives. The code line is changed to SS19 so that
    // the file belongs to white.
    white.files.writeAll(files::AdjournedGame2, AdjournedGameText(sampleGame()).replace(u"KK19"_qs, u"SS19"_qs));
    GameSetup w = setup(false);
    w.resumeFile = files::AdjournedGame2;
    open(white, w);
    // After 119 ticks white is still waiting; two more ticks, 121 in all, pass the limit and end
    // the window.
    timers.advance(qint64(GameWindow::kTickMs) * 119);
    EXPECT_TRUE(white.window->replaying());
    timers.advance(qint64(GameWindow::kTickMs) * 2);
    EXPECT_FALSE(white.window->replaying());
    EXPECT_EQ(white.window->phase(), Phase::Over);
    EXPECT_EQ(white.window->noticeText(), u"通信不良ですので、終了してください。"_qs);
    EXPECT_TRUE(white.files.exists(files::AdjournedGame2));
}

TEST_F(ResumeFixture, AnUnreadableFileEndsTheWindowAndIsKept)
{
    // The file stops after the code line, so reading fails as soon as the window starts, with no
    // tick needed. The file is kept.
    black.files.writeAll(files::AdjournedGame1, u"佐藤 ２級\r\n山田 三段\r\nKK19\r\n"_qs);
    GameSetup b = setup(true);
    b.resumeFile = files::AdjournedGame1;
    open(black, b);
    EXPECT_EQ(black.window->phase(), Phase::Over);
    EXPECT_EQ(black.window->noticeText(),
              u"打掛け棋譜が読めませんので、この対局は再開できません。終了してください。"_qs);
    EXPECT_TRUE(black.files.exists(files::AdjournedGame1));
}

TEST_F(ResumeFixture, TheRunningRecordFollowsARankingGameAndGoesAtItsEnd)
{
    // A record left by another game is not continued.
    black.files.writeAll(files::PendingGame, u"誰か 初段@zzz00009\r\n山田 三段\r\nKKra$1\r\nK65\r\n30\r\n0\r\nK1010\r\n"_qs);
    // The room code ra makes this a ranking game, which keeps a running record in PendingGame.
    openBoth({}, {}, u"ra"_qs);
    run(12);
    // Re-reads and parses the file on each call, so each check sees the record as it is at that
    // point.
    auto record = [&] { return ParseRunningRecord(black.files.readAll(files::PendingGame).value_or(QString())); };
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->opponent, kWhiteSender);
    EXPECT_EQ(record()->opponentId, u"abc00002"_qs);
    EXPECT_TRUE(record()->moves.isEmpty());
    play(black, {4, 4});
    play(white, {16, 4});
    ASSERT_TRUE(record());
    EXPECT_EQ(record()->moves, black.window->board().moves());
    // The recorded remaining time may be up to 2 above the clock's current value, but never below
    // it.
    EXPECT_GE(record()->ownRemaining, black.window->gameClock().ownRemaining());
    EXPECT_LE(record()->ownRemaining, black.window->gameClock().ownRemaining() + 2);
    // White keeps its own running record too. After the resignation and thirty ticks, both records
    // are gone.
    EXPECT_TRUE(white.files.exists(files::PendingGame));
    black.dialogs.answers.push_back(true);
    black.window->resign();
    run(30);
    EXPECT_FALSE(black.files.exists(files::PendingGame));
    EXPECT_FALSE(white.files.exists(files::PendingGame));
}

TEST_F(ResumeFixture, ARankingGameCutOffByTheProgramsEndLeavesItsReport)
{
    openBoth({}, {}, u"ra"_qs);
    run(12);
    // Six moves each, twelve in all, with black on row 1 and white on row 19.
    for (int i = 1; i <= 6; ++i) {
        play(black, {i, 1});
        play(white, {i, 19});
    }
    // A password is stored in black's files so that the check below can show it is not copied into
    // the credentials file.
    black.files.writeText(files::UserPassword, u"secret-pass"_qs);
    black.window.reset(); // the program ends in the middle of the game
    EXPECT_TRUE(black.files.exists(files::PendingGame));
    // The exact report line of the interrupted game, ending in the opponent's sender.
    EXPECT_EQ(black.files.readText(files::InterruptedGame), u"K1K6UF佐藤 ２級"_qs);
    // The abandoned-game file names the member, never his password.
    const QString idpw = black.files.readAll(files::AbandonedGameCredentials).value_or(QString());
    EXPECT_EQ(idpw.trimmed(), u"abc00001"_qs);
    EXPECT_FALSE(idpw.contains(u"secret"_qs));
}

TEST_F(ResumeFixture, TheStartWindowReadsTheRunningRecordTheGameLeft)
{
    // The program closed in the middle of a rated game and started again:
    // what the start window reads to forfeit it.
    openBoth({}, {}, u"ra"_qs);
    run(12);
    for (int i = 1; i <= 6; ++i) {
        play(black, {i, 1});
        play(white, {i, 19});
    }
    white.window.reset();
    // White's pending game records the opponent with an @ and id, white's code SS as handicap, the
    // room ra, white's backslash tag, and twelve moves.
    const auto pending = ParsePendingGame(white.files.readAll(files::PendingGame).value_or(QString()));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->opponent, u"山田 三段@abc00001"_qs);
    EXPECT_EQ(pending->own, kWhiteSender);
    EXPECT_EQ(pending->handicap, u"SS"_qs);
    EXPECT_EQ(pending->roomCode, u"ra"_qs);
    EXPECT_EQ(pending->tag, u"\\"_qs);
    EXPECT_EQ(pending->scoreValue, -1); // white's adjustment
    EXPECT_FALSE(pending->exempt);
    EXPECT_EQ(pending->moveCount, 12);
}

TEST_F(ResumeFixture, AGameInItsFirstTenMovesLeavesNoReport)
{
    openBoth({}, {}, u"ra"_qs);
    run(12);
    play(black, {4, 4});
    black.window.reset();
    EXPECT_FALSE(black.files.exists(files::InterruptedGame));
    EXPECT_FALSE(black.files.exists(files::AbandonedGameCredentials));
    EXPECT_TRUE(black.files.exists(files::PendingGame));
}

TEST_F(ResumeFixture, ARankingGameResumedFromItsRunningRecordKeepsTheEarlierMoves)
{
    openBoth({}, {}, u"ra"_qs);
    run(12);
    play(black, {4, 4});
    play(white, {3, 3});
    play(black, {4, 16});
    const QList<Move> before = black.window->board().moves();
    black.window.reset();
    white.window.reset();
    ASSERT_TRUE(black.files.exists(files::PendingGame));
    ASSERT_TRUE(white.files.exists(files::PendingGame));
    // Both sides resume from their running records.
    openBoth(files::PendingGame, files::PendingGame, u"ra"_qs);
    run(40);
    ASSERT_FALSE(white.window->replaying());
    EXPECT_EQ(black.window->board().moves(), before);
    EXPECT_TRUE(white.window->myTurn());
    play(white, {5, 5});
    const auto record = ParseRunningRecord(black.files.readAll(files::PendingGame).value_or(QString()));
    ASSERT_TRUE(record);
    // After white's new move the record holds the three earlier moves plus one, 4 in all.
    EXPECT_EQ(record->moves.size(), 4);
    EXPECT_EQ(record->moves.mid(0, 3), before);
}

namespace {

const QString kCannotContinueLoss =
    u"打継ぎデータが取得できないか、打継ぎまでの時間がかかり相手が既に終了していますので打継ぎできません。"
    "終了してください。規定により貴方の負けとなります。"_qs;

// The club's copy of the moves: each as its mover sent it, i.e. black's own
// stones turned to white's side of the board.
wire::GameCopy copyOf(const QList<Move> &moves)
{
    wire::GameCopy copy;
    copy.panels = u"黒：山田 三段白：佐藤 ２級"_qs;
    for (const Move &m : moves) {
        const bool black = m.colour == StoneColour::Black;
        const QString code = m.isPass() ? u"0000"_qs : black ? SendCode(m.point, 19, Orientation::Opposite)
                                                            : PointCode(m.point);
        copy.entries.append({black ? u'$' : u'\\', m.colour, code});
    }
    return copy;
}

} // namespace

TEST_F(ResumeFixture, AnInterruptedGameContinuesFromTheClubsCopy)
{
    openBoth({}, {}, u"ra"_qs);
    run(12);
    for (int i = 1; i <= 6; ++i) {
        play(black, {i, 1});
        play(white, {i, 19});
    }
    // Black passes as move 13 and white plays move 14, so the game ends with white having moved
    // last.
    black.window->pass();
    relay();
    run(3);
    play(white, {7, 19});
    const QList<Move> before = black.window->board().moves();
    ASSERT_EQ(before.size(), 14);
    // The clock values saved when the window closed; the second one is black's remaining time,
    // checked after reopening.
    const QStringList clock = black.files.readValues(files::ClockState);
    black.window.reset(); // the program ended; the report was written
    ASSERT_TRUE(black.files.exists(files::InterruptedGame));
    // Table 5 is marked as the game in progress; the reopened window uses it for its seat and for
    // the copy request.
    black.files.writeInt(files::GameInProgress, 5);

    GameSetup s = setup(true, u"ra"_qs);
    s.continueFromServer = true;
    open(black, s);
    // Discards earlier lines so that the next fresh() holds only what the reopened window sends.
    black.fresh();
    timers.advance(GameWindow::kTickMs);
    // The seat at table 5 again, then the club's copy is asked for.
    EXPECT_EQ(black.transport.sentLines().filter(u"005"_qs).value(0), u"/005;山田 三段"_qs);
    EXPECT_TRUE(black.transport.sentLines().contains(u"/ERRSAIKAI5"_qs));
    EXPECT_FALSE(black.window->myTurn());
    // The clocks as the game left them.
    EXPECT_EQ(black.window->gameClock().ownRemaining(), clock.value(1).toInt());

    // Black's first move reached the club twice after a lost acknowledgement.
    wire::GameCopy copy = copyOf(before);
    // The first entry appears twice, yet the board below still has 14 moves: the repeated entry is
    // dropped.
    copy.entries.insert(1, copy.entries.constFirst());
    black.fresh();
    black.transport.queueRead(cp932::encode(wire::GameCopyLine(copy)) + "\r\n");
    timers.advance(GameWindow::kTickMs);
    EXPECT_EQ(black.window->board().moves(), before);
    // Index 12 is move 13, black's pass, rebuilt from its 0000 entry.
    EXPECT_TRUE(black.window->board().moves()[6 * 2].isPass());
    EXPECT_TRUE(black.fresh().contains(u"/FIGHT"_qs));
    EXPECT_TRUE(black.window->myTurn()); // white moved last
    EXPECT_EQ(black.window->phase(), Phase::Playing);
    // The report is removed once the game goes on.
    EXPECT_FALSE(black.files.exists(files::InterruptedGame));
    // The running record follows the game again, with every move of it.
    const auto record = ParseRunningRecord(black.files.readAll(files::PendingGame).value_or(QByteArray()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->moves, before);
}

TEST_F(ResumeFixture, AnInterruptedGameThatCannotGoOnIsLostAsItsReportSays)
{
    // A copy whose black player is someone else, so it is not this game.
    wire::GameCopy other;
    other.panels = u"黒：鈴木 初段白：佐藤 ２級"_qs;
    other.entries.append({u'$', StoneColour::Black, u"1616"_qs});
    struct Case {
        const char *what;
        QString reply; // empty: the club never answers
        QString room;
        bool forfeit;
    } cases[] = {
        {"no game at the table", u"GSS@"_qs, u"ra"_qs, true},
        {"another game", wire::GameCopyLine(other), u"ra"_qs, true},
        {"no answer", QString(), u"ra"_qs, true},
        {"a general room", u"GSS@"_qs, u"gr"_qs, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Side for each case shares the fixture's timers and clock. All files are written
        // before the window opens.
        Side side{timers, clock, kBlackSender};
        side.files.writeText(files::InterruptedGame, u"K1K6UF佐藤 ２級"_qs);
        side.files.writeText(files::PendingGame, u"x"_qs);
        side.files.writeText(files::AbandonedGameCredentials, u"abc00001"_qs);
        side.files.writeText(files::PointsHistory, u"-10261201 1K1K0CCold"_qs);
        side.files.writeInt(files::GameInProgress, 5);
        GameSetup s = setup(true, c.room);
        s.continueFromServer = true;
        open(side, s);
        timers.advance(GameWindow::kTickMs);
        side.fresh();
        if (c.reply.isEmpty()) {
            for (int i = 0; i < 117; ++i) // 60 s in all
                timers.advance(GameWindow::kTickMs);
            // After one tick and 117 more, 118 in all, the window still waits; the next two ticks
            // end it.
            EXPECT_NE(side.window->phase(), Phase::Over);
            timers.advance(GameWindow::kTickMs);
        } else {
            side.transport.queueRead(cp932::encode(c.reply) + "\r\n");
        }
        timers.advance(GameWindow::kTickMs);
        EXPECT_EQ(side.window->phase(), Phase::Over);
        EXPECT_EQ(side.dialogs.shown.value(0), kCannotContinueLoss);
        // 10 minus black's adjustment (1) = 9, dated today.
        const QString record = u"+09"_qs + ResultDateFields(clock.now().date()) + u"K1K6UF佐藤 ２級"_qs;
        const QStringList sent = side.fresh();
        // The forfeit line and the points history entry appear only in the ranking room ra. In the
        // general room the loss message still shows and the files still go.
        EXPECT_EQ(sent.contains(u"/SAIKAIBATU@abc00001"_qs + record), c.forfeit) << sent.join(u'|').toStdString();
        EXPECT_EQ(side.files.readText(files::PointsHistory).startsWith(record), c.forfeit);
        // In every case, including the general room, the report, the running record and the
        // credentials are removed.
        for (const QString &f : {files::InterruptedGame, files::PendingGame, files::AbandonedGameCredentials})
            EXPECT_FALSE(side.files.exists(f)) << f.toStdString();
        side.window.reset();
        EXPECT_FALSE(side.files.exists(files::InterruptedGame));
    }
}

TEST_F(ResumeFixture, NhkConsiderationCountsComeBackWithTheGame)
{
    // The same numbers come from two sources: ClockState values 4 and 2 when continuing from the
    // club, or the file's opponent clock 4 and own remaining 2 when resuming an adjourned game.
    // With time NH they read as considerations used: own 2 leaves 8, opponent 4 leaves 6.
    for (const bool fromClub : {false, true}) {
        SCOPED_TRACE(fromClub ? "from the club's copy" : "from the adjourned-game file");
        Side side{timers, clock, kBlackSender};
        GameSetup s = setup(true, fromClub ? u"ra"_qs : u"gr"_qs);
        s.time = u"NH"_qs;
        if (fromClub) {
            side.files.writeValues(files::ClockState, {u"4"_qs, u"2"_qs});
            side.files.writeInt(files::GameInProgress, 5);
            s.continueFromServer = true;
        } else {
            SavedGame g = sampleGame();
            g.time = u"NH"_qs;
            g.opponentClock = 4;
            g.ownRemaining = 2;
            side.files.writeAll(files::AdjournedGame1, AdjournedGameText(g));
            s.resumeFile = files::AdjournedGame1;
        }
        open(side, s);
        const GameClock &c = side.window->gameClock();
        EXPECT_EQ(c.considerationsUsed(), 2);
        EXPECT_EQ(c.opponentConsiderationsUsed(), 4);
        EXPECT_EQ(c.ownConsiderationText(), u"残り考慮時間：8回"_qs);
        EXPECT_EQ(c.opponentConsiderationText(), u"残り考慮時間：6回"_qs);
        side.window.reset();
    }
}
