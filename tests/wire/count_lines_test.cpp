/*
 * Checks the counting rules and the lines exchanged after a count. Decide turns a tally and a komi
 * code into the result line, each side's text, the margin kind with its two-character code, and
 * both totals. The line builders and parsers are checked both in the relayed form and as they are
 * sent. AddJudgement folds the engine's verdicts for each point into an existing tally.
 */
#include "wire/count_lines.h"

#include <gtest/gtest.h>

using namespace kobanza::wire::count;

// The tally fields run black territory, white territory, black prisoners, white prisoners. In the
// first row blackTotal 65 is 60+5, and whiteTotal 64 is 55+3 plus 6. Black still wins by half a
// point, so the half is decided outside the totals. Equal totals under K00, 32 to 32, give white
// the win with the kind "半目" and code "00".
TEST(CountResult, TableOfResults)
{
    const struct {
        const char *komi;
        Tally tally;
        const char16_t *line, *black, *white, *kind;
        const char *code;
        // The totals Decide reports; in every K row whiteTotal exceeds white's territory plus
        // prisoners by the komi's first digit.
        int blackTotal, whiteTotal;
    } cases[] = {
        {"K65", {60, 55, 5, 3}, u"黒半目勝ち", u"黒半目勝ち。", u"白半目負け。", u"半目", "00", 65, 64},
        {"K00", {30, 28, 2, 4}, u"ジゴ白勝ち", u"ジゴ黒負け。", u"ジゴ白勝ち。", u"半目", "00", 32, 32},
        {"S65", {20, 20, 3, 3}, u"黒6目半勝ち", u"黒6目半勝ち。", u"白6目半負け。", u"6目半", "06", 30, 23},
        {"K00", {40, 33, 0, 2}, u"黒5目勝ち", u"黒5目勝ち。", u"白5目負け。", u"5目", "05", 40, 35},
        {"K00", {30, 40, 1, 0}, u"白9目勝ち", u"黒9目負け。", u"白9目勝ち。", u"9目", "09", 31, 40},
        {"K65", {40, 34, 0, 0}, u"白半目勝ち", u"黒半目負け。", u"白半目勝ち。", u"半目", "00", 40, 40},
        {"K65", {40, 37, 0, 0}, u"白3目半勝ち", u"黒3目半負け。", u"白3目半勝ち。", u"3目半", "03", 40, 43},
        {"K05", {50, 38, 0, 0}, u"黒11目半勝ち", u"黒11目半勝ち。", u"白11目半負け。", u"11目半", "11", 50, 38},
        {"S05", {30, 31, 0, 0}, u"白半目勝ち", u"黒半目負け。", u"白半目勝ち。", u"半目", "00", 31, 31},
        // Reverse komi of 70 and more: "白12目半" as the text shows it.
        {"S70", {10, 10, 0, 0}, u"黒12目半勝ち", u"黒12目半勝ち。", u"白12目半負け。", u"12目半", "12", 23, 10},
        {"K65", {200, 0, 0, 0}, u"黒193目半勝ち", u"黒193目半勝ち。", u"白193目半負け。", u"193目半", "99", 200, 6},
    };
    for (const auto &c : cases) {
        // Each row is labelled on failure by its komi code and expected line.
        const Outcome o = Decide(c.tally, QString::fromLatin1(c.komi));
        const std::string at = std::string(c.komi) + " " + QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(o.line, QString::fromUtf16(c.line)) << at;
        EXPECT_EQ(o.blackText, QString::fromUtf16(c.black)) << at;
        EXPECT_EQ(o.whiteText, QString::fromUtf16(c.white)) << at;
        EXPECT_EQ(o.kind, QString::fromUtf16(c.kind)) << at;
        EXPECT_EQ(o.kindCode, QString::fromLatin1(c.code)) << at;
        EXPECT_EQ(o.blackTotal, c.blackTotal) << at;
        EXPECT_EQ(o.whiteTotal, c.whiteTotal) << at;
    }
}

TEST(CountLines, VerdictsBothWays)
{
    // A win line is "/END/KEISANKATI", the ID, the report, "@" and the result text. A loss with an
    // empty report is only the keyword and the ID.
    const QString win = WinByCountLine(u"abc00001"_qs, u"-1104 3 56K1K600佐藤 ２級"_qs, u"黒半目勝ち。"_qs);
    EXPECT_EQ(win, u"/END/KEISANKATIabc00001-1104 3 56K1K600佐藤 ２級@黒半目勝ち。"_qs);
    const QString loss = LossByCountLine(u"abc00002"_qs, QString());
    EXPECT_EQ(loss, u"/END/KEISANMAKEabc00002"_qs);

    // As relayed: the sender's display name and ":" in front, CR LF behind.
    auto v = ParseVerdict(u"山田 三段:"_qs + win + u"\r\n"_qs);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->won);
    EXPECT_EQ(v->userId, u"abc00001"_qs);
    EXPECT_EQ(v->report, u"-1104 3 56K1K600佐藤 ２級"_qs);
    EXPECT_EQ(v->resultText, u"黒半目勝ち。"_qs);
    v = ParseVerdict(loss);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->won);
    EXPECT_EQ(v->userId, u"abc00002"_qs);
    EXPECT_TRUE(v->report.isEmpty());

    // Refused: a win with no "@" text, an ID shorter than eight characters, and an "/END" keyword
    // that is not a count verdict.
    EXPECT_FALSE(ParseVerdict(u"/END/KEISANKATIabc00001 no text"_qs));
    EXPECT_FALSE(ParseVerdict(u"/END/KEISANMAKEabc"_qs));
    EXPECT_FALSE(ParseVerdict(u"/END/CHUOSIKATIabc00001"_qs));

    EXPECT_EQ(HandCountLine(u"白3目半勝ち。"_qs), u"/TEKEISAN白3目半勝ち。"_qs);
    // The hand-count parser drops the sender prefix and the trailing CR, leaving only the result
    // text.
    EXPECT_EQ(ParseHandCount(u"x:/TEKEISAN白3目半勝ち。\r"_qs), u"白3目半勝ち。"_qs);
    EXPECT_TRUE(IsCannotCount(u"x:/FUNOUKIFU"_qs));
    EXPECT_TRUE(IsCountFailed(u"x:/FUSEIKIFU"_qs));
    // The two failure lines are distinct: a count-failed line is not taken as a cannot-count line.
    EXPECT_FALSE(IsCannotCount(CountFailedLine()));
}

// The club reads the lines its players send from their start: a line that
// only quotes a keyword is not a count line.
TEST(CountLines, SentLinesReadFromTheirStart)
{
    using Kind = CountLine::Kind;
    // Unlike ParseVerdict, ParseCountText refuses a sender prefix. A verdict quoted in talk, a
    // stray leading character, and trailing letters after a fixed keyword all read as nothing.
    const struct {
        QString text;
        std::optional<Kind> kind;
        bool won;
        // Depending on the kind, this holds either the verdict's user ID or the hand-count text.
        QString detail; // the user ID of a verdict, the text of a hand count
    } cases[] = {
        {WinByCountLine(u"abc00001"_qs, QString(), u"黒半目勝ち。"_qs), Kind::Verdict, true, u"abc00001"_qs},
        {LossByCountLine(u"abc00002"_qs, u"+0926 1 12S1K600山田 三段"_qs), Kind::Verdict, false, u"abc00002"_qs},
        {HandCountLine(u"白3目半勝ち。"_qs), Kind::HandCount, false, u"白3目半勝ち。"_qs},
        {CannotCountLine(), Kind::CannotCount, false, {}},
        {CountFailedLine(), Kind::CountFailed, false, {}},
        {u"/MSG:$/END/KEISANKATIabc00001@黒半目勝ち。"_qs, std::nullopt, false, {}},
        {u"x/END/KEISANMAKEabc00002"_qs, std::nullopt, false, {}},
        {u"/END/KEISANMAKEabc"_qs, std::nullopt, false, {}},
        {u"/END/KEISANKATIabc00001 no text"_qs, std::nullopt, false, {}},
        {u"/FUNOUKIFUx"_qs, std::nullopt, false, {}},
        {u"/END/CHUOSIKATIabc00001"_qs, std::nullopt, false, {}},
    };
    for (const auto &c : cases) {
        const auto line = ParseCountText(c.text);
        // The presence check must pass before the kind is read, so a row expected to be nothing
        // stops here.
        ASSERT_EQ(line.has_value(), c.kind.has_value()) << c.text.toStdString();
        if (!line)
            continue;
        EXPECT_EQ(line->kind, *c.kind) << c.text.toStdString();
        if (line->kind == Kind::Verdict) {
            EXPECT_EQ(line->verdict.won, c.won) << c.text.toStdString();
            EXPECT_EQ(line->verdict.userId, c.detail) << c.text.toStdString();
        } else if (line->kind == Kind::HandCount) {
            EXPECT_EQ(line->handText, c.detail);
        }
    }
}

// The engine's verdicts in the tally: territory once, a dead stone twice
// for the other side (a point and a prisoner), live stones not at all.
TEST(CountResult, EngineVerdictsInTheTally)
{
    // colour, status
    const QVector<int> colours{0, 0, 1, 2, 1, 2, 0, 1, 2};
    const QVector<int> status{1, 2, 3, 6, 9, 9, 0, 3, 3};
    // The prisoner counts start at 4 and 5 and each grows by two. AddJudgement therefore adds to
    // the tally it is given rather than resetting it.
    Tally t{0, 0, 4, 5};
    AddJudgement(t, status, colours);
    EXPECT_EQ(t.blackTerritory, 1 + 2); // one point, two dead white stones
    EXPECT_EQ(t.whiteTerritory, 1 + 2); // one point, two dead black stones
    EXPECT_EQ(t.blackPrisoners, 4 + 2);
    EXPECT_EQ(t.whitePrisoners, 5 + 2);
}
