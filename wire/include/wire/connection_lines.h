#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

// The lines two game windows keep their connection alive with: the checks
// a player sends while the opponent is silent, their answers, and the line
// a reconnected client sends when its last move may not have arrived.
// (The copy of a game and the request for it are in game_copy.h.)
namespace kobanza::wire {

enum class ConnectionCommand {
    Check,        // "/XXX" tag: are you there?
    Here,         // "/YYY" tag: I am here and thinking
    SecondCheck,  // "/QQQ" tag: the second-stage check
    SecondHere,   // "/AAA" tag: the answer to it
    Reconnect,    // "/RECONNECT:" n ":" the last move line sent
    PairCut,      // "/PKAISENDAN" name: a pair partner's line seems cut
};

struct ConnectionLine {
    ConnectionCommand command = ConnectionCommand::Check;
    QChar tag;          // null when the line carries none
    int moveNumber = -1;// "/RECONNECT:": the sender's move number
    QString embedded;   // "/RECONNECT:": the move line it carries; "/PKAISENDAN": the name
};

// Reads the text of a relayed line (after the sender's ":"); nothing for
// any other line or a malformed one (a check without a player tag, a
// reconnection without its move number).
std::optional<ConnectionLine> ParseConnectionText(QStringView text);

QString CheckLine(QChar tag);
QString HereLine(QChar tag);
QString SecondCheckLine(QChar tag);
QString SecondHereLine(QChar tag);
QString ReconnectLine(int moveNumber, const QString &lastMoveLine);
QString PairCutLine(const QString &name);

} // namespace kobanza::wire
