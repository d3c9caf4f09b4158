/*
 * Builds and parses the lines two members exchange while agreeing on a match: the offered
 * conditions, an acceptance with handicap and komi codes, a refusal with an optional reason, the
 * request and answer that let the server decide the handicap, a fight line's board size, and the
 * server's channel grant and error lines. Parsers check fields with the match_codes validators and
 * reject a line whole on any bad field. Points written into four-digit fields pass through
 * ClampPoints first.
 */
#include "wire/negotiation.h"

#include "wire/client_lines.h"
#include "wire/match_codes.h"

#include <QStringList>

namespace kobanza::wire {

namespace {

const QString kCondition = QStringLiteral("/CONDITION");
const QString kChange = QStringLiteral("CHG");
const QString kOk = QStringLiteral("OK");
const QString kNo = QStringLiteral("NO");
const QString kMsg = QStringLiteral("/MSG");
const QString kTeaigime = QStringLiteral("/TEAIGIME");
const QString kTeai = QStringLiteral("teai");
const QString kChannelIn = QStringLiteral("/CHANNELIN");

QString fourDigits(int n)
{
    // 37 gives "0037" and 12345 gives "9999".
    return QStringLiteral("%1").arg(ClampPoints(n), 4, 10, QLatin1Char('0'));
}

std::optional<int> number(QStringView text)
{
    bool ok = false;
    // Callers that must refuse signs check allDigits before calling this.
    const int n = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

int ClampPoints(int points)
{
    // -5 gives 0 and 10000 gives 9999.
    return points < 0 ? 0 : points > 9999 ? 9999 : points;
}

std::optional<Relayed> SplitRelayed(const QString &line)
{
    // The split is at the first ":", so the display part holds no ":" while the text may; a line
    // without ":" is not a relay.
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    return Relayed{line.left(colon), line.mid(colon + 1)};
}

QString SenderField(const QString &name, const QString &grade)
{
    return name + u' ' + grade;
}

QString ConditionsLine(const Conditions &c)
{
    // A change line starts with "CHG" and never carries the casual "*", which is written only
    // after "/CONDITION".
    QString out = c.change ? kChange : kCondition;
    if (c.casual && !c.change)
        out += u'*';
    // The result is "@" plus seven ";"-separated fields, for example
    // "/CONDITION@abc12345;name;grade;1500;K3;30;BB".
    out += u'@' + c.userId + u';' + c.name + u';' + c.grade + u';' + QString::number(ClampPoints(c.points))
           + u';' + c.code + u';' + c.time + u';' + c.timeOver;
    return out;
}

std::optional<Conditions> ParseConditions(QStringView text)
{
    Conditions c;
    qsizetype rest = 0;
    if (text.startsWith(kCondition)) {
        rest = kCondition.size();
    } else if (text.startsWith(kChange)) {
        c.change = true;
        rest = kChange.size();
    } else {
        return std::nullopt;
    }
    // A "*" after "CHG" is not read as casual, so such a line then fails the "@" check.
    if (!c.change && rest < text.size() && text[rest] == u'*') {
        c.casual = true;
        ++rest;
    }
    if (rest >= text.size() || text[rest] != u'@')
        return std::nullopt;
    // There must be exactly seven fields, so a ";" inside any field rejects the line.
    const QStringList fields = text.sliced(rest + 1).toString().split(u';');
    if (fields.size() != 7)
        return std::nullopt;
    c.userId = fields[0];
    c.name = fields[1];
    c.grade = fields[2];
    // Points must be plain digits that fit an int; large values are then clamped rather than
    // rejected.
    const auto points = allDigits(fields[3]) ? number(fields[3]) : std::nullopt;
    c.code = fields[4];
    c.time = fields[5];
    c.timeOver = fields[6];
    // The line is accepted only if every field passes its check.
    if (c.userId.size() != 8 || c.name.isEmpty() || !points || !codes::IsHandicapCode(c.code)
        || !codes::IsTimeCode(c.time) || !codes::IsTimeOverCode(c.timeOver))
        return std::nullopt;
    c.points = ClampPoints(*points);
    return c;
}

QString AcceptanceLine(const Acceptance &a)
{
    // The lobby form carries the sender's ID and the receiver before ";", while the other form has
    // only "OK;". Both end with a two-character handicap code and a three-character komi code.
    if (a.fromLobby)
        return kOk + u'@' + a.userId + a.receiver + u';' + a.code + a.komi;
    return kOk + u';' + a.code + a.komi;
}

std::optional<Acceptance> ParseAcceptance(QStringView text)
{
    // The acknowledgement also starts with "OK", so it is excluded first.
    if (!text.startsWith(kOk) || IsAcknowledge(text))
        return std::nullopt;
    Acceptance a;
    const qsizetype semicolon = text.indexOf(u';');
    // Exactly five characters must follow the first ";"; "OK;K3K65" passes.
    if (semicolon < 0 || text.size() != semicolon + 6)
        return std::nullopt;
    if (text.size() > 2 && text[2] == u'@') {
        // The lobby form needs eight ID characters between "@" and ";"; the receiver is whatever
        // follows them, possibly empty.
        if (semicolon < 11)
            return std::nullopt;
        a.fromLobby = true;
        a.userId = text.sliced(3, 8).toString();
        a.receiver = text.sliced(11, semicolon - 11).toString();
    } else if (semicolon != 2) {
        return std::nullopt;
    }
    a.code = text.sliced(semicolon + 1, 2).toString();
    a.komi = text.sliced(semicolon + 3, 3).toString();
    if (!codes::IsHandicapCode(a.code) || !codes::IsKomiCode(a.komi))
        return std::nullopt;
    return a;
}

QString RefusalLine(const Refusal &r)
{
    // The receiver follows "NO" directly, and a reason follows "/MSG".
    QString out = kNo + r.receiver;
    if (r.hasReason)
        out += kMsg + r.reason;
    return out;
}

std::optional<Refusal> ParseRefusal(QStringView text)
{
    if (!text.startsWith(kNo))
        return std::nullopt;
    Refusal r;
    QStringView rest = text.sliced(kNo.size());
    // The first "/MSG" splits receiver from reason, so the reason may contain "/MSG" but the
    // receiver cannot.
    if (const qsizetype msg = rest.indexOf(kMsg); msg >= 0) {
        r.hasReason = true;
        r.reason = rest.sliced(msg + kMsg.size()).toString();
        rest = rest.left(msg);
    }
    r.receiver = rest.toString();
    return r;
}

bool IsAcknowledge(QStringView text)
{
    return text == kAcknowledge;
}

QString DecisionRequestLine(const DecisionRequest &r)
{
    // Points 1500 and 200 give "/TEAIGIME15000200".
    return kTeaigime + fourDigits(r.ownPoints) + fourDigits(r.otherPoints);
}

std::optional<DecisionRequest> ParseDecisionRequest(QStringView line)
{
    if (!line.startsWith(kTeaigime))
        return std::nullopt;
    const QStringView digits = line.sliced(kTeaigime.size());
    // Exactly eight digits: the first four are the requester's points and the last four the other
    // side's.
    if (digits.size() != 8 || !allDigits(digits))
        return std::nullopt;
    return DecisionRequest{digits.left(4).toInt(), digits.sliced(4).toInt()};
}

QString DecisionAnswerLine(const DecisionAnswer &a)
{
    // The line is two characters of own code, two of the other side's code, then three of komi.
    return kTeai + a.own + a.other + a.komi;
}

std::optional<DecisionAnswer> ParseDecisionAnswer(QStringView line)
{
    // The line is "teai" plus seven characters, with fields at the fixed offsets 4, 6 and 8.
    if (!line.startsWith(kTeai) || line.size() != kTeai.size() + 7)
        return std::nullopt;
    DecisionAnswer a;
    a.own = line.sliced(4, 2).toString();
    a.other = line.sliced(6, 2).toString();
    a.komi = line.sliced(8, 3).toString();
    // The other code must mirror the own one: "teaiK3S3K65" passes, while "teaiK3K3K65" fails.
    if (!codes::IsHandicapCode(a.own) || codes::Mirror(a.own) != a.other || !codes::IsKomiCode(a.komi))
        return std::nullopt;
    return a;
}

std::optional<int> ParseFightArgument(QStringView argument)
{
    // The argument is what FightLine writes after its keyword, which is
    // FightLine() alone.
    const qsizetype keyword = FightLine().size();
    // Each supported size's line is built and its tail compared, so the argument must match
    // FightLine's output exactly; any other size gives an empty result.
    for (int size : {19, 9, 13, 21})
        if (QStringView(FightLine(size)).sliced(keyword) == argument)
            return size;
    return std::nullopt;
}

std::optional<ChannelGrant> ParseChannelGrant(QStringView line)
{
    // The keyword, one separator, the code in three digits.
    // A line of the club's own, from its start; never a member's relayed text.
    if (!line.startsWith(kChannelIn))
        return std::nullopt;
    const qsizetype at = 0;
    // The code starts one character after the keyword, whatever that separator character is.
    const qsizetype codeAt = at + kChannelIn.size() + 1;
    if (line.size() < codeAt + 3 || !allDigits(line.sliced(codeAt, 3)))
        return std::nullopt;
    ChannelGrant g;
    g.code = line.sliced(codeAt, 3).toInt();
    const QStringView rest = line.sliced(codeAt + 3);
    // A ";" with three digits and another ";" marks a channel number; "/CHANNELIN:001;005;name"
    // gives code 1, channel 5 and member "name". Without that form, the whole rest becomes the
    // member text.
    if (rest.startsWith(u';') && rest.size() >= 5 && allDigits(rest.sliced(1, 3)) && rest[4] == u';') {
        g.channel = rest.sliced(1, 3).toInt();
        g.member = rest.sliced(5).toString();
    } else {
        g.member = rest.toString();
    }
    return g;
}

QString ChannelErrorLine(const QString &display)
{
    return kChannelError + u':' + display;
}

std::optional<QString> ParseChannelError(QStringView line)
{
    // The keyword must be followed directly by ":"; the display after it may be empty.
    if (!line.startsWith(kChannelError) || line.size() <= kChannelError.size()
        || line[kChannelError.size()] != u':')
        return std::nullopt;
    return line.sliced(kChannelError.size() + 1).toString();
}

} // namespace kobanza::wire
