#include "wire/count_lines.h"

#include "wire/game_lines.h"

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
    const qsizetype at = message.indexOf(keyword);
    if (at < 0)
        return std::nullopt;
    QStringView rest = message.sliced(at + keyword.size());
    while (rest.endsWith(u'\r') || rest.endsWith(u'\n'))
        rest.chop(1);
    return rest;
}
} // namespace

Outcome Decide(const Tally &t, QStringView komiCode)
{
    Outcome o;
    o.komi = codes::KomiAdded(komiCode);
    o.blackTotal = t.blackTerritory + t.blackPrisoners + o.komi.black;
    o.whiteTotal = t.whiteTerritory + t.whitePrisoners + o.komi.white;
    const int d = o.blackTotal - o.whiteTotal;
    const bool noKomi = !o.komi.half;
    // The margin as the result shows it: whole points without komi, else
    // whole points and a half below the difference (the half is white's).
    QString margin;
    int marginPoints = 0;
    if (noKomi) {
        o.blackWins = d > 0;
        marginPoints = std::abs(d);
        margin = d == 0 ? QString() : QString::number(marginPoints) + u'目';
    } else {
        o.blackWins = d > 0;
        marginPoints = d > 0 ? d - 1 : -d;
        margin = marginPoints == 0 ? QStringLiteral("半目") : QString::number(marginPoints) + QStringLiteral("目半");
    }
    if (noKomi && d == 0) {
        o.line = QStringLiteral("ジゴ白勝ち");
        o.blackText = QStringLiteral("ジゴ黒負け。");
        o.whiteText = QStringLiteral("ジゴ白勝ち。");
        o.kind = QStringLiteral("半目");
        o.kindCode = resultkind::HalfPoint;
        return o;
    }
    const QString winner = o.blackWins ? QStringLiteral("黒") : QStringLiteral("白");
    o.line = winner + margin + QStringLiteral("勝ち");
    const QString win = margin + QStringLiteral("勝ち。"), loss = margin + QStringLiteral("負け。");
    o.blackText = QStringLiteral("黒") + (o.blackWins ? win : loss);
    o.whiteText = QStringLiteral("白") + (o.blackWins ? loss : win);
    o.kind = margin;
    o.kindCode = MarginKind(marginPoints);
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

} // namespace kobanza::wire::count
