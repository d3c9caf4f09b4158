/*
 * Converts between board points, moves and four-digit point codes. A code is the column times 100
 * plus the row, and 0000 is a pass. Record codes also add 2000 to columns 1 to 9 on boards of up
 * to 19 lines, and DecodePointCode removes that offset. Move entries put K for black or S for
 * white before the code, and SendCode mirrors points for a board seen from the other side.
 */
#include "wire/point_code.h"

namespace kobanza {

bool IsBoardSize(int lines)
{
    return lines == 9 || lines == 13 || lines == 19 || lines == 21;
}

QChar ColourLetter(StoneColour c)
{
    // Every colour other than Black is written as S.
    return c == StoneColour::Black ? u'K' : u'S';
}

std::optional<StoneColour> ColourFromLetter(QChar letter)
{
    if (letter == u'K')
        return StoneColour::Black;
    if (letter == u'S')
        return StoneColour::White;
    return std::nullopt;
}

namespace {
QString fourDigits(int code)
{
    return QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}
} // namespace

QString PointCode(BoardPoint p)
{
    return fourDigits(p.x * 100 + p.y);
}

QString RecordPointCode(BoardPoint p, int boardSize)
{
    const int code = p.x * 100 + p.y;
    // Column 4, row 16 gives 416, which is written "2416" on 19 lines but stays "0416" on 21.
    // Codes of 1000 and above, meaning columns 10 on, never shift.
    return fourDigits(code < 1000 && boardSize <= 19 ? code + 2000 : code);
}

std::optional<Move> DecodePointCode(QStringView code, StoneColour colour, int boardSize)
{
    if (code.size() != 4)
        return std::nullopt;
    int value = 0;
    for (QChar ch : code) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
    }
    if (value == 0)
        return Move::pass(colour);
    // The offset comes off only on boards of up to 19 lines, where no column reaches 20. For
    // example, "2416" becomes column 4, row 16, while "2105" on 21 lines stays column 21, row 5.
    if (value > 2000 && boardSize <= 19)
        value -= 2000;
    const BoardPoint p{value / 100, value % 100};
    if (!p.isOn(boardSize))
        return std::nullopt;
    return Move::stone(colour, p);
}

std::optional<Move> ReadSavedCode(QStringView code, StoneColour colour, int boardSize)
{
    // A saved pass may appear as "2000", the pass code plus the offset. DecodePointCode alone
    // would read that as column 20, row 0.
    if (code == u"2000")
        return Move::pass(colour);
    return DecodePointCode(code, colour, boardSize);
}

QString MoveEntry(const Move &m)
{
    return ColourLetter(m.colour) + (m.isPass() ? QStringLiteral("0000") : PointCode(m.point));
}

QString RecordMoveEntry(const Move &m, int boardSize)
{
    return ColourLetter(m.colour) + (m.isPass() ? QStringLiteral("0000") : RecordPointCode(m.point, boardSize));
}

std::optional<Move> ParseMoveEntry(QStringView entry, int boardSize)
{
    entry = entry.trimmed();
    if (entry.size() != 5)
        return std::nullopt;
    const auto colour = ColourFromLetter(entry[0]);
    if (!colour)
        return std::nullopt;
    return DecodePointCode(entry.sliced(1), *colour, boardSize);
}

BoardPoint TurnedPoint(BoardPoint p, int boardSize)
{
    // Mirrors through the centre: on 19 lines (1,1) becomes (19,19), and (4,16) becomes (16,4).
    return {boardSize + 1 - p.x, boardSize + 1 - p.y};
}

QString SendCode(BoardPoint p, int boardSize, Orientation orientation)
{
    return PointCode(orientation == Orientation::Opposite ? TurnedPoint(p, boardSize) : p);
}

} // namespace kobanza
