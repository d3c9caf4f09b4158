/*
 * Builds spoken text for a point, a move and a position. Column letters come from a fixed alphabet
 * and rows are counted from the bottom. Each wider function drops the parts the narrower one
 * cannot say.
 */
#include "board/move_speech.h"

#include <algorithm>

namespace kobanza {

namespace {
// Go coordinates leave out "I" (too like "J" and "1").
constexpr char kColumns[] = "ABCDEFGHJKLMNOPQRSTUV";
// sizeof counts the terminating null, hence the minus one: 21 columns.
constexpr int kColumnCount = int(sizeof kColumns) - 1;
} // namespace

QString PointSpeech(BoardPoint p, int boardSize)
{
    // Points off the board, or past the last column letter, give an empty string.
    if (!p.isOn(boardSize) || p.x > kColumnCount)
        return {};
    // Rows count up from the bottom: on 19 lines, x = 4 and y = 4 read as D16.
    return QChar::fromLatin1(kColumns[p.x - 1]) + QString::number(boardSize + 1 - p.y);
}

QString MoveSpeech(const Move &move, int boardSize)
{
    const QString colour = move.colour == StoneColour::Black ? QStringLiteral("黒") : QStringLiteral("白");
    if (move.isPass())
        return colour + QStringLiteral(" パス");
    const QString point = PointSpeech(move.point, boardSize);
    // A move on an unspeakable point gives no text at all, not the colour alone.
    return point.isEmpty() ? QString() : colour + u' ' + point;
}

QString PositionSpeech(int moveNumber, const std::optional<Move> &last, int boardSize)
{
    // A negative move number is shown as 0, and the move is appended only when it can be spoken.
    QString text = QString::number(std::max(moveNumber, 0)) + QStringLiteral("手目");
    if (last) {
        const QString move = MoveSpeech(*last, boardSize);
        if (!move.isEmpty())
            text += u' ' + move;
    }
    return text;
}

} // namespace kobanza
