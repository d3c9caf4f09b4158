#pragma once

#include "board/board_appearance.h"
#include "wire/count_lines.h"
#include "wire/point_code.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVector>
#include <optional>

namespace kobanza {

class GoBoard;
class PositionEngine;

// The engine's view of a position that need not be finished ("形勢判断"):
// which stones it takes for dead, whose each empty point is, and the score
// with komi as the count of a finished game would give it. The position
// itself is never changed. The watching window shows it on its board, and
// any window that shows a position (a record under review) can ask for it
// through JudgePosition.
struct PositionVerdict {
    enum class State {
        Decided, // marks, tally and outcome hold
        Undecided, // the engine left a region open
        Failed, // the engine failed, or the board is larger than it reads
        Missing, // no engine to ask
    };
    State state = State::Missing;
    int size = 19;
    QList<BoardPoint> dead;
    QList<BoardPoint> blackTerritory;
    QList<BoardPoint> whiteTerritory;
    // Territory with the dead stones counted twice (a point and a prisoner)
    // and the prisoners taken in play.
    wire::count::Tally tally;
    std::optional<wire::count::Outcome> outcome;
    // "黒3目半勝ち" when decided, else why there is no verdict.
    QString text;

    bool decided() const { return state == State::Decided; }
    // Draws the verdict as the count draws its marks: dead stones crossed,
    // territory squares. Nothing without a decision.
    void fillOverlay(BoardOverlay &overlay) const;
};

// Texts shown when there is no verdict.
inline const QString kVerdictUndecided = QStringLiteral("形勢判断できません。地の決まらない所があります。");
inline const QString kVerdictFailed = QStringLiteral("形勢判断できません。計算エラーが起きました。");
inline const QString kVerdictMissing = QStringLiteral("形勢判断できません。判定プログラムが見つかりません。");

// Asks the engine about a position of cell codes (0 empty, 9 black, 8 white;
// row by row from the top). Prisoners are those taken in play: black's are
// white stones. `engine` may be null (no engine).
PositionVerdict JudgePosition(PositionEngine *engine, int size, const QVector<int> &cells, int blackPrisoners,
    int whitePrisoners, QStringView komiCode);
// The same for a board as shown, with its prisoners.
PositionVerdict JudgePosition(PositionEngine *engine, const GoBoard &board, QStringView komiCode);

} // namespace kobanza
