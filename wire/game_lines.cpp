/*
 * Reads and writes the lines of a game channel: moves, acknowledgements, resignations, requests
 * and answers, talk, and the opening and result reports. ParseGameText picks a reader by keyword
 * prefix. It tries the free-text and argument keywords first, then the plain table, then "/END"
 * lines, "/HANSEI", the late table and the two chat-allowed lines. The first prefix that matches
 * decides, and a reader that refuses the rest makes the line unreadable without trying later
 * keywords. Each builder writes the form its reader accepts, clamping numbers to the ranges the
 * readers check.
 */
#include "wire/game_lines.h"

#include "fields.h"
#include "rules/club.h"
#include "wire/match_codes.h"

#include <array>

namespace kobanza::wire {

namespace {

using detail::fixedDigits;

// Keywords, in the order they are tested: a keyword that begins another
// one comes after it ("/OKMATTA" is tested before "/MATTA" only by being a
// different prefix; the order matters for "/HANSEIOK" before "/HANSEI",
// "/UTIKAKEOK" before "/UTIKAKE" and so on).
constexpr char16_t kMsg[] = u"/MSG";
constexpr char16_t kKmsg[] = u"/KMSG@";
constexpr char16_t kKchat[] = u"/KCHAT@";
constexpr char16_t kComment[] = u"/COMMENT";
constexpr char16_t kData[] = u"/DATA:";
constexpr char16_t kRdata[] = u"/RDATA:";
constexpr char16_t kKdata[] = u"/KDATA:";
constexpr char16_t kKesi[] = u"/KESI";
constexpr char16_t kDok[] = u"/DOK";
constexpr char16_t kPass[] = u"/PASS:";
constexpr char16_t kEnd[] = u"/END";
constexpr char16_t kNage[] = u"nage";
constexpr char16_t kSainage[] = u"/SAINAGE";
constexpr char16_t kChuosikati[] = u"/END/CHUOSIKATI";
constexpr char16_t kTmkirekati[] = u"/END/TMKIREKATI";
constexpr char16_t kTimeover[] = u"/END/TIMEOVER:";
constexpr char16_t kThink[] = u"/THINK";
constexpr char16_t kOkmatta[] = u"/OKMATTA";
constexpr char16_t kNomatta[] = u"/NOMATTA";
constexpr char16_t kMatta[] = u"/MATTA";
constexpr char16_t kOktouryou[] = u"/OKTOURYOU";
constexpr char16_t kNotouryou[] = u"/NOTOURYOU";
constexpr char16_t kTouryou[] = u"/TOURYOU";
constexpr char16_t kChuusiok[] = u"/END/CHUUSIOK";
constexpr char16_t kChuusino[] = u"/CHUUSINO";
constexpr char16_t kChuusi[] = u"/CHUUSI";
constexpr char16_t kUtikakeok[] = u"/END/UTIKAKEOK:";
constexpr char16_t kUtikakeno[] = u"/UTIKAKENO:";
constexpr char16_t kUfunou[] = u"/UFUNOU:";
constexpr char16_t kUtikake[] = u"/UTIKAKE:";
constexpr char16_t kOkonece[] = u"/OKONECE";
constexpr char16_t kNoonece[] = u"/NOONECE";
constexpr char16_t kOnece[] = u"/ONECE";
constexpr char16_t kOkfreeuti[] = u"/OKFREEUTI";
constexpr char16_t kOwafreeuti[] = u"/OWAFREEUTI";
constexpr char16_t kFreeuti[] = u"/FREEUTI";
constexpr char16_t kHanseiok[] = u"/HANSEIOK";
constexpr char16_t kHanseino[] = u"/HANSEINO";
constexpr char16_t kHansei[] = u"/HANSEI";
constexpr char16_t kNigebatu[] = u"/NIGEBATU";
constexpr char16_t kRetry[] = u"/RETRY";
constexpr char16_t kSaigenowa[] = u"/SAIGENOWA";
constexpr char16_t kChannelin[] = u"/CHANNELIN";
constexpr char16_t kChannelout[] = u"/CHANNELOUT";
constexpr char16_t kChatyesno[] = u"/CHATYESNO";
constexpr char16_t kChatok[] = u"/CHATOK";
constexpr char16_t kChatno[] = u"/CHATNO";
constexpr char16_t kChatsok[] = u"/CHATSOK";
constexpr char16_t kChatkok[] = u"/CHATKOK";
// Separates a watcher or player name from its text.
constexpr char16_t kFullColon = u'：';

QString s(const char16_t *keyword)
{
    return QString::fromUtf16(keyword);
}

bool digitsOnly(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int numberOf(QStringView t)
{
    // Gives -1 for empty text, any non-digit or more than six digits; six digits keep the value
    // within int, at most 999999.
    return digitsOnly(t) && t.size() <= 6 ? t.toInt() : -1;
}

// Lines that are exactly a keyword, or a keyword and a tag.
struct Plain {
    const char16_t *keyword;
    GameCommand command;
    // What may follow the keyword: nothing, exactly one player tag, or a count.
    enum Tail { None, Tag, Digits } tail;
};
// In test order: every keyword comes before those it begins with.
constexpr std::array kPlain{
    Plain{kOkmatta, GameCommand::UndoAccepted, Plain::Digits},
    Plain{kNomatta, GameCommand::UndoRefused, Plain::None},
    Plain{kMatta, GameCommand::Undo, Plain::Digits},
    Plain{kOktouryou, GameCommand::PairResignYes, Plain::None},
    Plain{kNotouryou, GameCommand::PairResignNo, Plain::None},
    Plain{kTouryou, GameCommand::PairResign, Plain::None},
    Plain{kChuusiok, GameCommand::StopAccepted, Plain::Tag},
    Plain{kChuusino, GameCommand::StopRefused, Plain::Tag},
    Plain{kChuusi, GameCommand::Stop, Plain::None},
    Plain{kUtikakeok, GameCommand::AdjournAccepted, Plain::Tag},
    Plain{kUtikakeno, GameCommand::AdjournRefused, Plain::Tag},
    Plain{kUfunou, GameCommand::AdjournImpossible, Plain::Tag},
    Plain{kUtikake, GameCommand::Adjourn, Plain::Tag},
    Plain{kOkonece, GameCommand::AnotherYes, Plain::None},
    Plain{kNoonece, GameCommand::AnotherNo, Plain::None},
    Plain{kOnece, GameCommand::Another, Plain::None},
    Plain{kOkfreeuti, GameCommand::ReviewAccepted, Plain::None},
    Plain{kOwafreeuti, GameCommand::ReviewEnd, Plain::Digits},
    Plain{kFreeuti, GameCommand::Review, Plain::None},
    Plain{kHanseino, GameCommand::PostReviewNo, Plain::None},
    Plain{kNigebatu, GameCommand::Penalty, Plain::None},
    Plain{kRetry, GameCommand::Retry, Plain::None},
    Plain{kSaigenowa, GameCommand::ReplayEnd, Plain::None},
    Plain{kSainage, GameCommand::ResignAgain, Plain::Tag},
    Plain{kPass, GameCommand::Pass, Plain::Tag},
    Plain{kChannelin, GameCommand::ChannelIn, Plain::None},
    Plain{kChatok, GameCommand::ChatOk, Plain::None},
    Plain{kChatno, GameCommand::ChatNo, Plain::None},
};

std::optional<GameLine> parsePlain(QStringView text, const Plain &p)
{
    // The caller has already matched the keyword, so the slice is in range. None needs the line to
    // end at the keyword, Tag needs exactly one player tag, and Digits never fails.
    const QStringView rest = text.sliced(QStringView(p.keyword).size());
    GameLine line;
    line.command = p.command;
    switch (p.tail) {
    case Plain::None:
        if (!rest.isEmpty())
            return std::nullopt;
        break;
    case Plain::Tag:
        if (rest.size() != 1 || !IsPlayerTag(rest[0]))
            return std::nullopt;
        line.tag = rest[0];
        break;
    case Plain::Digits:
        // A count that does not read is kept as -1: the receiver refuses it.
        line.number = numberOf(rest);
        break;
    }
    return line;
}

// tag colour code "!" after a move keyword.
std::optional<GameLine> parseMove(QStringView rest, GameCommand command)
{
    // Exactly seven characters: tag, colour letter, four digits and "!", such as a tag, a letter,
    // "0304" and "!".
    if (rest.size() != 7 || !IsPlayerTag(rest[0]) || rest[6] != u'!' || !digitsOnly(rest.sliced(2, 4)))
        return std::nullopt;
    const auto colour = ColourFromLetter(rest[1]);
    if (!colour)
        return std::nullopt;
    GameLine line;
    line.command = command;
    line.tag = rest[0];
    line.colour = colour;
    line.code = rest.sliced(2, 4).toString();
    return line;
}

// user ID (8 characters) and the report after it.
bool readIdAndReport(QStringView rest, GameLine &line)
{
    // The first eight characters are the user ID and the rest, possibly empty, the report; an ID
    // holding a space is refused.
    if (rest.size() < 8)
        return false;
    line.userId = rest.left(8).toString();
    line.report = rest.sliced(8).toString();
    return !line.userId.contains(u' ');
}

std::optional<GameLine> parseEnd(QStringView text)
{
    GameLine line;
    if (text.startsWith(s(kChuosikati))) {
        line.command = GameCommand::ResignConfirmed;
        return readIdAndReport(text.sliced(QStringView(kChuosikati).size()), line) ? std::optional(line)
                                                                                   : std::nullopt;
    }
    if (text.startsWith(s(kTmkirekati))) {
        line.command = GameCommand::TimeWin;
        return readIdAndReport(text.sliced(QStringView(kTmkirekati).size()), line) ? std::optional(line)
                                                                                   : std::nullopt;
    }
    if (text.startsWith(s(kTimeover))) {
        const QStringView rest = text.sliced(QStringView(kTimeover).size());
        // "/END/TIMEOVER:" carries a tag and a colour letter before the ID.
        if (rest.size() < 2 || !IsPlayerTag(rest[0]) || !ColourFromLetter(rest[1]))
            return std::nullopt;
        line.command = GameCommand::TimeOver;
        line.tag = rest[0];
        line.colour = ColourFromLetter(rest[1]);
        return readIdAndReport(rest.sliced(2), line) ? std::optional(line) : std::nullopt;
    }
    // "/END" colour "nage" tag user-ID [report]
    const QStringView rest = text.sliced(QStringView(kEnd).size());
    // After "/END" come the colour letter, "nage" in positions 1 to 4, the tag at 5, then the ID,
    // so at least 14 characters are needed.
    if (rest.size() < 6 || rest.sliced(1, 4) != QStringView(kNage) || !IsPlayerTag(rest[5]))
        return std::nullopt;
    const auto colour = ColourFromLetter(rest[0]);
    if (!colour)
        return std::nullopt;
    line.command = GameCommand::Resign;
    line.colour = colour;
    line.tag = rest[5];
    return readIdAndReport(rest.sliced(6), line) ? std::optional(line) : std::nullopt;
}

// "@" name "：" text
std::optional<GameLine> parseAddressed(QStringView rest, GameCommand command)
{
    // The name runs to the first full-width colon, so the text may hold more of them; a line with
    // none is refused.
    const qsizetype colon = rest.indexOf(QChar(kFullColon));
    if (colon < 0)
        return std::nullopt;
    GameLine line;
    line.command = command;
    line.name = rest.left(colon).toString();
    line.text = rest.sliced(colon + 1).toString();
    return line;
}

QString tagged(const char16_t *keyword, QChar tag)
{
    return s(keyword) + tag;
}

} // namespace

bool IsPlayerTag(QChar c)
{
    return c == QChar(kTagFirst) || c == QChar(kTagSecond);
}

namespace {

// The readers of a keyword's argument: `rest` is what follows the keyword.

std::optional<GameLine> readTalk(QStringView rest)
{
    GameLine line;
    line.command = GameCommand::Talk;
    // With ":" and a tag the talk is a player's; otherwise the whole rest, even empty, is the text
    // and no tag is set.
    if (rest.startsWith(u':') && rest.size() >= 2 && IsPlayerTag(rest[1])) {
        line.tag = rest[1];
        rest = rest.sliced(2);
    }
    line.text = rest.toString();
    return line;
}

std::optional<GameLine> readWatcherTalk(QStringView rest) { return parseAddressed(rest, GameCommand::WatcherTalk); }
std::optional<GameLine> readWatcherChat(QStringView rest) { return parseAddressed(rest, GameCommand::WatcherChat); }

std::optional<GameLine> readComment(QStringView rest)
{
    GameLine line;
    line.command = GameCommand::Comment;
    line.text = rest.toString();
    return line;
}

// A move, or else the opening report that rides on the same keyword.
std::optional<GameLine> readData(QStringView rest)
{
    if (auto move = parseMove(rest, GameCommand::Move))
        return move;
    // Besides the parsed report, the whole argument is kept as text.
    auto report = ParseOpeningReportArgument(rest);
    if (!report)
        return std::nullopt;
    GameLine line;
    line.command = GameCommand::OpeningReport;
    line.text = rest.toString();
    line.opening = std::move(*report);
    return line;
}

std::optional<GameLine> readMoveAgain(QStringView rest) { return parseMove(rest, GameCommand::MoveAgain); }
std::optional<GameLine> readReviewStone(QStringView rest) { return parseMove(rest, GameCommand::ReviewStone); }

std::optional<GameLine> readErase(QStringView rest)
{
    const int code = numberOf(rest);
    // Zero, negative and unreadable codes are refused, as numberOf gives -1 for the last.
    if (code <= 0)
        return std::nullopt;
    GameLine line;
    line.command = GameCommand::Erase;
    line.number = code;
    return line;
}

// Bare, or with the clock: "T" or "U", the value and "!".
std::optional<GameLine> readAck(QStringView rest)
{
    GameLine line;
    line.command = GameCommand::Ack;
    if (rest.isEmpty())
        return line;
    // At least one digit must sit between the kind letter and "!": "T120!" gives clock kind T and
    // number 120.
    if (rest.size() < 3 || (rest[0] != u'T' && rest[0] != u'U') || !rest.endsWith(u'!'))
        return std::nullopt;
    line.clockKind = rest[0];
    line.number = numberOf(rest.sliced(1, rest.size() - 2));
    if (line.number < 0)
        return std::nullopt;
    return line;
}

// One or two digits (1 to 20), ":" and the tag.
std::optional<GameLine> readThink(QStringView rest)
{
    const qsizetype colon = rest.indexOf(u':');
    // The colon must sit at index 1 or 2 and be followed by the tag alone, so one or two digits
    // read but three, or anything after the tag, do not; the count must then lie in 1..20.
    if (colon < 1 || colon > 2 || rest.size() != colon + 2 || !IsPlayerTag(rest[colon + 1]))
        return std::nullopt;
    GameLine line;
    line.command = GameCommand::Think;
    line.number = numberOf(rest.left(colon));
    line.tag = rest[colon + 1];
    if (line.number < 1 || line.number > 20)
        return std::nullopt;
    return line;
}

std::optional<GameLine> readPostReviewOk(QStringView rest)
{
    // Bare "/HANSEIOK" lets others join, "/HANSEIOK*" does not, and anything else after the
    // keyword is refused.
    if (!rest.isEmpty() && rest != u"*")
        return std::nullopt;
    GameLine line;
    line.command = GameCommand::PostReviewOk;
    line.othersMayJoin = rest.isEmpty();
    return line;
}

std::optional<GameLine> readChannelOut(QStringView rest)
{
    // Only nothing, "+" or "*" may follow, and it is kept as text.
    if (rest.size() > 1 || (rest.size() == 1 && rest != u"+" && rest != u"*"))
        return std::nullopt;
    GameLine line;
    line.command = GameCommand::ChannelOut;
    line.text = rest.toString();
    return line;
}

std::optional<GameLine> readChatAsk(QStringView rest)
{
    GameLine line;
    line.command = GameCommand::ChatAsk;
    // The whole rest, possibly empty, is the name.
    line.name = rest.toString();
    return line;
}

struct Keyed {
    const char16_t *keyword;
    // Receives only what follows the keyword; its answer, even nullopt, is final for the line.
    std::optional<GameLine> (*read)(QStringView rest);
};

// Tried in this order, before the plain lines. Free text comes first: what
// follows its keyword is never read as a command.
constexpr Keyed kBeforePlain[] = {
    {kMsg, readTalk},          {kKmsg, readWatcherTalk},  {kKchat, readWatcherChat},
    {kComment, readComment},   {kData, readData},         {kRdata, readMoveAgain},
    {kKdata, readReviewStone}, {kKesi, readErase},        {kDok, readAck},
    {kThink, readThink},       {kHanseiok, readPostReviewOk},
};
// Tried after "/END" and "/HANSEI".
constexpr Keyed kAfterEnd[] = {
    {kChannelout, readChannelOut},
    {kChatyesno, readChatAsk},
};

std::optional<GameLine> readKeyed(QStringView text, const Keyed &k)
{
    return k.read(text.sliced(QStringView(k.keyword).size()));
}

} // namespace

std::optional<GameLine> ParseGameText(QStringView text)
{
    for (const Keyed &k : kBeforePlain)
        if (text.startsWith(QStringView(k.keyword)))
            return readKeyed(text, k);
    // Within the plain table "/CHUUSINO" comes before "/CHUUSI", which begins it. The
    // "/END/CHUUSIOK" and "/END/UTIKAKEOK:" entries are matched here before the "/END" reader
    // below.
    for (const Plain &p : kPlain)
        if (text.startsWith(QStringView(p.keyword)))
            return parsePlain(text, p);
    // After the plain lines: "/END/CHUUSIOK" and "/END/UTIKAKEOK:" are there.
    if (text.startsWith(s(kEnd)))
        return parseEnd(text);
    // Must match exactly: "/HANSEIOK" went to the first table and "/HANSEINO" to the plain one.
    if (text == s(kHansei)) {
        GameLine line;
        line.command = GameCommand::PostReview;
        return line;
    }
    for (const Keyed &k : kAfterEnd)
        if (text.startsWith(QStringView(k.keyword)))
            return readKeyed(text, k);
    if (text == s(kChatsok) || text == s(kChatkok)) {
        GameLine line;
        line.command = GameCommand::ChatAllowed;
        // "/CHATKOK" is black and "/CHATSOK" white, as ChatAllowedLine writes them.
        line.colour = text == s(kChatkok) ? StoneColour::Black : StoneColour::White;
        return line;
    }
    return std::nullopt;
}

QString MoveLine(GameCommand kind, QChar tag, StoneColour colour, const QString &code)
{
    // Any kind but MoveAgain and ReviewStone writes "/DATA:".
    const char16_t *keyword = kind == GameCommand::MoveAgain     ? kRdata
                              : kind == GameCommand::ReviewStone ? kKdata
                                                                 : kData;
    return s(keyword) + tag + ColourLetter(colour) + code + u'!';
}

QString EraseLine(int pointCode) { return s(kKesi) + QString::number(qMax(0, pointCode)); }
QString AckLine() { return s(kDok); }
QString AckLine(QChar clockKind, int value)
{
    // Clamped to six digits, the most numberOf reads back.
    return s(kDok) + clockKind + QString::number(qBound(0, value, 999999)) + u'!';
}
QString PassLine(QChar tag) { return tagged(kPass, tag); }
QString ResignLine(StoneColour colour, QChar tag, const QString &userId, const QString &report)
{
    return s(kEnd) + ColourLetter(colour) + s(kNage) + tag + userId + report;
}
QString ResignAgainLine(QChar tag) { return tagged(kSainage, tag); }
QString ResignConfirmedLine(const QString &userId, const QString &report) { return s(kChuosikati) + userId + report; }
QString TimeWinLine(const QString &userId, const QString &report) { return s(kTmkirekati) + userId + report; }
QString TimeOverLine(QChar tag, StoneColour colour, const QString &userId, const QString &report)
{
    return s(kTimeover) + tag + ColourLetter(colour) + userId + report;
}
// Clamped to 1..20, the range readThink accepts.
QString ThinkLine(int n, QChar tag) { return s(kThink) + QString::number(qBound(1, n, 20)) + u':' + tag; }
// Three zero-padded digits: 5 moves give "/MATTA005", and 1200 is held to "999".
QString UndoLine(int moves) { return s(kMatta) + fixedDigits(moves, 3); }
QString UndoAcceptedLine(int moves) { return s(kOkmatta) + fixedDigits(moves, 3); }
QString UndoRefusedLine() { return s(kNomatta); }
QString PairResignLine() { return s(kTouryou); }
QString PairResignYesLine() { return s(kOktouryou); }
QString PairResignNoLine() { return s(kNotouryou); }
QString StopLine() { return s(kChuusi); }
QString StopAcceptedLine(QChar tag) { return tagged(kChuusiok, tag); }
QString StopRefusedLine(QChar tag) { return tagged(kChuusino, tag); }
QString AdjournLine(QChar tag) { return tagged(kUtikake, tag); }
QString AdjournAcceptedLine(QChar tag) { return tagged(kUtikakeok, tag); }
QString AdjournRefusedLine(QChar tag) { return tagged(kUtikakeno, tag); }
QString AdjournImpossibleLine(QChar tag) { return tagged(kUfunou, tag); }
QString AnotherLine() { return s(kOnece); }
QString AnotherYesLine() { return s(kOkonece); }
QString AnotherNoLine() { return s(kNoonece); }
QString ReviewLine() { return s(kFreeuti); }
QString ReviewAcceptedLine() { return s(kOkfreeuti); }
QString ReviewEndLine(int moveNumber) { return s(kOwafreeuti) + fixedDigits(moveNumber, 3); }
QString PostReviewLine() { return s(kHansei); }
// No suffix when others may join and "*" otherwise, as readPostReviewOk reads them.
QString PostReviewOkLine(bool othersMayJoin) { return s(kHanseiok) + (othersMayJoin ? QString() : QStringLiteral("*")); }
QString PostReviewNoLine() { return s(kHanseino); }
QString PenaltyLine() { return s(kNigebatu); }
QString RetryLine() { return s(kRetry); }
QString ReplayEndLine() { return s(kSaigenowa); }
QString ChatAskLine(const QString &player) { return s(kChatyesno) + player; }
QString ChatAllowedLine(StoneColour colour) { return colour == StoneColour::Black ? s(kChatkok) : s(kChatsok); }
QString ChatOkLine() { return s(kChatok); }
QString ChatNoLine() { return s(kChatno); }

QString OneLine(const QString &text)
{
    QString out = text;
    // The CRLF pair goes first, so it becomes one space instead of two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

// Always writes ":" and the tag, so readTalk sets the tag.
QString TalkLine(QChar tag, const QString &text) { return s(kMsg) + u':' + tag + OneLine(text); }
QString WatcherTalkLine(const QString &watcher, const QString &text)
{
    return s(kKmsg) + OneLine(watcher) + QChar(kFullColon) + OneLine(text);
}
QString WatcherChatLine(const QString &player, const QString &text)
{
    return s(kKchat) + OneLine(player) + QChar(kFullColon) + OneLine(text);
}
QString CommentLine(const QString &text) { return s(kComment) + OneLine(text); }

// ---------------------------------------------------------------- opening report

QString PanelText(StoneColour colour, const QString &name, const QString &grade)
{
    // The colour character and full-width colon are what ParseOpeningReportArgument looks for to
    // find where each panel begins.
    return (colour == StoneColour::Black ? QStringLiteral("黒：") : QStringLiteral("白：")) + name + u' ' + grade;
}

QString OpeningReportLine(const OpeningReport &r)
{
    // The reader splits at the last ":", so the conditions must hold none, though the panels may.
    return s(kData) + r.opponentPanel + r.ownPanel + u':' + r.handicap + r.komi + r.time + r.timeOver;
}

std::optional<OpeningReport> ParseOpeningReportArgument(QStringView argument)
{
    const qsizetype colon = argument.lastIndexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringView panels = argument.left(colon);
    const QStringView conditions = argument.sliced(colon + 1);
    // The second panel starts at the second colour prefix.
    const auto isPrefix = [&](qsizetype i) {
        // A panel starts with the black or white character and a full-width colon; the search for
        // the second starts past the first prefix.
        return i + 1 < panels.size() && (panels[i] == u'黒' || panels[i] == u'白') && panels[i + 1] == u'：';
    };
    if (!isPrefix(0))
        return std::nullopt;
    qsizetype second = -1;
    for (qsizetype i = 2; i < panels.size(); ++i)
        if (isPrefix(i)) {
            second = i;
            break;
        }
    if (second < 0 || conditions.size() < 8)
        return std::nullopt;
    OpeningReport r;
    r.opponentPanel = panels.left(second).toString();
    r.ownPanel = panels.sliced(second).toString();
    const qsizetype n = conditions.size();
    r.timeOver = conditions.sliced(n - 2).toString();
    // The time field has two characters, or one ("1": no limit or NHK)
    // when both boards are drawn alike and it holds the minutes plus one.
    const qsizetype timeLength = codes::IsKomiCode(conditions.sliced(n - 7, 3)) ? 2 : 1;
    r.time = conditions.sliced(n - 2 - timeLength, timeLength).toString();
    r.komi = conditions.sliced(n - 5 - timeLength, 3).toString();
    r.handicap = conditions.left(n - 5 - timeLength).toString();
    if (!codes::IsKomiCode(r.komi) || !codes::IsTimeOverCode(r.timeOver) || r.handicap.isEmpty())
        return std::nullopt;
    return r;
}

// ---------------------------------------------------------------- result report

namespace {
QString twoWide(int n)
{
    // Right-aligned in two places with a space pad, held to 0..99.
    return QStringLiteral("%1").arg(qBound(0, n, 99), 2, 10, QLatin1Char(' '));
}
// A sign inside the name would start a new record when the history is cut.
QString signFree(const QString &name)
{
    QString out = OneLine(name);
    out.replace(u'+', u'＋');
    out.replace(u'-', u'－');
    return out;
}
} // namespace

QString ResultReportText(const ResultReport &r)
{
    // A 16-character head: "-" for a win or "+" for a loss; zero-padded points and year; month and
    // day space-padded; weekday 1..7; then handicap, komi and kind, each padded with "0" or cut to
    // two. The opponent name follows.
    return QString(r.won ? u'-' : u'+') + fixedDigits(r.points, 2) + fixedDigits(r.year, 2) + twoWide(r.month)
           + twoWide(r.day) + QString::number(qBound(1, r.weekday, 7)) + r.handicap.leftJustified(2, u'0', true)
           + r.komi.leftJustified(2, u'0', true) + r.kind.leftJustified(2, u'0', true) + signFree(r.opponent);
}

std::optional<ResultReport> ParseResultReport(QStringView text)
{
    if (text.size() < kResultReportHead || (text[0] != u'-' && text[0] != u'+'))
        return std::nullopt;
    // Trimming undoes the space padding of month and day before numberOf reads them.
    const auto field = [&](qsizetype from, qsizetype n) { return text.sliced(from, n).trimmed(); };
    ResultReport r;
    r.won = text[0] == u'-';
    r.points = numberOf(field(1, 2));
    r.year = numberOf(field(3, 2));
    r.month = numberOf(field(5, 2));
    r.day = numberOf(field(7, 2));
    r.weekday = numberOf(field(9, 1));
    // The year may be 0, but month, day and weekday must be in their calendar ranges.
    if (r.points < 0 || r.year < 0 || r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.weekday < 1
        || r.weekday > 7)
        return std::nullopt;
    r.handicap = text.sliced(10, 2).toString();
    r.komi = text.sliced(12, 2).toString();
    r.kind = text.sliced(14, 2).toString();
    r.opponent = text.sliced(kResultReportHead).toString();
    // A name holding a sign is refused, matching signFree on the writing side.
    if (r.opponent.contains(u'+') || r.opponent.contains(u'-'))
        return std::nullopt;
    return r;
}

QString MarginKind(int margin)
{
    return QString::fromStdString(rules::MarginKind(margin));
}

QString ReportHandicap(const QString &handicapCode)
{
    // "SS" and "KK" become "S1" and "K1"; any other code passes unchanged.
    if (handicapCode == u"SS")
        return QStringLiteral("S1");
    if (handicapCode == u"KK")
        return QStringLiteral("K1");
    return handicapCode;
}

} // namespace kobanza::wire
