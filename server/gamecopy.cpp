// The club answers a player who asks for his game ("/ERRSAIKAI" + table)
// with its own copy of the moves ("GSS"), so that a client whose record was
// damaged or whose connection broke rebuilds the same board as the club and
// the opponent.
#include "gamecopy.h"

#include "gameplay.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"

namespace kobanza::club {

wire::GameCopy CopyOfGame(const GameLog &log, const QString &firstDisplay, const QString &secondDisplay)
{
    wire::GameCopy copy;
    if (const auto &r = log.opening) {
        copy.panels = r->opponentPanel + r->ownPanel;
        copy.conditions = r->handicap + r->komi + r->time + r->timeOver;
    } else {
        const bool firstBlack = log.colour[0] != u'S' && log.colour[1] != u'K';
        const QString black = firstBlack ? firstDisplay : secondDisplay;
        const QString white = firstBlack ? secondDisplay : firstDisplay;
        copy.panels = QStringLiteral("黒：") + black + QStringLiteral("白：") + white;
    }
    for (const QString &entry : log.moves) {
        const auto colour = ColourFromLetter(entry.isEmpty() ? QChar() : entry[0]);
        if (!colour)
            continue; // a pass before either seat had moved: no colour to give it
        const int seat = log.colour[0] == entry[0] ? 0 : log.colour[1] == entry[0] ? 1 : -1;
        const QChar tag = seat >= 0 && !log.tag[seat].isNull() ? log.tag[seat] : QChar(u'?');
        copy.entries.append({tag, *colour, entry.sliced(1)});
    }
    return copy;
}

} // namespace kobanza::club
