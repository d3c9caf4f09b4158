// A table text recognised once: every kind of line a member says at a table,
// keywords alone, malformed fields, talk that quotes keywords, and a
// reconnection that carries a move.
#include "printers.h"
#include "wire/connection_lines.h"
#include "wire/count_lines.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"
#include "wire/pair_lines.h"
#include "wire/table_text.h"
#include "wire/watch_lines.h"

#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::wire;

namespace {

// Commands not named here print as "command" plus their number, so an unexpected result still
// shows in the failure message.
QString commandName(GameCommand c)
{
    switch (c) {
    case GameCommand::Talk: return u"Talk"_qs;
    case GameCommand::Move: return u"Move"_qs;
    case GameCommand::MoveAgain: return u"MoveAgain"_qs;
    case GameCommand::OpeningReport: return u"OpeningReport"_qs;
    case GameCommand::Pass: return u"Pass"_qs;
    case GameCommand::Resign: return u"Resign"_qs;
    case GameCommand::ChannelOut: return u"ChannelOut"_qs;
    default: return u"command "_qs + QString::number(int(c));
    }
}

// The switch has no default, so any other value falls through to an empty name.
QString connectionName(ConnectionCommand c)
{
    switch (c) {
    case ConnectionCommand::Check: return u"Check"_qs;
    case ConnectionCommand::Here: return u"Here"_qs;
    case ConnectionCommand::SecondCheck: return u"SecondCheck"_qs;
    case ConnectionCommand::SecondHere: return u"SecondHere"_qs;
    case ConnectionCommand::Reconnect: return u"Reconnect"_qs;
    case ConnectionCommand::PairCut: return u"PairCut"_qs;
    }
    return {};
}

// The parts that are there, between blanks.
QString joined(QStringList parts)
{
    // Qt compares null and empty strings as equal, so both are dropped and no double blanks
    // appear.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString text(QChar c)
{
    // A null character becomes a null string, which `joined` then drops, as in a consent answer
    // without a seat.
    return c.isNull() ? QString() : QString(c);
}

// The colour letter and code are fused ("K0404") after the tag. An opening report prints its four
// terms in place of text, so "game OpeningReport 互先 K65 30 CC" leaves out both players' names.
QString describeGame(const GameLine &g)
{
    QStringList parts{u"game"_qs, commandName(g.command), text(g.tag)};
    if (g.colour)
        parts << ColourLetter(*g.colour) + g.code;
    parts << g.userId;
    if (g.command == GameCommand::OpeningReport)
        parts << g.opening.handicap << g.opening.komi << g.opening.time << g.opening.timeOver;
    else
        parts << g.text;
    return joined(parts);
}

QString unread(bool read, const QString &fields)
{
    return read ? fields : u"(unread)"_qs;
}

// The alternative a text was recognised as, and its fields that matter.
QString describe(const TableText &said)
{
    return std::visit(
        Overloaded{
            [](const OtherText &o) { return u"other "_qs + o.text; },
            [](const GameLine &g) { return describeGame(g); },
            [](const ConnectionLine &c) {
                return joined({u"connection"_qs, connectionName(c.command), text(c.tag), c.embedded});
            },
            [](const Reconnection &r) {
                // The move number comes first, then the embedded line as read, or its raw text
                // when it did not read as a move, as in "/RECONNECT:5:/DATA:$K04".
                return u"reconnection "_qs + QString::number(r.line.moveNumber) + u' '
                       + (r.move ? describeGame(*r.move) : u"no move: "_qs + r.line.embedded);
            },
            [](const count::CountLine &c) {
                using Kind = count::CountLine::Kind;
                switch (c.kind) {
                case Kind::Verdict:
                    return joined({u"count"_qs, c.verdict.won ? u"won"_qs : u"lost"_qs, c.verdict.userId,
                                   c.verdict.report, c.verdict.resultText});
                case Kind::HandCount: return u"count by hand "_qs + c.handText;
                case Kind::CannotCount: return u"count undecided"_qs;
                case Kind::CountFailed: return u"count failed"_qs;
                }
                // This is reached only for a kind value outside the four cases handled above.
                return QString();
            },
            [](const Conditions &c) {
                // Code, time and overtime are fused, so "K1", "30" and "BB" print as "K130BB".
                return QStringList{c.change ? u"change"_qs : u"conditions"_qs, c.casual ? u"casual"_qs : u"rated"_qs,
                                   c.userId, c.code + c.time + c.timeOver}
                    .join(u' ');
            },
            [](const Acceptance &a) { return u"acceptance "_qs + a.userId + a.code + a.komi; },
            [](const AcceptanceAcknowledged &) { return u"acknowledged"_qs; },
            [](const Refusal &r) { return u"refusal "_qs + r.receiver + (r.hasReason ? u" why "_qs + r.reason : QString()); },
            [](const DecisionRequest &d) {
                return u"decision %1 %2"_qs.arg(d.ownPoints).arg(d.otherPoints);
            },
            [](const RestoreRequest &r) { return u"restore "_qs + QString::number(r.table); },
            [](const WatchExit &) { return u"watch exit"_qs; },
            [](const PairSeatTaken &p) {
                // "(unread)" marks a line known by its keyword whose fields did not read, such as
                // table 3 or the keyword alone.
                return u"pair seat taken "_qs
                       + unread(bool(p.seat), p.seat ? joined({p.seat->seat + QString::number(p.seat->table),
                                                               p.seat->userId, p.seat->display})
                                                     : QString());
            },
            [](const PairSeatLeft &p) {
                return u"pair seat left "_qs
                       + unread(bool(p.seat), p.seat ? p.seat->seat + QString::number(p.seat->table) : QString());
            },
            [](const PairConsentAsked &p) {
                return u"pair consent asked "_qs
                       + unread(bool(p.request), p.request ? p.request->seat + u' ' + p.request->requester : QString());
            },
            [](const pair::ConsentAnswer &a) {
                return joined({u"pair consent"_qs, a.given ? u"given"_qs : u"refused"_qs, text(a.seat)});
            },
            [](const PairWithdrawal &) { return u"pair withdrawal"_qs; },
            [](const review::ReviewLine &r) { return u"review "_qs + QString::number(int(r.command)); },
        },
        said);
}

// `about` names the case in the failure message; `expected` must match describe() character for
// character.
struct Case {
    const char *about;
    QString text;
    QString expected; // as describe() writes it
};

class TableTexts : public ::testing::TestWithParam<Case> {};

TEST_P(TableTexts, AreRecognisedOnce)
{
    const Case &c = GetParam();
    EXPECT_EQ(describe(RecogniseTableText(c.text)), c.expected) << c.about << ": " << c.text.toStdString();
}

// The ID has the user-ID shape of three letters and five digits, so lines built with it carry a
// readable ID.
const QString kId = u"abc00001"_qs;
// The tags print as "$" and "\" in the expected strings below.
const QChar kFirst(kTagFirst), kSecond(kTagSecond);

// Only `change` and `casual` vary, and they choose which of the four conditions forms describe()
// prints.
Conditions conditions(bool change, bool casual)
{
    return {change, casual, kId, u"山田"_qs, u"三段"_qs, 2430, u"K1"_qs, u"30"_qs, u"BB"_qs};
}

// Most keywords alone or cut short read as other text. "/YYY" alone is still an answer, whereas
// "/XXX" needs its tag. "engine failed, and more" shows that trailing text turns a count line back
// into talk. Pair keywords alone are still recognised as their kind, with the fields unread, and a
// consent refusal without a seat prints no seat.
INSTANTIATE_TEST_SUITE_P(
    Wire, TableTexts,
    ::testing::Values(
        // Nothing to read.
        Case{"empty", u""_qs, u"other "_qs},
        Case{"plain talk", u"よろしく"_qs, u"other よろしく"_qs},
        Case{"a keyword unknown at a table", u"/FIGHT"_qs, u"other /FIGHT"_qs},
        Case{"a keyword in the middle", u"x/DATA:$K0404!"_qs, u"other x/DATA:$K0404!"_qs},
        // Game lines.
        Case{"move", MoveLine(GameCommand::Move, kFirst, StoneColour::Black, u"0404"_qs), u"game Move $ K0404"_qs},
        Case{"move sent again", MoveLine(GameCommand::MoveAgain, kSecond, StoneColour::White, u"1616"_qs),
             u"game MoveAgain \\ S1616"_qs},
        Case{"move keyword alone", u"/DATA:"_qs, u"other /DATA:"_qs},
        Case{"move without its code", u"/DATA:$K04!"_qs, u"other /DATA:$K04!"_qs},
        Case{"pass", PassLine(kSecond), u"game Pass \\"_qs},
        Case{"pass keyword alone", u"/PASS:"_qs, u"other /PASS:"_qs},
        Case{"opening report",
             OpeningReportLine({u"黒：ケン 3段"_qs, u"白：ハナ 1級"_qs, u"互先"_qs, u"K65"_qs, u"30"_qs, u"CC"_qs}),
             u"game OpeningReport 互先 K65 30 CC"_qs},
        Case{"resignation", ResignLine(StoneColour::White, kFirst, kId), u"game Resign $ S abc00001"_qs},
        Case{"talk that quotes keywords", TalkLine(kFirst, u"/END/KEISANKATI /PASS:$"_qs),
             u"game Talk $ /END/KEISANKATI /PASS:$"_qs},
        Case{"leaving the table", u"/CHANNELOUT*"_qs, u"game ChannelOut *"_qs},
        // Connection lines.
        Case{"check", CheckLine(kFirst), u"connection Check $"_qs},
        Case{"check without its tag", u"/XXX"_qs, u"other /XXX"_qs},
        Case{"answer without a tag", u"/YYY"_qs, u"connection Here"_qs},
        Case{"pair partner cut", PairCutLine(u"佐藤"_qs), u"connection PairCut 佐藤"_qs},
        Case{"reconnection with a move",
             ReconnectLine(37, MoveLine(GameCommand::Move, kFirst, StoneColour::Black, u"0404"_qs)),
             u"reconnection 37 game Move $ K0404"_qs},
        Case{"reconnection with a pass", ReconnectLine(12, PassLine(kSecond)), u"reconnection 12 game Pass \\"_qs},
        Case{"reconnection with no line", ReconnectLine(0, QString()), u"reconnection 0 no move: "_qs},
        Case{"reconnection with a broken move", u"/RECONNECT:5:/DATA:$K04"_qs,
             u"reconnection 5 no move: /DATA:$K04"_qs},
        Case{"reconnection keyword alone", u"/RECONNECT:"_qs, u"other /RECONNECT:"_qs},
        // The count.
        Case{"win by count", count::WinByCountLine(kId, QString(), u"黒半目勝ち。"_qs),
             u"count won abc00001 黒半目勝ち。"_qs},
        Case{"loss by count", count::LossByCountLine(kId, u"+0926 1 12S1K600山田"_qs),
             u"count lost abc00001 +0926 1 12S1K600山田"_qs},
        Case{"verdict without its user ID", u"/END/KEISANMAKEabc"_qs, u"other /END/KEISANMAKEabc"_qs},
        Case{"hand count", count::HandCountLine(u"白3目半勝ち"_qs), u"count by hand 白3目半勝ち"_qs},
        Case{"engine undecided", count::CannotCountLine(), u"count undecided"_qs},
        Case{"engine failed", count::CountFailedLine(), u"count failed"_qs},
        Case{"engine failed, and more", count::CountFailedLine() + u"x"_qs, u"other /FUSEIKIFUx"_qs},
        // Negotiation.
        Case{"conditions", ConditionsLine(conditions(false, false)), u"conditions rated abc00001 K130BB"_qs},
        Case{"casual conditions", ConditionsLine(conditions(false, true)), u"conditions casual abc00001 K130BB"_qs},
        Case{"counter-proposal", ConditionsLine(conditions(true, false)), u"change rated abc00001 K130BB"_qs},
        Case{"conditions missing a field", u"/CONDITION@abc00001;山田;三段;2430;K1;30"_qs,
             u"other /CONDITION@abc00001;山田;三段;2430;K1;30"_qs},
        Case{"acceptance", AcceptanceLine({false, {}, {}, u"S1"_qs, u"K65"_qs}), u"acceptance S1K65"_qs},
        Case{"acceptance keyword alone", u"OK"_qs, u"other OK"_qs},
        Case{"acknowledgement", kAcknowledge, u"acknowledged"_qs},
        Case{"refusal with a reason", RefusalLine({u"佐藤 ２級"_qs, true, u"時間がない"_qs}),
             u"refusal 佐藤 ２級 why 時間がない"_qs},
        Case{"handicap asked of the club", DecisionRequestLine({2430, 2150}), u"decision 2430 2150"_qs},
        Case{"handicap request cut short", u"/TEAIGIME2430"_qs, u"other /TEAIGIME2430"_qs},
        // Restoring and watching.
        Case{"restore request", RestoreRequestLine(5), u"restore 5"_qs},
        Case{"restore keyword alone", u"/ERRSAIKAI"_qs, u"other /ERRSAIKAI"_qs},
        Case{"leaving a watch", ExitWatchingLine(), u"watch exit"_qs},
        // The pair-go tables: known by the keyword, fields where they read.
        Case{"pair seat", pair::PairAddLine({u'a', 1, kId, u"山田 三段"_qs}),
             u"pair seat taken a1 abc00001 山田 三段"_qs},
        Case{"pair seat of no table", u"/PAIRADD;a3abc00001山田"_qs, u"pair seat taken (unread)"_qs},
        Case{"pair seat keyword alone", QString::fromUtf16(pair::kPairAdd), u"pair seat taken (unread)"_qs},
        Case{"pair seat left", pair::PairDelLine({u'c', 2, kId, {}}), u"pair seat left c2"_qs},
        Case{"consent asked", pair::ConsentRequestLine({u'c', u"山田 三段"_qs}), u"pair consent asked c 山田 三段"_qs},
        Case{"consent keyword alone", QString::fromUtf16(pair::kConsentRequest), u"pair consent asked (unread)"_qs},
        Case{"consent given", pair::ConsentAnswerLine({true, u'b'}), u"pair consent given b"_qs},
        Case{"consent refused without a seat", QString::fromUtf16(pair::kConsentRefused),
             u"pair consent refused"_qs},
        Case{"withdrawal", pair::WithdrawalLine(), u"pair withdrawal"_qs}));

} // namespace
