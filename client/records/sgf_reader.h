#pragma once

// Reading SGF game records written by any program: FF[1] to FF[4], in
// UTF-8, Shift_JIS (CP932), EUC-JP or ISO-8859-1, with their variations,
// comments and marks. A damaged or cut-off file is read as far as it is
// sound, and the game says where it stopped. QtCore only.

#include "wire/point_code.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kobanza {

// A mark on a point: MA (a cross), TR, SQ, CR.
struct SgfMark {
    enum class Shape { Cross, Triangle, Square, Circle };
    Shape shape = Shape::Cross;
    BoardPoint point;
    friend bool operator==(const SgfMark &, const SgfMark &) = default;
};

// A label (LB, or the letters of the old L property) on a point.
struct SgfLabel {
    BoardPoint point;
    QString text;
    friend bool operator==(const SgfLabel &, const SgfLabel &) = default;
};

// One node of the game tree.
struct SgfNode {
    std::optional<Move> move;            // B or W; a pass is Move::Kind::Pass
    QList<BoardPoint> addBlack, addWhite, addEmpty; // AB, AW, AE
    QString comment;                     // C, line breaks as "\n"
    QList<SgfLabel> labels;
    QList<SgfMark> marks;
    int parent = -1;                     // index in SgfGame::nodes; -1 for the root
    QList<int> children;                 // the first child continues the main line
    qsizetype offset = 0;                // byte offset of the node's ";" in the file
};

// A game as read: the root's game information and the tree of nodes.
struct SgfGame {
    int boardSize = 19;
    int fileFormat = 1;       // FF; 1 when the file does not say
    QString charset;          // the encoding the texts were read in ("UTF-8", "Shift_JIS" ...)
    QString blackName, whiteName; // PB, PW
    QString blackRank, whiteRank; // BR, WR as written ("3d", "三段")
    QString komi;             // KM as written
    int handicap = 0;         // HA; its stones are the root's AB (placed as the
                              // club places them when the file names none)
    QString result;           // RE
    QString date;             // DT
    QString gameName, place;  // GN, PC
    QList<SgfNode> nodes;     // nodes[0] is the root
    // Empty for a sound file; otherwise, in Japanese, where reading stopped
    // (the byte offset and the last move of the main line read).
    QString damage;
    qsizetype stoppedAt = -1; // that byte offset; -1 for a sound file

    bool isDamaged() const { return stoppedAt >= 0; }
    // Node indices of the main line, root first (first child at each node).
    QList<int> mainLine() const;
};

// Reads a whole SGF file's bytes. Nothing, with the reason in Japanese in
// *error, when no game can be read at all (no game tree, not Go, a board
// size other than 9 to 21 lines).
std::optional<SgfGame> ReadSgf(const QByteArray &bytes, QString *error = nullptr);
std::optional<SgfGame> ReadSgfFile(const QString &path, QString *error = nullptr);

// The main line as a simple record: the set-up stones that stand before
// the first move (handicap stones included) and the moves in order,
// passes included. Set-up further down the line is only in the nodes.
struct SgfMainLine {
    QList<BoardPoint> black, white;
    QList<Move> moves;
    QList<int> moveNodes;     // the node of each move
};
SgfMainLine MainLineOf(const SgfGame &game);

// The position after playing the main line out (up to and including node
// `lastNode` of it, or all of it for -1). Moves are played as they came:
// a suicide takes the mover's chain off, and a move onto a stone or off
// the board is passed over.
struct SgfPosition {
    int boardSize = 19;
    QList<int> cells;         // cell codes (0, 8 white, 9 black), row by row from the top
    int capturedBlack = 0, capturedWhite = 0;
    int cell(BoardPoint p) const { return cells.value((p.y - 1) * boardSize + (p.x - 1)); }
};
SgfPosition PlayOut(const SgfGame &game, int lastNode = -1);

// "X" black, "O" white, "." empty: one line per row, top row first.
QString BoardDiagram(const SgfPosition &position);

} // namespace kobanza
