// Chain, move-map and relation accessors through the library's exports.
#include "quorban.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int16_t kBeyond = 16;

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
    ASSERT_GE(ThinkDeathAndJi(), 0);
    const int16_t b = GetRenNo(1, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(GetRenNo(1, 2), b);
    EXPECT_EQ(RenGetIsiSu(b), 2);
    EXPECT_EQ(RenGetIsiIro(b), 1);
    EXPECT_EQ(RenGetYosoX(b, 0), 1);
    EXPECT_EQ(RenGetYosoY(b, 1), 2);
    EXPECT_EQ(RenGetMsu(b, 0), 2);  // (2,1) and (1,3)
    EXPECT_EQ(RenGetMsu(b, 2), 1);
    EXPECT_EQ(RenGetMsu(b, 3), 3);
    EXPECT_EQ(RenGetRkuuX(b, 0), 2);
    EXPECT_EQ(RenGetRkuuY(b, 0), 1);
    EXPECT_EQ(RenGetMrenSu(b), 1);
    EXPECT_EQ(RenGetMrenNo(b, 0), GetRenNo(2, 2));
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
    for (int16_t r : {int16_t(-1), int16_t(0), int16_t(4), int16_t(200), int16_t(32767)}) {
        EXPECT_EQ(RenGetIsiSu(r), 0);
        EXPECT_EQ(RenGetYosoX(r, 0), 0);
        EXPECT_EQ(RenGetMsu(r, 0), 0);
        EXPECT_EQ(RenGetSichoTrr(r), 0);
        EXPECT_EQ(RenGetGrenNo(r, 0), 0);
    }
    EXPECT_EQ(RenGetYosoX(1, 1), 0);
    EXPECT_EQ(RenGetYosoX(1, -1), 0);
    EXPECT_EQ(RenGetMsu(1, 4), 0);
    EXPECT_EQ(RenGetRkuuX(1, 2), 0);
    EXPECT_EQ(RenGetMrenNo(1, 5), 0);
    EXPECT_EQ(RenGetSichoX(1, kBeyond), 0);
    EXPECT_EQ(RenGetSichoY(1, -1), 0);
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
    EXPECT_EQ(GetUtenai(2, 2, 2), 1);
    EXPECT_EQ(GetUtenai(1, 2, 2), 0);
    EXPECT_EQ(GetUtenai(1, 2, 1), 1) << "occupied";
    EXPECT_EQ(GetToru(2, 2, 2), 0);
    const int16_t w = GetRenNo(3, 3);
    EXPECT_EQ(RenGetMsu(w, 0), 2);
    const int16_t v = RenGetSichoTrr(w);
    EXPECT_TRUE(v == 0 || v == 1);
    for (int i = 0; i < RenGetSichoTejunSu(w); ++i) {
        EXPECT_GE(RenGetSichoX(w, int16_t(i)), 1);
        EXPECT_LE(RenGetSichoX(w, int16_t(i)), 5);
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
    bool found = false;
    for (int i = 0; i < n; ++i)
        if (GetKankeiX(3, 2, int16_t(i)) == 3 && GetKankeiY(3, 2, int16_t(i)) == 3)
            found = GetKankeiDo(3, 2, int16_t(i)) == 1;
    EXPECT_TRUE(found);
}

} // namespace
