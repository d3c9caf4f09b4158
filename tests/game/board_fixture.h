#pragma once

#include "board/go_board.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>

namespace kobanza::testing {

// Positions written as rows: '.' empty, 'X' black, 'O' white. The rows
// may be fewer than the board's lines; the rest stays empty.
inline GoBoard BoardFromRows(int size, std::initializer_list<const char *> rows)
{
    GoBoard board(size);
    int y = 1;
    for (const char *row : rows) {
        for (int x = 1; row[x - 1] != '\0'; ++x) {
            if (row[x - 1] == 'X')
                board.placeReview({x, y}, StoneColour::Black);
            else if (row[x - 1] == 'O')
                board.placeReview({x, y}, StoneColour::White);
        }
        ++y;
    }
    return board;
}

inline std::string Rows(const GoBoard &board, int count)
{
    std::string out;
    for (int y = 1; y <= count; ++y) {
        for (int x = 1; x <= board.size(); ++x) {
            const int c = board.cell({x, y});
            out += c == cell::Black ? 'X' : c == cell::White ? 'O' : '.';
        }
        out += '\n';
    }
    return out;
}

inline std::string Rows(std::initializer_list<const char *> rows)
{
    std::string out;
    for (const char *r : rows) {
        out += r;
        out += '\n';
    }
    return out;
}

} // namespace kobanza::testing
