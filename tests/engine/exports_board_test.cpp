// Chain, move-map and relation accessors through the library's exports.
#include "quorban.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#include "endgame_positions.inc"

// Used as an index past the end of a ladder sequence, which the endgame test holds to at most 16
// moves, so reading a move there must give zero.
constexpr int16_t kBeyond = 16;

// Row y - 1 and column x - 1 of the drawing give point (x, y); any character other than 'X' or 'O'
// is written as empty (0). Every row must have at least n characters.
void load(const std::vector<std::string> &rows)
{
    const int n = int(rows.size());
    SetBanSize(int16_t(n));
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x) {
            const char c = rows[y - 1][x - 1];
            SetGoban(int16_t(x), int16_t(y), int16_t(c == 'X' ? 1 : c == 'O' ? 2 : 0));
        }
}

// Each test starts and ends its own engine session; a test that calls QuorEnd in the middle must
// call QuorStart again before it returns, so that TearDown has a session to end.
class BoardExports : public ::testing::Test {
protected:
    void SetUp() override { QuorStart(); }
    void TearDown() override { QuorEnd(); }
};

TEST_F(BoardExports, ChainAccessors)
{
    load({
        "X....",
        "XO...",
        ".....",
        ".....",
        ".....",
    });
    // ThinkDeathAndJi returns -1 when it refuses to judge, so a non-negative result means the
    // tables were built.
    ASSERT_GE(ThinkDeathAndJi(), 0);
    const int16_t b = GetRenNo(1, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(GetRenNo(1, 2), b);
    EXPECT_EQ(RenGetIsiSu(b), 2);
    EXPECT_EQ(RenGetIsiIro(b), 1);
    EXPECT_EQ(RenGetYosoX(b, 0), 1);
    EXPECT_EQ(RenGetYosoY(b, 1), 2);
    // The black chain at (1,1) and (1,2) is bordered by (2,1) and (1,3) empty and (2,2) white,
    // which gives two liberties and one neighbouring chain.
    EXPECT_EQ(RenGetMsu(b, 0), 2);  // (2,1) and (1,3)
    EXPECT_EQ(RenGetMsu(b, 2), 1);
    EXPECT_EQ(RenGetMsu(b, 3), 3);
    EXPECT_EQ(RenGetRkuuX(b, 0), 2);
    EXPECT_EQ(RenGetRkuuY(b, 0), 1);
    EXPECT_EQ(RenGetMrenSu(b), 1);
    EXPECT_EQ(RenGetMrenNo(b, 0), GetRenNo(2, 2));
    // The 22 empty points (25 less 3 stones) form one region, which touches both the black chain
    // and the white stone.
    const int16_t region = GetRenNo(5, 5);
    EXPECT_EQ(RenGetIsiIro(region), 0);
    EXPECT_EQ(RenGetIsiSu(region), 22);
    EXPECT_EQ(RenGetMrenSu(region), 2);
}

TEST_F(BoardExports, OutsideTheStoredObjectsReadsZero)
{
    EXPECT_EQ(GetRenNo(1, 1), 0) << "no analysis yet";
    load({"X..", "...", "..O"});
    ASSERT_GE(ThinkDeathAndJi(), 0);
    // This position has three chains: two single stones and one empty region of seven points. So 4
    // is the first number past them.
    for (int16_t r : {int16_t(-1), int16_t(0), int16_t(4), int16_t(200), int16_t(32767)}) {
        EXPECT_EQ(RenGetIsiSu(r), 0);
        EXPECT_EQ(RenGetYosoX(r, 0), 0);
        EXPECT_EQ(RenGetMsu(r, 0), 0);
        EXPECT_EQ(RenGetSichoTrr(r), 0);
        EXPECT_EQ(RenGetGrenNo(r, 0), 0);
    }
    // Chain 1 is the single stone at (1,1), so index 1 is already past its stones.
    EXPECT_EQ(RenGetYosoX(1, 1), 0);
    EXPECT_EQ(RenGetYosoX(1, -1), 0);
    EXPECT_EQ(RenGetMsu(1, 4), 0);
    EXPECT_EQ(RenGetRkuuX(1, 2), 0);
    EXPECT_EQ(RenGetMrenNo(1, 5), 0);
    EXPECT_EQ(RenGetSichoX(1, kBeyond), 0);
    EXPECT_EQ(RenGetSichoY(1, -1), 0);
    // The points either lie off the 3-line board or have a coordinate below 1.
    for (auto p : {std::pair{0, 1}, std::pair{4, 1}, std::pair{1, -3}, std::pair{1, 22}, std::pair{30000, 1}}) {
        EXPECT_EQ(GetRenNo(int16_t(p.first), int16_t(p.second)), 0);
        EXPECT_EQ(GetKKc(int16_t(p.first), int16_t(p.second)), 0);
        EXPECT_EQ(GetToru(1, int16_t(p.first), int16_t(p.second)), 0);
        EXPECT_EQ(GetUtenai(2, int16_t(p.first), int16_t(p.second)), 0);
        EXPECT_EQ(GetUtuTrr(1, int16_t(p.first), int16_t(p.second)), 0);
    }
    EXPECT_EQ(GetToru(0, 2, 2), 0);
    EXPECT_EQ(GetUtenai(3, 1, 1), 0);
    EXPECT_EQ(GetKankeiX(2, 2, -1), 0);
    EXPECT_EQ(GetKankeiDo(2, 2, 13), 0);
    // Once the session is ended, every accessor reads zero. The session is then started again for
    // TearDown.
    QuorEnd();
    EXPECT_EQ(GetRenNo(1, 1), 0);
    EXPECT_EQ(RenGetIsiSu(1), 0);
    EXPECT_EQ(GetKKc(1, 1), 0);
    QuorStart();
}

TEST_F(BoardExports, MoveMapsAndLadders)
{
    load({
        ".X...",
        "X.X..",
        ".XO..",
        ".....",
        ".....",
    });
    ASSERT_GE(ThinkDeathAndJi(), 0);
    // (2,2) is empty and black on all four sides: white may not play there, black may.
    EXPECT_EQ(GetUtenai(2, 2, 2), 1);
    EXPECT_EQ(GetUtenai(1, 2, 2), 0);
    EXPECT_EQ(GetUtenai(1, 2, 1), 1) << "occupied";
    EXPECT_EQ(GetToru(2, 2, 2), 0);
    const int16_t w = GetRenNo(3, 3);
    // White (3,3) touches black at (3,2) and (2,3), which leaves (4,3) and (3,4) as its two
    // liberties.
    EXPECT_EQ(RenGetMsu(w, 0), 2);
    const int16_t v = RenGetSichoTrr(w);
    EXPECT_TRUE(v == 0 || v == 1);
    for (int i = 0; i < RenGetSichoTejunSu(w); ++i) {
        EXPECT_GE(RenGetSichoX(w, int16_t(i)), 1);
        EXPECT_LE(RenGetSichoX(w, int16_t(i)), 5);
    }
}

// Whole 19-line positions: what the accessors report agrees with the stones.
TEST_F(BoardExports, EndgamePositionsAgreeWithTheStones)
{
    for (const auto &rows : kEndgamePositions) {
        load(rows);
        const int16_t verdict = ThinkDeathAndJi();
        ASSERT_TRUE(verdict == 0 || verdict == 1) << verdict;
        // Points off the board read as 3, so they never match the empty code 0.
        auto colour = [&](int x, int y) {
            if (x < 1 || y < 1 || x > 19 || y > 19)
                return 3;
            const char c = rows[y - 1][x - 1];
            return c == 'X' ? 1 : c == 'O' ? 2 : 0;
        };
        for (int y = 1; y <= 19; ++y) {
            for (int x = 1; x <= 19; ++x) {
                const int16_t r = GetRenNo(int16_t(x), int16_t(y));
                // Every point on the board belongs to a chain, whether it holds a stone or is
                // empty.
                ASSERT_GT(r, 0);
                EXPECT_EQ(RenGetIsiIro(r), colour(x, y));
                EXPECT_LE(GetKKc(int16_t(x), int16_t(y)), 13);
                if (colour(x, y) == 0)
                    for (int i = 0; i < GetKKc(int16_t(x), int16_t(y)); ++i) {
                        const int d = GetKankeiDo(int16_t(x), int16_t(y), int16_t(i));
                        EXPECT_TRUE(d >= 1 && d <= 3) << "an empty point records the colour it reaches";
                    }
            }
        }
        // Chains are numbered from 1 without gaps. The loop stops at the first number whose point
        // count is zero.
        for (int16_t r = 1; RenGetIsiSu(r) > 0; ++r) {
            const int c = RenGetIsiIro(r);
            if (c == 0)
                continue;
            for (int i = 0; i < RenGetMsu(r, 0); ++i) {
                const int lx = RenGetRkuuX(r, int16_t(i)), ly = RenGetRkuuY(r, int16_t(i));
                EXPECT_EQ(colour(lx, ly), 0);
                bool next = false;
                // GetRenNo reads zero off the board, so probing beyond the edge from an edge
                // liberty is harmless.
                for (auto [dx, dy] : {std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}})
                    next = next || GetRenNo(int16_t(lx + dx), int16_t(ly + dy)) == r;
                EXPECT_TRUE(next);
            }
            const int libs = RenGetMsu(r, 0);
            // A ladder is read only for chains with one or two liberties; every other chain
            // reports a ladder result of 0.
            if (libs == 1 || libs == 2) {
                const int len = RenGetSichoTejunSu(r);
                EXPECT_LE(len, 16);
                for (int i = 0; i < len; ++i) {
                    const int mx = RenGetSichoX(r, int16_t(i)), my = RenGetSichoY(r, int16_t(i));
                    EXPECT_TRUE(mx >= 1 && mx <= 19 && my >= 1 && my <= 19) << r << " move " << i;
                }
                if (RenGetSichoTrr(r) == 1 && len > 0) {
                    const int cx = RenGetSichoX(r, int16_t(len - 1)), cy = RenGetSichoY(r, int16_t(len - 1));
                    EXPECT_EQ(colour(cx, cy), 0) << "the line ends on an empty point";
                }
            } else {
                EXPECT_EQ(RenGetSichoTrr(r), 0);
            }
        }
    }
}

TEST_F(BoardExports, RelationAccessors)
{
    load({
        ".....",
        ".....",
        "..X..",
        ".....",
        ".....",
    });
    ASSERT_GE(ThinkDeathAndJi(), 0);
    // (3,2) touches the stone below it.
    const int n = GetKKc(3, 2);
    ASSERT_GT(n, 0);
    ASSERT_LE(n, 13);
    // The entry for (3,3) must record degree 1. The loop keeps the last match if (3,3) appears
    // more than once.
    bool found = false;
    for (int i = 0; i < n; ++i)
        if (GetKankeiX(3, 2, int16_t(i)) == 3 && GetKankeiY(3, 2, int16_t(i)) == 3)
            found = GetKankeiDo(3, 2, int16_t(i)) == 1;
    EXPECT_TRUE(found);
}

} // namespace
