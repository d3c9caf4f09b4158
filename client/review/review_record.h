#pragma once

#include "records/record_file.h"
#include "records/sgf_reader.h"
#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <array>

namespace kobanza {

// A mark drawn on a point of the board: one character ("A", "△").
struct ReviewMark {
    QChar text;
    BoardPoint point;
    friend bool operator==(const ReviewMark &, const ReviewMark &) = default;
};

// What a move (or the start position) carries: marks, a comment and up to
// three variation diagrams A, B and C.
struct ReviewAnnotation {
    QList<ReviewMark> marks;
    QString comment;
    std::array<QList<Move>, 3> variations;

    bool isEmpty() const;
    bool hasVariations() const;
    friend bool operator==(const ReviewAnnotation &, const ReviewAnnotation &) = default;
};

// The annotation text that follows a five-character move entry (or the
// komi code): "M" + character + point code for each mark, "C" + comment,
// "H1", "H2", "H3" + move entries. False, with the reason in *damage, when
// the text does not read so.
bool ParseAnnotation(QStringView text, int boardSize, ReviewAnnotation *out, QString *damage = nullptr);
// The text again. A comment that holds a variation tag of its own ("H1")
// would cut itself short when read back: its "H" is written full-width.
QString FormatAnnotation(const ReviewAnnotation &annotation, int boardSize);

// One placed move of the record and where it stands in the file.
struct ReviewMove {
    Move move;
    int entryIndex = -1; // in OwnRecord::entries
    ReviewAnnotation annotation;
};

// A record as the review reads it: its header lines, the annotation of the
// start position, the placed moves (passes and lines that are no move are
// not counted but stay in the file), and where a damaged annotation
// stopped the reading.
struct ReviewRecord {
    OwnRecord file;
    int boardSize = 19;
    ReviewAnnotation start;
    QList<ReviewMove> moves;
    QString damage; // empty for a sound record

    bool hasAnnotations() const;
};

ReviewRecord ReadReviewRecord(const OwnRecord &record, int boardSize);
// The record with its annotations written into its entries, every other
// line as it was read (passes, the result, a damaged rest).
OwnRecord WriteReviewRecord(const ReviewRecord &record);

// An SGF game's own annotations laid on the record read from its main
// line: each main-line node's comment, labels and marks (a shape as
// "△", "□", "○", "×"), and up to three of its other branches as the
// variation diagrams of that move (each branch followed by its first
// children).
// Where each position's annotation lives in the game: the node (by
// position, 0 the start) and the branch node of each variation (-1 none).
struct SgfPlaces {
    QList<int> nodes;
    QList<std::array<int, 3>> branches;
};
SgfPlaces AnnotateFromSgf(ReviewRecord *record, const SgfGame &game);
// An annotation changed from `before` to `after` put back into the game:
// the node's comment, labels and marks replaced; a changed variation
// replaces its branch (an unchanged one keeps its branch with whatever
// it holds), a new one is added as a branch after the others.
void PutAnnotationInSgf(SgfGame *game, int node, std::array<int, 3> *branches, const ReviewAnnotation &before,
                        const ReviewAnnotation &after);

// The texts the window shows for the header lines.
QString ReviewDateText(const QString &firstLine);      // "<" or ">" and what follows dropped
QString ReviewHandicapText(const QString &handicapText); // "手合い：..."
QString ReviewKomiText(const QString &komiCode);         // "コ　ミ：..."

} // namespace kobanza
