// Reading finished games from SGF files and playing them out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace judge {

struct Point {
    int x = 0; // column, 1..n; 0 for a pass
    int y = 0; // row, 1..n
};

// One node of the main line, reduced to what replaying needs.
struct Node {
    std::vector<Point> addBlack, addWhite, addEmpty;
    int moveColour = 0; // 1 black, 2 white, 0 no move
    Point move;         // x == 0: pass
};

struct Game {
    int size = 19;
    double komi = 0.0;
    std::string result; // RE as written
    std::vector<Node> nodes;
};

// Parses the main line (first variation at every branch) of the first game
// tree. Returns nothing and sets error on malformed input.
std::optional<Game> parseSgf(const std::string &text, std::string &error);

// "B+3.5", "W+12", "0" (jigo) -> black minus white; nothing for "W+R" etc.
std::optional<double> parseScore(const std::string &text);
std::string formatScore(double blackMinusWhite);

// Final position after replaying every node, with prisoners taken in play.
struct Position {
    int size = 19;
    std::vector<int> stones;  // [x * 32 + y], 0 empty, 1 black, 2 white
    int capturedByBlack = 0;  // white stones taken in play
    int capturedByWhite = 0;  // black stones taken in play
    int at(int x, int y) const { return stones[x * 32 + y]; }
    void set(int x, int y, int c) { stones[x * 32 + y] = c; }
};

// The rules library's board plays the game out (boards of up to 21 lines;
// a larger board comes back empty).
Position replay(const Game &game);

} // namespace judge
