/*
 * Parses and builds connection-check, reconnect and pair-cut lines. The four check and answer
 * keywords live in kTagged, which ParseConnectionText uses to recognise them and keyword uses to
 * build them, so the builders and the parser use the same text. Reconnect and pair-cut lines carry
 * an embedded payload after their own prefix.
 */
#include "wire/connection_lines.h"

#include "wire/game_lines.h"

#include <array>

namespace kobanza::wire {

namespace {

constexpr char16_t kReconnect[] = u"/RECONNECT:";
constexpr char16_t kPairCut[] = u"/PKAISENDAN";

struct Tagged {
    const char16_t *keyword;
    ConnectionCommand command;
};
constexpr std::array kTagged{
    Tagged{u"/XXX", ConnectionCommand::Check},
    Tagged{u"/YYY", ConnectionCommand::Here},
    Tagged{u"/QQQ", ConnectionCommand::SecondCheck},
    Tagged{u"/AAA", ConnectionCommand::SecondHere},
};

// Searches kTagged in order. A command that is not in the table yields an empty string.
QString keyword(ConnectionCommand c)
{
    for (const Tagged &t : kTagged)
        if (t.command == c)
            return QString::fromUtf16(t.keyword);
    return {};
}

} // namespace

std::optional<ConnectionLine> ParseConnectionText(QStringView text)
{
    for (const Tagged &t : kTagged) {
        if (!text.startsWith(QStringView(t.keyword)))
            continue;
        const QStringView rest = text.sliced(QStringView(t.keyword).size());
        ConnectionLine line;
        line.command = t.command;
        // The checks name the asker by his tag; an answer may come without one.
        if (rest.size() == 1 && IsPlayerTag(rest[0]))
            line.tag = rest[0];
        else if (!rest.isEmpty() || t.command == ConnectionCommand::Check
                 || t.command == ConnectionCommand::SecondCheck)
            return std::nullopt;
        return line;
    }
    if (text.startsWith(QStringView(kReconnect))) {
        const QStringView rest = text.sliced(QStringView(kReconnect).size());
        // The move number is one to four characters before the next colon, so /RECONNECT:57:xyz
        // gives move 57 and the embedded text xyz. ReconnectLine clamps the number to 0..9999, so
        // it always fits this limit.
        const qsizetype colon = rest.indexOf(u':');
        if (colon <= 0 || colon > 4)
            return std::nullopt;
        bool ok = false;
        const int n = rest.left(colon).toInt(&ok);
        if (!ok || n < 0)
            return std::nullopt;
        ConnectionLine line;
        line.command = ConnectionCommand::Reconnect;
        line.moveNumber = n;
        line.embedded = rest.sliced(colon + 1).toString();
        return line;
    }
    if (text.startsWith(QStringView(kPairCut))) {
        ConnectionLine line;
        line.command = ConnectionCommand::PairCut;
        // Everything after the prefix is taken as embedded, without any check.
        line.embedded = text.sliced(QStringView(kPairCut).size()).toString();
        return line;
    }
    return std::nullopt;
}

QString CheckLine(QChar tag) { return keyword(ConnectionCommand::Check) + tag; }
QString HereLine(QChar tag) { return keyword(ConnectionCommand::Here) + tag; }
QString SecondCheckLine(QChar tag) { return keyword(ConnectionCommand::SecondCheck) + tag; }
QString SecondHereLine(QChar tag) { return keyword(ConnectionCommand::SecondHere) + tag; }

QString ReconnectLine(int moveNumber, const QString &lastMoveLine)
{
    return QString::fromUtf16(kReconnect) + QString::number(qBound(0, moveNumber, 9999)) + u':'
           + OneLine(lastMoveLine);
}

QString PairCutLine(const QString &name) { return QString::fromUtf16(kPairCut) + OneLine(name); }

} // namespace kobanza::wire
