#pragma once

#include "board/go_board.h"
#include "wire/count_lines.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kobanza {

class Clock;
class Dialogs;
class Link;
class LocalFiles;
class PositionEngine;

// What the game window hands the count at the end of a game.
struct CountingSetup {
    StoneColour own = StoneColour::Black;
    QString ownId;               // sent with the verdict
    QString ownDisplayName;      // "name grade", kept beside a provisional default
    QString opponentDisplayName; // the last field of the result report
    QString opponentName;        // the last opponent, without grade
    QString handicapCode = QStringLiteral("KK"); // the player's own code
    QString komiCode = QStringLiteral("K00");
    QString timeCode = QStringLiteral("30");
    int ownPoints = 0;
    bool rankingRoom = false; // the wording of the result panel
    bool rated = false;       // rated ranking game: default record, reports, "/TEKEISAN"
    // A tournament game of more than ten moves: the verdict carries the
    // tournament fields in place of a result report.
    bool tournamentFields = false;
};

// The count of a finished game, after two passes: the engine's marks, the
// result, counting by hand and the verdict sent to the club. The game
// window hands it the final board and shows its state; the board widget
// draws its cells and marks.
class Counting : public QObject {
    Q_OBJECT
public:
    enum class Stage { Waiting = 0, Marked = 1, Shown = 2, Sent = 3 };
    enum class Mark { None, BlackTerritory, WhiteTerritory, Dead, Selected };

    Counting(Link &link, Dialogs &dialogs, LocalFiles &files, const Clock &clock, PositionEngine *engine,
             CountingSetup setup, QObject *parent = nullptr);

    // Two passes were played: the count waits for "計算".
    void begin(const GoBoard &finalBoard);

    // --- buttons ---
    void pressCount();  // "計算": once per game
    void pressOk();     // "ＯＫ": the result, then the verdict
    void pressManual(); // "手計算", or "結果表示" while marking
    // Marking mode: a press on a point with the left or the right button.
    void pressPoint(BoardPoint p, bool leftButton);

    // A message of the game; true when it was the opponent's verdict or a
    // count line it reports.
    bool handleMessage(const QString &message);
    // The same for a verdict already read (the game window recognises each
    // table text once).
    bool onVerdict(const wire::count::Verdict &verdict);

    // --- what the game window shows ---
    Stage stage() const { return m_stage; }
    bool automaticFailed() const { return m_autoFailed; }
    bool marking() const { return m_marking; }
    int size() const { return m_size; }
    int cell(BoardPoint p) const;  // the counted board: 0, 8 or 9
    Mark mark(BoardPoint p) const;
    bool countVisible() const { return m_countVisible; }   // "計算"
    bool panelVisible() const { return m_panelVisible; }
    bool okVisible() const { return m_okVisible; }
    bool okEnabled() const { return m_okEnabled; }
    QString manualCaption() const; // "手計算" or "結果表示"
    // "計算", "投了", "打掛け", "説明", "手戻し" and "中止" go once the
    // engine could not count.
    bool gameButtonsHidden() const { return m_autoFailed; }
    QString guide() const { return m_guide; }       // the line under the board
    QString redText() const { return m_redText; }   // the warning in red
    QStringList panelLines() const { return m_panelLines; }
    QString opponentVerdictText() const { return m_opponentText; }

    // The result once shown.
    const std::optional<wire::count::Outcome> &outcome() const { return m_outcome; }
    bool won() const { return m_won; }
    QString resultText() const;
    // The result report sent with the verdict (rated games), empty otherwise.
    QString report() const { return m_report; }
    QString resultMark() const { return m_won ? QStringLiteral("○") : QStringLiteral("×"); }
    int blackPrisoners() const { return m_tally.blackPrisoners; }
    int whitePrisoners() const { return m_tally.whitePrisoners; }

signals:
    void changed();
    // The verdict went to the club: the game window says farewell and ends
    // the game.
    void verdictSent(bool won);

private:
    int index(BoardPoint p) const { return (p.y - 1) * m_size + (p.x - 1); }
    void recordProvisionalDefault();
    void removeProvisionalDefault();
    void applyJudgement(const QVector<int> &status);
    void failAutomatic(int result);
    void startManual();
    void finishManual();
    void showResult();
    void sendVerdict();

    Link &m_link;
    Dialogs &m_dialogs;
    LocalFiles &m_files;
    const Clock &m_clock;
    PositionEngine *m_engine;
    CountingSetup m_setup;

    int m_size = 19;
    QVector<int> m_start;  // the board when counting began
    QVector<int> m_cells;  // the board being counted
    QVector<Mark> m_marks;
    int m_startBlackPrisoners = 0, m_startWhitePrisoners = 0;
    wire::count::Tally m_tally;
    Stage m_stage = Stage::Waiting;
    bool m_begun = false;
    bool m_countPressed = false;
    bool m_autoFailed = false;
    bool m_marking = false;
    std::optional<BoardPoint> m_selected;
    bool m_nextFillBlack = true;
    bool m_countVisible = false, m_panelVisible = false, m_okVisible = false, m_okEnabled = false;
    QString m_guide, m_redText, m_opponentText, m_report;
    QStringList m_panelLines;
    std::optional<wire::count::Outcome> m_outcome;
    bool m_won = false;
    std::optional<bool> m_opponentWon;
};

// The territory scan of counting by hand: cells 0/8/9 in, territory marks
// (5 black, 4 white) written into the empty points.
void ScanTerritory(QVector<int> &cells, int size);

} // namespace kobanza
