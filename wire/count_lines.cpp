/*
 * Builds and reads the lines that end a game by counting: cannot-count, count-failed, hand-count,
 * win and loss. CheckedJudgement screens a judgement's per-point status against the board colours,
 * AddJudgement folds the status into a Tally, and Decide turns the tally and a komi code into
 * totals, a winner and each side's text. ParseVerdict reads what WinByCountLine and
 * LossByCountLine write, and ParseCountText picks the line kind by its leading keyword.
 */
#include "wire/count_lines.h"

#include "rules/club.h"
#include "wire/game_lines.h"

#include <algorithm>

namespace kobanza::wire::count {

namespace {
const QString kCannot = QStringLiteral("/FUNOUKIFU");
const QString kFailed = QStringLiteral("/FUSEIKIFU");
const QString kHand = QStringLiteral("/TEKEISAN");
const QString kWin = QStringLiteral("/END/KEISANKATI");
const QString kLoss = QStringLiteral("/END/KEISANMAKE");
constexpr int kUserIdLength = 8;

// The text after a keyword to the end of the line.
std::optional<QStringView> after(QStringView message, const QString &keyword)
{
    // The keyword may sit anywhere in the message and what precedes it is ignored; trailing CR and
    // LF are stripped, so a line read with its terminator parses the same.
    const qsizetype at = message.indexOf(keyword);
    if (at < 0)
        return std::nullopt;
    QStringView rest = message.sliced(at + keyword.size());
    while (rest.endsWith(u'\r') || rest.endsWith(u'\n'))
        rest.chop(1);
    return rest;
}
} // namespace

EngineJudgement CheckedJudgement(EngineJudgement j, int size, const QVector<int> &colours)
{
    // Only results 0 and 1 go on; -1 stays -1, any other value becomes -2, and either way the
    // status is emptied.
    if (j.result != 0 && j.result != 1) {
        j.result = j.result == -1 ? -1 : -2;
        j.status.clear();
        return j;
    }
    // Result 1 is returned without checking its status.
    if (j.result == 1)
        return j;
    // For result 0, both vectors need one entry per point (361 on size 19). An empty point (colour
    // 0) may carry 0, 1, 2, 4 or 5 and a stone only 3, 6 or 9. The loop stops at the first bad
    // point, and any failure gives -2 with no status.
    bool sound = j.status.size() == size * size && colours.size() == size * size;
    for (int i = 0; sound && i < j.status.size(); ++i) {
        const int s = j.status[i];
        if (colours[i] == 0)
            sound = s == 0 || s == 1 || s == 2 || s == 4 || s == 5;
        else
            sound = s == 3 || s == 6 || s == 9;
    }
    if (!sound) {
        j.result = -2;
        j.status.clear();
    }
    return j;
}

void AddJudgement(Tally &t, const QVector<int> &status, const QVector<int> &colours)
{
    // Only the common length is read. A stone of colour 1 with status 3 or 6 adds one to white's
    // territory and prisoners, one of colour 2 adds to black's, and other statuses add nothing.
    const qsizetype n = std::min(status.size(), colours.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int s = status[i];
        if (s == 1) {
            ++t.blackTerritory;
        } else if (s == 2) {
            ++t.whiteTerritory;
        } else if (s == 3 || s == 6) {
            if (colours[i] == 1) {
                ++t.whiteTerritory;
                ++t.whitePrisoners;
            } else if (colours[i] == 2) {
                ++t.blackTerritory;
                ++t.blackPrisoners;
            }
        }
    }
}

Outcome Decide(const Tally &t, QStringView komiCode)
{
    Outcome o;
    // Each total is territory plus prisoners plus that side's komi; whether the half applies goes
    // to rules::DecideCount, which gives the winner, margin and jigo.
    o.komi = codes::KomiAdded(komiCode);
    o.blackTotal = t.blackTerritory + t.blackPrisoners + o.komi.black;
    o.whiteTotal = t.whiteTerritory + t.whitePrisoners + o.komi.white;
    const rules::CountResult r = rules::DecideCount(o.blackTotal, o.whiteTotal, o.komi.half);
    o.blackWins = r.blackWins;
    // The margin as the result shows it: whole points without komi, else
    // whole points and a half (the half is white's).
    QString margin;
    // With half komi a margin of 0 is the half alone and a margin of 3 is "3目半"; without it a jigo
    // leaves the margin empty.
    if (!o.komi.half)
        margin = r.jigo ? QString() : QString::number(r.margin) + u'目';
    else
        margin = r.margin == 0 ? QStringLiteral("半目") : QString::number(r.margin) + QStringLiteral("目半");
    // A jigo returns at once with fixed texts and the half-point kind.
    if (r.jigo) {
        o.line = QStringLiteral("ジゴ白勝ち");
        o.blackText = QStringLiteral("ジゴ黒負け。");
        o.whiteText = QStringLiteral("ジゴ白勝ち。");
        o.kind = QStringLiteral("半目");
        o.kindCode = resultkind::HalfPoint;
        return o;
    }
    const QString winner = o.blackWins ? QStringLiteral("黒") : QStringLiteral("白");
    // Black winning by 3 without half komi gives "黒3目勝ち"; the loser's text has the same margin
    // with the loss ending.
    o.line = winner + margin + QStringLiteral("勝ち");
    const QString win = margin + QStringLiteral("勝ち。"), loss = margin + QStringLiteral("負け。");
    o.blackText = QStringLiteral("黒") + (o.blackWins ? win : loss);
    o.whiteText = QStringLiteral("白") + (o.blackWins ? loss : win);
    o.kind = margin;
    o.kindCode = MarginKind(r.margin);
    return o;
}

QString CannotCountLine()
{
    return kCannot;
}

QString CountFailedLine()
{
    return kFailed;
}

QString HandCountLine(const QString &resultText)
{
    return kHand + resultText;
}

QString WinByCountLine(const QString &userId, const QString &report, const QString &resultText)
{
    // Nothing pads the fields, so the user ID must already be eight characters for ParseVerdict to
    // split it back.
    return kWin + userId + report + u'@' + resultText;
}

QString LossByCountLine(const QString &userId, const QString &report)
{
    return kLoss + userId + report;
}

std::optional<Verdict> ParseVerdict(QStringView message)
{
    Verdict v;
    auto rest = after(message, kWin);
    if (rest) {
        v.won = true;
        // Split at the last "@": the report may hold "@", but the result text may not.
        const qsizetype at = rest->lastIndexOf(u'@');
        if (at < 0)
            return std::nullopt;
        v.resultText = rest->sliced(at + 1).toString();
        rest = rest->first(at);
    } else {
        rest = after(message, kLoss);
        if (!rest)
            return std::nullopt;
    }
    // A tail shorter than the ID is refused; anything past the ID is the report, possibly empty.
    if (rest->size() < kUserIdLength)
        return std::nullopt;
    v.userId = rest->first(kUserIdLength).toString();
    v.report = rest->sliced(kUserIdLength).toString();
    return v;
}

std::optional<QString> ParseHandCount(QStringView message)
{
    const auto rest = after(message, kHand);
    return rest ? std::optional<QString>(rest->toString()) : std::nullopt;
}

bool IsCannotCount(QStringView message)
{
    return message.contains(kCannot);
}

bool IsCountFailed(QStringView message)
{
    return message.contains(kFailed);
}

std::optional<CountLine> ParseCountText(QStringView text)
{
    CountLine line;
    // The kind is chosen only from the start of the text, and the cannot and failed lines must
    // match exactly, unlike the anywhere search of ParseVerdict and the Is tests.
    if (text.startsWith(kWin) || text.startsWith(kLoss)) {
        const auto v = ParseVerdict(text);
        if (!v)
            return std::nullopt;
        line.verdict = *v;
        return line;
    }
    if (text.startsWith(kHand)) {
        line.kind = CountLine::Kind::HandCount;
        // value_or never applies: the prefix test above guarantees the keyword is found.
        line.handText = ParseHandCount(text).value_or(QString());
        return line;
    }
    if (text == kCannot) {
        line.kind = CountLine::Kind::CannotCount;
        return line;
    }
    if (text == kFailed) {
        line.kind = CountLine::Kind::CountFailed;
        return line;
    }
    return std::nullopt;
}

} // namespace kobanza::wire::count
