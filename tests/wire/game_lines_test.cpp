/*
 * Checks the game lines exchanged at a table. Every builder's text is read by ParseGameText into a
 * command with its tag, number and fields. Talk bodies are never searched for keywords, and lines
 * that only resemble game lines are refused. Relayed text splits at the first colon. The opening
 * and result reports keep their layouts and read back field by field.
 */
#include "wire/game_lines.h"
#include "wire/negotiation.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::wire;

namespace {
// Turns a UTF-16 literal into a QString for comparisons.
QString q(const char16_t *t) { return QString::fromUtf16(t); }
} // namespace

// Every builder's line reads back as its command with its fields.
TEST(GameLines, RoundTrip)
{
    // The two player tags every tagged line carries.
    const QChar a = QChar(kTagFirst), b = QChar(kTagSecond);
    const struct {
        QString line;
        GameCommand command;
        QChar tag;
        // -1 means the line carries no number. AckLine's 0 reads as 0, so zero stays distinct from
        // "none".
        int number;
    } cases[] = {
        {MoveLine(GameCommand::Move, a, StoneColour::Black, u"0404"_qs), GameCommand::Move, a, -1},
        {MoveLine(GameCommand::MoveAgain, b, StoneColour::White, u"1916"_qs), GameCommand::MoveAgain, b, -1},
        {MoveLine(GameCommand::ReviewStone, a, StoneColour::White, u"0101"_qs), GameCommand::ReviewStone, a, -1},
        {EraseLine(404), GameCommand::Erase, {}, 404},
        {AckLine(), GameCommand::Ack, {}, -1},
        {AckLine(u'T', 600), GameCommand::Ack, {}, 600},
        {AckLine(u'U', 0), GameCommand::Ack, {}, 0},
        {PassLine(b), GameCommand::Pass, b, -1},
        {ResignLine(StoneColour::White, a, u"abc12345"_qs), GameCommand::Resign, a, -1},
        {ResignAgainLine(b), GameCommand::ResignAgain, b, -1},
        {ResignConfirmedLine(u"abc12345"_qs), GameCommand::ResignConfirmed, {}, -1},
        {TimeWinLine(u"abc12345"_qs), GameCommand::TimeWin, {}, -1},
        {TimeOverLine(a, StoneColour::Black, u"abc12345"_qs), GameCommand::TimeOver, a, -1},
        {ThinkLine(3, a), GameCommand::Think, a, 3},
        {ThinkLine(20, b), GameCommand::Think, b, 20},
        {UndoLine(3), GameCommand::Undo, {}, 3},
        {UndoAcceptedLine(12), GameCommand::UndoAccepted, {}, 12},
        {UndoRefusedLine(), GameCommand::UndoRefused, {}, -1},
        {PairResignLine(), GameCommand::PairResign, {}, -1},
        {PairResignYesLine(), GameCommand::PairResignYes, {}, -1},
        {PairResignNoLine(), GameCommand::PairResignNo, {}, -1},
        {StopLine(), GameCommand::Stop, {}, -1},
        {StopAcceptedLine(a), GameCommand::StopAccepted, a, -1},
        {StopRefusedLine(b), GameCommand::StopRefused, b, -1},
        {AdjournLine(a), GameCommand::Adjourn, a, -1},
        {AdjournAcceptedLine(a), GameCommand::AdjournAccepted, a, -1},
        {AdjournRefusedLine(b), GameCommand::AdjournRefused, b, -1},
        {AdjournImpossibleLine(b), GameCommand::AdjournImpossible, b, -1},
        {AnotherLine(), GameCommand::Another, {}, -1},
        {AnotherYesLine(), GameCommand::AnotherYes, {}, -1},
        {AnotherNoLine(), GameCommand::AnotherNo, {}, -1},
        {ReviewLine(), GameCommand::Review, {}, -1},
        {ReviewAcceptedLine(), GameCommand::ReviewAccepted, {}, -1},
        {ReviewEndLine(57), GameCommand::ReviewEnd, {}, 57},
        {PostReviewLine(), GameCommand::PostReview, {}, -1},
        {PostReviewOkLine(true), GameCommand::PostReviewOk, {}, -1},
        {PostReviewOkLine(false), GameCommand::PostReviewOk, {}, -1},
        {PostReviewNoLine(), GameCommand::PostReviewNo, {}, -1},
        {PenaltyLine(), GameCommand::Penalty, {}, -1},
        {RetryLine(), GameCommand::Retry, {}, -1},
        {ReplayEndLine(), GameCommand::ReplayEnd, {}, -1},
        {ChatAskLine(u"ケン"_qs), GameCommand::ChatAsk, {}, -1},
        {ChatAllowedLine(StoneColour::Black), GameCommand::ChatAllowed, {}, -1},
        {ChatOkLine(), GameCommand::ChatOk, {}, -1},
        {ChatNoLine(), GameCommand::ChatNo, {}, -1},
        {TalkLine(b, u"よろしく"_qs), GameCommand::Talk, b, -1},
        {WatcherTalkLine(u"見る人"_qs, u"こんにちは"_qs), GameCommand::WatcherTalk, {}, -1},
        {WatcherChatLine(u"ケン"_qs, u"がんばって"_qs), GameCommand::WatcherChat, {}, -1},
        {CommentLine(u"好手"_qs), GameCommand::Comment, {}, -1},
        {u"/CHANNELIN"_qs, GameCommand::ChannelIn, {}, -1},
        {u"/CHANNELOUT+"_qs, GameCommand::ChannelOut, {}, -1},
    };
    for (const auto &c : cases) {
        const auto line = ParseGameText(c.line);
        ASSERT_TRUE(line) << c.line.toStdString();
        EXPECT_EQ(line->command, c.command) << c.line.toStdString();
        EXPECT_EQ(line->tag, c.tag) << c.line.toStdString();
        EXPECT_EQ(line->number, c.number) << c.line.toStdString();
    }
}

TEST(GameLines, Fields)
{
    // "K" before the code reads as black, and the code keeps its four digits without the "!".
    const auto move = ParseGameText(u"/DATA:$K0304!");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->colour, StoneColour::Black);
    EXPECT_EQ(move->code, u"0304"_qs);

    // The colour letter follows "/END", then the tag and the eight-character ID. Everything after
    // the ID is the report, spaces included.
    const auto resign = ParseGameText(u"/ENDSnage\\abc12345+1126 512109K6CCケン 3段");
    ASSERT_TRUE(resign);
    EXPECT_EQ(resign->command, GameCommand::Resign);
    EXPECT_EQ(resign->colour, StoneColour::White);
    EXPECT_EQ(resign->userId, u"abc12345"_qs);
    EXPECT_EQ(resign->report, q(u"+1126 512109K6CCケン 3段"));

    // The tag comes before the colour letter here, and the ID follows the letter directly.
    const auto over = ParseGameText(u"/END/TIMEOVER:\\Sabc12345");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->colour, StoneColour::White);
    EXPECT_EQ(over->userId, u"abc12345"_qs);

    // The letter after "/DOK" is kept as the clock kind.
    const auto ack = ParseGameText(u"/DOKT600!");
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->clockKind, u'T');

    // The watcher's name ends at the first fullwidth colon, and a later ":/END" stays in the text.
    const auto kmsg = ParseGameText(u"/KMSG@見る人：こんにちは:/END");
    ASSERT_TRUE(kmsg);
    EXPECT_EQ(kmsg->name, q(u"見る人"));
    EXPECT_EQ(kmsg->text, q(u"こんにちは:/END"));

    EXPECT_FALSE(ParseGameText(PostReviewOkLine(false))->othersMayJoin);
    EXPECT_TRUE(ParseGameText(PostReviewOkLine(true))->othersMayJoin);
    // The mark after "/CHANNELOUT" is kept as the line's text.
    EXPECT_EQ(ParseGameText(u"/CHANNELOUT*")->text, u"*"_qs);
    EXPECT_EQ(ParseGameText(ChatAllowedLine(StoneColour::White))->colour, StoneColour::White);
}

// Talk is talk, whatever it says.
TEST(GameLines, FreeTextIsNeverSearched)
{
    const struct {
        const char16_t *text;
        GameCommand command;
        const char16_t *body;
    } cases[] = {
        {u"/MSG:$I can't manage", GameCommand::Talk, u"I can't manage"},
        {u"/MSG:\\/ENDKnage$abc12345", GameCommand::Talk, u"/ENDKnage$abc12345"},
        {u"/MSG:$TIMEOVER CHUUSIOK UTIKAKEOK", GameCommand::Talk, u"TIMEOVER CHUUSIOK UTIKAKEOK"},
        {u"/COMMENT/DATA:$K0404!", GameCommand::Comment, u"/DATA:$K0404!"},
        {u"/KCHAT@ケン：/OKMATTA003", GameCommand::WatcherChat, u"/OKMATTA003"},
    };
    for (const auto &c : cases) {
        const auto line = ParseGameText(c.text);
        ASSERT_TRUE(line) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(line->command, c.command);
        EXPECT_EQ(line->text, q(c.body));
    }
    // A talk text with line breaks stays one protocol line.
    EXPECT_EQ(TalkLine(u'$', u"一\r\n二\n三\r"_qs), q(u"/MSG:$一 二 三 "));
}

// Lines that look like game lines but are not.
TEST(GameLines, MalformedLinesAreNotRead)
{
    // Among these, "/THINK99:$" is refused while ThinkLine(20) is read, and "/MATT" is refused as
    // a short "/MATTA".
    const char16_t *cases[] = {
        u"/DATA:$K04!",          // short code
        u"/DATA:$X0404!",        // no colour
        u"/DATA:#K0404!",        // no tag
        u"/DATA:$K0404",         // no terminator
        u"/PASS:",               // no tag
        u"/PASS:$$",
        u"/ENDKnage$abc",        // short user ID
        u"/ENDQnage$abc12345",   // no colour
        u"/END/CHUOSIKATI",      // no user ID
        u"/END/TIMEOVER:$abc12345",
        u"/DOKT!",               // no number
        u"/DOKX12!",
        u"/KESI",
        u"/KESIabc",
        u"/THINK:$",
        u"/THINK99:$",
        u"/HANSEIOK+",
        u"/CHANNELOUTX",
        u"/CHUUSIX",
        u"I resign",
        u"",
        u"/MATT",
    };
    for (const char16_t *c : cases)
        EXPECT_FALSE(ParseGameText(c)) << QString::fromUtf16(c).toStdString();
    // An undo count that does not read is kept for the refusal.
    EXPECT_EQ(ParseGameText(u"/MATTAabc")->number, -1);
    EXPECT_EQ(ParseGameText(u"/MATTAabc")->command, GameCommand::Undo);
}

// The sender and the text split at the first ":" only.
TEST(GameLines, RelayedMoveSplitsAtFirstColon)
{
    // The text "/DATA:$K0304!" keeps its own colons because only the first one splits.
    const auto relayed = SplitRelayed(u"ケン 3段:/DATA:$K0304!"_qs);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->sender, q(u"ケン 3段"));
    EXPECT_EQ(ParseGameText(relayed->text)->command, GameCommand::Move);
}

TEST(GameLines, OpeningReport)
{
    // The line is "/DATA:", both panels joined, ":", then handicap, komi, time and time-over
    // written with no separator between them.
    const OpeningReport r{PanelText(StoneColour::Black, u"ケン"_qs, u"3段"_qs),
                          PanelText(StoneColour::White, u"ハナ"_qs, u"1級"_qs), q(u"互先"), u"K65"_qs, u"30"_qs, u"CC"_qs};
    const QString line = OpeningReportLine(r);
    EXPECT_EQ(line, q(u"/DATA:黒：ケン 3段白：ハナ 1級:互先K6530CC"));
    // Read once, as a game line that carries the report.
    const auto read = ParseGameText(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->command, GameCommand::OpeningReport);
    EXPECT_EQ(read->text, q(u"黒：ケン 3段白：ハナ 1級:互先K6530CC"));
    const OpeningReport &back = read->opening;
    EXPECT_EQ(back.opponentPanel, r.opponentPanel);
    EXPECT_EQ(back.ownPanel, r.ownPanel);
    EXPECT_EQ(back.handicap, r.handicap);
    EXPECT_EQ(back.komi, r.komi);
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.timeOver, r.timeOver);
    // A "/DATA:" line that is neither a move nor a report is nothing.
    EXPECT_FALSE(ParseGameText(u"/DATA:ケン:互先K6530CC"));
    EXPECT_FALSE(ParseOpeningReportArgument(u"ケン:互先K6530CC"));
}

// With both boards drawn alike the time field is the minutes plus one:
// "31" for thirty minutes, "1" alone without a limit.
TEST(GameLines, OpeningReportOfBoardsDrawnAlike)
{
    const struct {
        const char16_t *line;
        const char16_t *handicap, *komi, *time;
    } cases[] = {
        {u"/DATA:黒：ケン 3段白：ハナ 1級:互先K6531CC", u"互先", u"K65", u"31"},
        {u"/DATA:黒：ケン 3段白：ハナ 1級:互先K651BB", u"互先", u"K65", u"1"},
        {u"/DATA:白：ケン 3段黒：ハナ 1級:３子局(K)K001BB", u"３子局(K)", u"K00", u"1"},
    };
    for (const auto &c : cases) {
        const auto read = ParseGameText(QString::fromUtf16(c.line));
        ASSERT_TRUE(read && read->command == GameCommand::OpeningReport) << QString::fromUtf16(c.line).toStdString();
        const OpeningReport *r = &read->opening;
        EXPECT_EQ(r->handicap, QString::fromUtf16(c.handicap));
        EXPECT_EQ(r->komi, QString::fromUtf16(c.komi));
        EXPECT_EQ(r->time, QString::fromUtf16(c.time));
        // The time field varies from one to two characters here, so it is read only after the
        // fixed-width komi; time-over is always the last two characters.
        EXPECT_EQ(r->timeOver.size(), 2);
    }
}

TEST(GameLines, ResultReport)
{
    ResultReport r;
    r.won = false;
    r.points = 11;
    r.year = 26;
    r.month = 5;
    r.day = 12;
    r.weekday = 1;
    r.handicap = ReportHandicap(u"SS"_qs);
    r.komi = u"K6"_qs;
    r.kind = resultkind::Resignation;
    r.opponent = q(u"ケン 3段");
    const QString text = ResultReportText(r);
    // The head has a fixed width, so the opponent's name starts exactly at kResultReportHead.
    EXPECT_EQ(text, q(u"+1126 5121S1K6CCケン 3段"));
    EXPECT_EQ(text.indexOf(u'ケ'), kResultReportHead);
    const auto back = ParseResultReport(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->points, 11);
    EXPECT_EQ(back->month, 5);
    EXPECT_EQ(back->opponent, r.opponent);

    // The layout holds: the margin has two characters, a sign in the name
    // cannot start a record of its own.
    EXPECT_EQ(MarginKind(7), u"07"_qs);
    EXPECT_EQ(MarginKind(99), u"99"_qs);
    // Margins above 99 are written as "99" to keep the two characters.
    EXPECT_EQ(MarginKind(135), u"99"_qs);
    r.kind = MarginKind(120);
    r.opponent = u"A+B-C 1級"_qs;
    const QString signs = ResultReportText(r);
    // The name's "+" and "-" are replaced one for one, not dropped. Only the head's sign is left,
    // and the length still equals the head plus the name.
    EXPECT_EQ(signs.count(u'+') + signs.count(u'-'), 1);
    EXPECT_EQ(signs.size(), kResultReportHead + r.opponent.size());
    EXPECT_TRUE(ParseResultReport(signs));
}
