// The club's own count of a finished game: the final position rebuilt from
// its copy of the moves, counted with the engine, and the result settled
// from both players' verdicts.
#include "club_harness.h"

#include "counting.h"
#include "gameplay.h"
#include "memberstore.h"
#include "wire/client_lines.h"
#include "wire/count_lines.h"
#include "wire/cp932.h"
#include "wire/game_lines.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::club;
using namespace kobanza::club::testing;

namespace {

int colourAt(const FinalPosition &f, int x, int y)
{
    return f.colours[(y - 1) * f.size + (x - 1)];
}

QString entry(QChar colour, int x, int y)
{
    return colour + u"%1"_qs.arg(x * 100 + y, 4, 10, QChar(u'0'));
}

// Black's wall on column `blackColumn` and white's on the next column, as
// the players send them: black's moves in white's orientation, white's in
// black's, then two passes.
QStringList walls(int size, int blackColumn)
{
    QStringList moves;
    for (int y = 1; y <= size; ++y) {
        moves << entry(u'K', size + 1 - blackColumn, size + 1 - y);
        moves << entry(u'S', blackColumn + 1, y);
    }
    moves << u"K0000"_qs << u"S0000"_qs;
    return moves;
}

} // namespace

TEST(ClubCount, TheFinalPositionFromTheMovesAsSent)
{
    const struct {
        const char *name;
        QStringList moves;
        int size, handicap;
        bool opposite;
        QList<std::tuple<int, int, int>> expected; // x, y, engine colour
        int capturedBlack, capturedWhite;
    } cases[] = {
        {"black's moves are turned back", {u"K0101"_qs, u"S0202"_qs}, 9, 0, true, {{9, 9, 1}, {1, 1, 0}, {2, 2, 2}}, 0, 0},
        {"boards drawn alike", {u"K0101"_qs, u"S0202"_qs}, 9, 0, false, {{1, 1, 1}, {9, 9, 0}, {2, 2, 2}}, 0, 0},
        // White's corner stone at (1, 1) is surrounded by black's (2, 1) and (1, 2).
        {"a capture", {u"K0809"_qs, u"S0101"_qs, u"K0908"_qs}, 9, 0, true, {{1, 1, 0}, {2, 1, 1}, {1, 2, 1}}, 0, 1},
        {"three stones seen from black's side", {u"S0505"_qs}, 9, 3, true,
         {{3, 7, 1}, {7, 3, 1}, {7, 7, 1}, {3, 3, 0}, {5, 5, 2}}, 0, 0},
        {"passes, entries that do not read and moves onto a stone are skipped",
         {u"K0000"_qs, u"X0101"_qs, u"K9999"_qs, u"S0909"_qs, u"K0101"_qs, u"K01"_qs}, 9, 0, true, {{9, 9, 2}}, 0, 0},
        {"21 lines", {u"K0101"_qs, u"S2121"_qs}, 21, 0, true, {{21, 21, 1}, {1, 1, 0}}, 0, 0},
    };
    for (const auto &c : cases) {
        const FinalPosition f = RebuildFinalPosition(c.moves, c.size, c.handicap, c.opposite);
        ASSERT_EQ(f.size, c.size) << c.name;
        for (const auto &[x, y, colour] : c.expected)
            EXPECT_EQ(colourAt(f, x, y), colour) << c.name << " at " << x << "," << y;
        EXPECT_EQ(f.capturedBlack, c.capturedBlack) << c.name;
        EXPECT_EQ(f.capturedWhite, c.capturedWhite) << c.name;
    }
}

TEST(ClubCount, TheEngineCountsTheRebuiltPosition)
{
    // Black's wall on column 5 of 9, white's on column 6: 36 points against
    // 27 and 6 of komi, so black wins by two and a half.
    auto outcome = CountFinalPosition(RebuildFinalPosition(walls(9, 5), 9, 0, true), u"K65"_qs);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->blackWins);
    EXPECT_EQ(outcome->line, u"黒2目半勝ち"_qs);
    EXPECT_EQ(outcome->kindCode, u"02"_qs);

    // Black's wall on column 11 of 19: 190 points against 133 and 6.
    outcome = CountFinalPosition(RebuildFinalPosition(walls(19, 11), 19, 0, true), u"K65"_qs);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->line, u"黒50目半勝ち"_qs);

    // Unturned, black's stones would stand on column 9 and white would win.
    outcome = CountFinalPosition(RebuildFinalPosition(walls(19, 11), 19, 0, false), u"K65"_qs);
    ASSERT_TRUE(!outcome || outcome->line != u"黒50目半勝ち"_qs);

    // A board that is not a size of the club is not counted as some other size.
    EXPECT_EQ(JudgePosition(9, QVector<int>(80, 0)).result, -2);
}

namespace {

// A finished game: seat 0 black, seat 1 white, the club's count as given.
GameLog countedGame(std::optional<bool> clubBlackWins)
{
    // Two moves and two passes: the count has begun.
    GameLog log;
    log.colour = {u'K', u'S'};
    log.firstMover = 0;
    log.moves = {u"K0404"_qs, u"S1616"_qs, u"K0000"_qs, u"S0000"_qs};
    log.clubCounted = true;
    if (clubBlackWins) {
        wire::count::Outcome o;
        o.blackWins = *clubBlackWins;
        o.line = *clubBlackWins ? u"黒50目半勝ち"_qs : u"白3目半勝ち"_qs;
        o.kindCode = *clubBlackWins ? u"50"_qs : u"03"_qs;
        log.clubCount = o;
    }
    return log;
}

wire::count::CountLine read(const QString &text)
{
    const auto line = wire::count::ParseCountText(text);
    EXPECT_TRUE(line) << text.toStdString();
    return line.value_or(wire::count::CountLine{});
}

const QString kBlackId = u"abc12345"_qs;
const QString kWhiteId = u"abc12346"_qs;
// The reports of a win and a loss by 3.5 and by 50.5 (kind "03", "50").
const QString kWhiteWinReport = u"-0926 1 12S1K603山田 初段"_qs;
const QString kBlackWinReport = u"-1126 1 12K1K650佐藤 ２級"_qs;

} // namespace

// Both verdicts and the club's own count, row by row.
TEST(ClubCount, TheVerdictsSettleTheResult)
{
    const QString blackWins = wire::count::WinByCountLine(kBlackId, kBlackWinReport, u"黒50目半勝ち。"_qs);
    const QString blackLoses = wire::count::LossByCountLine(kBlackId, QString());
    const QString whiteWins = wire::count::WinByCountLine(kWhiteId, kWhiteWinReport, u"白3目半勝ち。"_qs);
    const QString whiteLoses = wire::count::LossByCountLine(kWhiteId, QString());
    const QString handCount = wire::count::HandCountLine(u"白3目半勝ち。"_qs);
    const struct {
        const char *name;
        std::optional<bool> clubBlackWins;
        std::vector<std::pair<int, QString>> lines;
        int winner; // -1 none
        QString kind;
        bool disputed, contested;
        int manipulator; // -1 none
    } cases[] = {
        {"agreed as the club counted", true, {{0, blackWins}, {1, whiteLoses}}, 0, u"50"_qs, false, false, -1},
        {"agreed in the other order", true, {{1, whiteLoses}, {0, blackWins}}, 0, u"50"_qs, false, false, -1},
        {"agreed against the club's count by hand", true, {{1, handCount}, {1, whiteWins}, {0, blackLoses}}, 1,
         u"03"_qs, false, true, 1},
        {"agreed against the club's count, without saying so", true, {{1, whiteWins}, {0, blackLoses}}, 1,
         u"03"_qs, false, true, 1},
        {"the winner's engine could not count", true,
         {{1, wire::count::CountFailedLine()}, {1, whiteWins}, {0, blackLoses}}, 1, u"03"_qs, false, true, -1},
        {"the club could not count: the agreement holds", std::nullopt, {{1, whiteWins}, {0, blackLoses}}, 1,
         u"03"_qs, false, false, -1},
        {"both claim the win", true, {{0, blackWins}, {1, whiteWins}}, -1, {}, true, false, -1},
        {"both admit the loss", true, {{0, blackLoses}, {1, whiteLoses}}, -1, {}, true, false, -1},
        {"a lone win claim", true, {{0, blackWins}}, 0, u"50"_qs, true, false, -1},
        {"a lone loss", true, {{1, whiteLoses}}, -1, {}, true, false, -1},
        {"a verdict for another member is no verdict", true,
         {{0, wire::count::WinByCountLine(kWhiteId, QString(), u"白3目半勝ち。"_qs)}, {1, whiteLoses}}, -1, {},
         true, false, -1},
        {"a seat's second verdict does not replace its first", true,
         {{0, blackWins}, {0, blackLoses}, {1, whiteLoses}}, 0, u"50"_qs, false, false, -1},
    };
    for (const auto &c : cases) {
        GameLog log = countedGame(c.clubBlackWins);
        for (const auto &[seat, text] : c.lines)
            ObserveCountLine(log, seat, seat == 0 ? kBlackId : kWhiteId, read(text));
        const CountSettlement s = SettleCount(log);
        EXPECT_EQ(s.winner.value_or(-1), c.winner) << c.name;
        EXPECT_EQ(s.kind, c.kind) << c.name;
        EXPECT_EQ(s.disputed, c.disputed) << c.name;
        EXPECT_EQ(s.contested, c.contested) << c.name;
        EXPECT_EQ(s.manipulator.value_or(-1), c.manipulator) << c.name;
    }
}

TEST(ClubCount, NothingMovesOnceAVerdictIsIn)
{
    GameLog log = countedGame(true);
    EXPECT_TRUE(ObserveCountLine(log, 0, kBlackId, read(wire::count::LossByCountLine(kBlackId, QString()))));
    EXPECT_TRUE(log.counting());
    const auto move = wire::ParseGameText(u"/DATA:\\S0303!"_qs);
    ASSERT_TRUE(move);
    EXPECT_FALSE(ObserveGameLine(log, 1, *move).movesChanged);
    EXPECT_EQ(log.moves.size(), 4);
    // Both verdicts in: the game is over and later verdicts change nothing.
    EXPECT_TRUE(ObserveCountLine(log, 1, kWhiteId,
                                 read(wire::count::WinByCountLine(kWhiteId, QString(), u"白半目勝ち。"_qs))));
    EXPECT_TRUE(log.over);
    EXPECT_FALSE(ObserveCountLine(log, 1, kWhiteId, read(wire::count::LossByCountLine(kWhiteId, QString()))));
    log.restart();
    EXPECT_FALSE(log.counting());
    EXPECT_FALSE(log.clubCounted);
}

// A database of an older club gains the new columns; a stored lone claim
// is brought up to date; counts against the engine add up per member.
TEST(ClubCount, StoredGamesAndTheManipulationCount)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"club.sqlite"_qs);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"old-club"_qs);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, room TEXT NOT NULL,"
                           " channel INTEGER NOT NULL, first_id TEXT NOT NULL, second_id TEXT NOT NULL,"
                           " moves TEXT NOT NULL, winner_id TEXT NOT NULL, kind TEXT NOT NULL,"
                           " disputed INTEGER NOT NULL, points_moved INTEGER NOT NULL,"
                           " played_at INTEGER NOT NULL)"_qs));
        ASSERT_TRUE(q.exec(u"INSERT INTO games (room, channel, first_id, second_id, moves, winner_id, kind,"
                           " disputed, points_moved, played_at) VALUES ('ra', 1, 'a', 'b', '', 'a', 'CC', 0, 1, 5)"_qs));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"old-club"_qs);

    MemberStore store(path);
    QString error;
    ASSERT_TRUE(store.open(error)) << error.toStdString();
    // A game stopped before its first move: no moves, no winner, no kind.
    GameRecordRow stopped;
    stopped.room = u"ra"_qs;
    stopped.firstId = kBlackId;
    stopped.secondId = kWhiteId;
    EXPECT_GT(store.recordGame(stopped), 0);
    GameRecordRow row;
    row.room = u"ra"_qs;
    row.firstId = kBlackId;
    row.secondId = kWhiteId;
    row.winnerId = kBlackId;
    row.disputed = true;
    row.clubCount = u"黒50目半勝ち"_qs;
    const qint64 id = store.recordGame(row);
    ASSERT_GT(id, 0);
    row.winnerId = kWhiteId;
    row.disputed = false;
    row.contested = true;
    ASSERT_TRUE(store.updateGame(id, row));
    EXPECT_FALSE(store.updateGame(id + 100, row));
    const QList<GameRecordRow> games = store.games();
    ASSERT_EQ(games.size(), 3);
    EXPECT_EQ(games[0].kind, u"CC"_qs);
    EXPECT_FALSE(games[0].contested);
    EXPECT_TRUE(games[1].winnerId.isEmpty());
    EXPECT_EQ(games[2].winnerId, kWhiteId);
    EXPECT_TRUE(games[2].contested);
    EXPECT_FALSE(games[2].disputed);
    EXPECT_EQ(games[2].clubCount, u"黒50目半勝ち"_qs);

    EXPECT_EQ(store.manipulations(kWhiteId), 0);
    EXPECT_TRUE(store.addManipulation(kWhiteId));
    EXPECT_TRUE(store.addManipulation(kWhiteId));
    EXPECT_EQ(store.manipulations(kWhiteId), 2);
    EXPECT_EQ(store.manipulations(kBlackId), 0);
}

// ---------------------------------------------------------------- through the club

namespace {

const TestMember kYamada{u"abc12345"_qs, u"山田太郎"_qs, u"山田"_qs, 2430, u"secret1"_qs};
const TestMember kSato{u"abc12346"_qs, u"佐藤花子"_qs, u"佐藤"_qs, 2150, u"pw22"_qs};

QString pointsOf(ClubProcess &club, const TestMember &m)
{
    return cp932::decode(httpGet(club.webPort, u"cgibin/Manager.cgi?UserID=%1&Password=%2"_qs.arg(m.id, m.password))
                             .body)
        .section(u',', 2, 2);
}

const QString kYamadaLogin = u"ra;abc1234524300001;山田初段!secr;0:0:0:0;"_qs;
const QString kSatoLogin = u"ra;abc1234621500002;佐藤２級!pw22;0:0:0:0;"_qs;

bool enterRanking(ClubProcess &club, LineClient &c, const TestMember &m, const QString &loginLine)
{
    return memberCheck(club.webPort, m.id, m.password) && c.login(club.gamePort, loginLine)
           && c.waitFor(u"/ENTRYNAME"_qs).has_value();
}

// Yamada (black, "$") and Sato (white, "\") play the two walls to two
// passes in the ranking room; the board size comes with "/FIGHT".
void playToTwoPasses(ClubProcess &club, LineClient &a, LineClient &b, int size, int blackColumn,
                     const std::function<void()> &beforePasses = {})
{
    ASSERT_TRUE(enterRanking(club, a, kYamada, kYamadaLogin));
    ASSERT_TRUE(enterRanking(club, b, kSato, kSatoLogin));
    a.send(u"/5;山田初段"_qs);
    ASSERT_TRUE(a.waitFor(u"/CHANNELIN:001"_qs));
    b.send(u"/5;佐藤２級"_qs);
    ASSERT_TRUE(b.waitFor(u"/CHANNELIN:002"_qs));
    ASSERT_TRUE(AgreeGame(a, b, u"/CONDITION@abc12346;佐藤;２級;2150;S1;30;BB"_qs));
    a.send(wire::FightLine(size));
    b.send(wire::FightLine(size));
    ASSERT_TRUE(a.waitFor(u"005fight"_qs));
    b.send(wire::OpeningReportLine({wire::PanelText(StoneColour::Black, u"山田"_qs, u"初段"_qs),
                                    wire::PanelText(StoneColour::White, u"佐藤"_qs, u"２級"_qs), u"互先"_qs,
                                    u"K65"_qs, u"30"_qs, u"BB"_qs}));
    ASSERT_TRUE(a.waitFor(u"/DATA:黒"_qs));
    for (const QString &move : walls(size, blackColumn)) {
        const bool black = move.startsWith(u'K');
        LineClient &mover = black ? a : b;
        LineClient &other = black ? b : a;
        const QChar tag = black ? u'$' : u'\\';
        if (move.endsWith(u"0000"_qs)) {
            if (beforePasses && black)
                beforePasses();
            mover.send(wire::PassLine(tag));
            // The mover's pass itself, not the echo of the other's own pass.
            ASSERT_TRUE(other.waitFor(wire::PassLine(tag)));
            continue;
        }
        mover.send(u"/DATA:"_qs + tag + move + u'!');
        ASSERT_TRUE(other.waitFor(u"/DATA"_qs));
        other.send(u"/DOKT0!"_qs);
        ASSERT_TRUE(mover.waitFor(u"/DOK"_qs));
    }
}

// How many games the running club has stored, read through a read-only
// connection: the test never creates or alters a table under the club's
// feet (its store creates the games table with its first game).
int storedGameCount(ClubProcess &club)
{
    const QString name = QStringLiteral("countcheck");
    int count = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(club.dir.filePath(u"club.sqlite"_qs));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM games")) && q.next())
                count = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

QList<GameRecordRow> storedGames(ClubProcess &club)
{
    MemberStore store(club.dir.filePath(u"club.sqlite"_qs));
    QString error;
    if (!store.open(error))
        return {};
    return store.games();
}

} // namespace

TEST(ClubCountPlay, ACountedGameAgreedAndReported)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient a, b;
    // On 9 lines black walls the fourth column and white the fifth: 27
    // points against 36 and 6 of komi.
    playToTwoPasses(club, a, b, 9, 4);
    if (HasFatalFailure())
        return;

    // White reports his win first: a lone claim changes nothing yet.
    b.send(wire::count::WinByCountLine(kSato.id, u"-0926 1 12S1K615山田 初段"_qs, u"白15目半勝ち。"_qs));
    ASSERT_TRUE(a.waitFor(u"/END/KEISANKATI"_qs));
    EXPECT_EQ(pointsOf(club, kSato), u"2150"_qs);
    // Black agrees: points and histories move.
    a.send(wire::count::LossByCountLine(kYamada.id, u"+0926 1 12K1K615佐藤 ２級"_qs));
    ASSERT_TRUE(b.waitFor(u"/END/KEISANMAKE"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2421"_qs);
    EXPECT_EQ(pointsOf(club, kSato), u"2159"_qs);
    a.send(u"/GRFDATAabc12345"_qs);
    const auto history = a.waitFor(u"/grfdata"_qs);
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->startsWith(u"/grfdata+09"_qs)) << history->toStdString();
    EXPECT_EQ(history->mid(8 + 10, 6), u"K1K615"_qs) << history->toStdString();

    const QList<GameRecordRow> games = storedGames(club);
    ASSERT_EQ(games.size(), 1); // the lone claim was brought up to date, not stored twice
    EXPECT_EQ(games[0].winnerId, kSato.id);
    EXPECT_EQ(games[0].kind, u"15"_qs);
    EXPECT_EQ(games[0].clubCount, u"白15目半勝ち"_qs); // counted on the board of "/FIGHT#09"
    EXPECT_TRUE(games[0].pointsMoved);
    EXPECT_FALSE(games[0].disputed);
    EXPECT_FALSE(games[0].contested);
}

// A verdict before the two passes is no verdict: it goes to nobody, the
// club goes on copying the moves and counts the real final position, and
// the honest agreement afterwards is not contested.
TEST(ClubCountPlay, AVerdictBeforeThePassesIsNoVerdict)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient a, b;
    playToTwoPasses(club, a, b, 9, 4, [&] {
        a.send(wire::count::WinByCountLine(kYamada.id, u"-1126 1 12K1K608佐藤 ２級"_qs, u"黒8目半勝ち。"_qs));
    });
    if (HasFatalFailure())
        return;
    b.send(wire::count::WinByCountLine(kSato.id, u"-0926 1 12S1K615山田 初段"_qs, u"白15目半勝ち。"_qs));
    a.send(wire::count::LossByCountLine(kYamada.id, u"+0926 1 12K1K615佐藤 ２級"_qs));
    QStringList seen;
    ASSERT_TRUE(b.waitFor(u"/END/KEISANMAKE"_qs, &seen));
    EXPECT_TRUE(seen.filter(u"KEISANKATI"_qs).isEmpty()) << seen.join(u'|').toStdString();
    EXPECT_EQ(pointsOf(club, kSato), u"2159"_qs);
    const QList<GameRecordRow> games = storedGames(club);
    ASSERT_EQ(games.size(), 1);
    EXPECT_EQ(games[0].winnerId, kSato.id);
    EXPECT_EQ(games[0].clubCount, u"白15目半勝ち"_qs);
    EXPECT_EQ(games[0].moves.count(u':') + 1, 20); // every move and both passes
    EXPECT_FALSE(games[0].contested);
    EXPECT_FALSE(games[0].disputed);
}

TEST(ClubCountPlay, AHandCountAgainstTheEngineIsContested)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    LineClient a, b;
    // On 19 lines black walls the eleventh column: 190 points against 133
    // and 6 of komi.
    playToTwoPasses(club, a, b, 19, 11);
    if (HasFatalFailure())
        return;

    // White counts by hand against the engine and black lets it pass.
    b.send(wire::count::HandCountLine(u"白3目半勝ち。"_qs));
    b.send(wire::count::WinByCountLine(kSato.id, u"-0926 1 12S1K603山田 初段"_qs, u"白3目半勝ち。"_qs));
    ASSERT_TRUE(a.waitFor(u"/END/KEISANKATI"_qs));
    a.send(wire::count::LossByCountLine(kYamada.id, u"+1126 1 12K1K603佐藤 ２級"_qs));
    ASSERT_TRUE(b.waitFor(u"/END/KEISANMAKE"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);
    EXPECT_EQ(pointsOf(club, kSato), u"2150"_qs);
    a.send(u"/GRFDATAabc12345"_qs);
    EXPECT_EQ(a.waitFor(u"/grfdata"_qs), u"/grfdata"_qs);

    const QList<GameRecordRow> games = storedGames(club);
    ASSERT_EQ(games.size(), 1);
    EXPECT_TRUE(games[0].contested);
    EXPECT_FALSE(games[0].pointsMoved);
    EXPECT_EQ(games[0].winnerId, kSato.id);
    EXPECT_EQ(games[0].clubCount, u"黒50目半勝ち"_qs);

    // The next time Sato enters the ranking room his own score reports it.
    b.abort();
    LineClient again;
    ASSERT_TRUE(memberCheck(club.webPort, kSato.id, kSato.password));
    ASSERT_TRUE(again.login(club.gamePort, kSatoLogin));
    const auto score = again.waitFor(u"newscr"_qs);
    ASSERT_TRUE(score);
    EXPECT_TRUE(score->endsWith(u"0:0:0:1"_qs)) << score->toStdString();
}

// Black's line breaks during the count, before his verdict; white's win
// stands alone. The provisional loss that black's program kept comes with
// his next ranking login and settles the game as an agreed count would,
// whether the club still keeps the game or has been restarted meanwhile.
// A win claimed at a later login changes nothing once the game is settled.
TEST(ClubCountPlay, AnUnreportedLossComesWithTheNextLogin)
{
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "the game still kept");
        ClubProcess club;
        ASSERT_TRUE(club.start({kYamada, kSato}));
        LineClient a, b;
        playToTwoPasses(club, a, b, 9, 4);
        if (HasFatalFailure())
            return;
        b.send(wire::count::WinByCountLine(kSato.id, u"-0926 1 12S1K615山田 初段"_qs, u"白15目半勝ち。"_qs));
        ASSERT_TRUE(a.waitFor(u"/END/KEISANKATI"_qs));
        a.abort();
        if (restarted) {
            // The club counts the position before it stores the claim.
            ASSERT_TRUE(QTest::qWaitFor([&] { return storedGameCount(club) == 1; }, 10000));
            b.abort();
            ASSERT_TRUE(club.restart());
        }
        EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);

        LineClient yamada;
        ASSERT_TRUE(enterRanking(club, yamada, kYamada, kYamadaLogin + u"+3026 1 12K1K6NO佐藤 ２級"_qs));
        EXPECT_EQ(pointsOf(club, kYamada), u"2421"_qs);
        EXPECT_EQ(pointsOf(club, kSato), u"2159"_qs);
        QList<GameRecordRow> games = storedGames(club);
        ASSERT_EQ(games.size(), 1);
        EXPECT_EQ(games[0].winnerId, kSato.id);
        EXPECT_TRUE(games[0].pointsMoved);
        EXPECT_FALSE(games[0].disputed);

        yamada.abort();
        LineClient again;
        ASSERT_TRUE(enterRanking(club, again, kYamada, kYamadaLogin + u"-2026 1 12K1K6CC佐藤 ２級"_qs));
        EXPECT_EQ(pointsOf(club, kYamada), u"2421"_qs);
        games = storedGames(club);
        ASSERT_EQ(games.size(), 1);
        EXPECT_EQ(games[0].winnerId, kSato.id);
        EXPECT_FALSE(games[0].disputed);
    }
}

// A win that a member reports alone at his next login, for a game the
// club stored without a result, is kept as a disputed claim: no points.
TEST(ClubCountPlay, AWinReportedAtTheNextLoginIsALoneClaim)
{
    ClubProcess club;
    ASSERT_TRUE(club.start({kYamada, kSato}));
    {
        MemberStore store(club.dir.filePath(u"club.sqlite"_qs));
        QString error;
        ASSERT_TRUE(store.open(error)) << error.toStdString();
        GameRecordRow row;
        row.room = u"ra"_qs;
        row.firstId = kYamada.id;
        row.secondId = kSato.id;
        row.moves = u"K0404:S1616:K0505:S1515:K0606:S1414:K0707:S1313:K0808:S1212:K0909:S1111"_qs;
        row.colours = u"KS"_qs;
        row.timeCode = u"30"_qs;
        ASSERT_GT(store.recordGame(row), 0);
    }
    LineClient yamada;
    ASSERT_TRUE(enterRanking(club, yamada, kYamada, kYamadaLogin + u"-1126 1 12K1K6GGsato ２級"_qs));
    EXPECT_EQ(pointsOf(club, kYamada), u"2430"_qs);
    EXPECT_EQ(pointsOf(club, kSato), u"2150"_qs);
    const QList<GameRecordRow> games = storedGames(club);
    ASSERT_EQ(games.size(), 1);
    EXPECT_EQ(games[0].winnerId, kYamada.id);
    EXPECT_TRUE(games[0].disputed);
    EXPECT_FALSE(games[0].pointsMoved);
    EXPECT_EQ(games[0].colours, u"KS"_qs); // the conditions stay with the game
    EXPECT_EQ(games[0].timeCode, u"30"_qs);
}

