/*
 * Checks the match-code helpers and the negotiation lines. Codes are mirrored, counted as stones,
 * fitted to boards and turned into display texts and komi values. Each negotiation line has a
 * builder and a parser; builder output is fed back into the parser, and malformed lines are handed
 * to the parser to see them refused. Points written by the builders are clamped to four digits.
 */
#include "wire/client_lines.h"
#include "wire/lobby_lines.h"
#include "wire/match_codes.h"
#include "wire/negotiation.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::wire;

TEST(MatchCodes, MirrorAndBoards)
{
    // Mirror swaps K and S, leaves 00 and KS alone, and gives an empty string for codes it cannot
    // read. Stones counts only from 2, so the even codes K1 and S1 give 0.
    const struct { const char *code, *mirror; int stones; } cases[] = {
        {"00", "00", 0}, {"KS", "KS", 0}, {"K1", "S1", 0}, {"S1", "K1", 0}, {"KK", "SS", 0},
        {"SS", "KK", 0}, {"K2", "S2", 2}, {"S9", "K9", 9}, {"K0", "", 0}, {"XX", "", 0}, {"K", "", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(codes::Mirror(QString::fromLatin1(c.code)), QString::fromLatin1(c.mirror)) << c.code;
        EXPECT_EQ(codes::Stones(QString::fromLatin1(c.code)), c.stones) << c.code;
    }
    // Stones the boards take: up to 4 on 9 and 13 lines, 9 on 19, none on 21.
    const struct { int board; const char *fits, *tooMany; } boards[] = {
        {9, "K4", "S5"}, {13, "S4", "K5"}, {19, "K9", nullptr}, {21, "K1", "S2"},
    };
    // 19 lines have no too-many case because nine is the highest digit; a null entry skips that
    // check.
    for (const auto &b : boards) {
        EXPECT_TRUE(codes::FitsBoard(QString::fromLatin1(b.fits), b.board)) << b.board;
        if (b.tooMany) {
            EXPECT_FALSE(codes::FitsBoard(QString::fromLatin1(b.tooMany), b.board)) << b.board;
        }
        EXPECT_TRUE(codes::FitsBoard(u"KS", b.board));
        EXPECT_TRUE(codes::FitsBoard(u"00", b.board));
    }
}

TEST(MatchCodes, Texts)
{
    const struct { const char *code; const char16_t *proposed, *decided; } handicaps[] = {
        {"00", u"手合い：コンピュータが決定します。", u""},
        {"KS", u"手合い：にぎりです。", u""},
        {"S1", u"手合い：あなたが白です。", u"手合い：あなたが白です。"},
        {"SS", u"手合い：あなたが白です。", u"手合い：あなたが白です。"},
        {"K1", u"手合い：あなたが黒です。", u"手合い：あなたが黒です。"},
        {"KK", u"手合い：あなたが黒です。", u"手合い：あなたが黒です。"},
        {"S3", u"手合い：相手が３子置きです。", u"手合い：相手が３子置です。"},
        {"K9", u"手合い：あなたが９子置きです。", u"手合い：あなたが９子置です。"},
        {"Q1", u"", u""},
    };
    // 00 and KS have no decided text, and the decided stone text ends in 置 where the proposed one
    // ends in 置き. An unknown code gives empty texts.
    for (const auto &h : handicaps) {
        EXPECT_EQ(codes::ProposedHandicapText(QString::fromLatin1(h.code)), QString::fromUtf16(h.proposed)) << h.code;
        EXPECT_EQ(codes::DecidedHandicapText(QString::fromLatin1(h.code)), QString::fromUtf16(h.decided)) << h.code;
    }
    const struct { const char *code; const char16_t *text; bool timeOver; } times[] = {
        {"00", u"持時間：制限なし", false}, {"NH", u"持時間：NHK方式", false}, {"10", u"持時間：１０分", true},
        {"30", u"持時間：３０分", true}, {"50", u"持時間：５０分", true}, {"60", u"", true},
    };
    // 10, 30 and 50 report a time-over rule while 00 and NH do not. 60 has no text but still
    // reports time-over.
    for (const auto &t : times) {
        EXPECT_EQ(codes::TimeText(QString::fromLatin1(t.code)), QString::fromUtf16(t.text)) << t.code;
        EXPECT_EQ(codes::HasTimeOver(QString::fromLatin1(t.code)), t.timeOver) << t.code;
    }
    EXPECT_EQ(codes::LobbyTimeOverText(u"BB"), u"時間切れ処理：即負け終了です。");
    EXPECT_EQ(codes::LobbyTimeOverText(u"CC"), u"時間切れ処理：秒読み（３０秒）です。");
    EXPECT_EQ(codes::WindowTimeOverText(u"BB"), u"時間切れ措置：即負け終了です。");
    EXPECT_EQ(codes::WindowTimeOverText(u"CC"), u"時間切れ措置：秒読み（３０秒）です。");
    // The window wording differs from the lobby wording in one word, and an unknown code gives an
    // empty window text.
    EXPECT_EQ(codes::WindowTimeOverText(u"XX"), u"");
}

TEST(MatchCodes, Komi)
{
    const struct { const char *code; const char16_t *text; double points; } cases[] = {
        {"K65", u"コ　ミ：黒６目半コミ出し。", 6.5},
        {"S65", u"コ　ミ：白６目半コミ出し。", -6.5},
        {"K55", u"コ　ミ：黒５目半コミ出し。", 5.5},
        {"K15", u"コ　ミ：黒１目半コミ出し。", 1.5},
        {"K05", u"コ　ミ：黒半目コミ出し。", 0.5},
        {"S05", u"コ　ミ：白半目コミ出し。", -0.5},
        {"K00", u"コ　ミ：なし。（ジゴ白勝ち）", 0},
        {"S70", u"コ　ミ：白12目半コミ出し。", -12.5},
        {"S72", u"コ　ミ：白36目半コミ出し。", -36.5},
        {"X65", u"", 0},
        {"K6", u"", 0},
    };
    // A komi code is a side letter and two digits, with K counting positive and S negative. The
    // first digit is whole points and a 5 adds a half, so K65 is 6.5 and S05 is −0.5. 70 and 72 do
    // not follow that reading and give 12.5 and 36.5. A bad letter or length gives empty text and
    // 0.
    for (const auto &c : cases) {
        EXPECT_EQ(codes::KomiText(QString::fromLatin1(c.code)), QString::fromUtf16(c.text)) << c.code;
        EXPECT_DOUBLE_EQ(codes::KomiPoints(QString::fromLatin1(c.code)), c.points) << c.code;
    }
}

TEST(NegotiationLines, ConditionsRoundTrip)
{
    // ConditionsLine writes /CONDITION@ followed by ID, name, grade, points, code, time and
    // time-over code, separated by semicolons. Casual inserts * before @. A change replaces the
    // keyword with CHG, which has no slash. Points above 9999 are written as 9999.
    Conditions c;
    c.userId = u"aaa00001"_qs;
    c.name = u"山田"_qs;
    c.grade = u"三段"_qs;
    c.points = 2710;
    c.code = u"K3"_qs;
    c.time = u"30"_qs;
    c.timeOver = u"BB"_qs;
    EXPECT_EQ(ConditionsLine(c), u"/CONDITION@aaa00001;山田;三段;2710;K3;30;BB");
    c.casual = true;
    EXPECT_EQ(ConditionsLine(c), u"/CONDITION*@aaa00001;山田;三段;2710;K3;30;BB");
    const auto back = ParseConditions(ConditionsLine(c));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->casual);
    EXPECT_EQ(back->name, c.name);
    EXPECT_EQ(back->points, 2710);
    EXPECT_EQ(back->code, u"K3");
    c.change = true;
    c.casual = false;
    EXPECT_EQ(ConditionsLine(c), u"CHG@aaa00001;山田;三段;2710;K3;30;BB");
    c.points = 12000;
    EXPECT_EQ(ConditionsLine(c), u"CHG@aaa00001;山田;三段;9999;K3;30;BB");
    ASSERT_TRUE(ParseConditions(ConditionsLine(c)));
    EXPECT_TRUE(ParseConditions(ConditionsLine(c))->change);
}

TEST(NegotiationLines, MalformedConditionsAreRefused)
{
    // Each line breaks one rule: the line needs exactly seven fields, an eight-character ID, a
    // non-empty name, numeric points and known codes. The keyword must also lead the line, and CHG
    // must be followed by @.
    for (const char16_t *bad : {
             u"/CONDITION@aaa00001;山田;三段;2710;K3;30",          // a field missing
             u"/CONDITION@aaa0001;山田;三段;2710;K3;30;BB",        // short ID
             u"/CONDITION@aaa00001;;三段;2710;K3;30;BB",           // no name
             u"/CONDITION@aaa00001;山田;三段;27x0;K3;30;BB",       // points
             u"/CONDITION@aaa00001;山田;三段;2710;K0;30;BB",       // handicap code
             u"/CONDITION@aaa00001;山田;三段;2710;K3;35;BB",       // time code
             u"/CONDITION@aaa00001;山田;三段;2710;K3;30;DD",       // time-over code
             u"/CONDITION@aaa00001;山田;三段;2710;K3;30;BB;x",     // a field too many
             u"xx/CONDITION@aaa00001;山田;三段;2710;K3;30;BB",     // keyword not leading
             u"CHGaaa00001;山田;三段;2710;K3;30;BB",
         })
        EXPECT_FALSE(ParseConditions(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

TEST(NegotiationLines, Acceptances)
{
    // A lobby acceptance puts the receiver straight after the ID with no separator, so the parser
    // must take the ID by its length. A window acceptance carries only the code and komi after
    // OK;.
    Acceptance lobby{true, u"aaa00002"_qs, u"山田三段"_qs, u"00"_qs, u"K00"_qs};
    EXPECT_EQ(AcceptanceLine(lobby), u"OK@aaa00002山田三段;00K00");
    Acceptance window{false, {}, {}, u"SS"_qs, u"K65"_qs};
    EXPECT_EQ(AcceptanceLine(window), u"OK;SSK65");

    const auto a = ParseAcceptance(u"OK@aaa00002山田三段;S3K00");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->fromLobby);
    EXPECT_EQ(a->userId, u"aaa00002");
    EXPECT_EQ(a->receiver, u"山田三段");
    EXPECT_EQ(a->code, u"S3");
    EXPECT_EQ(a->komi, u"K00");
    const auto w = ParseAcceptance(u"OK;KKK65");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->fromLobby);
    EXPECT_EQ(w->code, u"KK");

    // The parser refuses a bare OK, a komi that is cut short or too long, unknown letters, a short
    // ID, and any text before OK or in place of its semicolon.
    for (const char16_t *bad : {u"OKACK", u"OK", u"OK;K", u"OK;KKK6", u"OK;KKK655", u"OK;Z1K65", u"OK;K1Q65",
                                u"OK@aaa0;S3K00", u"xOK;KKK65", u"OKAY;KKK65"})
        EXPECT_FALSE(ParseAcceptance(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

TEST(NegotiationLines, RefusalsAndAcknowledgement)
{
    // With no receiver the refusal is a bare NO. Otherwise it is NO, then the receiver, then /MSG
    // and the reason when hasReason is set.
    EXPECT_EQ(RefusalLine({}), u"NO");
    EXPECT_EQ(RefusalLine({u"山田三段"_qs, true, u"都合が悪くなりました"_qs}), u"NO山田三段/MSG都合が悪くなりました");
    const auto r = ParseRefusal(u"NO山田三段/MSG都合が悪くなりました");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->receiver, u"山田三段");
    EXPECT_TRUE(r->hasReason);
    EXPECT_EQ(r->reason, u"都合が悪くなりました");
    EXPECT_TRUE(ParseRefusal(u"NO"));
    EXPECT_FALSE(ParseRefusal(u"NO")->hasReason);
    // NO must lead the line, and IsAcknowledge accepts OKACK only as the whole line.
    EXPECT_FALSE(ParseRefusal(u"ANO"));
    EXPECT_TRUE(IsAcknowledge(u"OKACK"));
    EXPECT_FALSE(IsAcknowledge(u"OKACKx"));
    EXPECT_FALSE(IsAcknowledge(u"xOKACK"));
}

TEST(NegotiationLines, RelayedSender)
{
    // The sender part here, space included, is the text before the colon, and a line with no colon
    // gives nothing. SenderField joins name and grade with one space.
    const auto r = SplitRelayed(u"NOGUCHI 三段:OK;SSK65"_qs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sender, u"NOGUCHI 三段");
    EXPECT_EQ(r->text, u"OK;SSK65");
    EXPECT_FALSE(SplitRelayed(u"OKACK"_qs));
    EXPECT_EQ(SenderField(u"山田"_qs, u"三段"_qs), u"山田 三段");
}

TEST(NegotiationLines, DecisionRequestClampsPoints)
{
    // Both totals are clamped to 0–9999 and zero-padded to four digits, so −5 becomes 0000 and
    // 12000 becomes 9999.
    const struct { int own, other; const char *line; } cases[] = {
        {2710, 85, "/TEAIGIME27100085"},
        {-5, 12000, "/TEAIGIME00009999"},
        {0, 9999, "/TEAIGIME00009999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecisionRequestLine({c.own, c.other}), QString::fromLatin1(c.line));
    const auto p = ParseDecisionRequest(u"/TEAIGIME27100085");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ownPoints, 2710);
    EXPECT_EQ(p->otherPoints, 85);
    // The parser wants exactly eight digits after the keyword, with no sign.
    for (const char16_t *bad : {u"/TEAIGIME2710008", u"/TEAIGIME271000850", u"/TEAIGIME-7100085", u"/TEAIGIME"})
        EXPECT_FALSE(ParseDecisionRequest(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

TEST(NegotiationLines, DecisionAnswer)
{
    // The answer is teai followed by own code, other code and a three-character komi, with no
    // separators. Codes that do not mirror each other are refused.
    EXPECT_EQ(DecisionAnswerLine({u"S3"_qs, u"K3"_qs, u"K00"_qs}), u"teaiS3K3K00");
    const auto a = ParseDecisionAnswer(u"teaiK1S1K65");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->own, u"K1");
    EXPECT_EQ(a->other, u"S1");
    EXPECT_EQ(a->komi, u"K65");
    // The two codes must mirror each other; fields must be whole.
    for (const char16_t *bad : {u"teaiK1K1K65", u"teaiK1S1K6", u"teaiK1S1K650", u"teaiQQS1K65", u"xteaiK1S1K65"})
        EXPECT_FALSE(ParseDecisionAnswer(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

TEST(NegotiationLines, FightAndChannelGrants)
{
    // 19 lines use the plain keyword; each of the other boards shown uses # and two digits.
    const struct { int board; const char *line; } fights[] = {
        {9, "/FIGHT#09"}, {13, "/FIGHT#13"}, {19, "/FIGHT"}, {21, "/FIGHT#21"}};
    for (const auto &f : fights) {
        EXPECT_EQ(FightLine(f.board), QString::fromLatin1(f.line));
        // The club reads the argument its recognition of the line gives.
        const ClientLine read = RecogniseClientLine(QString::fromLatin1(f.line));
        EXPECT_EQ(read.command, Command::Fight) << f.line;
        EXPECT_EQ(ParseFightArgument(read.argument), f.board) << f.line;
    }
    // The parser refuses a board that is not offered, a single digit, a trailing space, and whole
    // lines given in place of an argument.
    for (const char *bad : {"#15", "#9", "#09 ", "/FIGHT", "/FIGHT#13"})
        EXPECT_FALSE(ParseFightArgument(QString::fromLatin1(bad))) << bad;

    // Code and channel are zero-padded to three digits. A non-digit in them, or the keyword alone,
    // is refused.
    EXPECT_EQ(ChannelGrantLine(2, 5, u"山田 三段"_qs), u"/CHANNELIN:002;005;山田 三段");
    const auto g = ParseChannelGrant(u"/CHANNELIN:002;005;山田 三段");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->code, 2);
    EXPECT_EQ(g->channel, 5);
    EXPECT_EQ(g->member, u"山田 三段");
    EXPECT_FALSE(ParseChannelGrant(u"/CHANNELIN:0x2;005;山田 三段"));
    EXPECT_FALSE(ParseChannelGrant(u"/CHANNELIN"));
}
