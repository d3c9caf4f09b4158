// The analysis through the library's exports, as the client uses them:
// call order, verdict codes and small whole positions with known verdicts.
#include "quorban.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows top to bottom are y = 1..n, columns left to right x = 1..n.
// 'X' black, 'O' white, '.' empty.
class Position {
public:
    explicit Position(std::vector<std::string> rows) : m_rows(std::move(rows)) {}
    int size() const { return int(m_rows.size()); }
    int colour(int x, int y) const
    {
        char c = m_rows[y - 1][x - 1];
        return c == 'X' ? 1 : c == 'O' ? 2 : 0;
    }
    void load() const
    {
        SetBanSize(int16_t(size()));
        for (int y = 1; y <= size(); ++y)
            for (int x = 1; x <= size(); ++x)
                SetGoban(int16_t(x), int16_t(y), int16_t(colour(x, y)));
    }

private:
    std::vector<std::string> m_rows;
};

class Judgement : public ::testing::Test {
protected:
    void SetUp() override { QuorStart(); }
    void TearDown() override { QuorEnd(); }

    // Verdicts drawn like the rows: codes as digits.
    static std::vector<std::string> verdictRows(int n)
    {
        std::vector<std::string> rows;
        for (int y = 1; y <= n; ++y) {
            std::string row;
            for (int x = 1; x <= n; ++x) {
                int s = GetStatus(int16_t(x), int16_t(y));
                row += s >= 0 && s <= 9 ? char('0' + s) : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Japanese count of the verdicts: territory and dead stones (twice).
    static int blackMinusWhite(const Position &p)
    {
        int d = 0;
        for (int y = 1; y <= p.size(); ++y)
            for (int x = 1; x <= p.size(); ++x) {
                int s = GetStatus(int16_t(x), int16_t(y));
                int c = p.colour(x, y);
                if (c == 0)
                    d += s == 1 ? 1 : s == 2 ? -1 : 0;
                else if (s == 3 || s == 6)
                    d += c == 1 ? -2 : 2;
            }
        return d;
    }
};

TEST_F(Judgement, CallsOutOfOrderAreRefused)
{
    QuorEnd();
    EXPECT_EQ(GetStatus(1, 1), -1);
    EXPECT_EQ(ThinkDeathAndJi(), -1);
    QuorStart();
    // Started, but no size yet: nothing is stored or judged.
    SetGoban(3, 3, 1);
    EXPECT_EQ(GetStatus(3, 3), -1);
    EXPECT_EQ(ThinkDeathAndJi(), -1);
    SetBanSize(9);
    EXPECT_EQ(ThinkDeathAndJi(), 0);
    EXPECT_EQ(GetStatus(3, 3), 0) << "the stone written before the size was ignored";
    QuorEnd();
    EXPECT_EQ(GetStatus(3, 3), -1);
    EXPECT_EQ(ThinkDeathAndJi(), -1);
    QuorStart();
}

TEST_F(Judgement, SizesOutsideTheBoardsAreRefused)
{
    SetBanSize(1);
    EXPECT_EQ(ThinkDeathAndJi(), -1);
    SetBanSize(22);
    EXPECT_EQ(ThinkDeathAndJi(), -1);
    SetBanSize(21);
    SetGoban(22, 1, 1);   // off the board: ignored
    SetGoban(0, 5, 2);
    SetGoban(4, 4, 7);    // not a colour: ignored
    EXPECT_EQ(ThinkDeathAndJi(), 0);
    EXPECT_EQ(GetStatus(4, 4), 0);
    EXPECT_EQ(GetStatus(21, 21), 0);
}

TEST_F(Judgement, EmptyBoardIsNeutralEverywhere)
{
    for (int n : {9, 13, 19, 21}) {
        SetBanSize(int16_t(n));
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y)
                SetGoban(int16_t(x), int16_t(y), 0);
        EXPECT_EQ(ThinkDeathAndJi(), 0) << n;
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y)
                ASSERT_EQ(GetStatus(int16_t(x), int16_t(y)), 0) << n << " " << x << "," << y;
        EXPECT_EQ(GetRenNo(1, 1), 1);
        EXPECT_EQ(RenGetIsiSu(1), n * n);
        EXPECT_EQ(RenGetIsiIro(1), 0);
    }
}

TEST_F(Judgement, AccessorsOutsideTheObjectsReadZero)
{
    SetBanSize(9);
    EXPECT_EQ(ThinkDeathAndJi(), 0);
    EXPECT_EQ(GunGetIsiSu(1), 0);
    EXPECT_EQ(GunGetYosoX(1, 0), 0);
    EXPECT_EQ(JiGetJisu(1), 0);
    EXPECT_EQ(JiGetYosoX(-1, 0), 0);
    EXPECT_EQ(GetFromKLx(3, 200), 0);
    EXPECT_EQ(GetJiSts(-5, 40), 0);
    EXPECT_EQ(GetGunNo(30, 30), 0);
}


// Verdict rows of a position: the code of every point as a digit.
std::vector<std::string> judgeRows(const Position &p, int16_t *result = nullptr)
{
    p.load();
    const int16_t r = ThinkDeathAndJi();
    if (result)
        *result = r;
    std::vector<std::string> rows;
    for (int y = 1; y <= p.size(); ++y) {
        std::string row;
        for (int x = 1; x <= p.size(); ++x) {
            int s = GetStatus(int16_t(x), int16_t(y));
            row += s >= 0 && s <= 9 ? char('0' + s) : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Black owns the left, white the right; a lone stone of each colour stands in
// the other's territory; below the walls nothing is settled.
const Position kDeadStonesInTerritory({
    "..XO.....",
    ".OXO..X..",
    "..XO.....",
    "..XO.....",
    "..XO.....",
    "XXXOOOOOO",
    "OOOOXXXXX",
    ".........",
    "....O....",
});

// A white group with two eyes inside a black ring lives.
const Position kTwoEyesInside({
    "XXXXXXXX.",
    "XOOOOOOX.",
    "XO.O.OOX.",
    "XOOOOOOX.",
    "XXXXXXXX.",
    ".........",
    ".........",
    ".........",
    ".........",
});

// White has no eye; the two black stones inside share its last two
// liberties, and neither side can fill them without self-atari.
const Position kSekiInTheCorner({
    "XO..OX...",
    "XOXXOX...",
    "XOOOOX...",
    "XXXXXX...",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
});

// White's eye at the left is real; the one next to it is false (the white
// stone beside it is in atari and a black stone holds the diagonal).
const Position kFalseEye({
    ".O.OX....",
    "OOOXX....",
    "XXXX.....",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
});

// A finished 19x19 game whose white group on the left edge borders more than
// five black groups: whether it dies must not hang on which five of them its
// enemy list happens to keep.
const Position kManyEnemies({
    "...................",
    "......OO...OO......",
    "...O.OOXO.OXXOOOOOO",
    "...OOOXXO..OXXXXXXO",
    "...OXXXOOO.OOOX...X",
    "OOOX.XOXOOOXXX...X.",
    "XOXX..OXXOX........",
    "XXX...O.XOXX.......",
    ".OXX.....XXO.OXX...",
    "O.OX.XXXX....OOX...",
    ".OOO..OO..XO.OX..XO",
    "...O.O.....XXXX.XXO",
    ".X....X.X..O.O.OX..",
    "...........O.O.OOO.",
    "..X.XX..X..........",
    ".....OO.....XX.XXO.",
    ".XXO...X...X.O..XX.",
    "..O..X.....XO..O...",
    "...................",
});

TEST_F(Judgement, DeadStonesInsideTerritoryCountForTheOwner)
{
    int16_t result = 0;
    const auto rows = judgeRows(kDeadStonesInTerritory, &result);
    EXPECT_EQ(rows[0].substr(0, 9), "119922222");
    EXPECT_EQ(rows[1].substr(0, 9), "139922322") << "each lone stone reads dead (3)";
    EXPECT_EQ(rows[5], "999999999");
    // The open area under the walls leans both ways: undecided, 7 and 8.
    EXPECT_EQ(rows[7], "888877777");
    EXPECT_EQ(result, 1) << "an undecided region makes the caller count by hand";
    EXPECT_EQ(GunGetDeath(GetGunNo(2, 2)), 1);
    EXPECT_EQ(GunGetDeath(GetGunNo(3, 1)), 0);
}

TEST_F(Judgement, TwoEyesLiveInsideTheEnemy)
{
    int16_t result = -9;
    const auto rows = judgeRows(kTwoEyesInside, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rows[2], "992929991");
    EXPECT_EQ(rows[5], "111111111");
    const int16_t white = GetGunNo(2, 2);
    EXPECT_EQ(GunGetDeath(white), 0);
    EXPECT_GE(GunGetMeSu(white), 4) << "two one-point eyes";
    EXPECT_EQ(GunGetJiSu(white), 2);
    for (int i = 0; i < GunGetJiSu(white); ++i) {
        const int16_t j = GunGetJiNo(white, int16_t(i));
        EXPECT_EQ(JiGetJisu(j), 1);
        EXPECT_EQ(JiGetIsiIro(j), 2);
        EXPECT_EQ(JiGetGunNo(j), white);
        EXPECT_EQ(JiGetKakeme(j), 3) << "a real eye";
    }
}

TEST_F(Judgement, SekiLeavesItsLibertiesNeutral)
{
    int16_t result = -9;
    const auto rows = judgeRows(kSekiInTheCorner, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rows[0].substr(0, 6), "990099") << "shared liberties count for nobody";
    EXPECT_EQ(rows[1].substr(0, 6), "999999") << "no stone of the seki is dead";
    EXPECT_EQ(rows[2].substr(0, 6), "999999");
    EXPECT_EQ(GunGetSeki(GetGunNo(2, 1)), 1);
    EXPECT_EQ(GunGetSeki(GetGunNo(3, 2)), 1);
    EXPECT_EQ(GunGetDeath(GetGunNo(2, 1)), 0);
    EXPECT_EQ(GetJiSts(3, 1), 0);
    EXPECT_EQ(GetJiSts(4, 1), 0);
}

TEST_F(Judgement, GroupWithOneRealAndOneFalseEyeDies)
{
    const auto rows = judgeRows(kFalseEye);
    EXPECT_EQ(rows[0].substr(0, 5), "13139");
    EXPECT_EQ(rows[1].substr(0, 5), "33399");
    EXPECT_EQ(GunGetDeath(GetGunNo(2, 1)), 1);
    EXPECT_EQ(GunGetDeath(GetGunNo(4, 1)), 1);
}

// The verdicts do not depend on which way the board is turned or on which
// colour is which.
TEST_F(Judgement, VerdictsFollowTheBoardSymmetries)
{
    for (const Position *p : {&kDeadStonesInTerritory, &kTwoEyesInside, &kSekiInTheCorner, &kFalseEye, &kManyEnemies}) {
        const int n = p->size();
        const auto base = judgeRows(*p);
        for (int swap = 0; swap < 2; ++swap)
            for (int t = 0; t < 8; ++t) {
                std::vector<std::string> rows(n, std::string(n, '.'));
                auto map = [&](int x, int y, int &tx, int &ty) {
                    if (t & 1)
                        x = n + 1 - x;
                    if (t & 2)
                        y = n + 1 - y;
                    if (t & 4)
                        std::swap(x, y);
                    tx = x;
                    ty = y;
                };
                for (int y = 1; y <= n; ++y)
                    for (int x = 1; x <= n; ++x) {
                        int tx, ty;
                        map(x, y, tx, ty);
                        int c = p->colour(x, y);
                        if (swap && c)
                            c ^= 3;
                        rows[ty - 1][tx - 1] = c == 1 ? 'X' : c == 2 ? 'O' : '.';
                    }
                const auto turned = judgeRows(Position(rows));
                for (int y = 1; y <= n; ++y)
                    for (int x = 1; x <= n; ++x) {
                        int tx, ty;
                        map(x, y, tx, ty);
                        char s = turned[ty - 1][tx - 1];
                        if (swap)
                            s = s == '1' ? '2' : s == '2' ? '1' : s == '7' ? '8' : s == '8' ? '7' : s;
                        ASSERT_EQ(s, base[y - 1][x - 1]) << "transform " << t << " swap " << swap << " at " << x << "," << y;
                    }
            }
    }
}

TEST_F(Judgement, RepeatedAnalysisRebuildsEverything)
{
    const auto first = judgeRows(kFalseEye);
    judgeRows(kDeadStonesInTerritory);
    judgeRows(kSekiInTheCorner);
    EXPECT_EQ(judgeRows(kFalseEye), first) << "nothing carries over from earlier positions";
    // A board of another size afterwards reads only its own points.
    SetBanSize(5);
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y)
            SetGoban(int16_t(x), int16_t(y), 0);
    EXPECT_EQ(ThinkDeathAndJi(), 0);
    EXPECT_EQ(GetStatus(3, 3), 0);
    EXPECT_EQ(RenGetIsiSu(1), 25);
}

TEST_F(Judgement, GroupAndRegionAccessorsAgreeWithTheBoard)
{
    kDeadStonesInTerritory.load();
    ASSERT_GE(ThinkDeathAndJi(), 0);
    const int n = kDeadStonesInTerritory.size();
    int stones = 0;
    for (int16_t g = 1; GunGetIsiSu(g) > 0; ++g) {
        int colour = 0;
        for (int i = 0; i < GunGetIsiSu(g); ++i) {
            const int x = GunGetYosoX(g, int16_t(i)), y = GunGetYosoY(g, int16_t(i));
            EXPECT_EQ(GetGunNo(int16_t(x), int16_t(y)), g);
            if (i == 0)
                colour = kDeadStonesInTerritory.colour(x, y);
            EXPECT_EQ(kDeadStonesInTerritory.colour(x, y), colour) << "one colour per group";
            ++stones;
        }
        EXPECT_LE(GunGetMgunSu(g), 5);
        EXPECT_LE(GunGetLinkGunSu(g), 3);
        EXPECT_LE(GunGetSemeaiGunSu(g), 3);
        EXPECT_LE(GunGetFreeSu(g), 20);
        EXPECT_LE(GetFromKLc(g), 180);
        int liberties = 0;
        for (int i = 0; i < GetFromKLc(g); ++i) {
            const int x = GetFromKLx(g, int16_t(i)), y = GetFromKLy(g, int16_t(i));
            EXPECT_EQ(kDeadStonesInTerritory.colour(x, y), 0) << "relation-list points are empty";
            liberties += GetFromKankei(g, int16_t(i)) == 1;
        }
        EXPECT_EQ(GunGetDameSu(g), liberties);
        for (int i = 0; i < GunGetJiSu(g); ++i)
            EXPECT_EQ(JiGetGunNo(GunGetJiNo(g, int16_t(i))), g);
    }
    int onBoard = 0;
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
            onBoard += kDeadStonesInTerritory.colour(x, y) != 0;
    EXPECT_EQ(stones, onBoard) << "every stone is in exactly one group";
    for (int16_t j = 1; JiGetJisu(j) > 0; ++j)
        for (int i = 0; i < JiGetJisu(j); ++i) {
            const int x = JiGetYosoX(j, int16_t(i)), y = JiGetYosoY(j, int16_t(i));
            EXPECT_EQ(JiGetYosoI(j, int16_t(i)), kDeadStonesInTerritory.colour(x, y) != 0 ? 1 : 0);
            EXPECT_LE(JiGetYosoK(j, int16_t(i)), 2);
        }
}

TEST_F(Judgement, TwentyOneLineBoardsAreCounted)
{
    // The position with the lone dead stones, turned half round into the far
    // corner of a 21-line board: the last line and column are judged too.
    std::vector<std::string> rows(21, std::string(21, '.'));
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) {
            const int c = kDeadStonesInTerritory.colour(x, y);
            rows[21 - y][21 - x] = c == 1 ? 'X' : c == 2 ? 'O' : '.';
        }
    int16_t result = -9;
    const auto verdict = judgeRows(Position(rows), &result);
    EXPECT_GE(result, 0);
    EXPECT_EQ(verdict[19][19], '3') << "white stone at (20, 20)";
    EXPECT_EQ(verdict[20][20], '1');
    EXPECT_EQ(verdict[19][14], '3') << "black stone at (15, 20)";
    EXPECT_EQ(verdict[14].substr(12), "999999999");
    EXPECT_EQ(GetStatus(22, 22), 0) << "off the board";
}

} // namespace
