#pragma once

#include "game/position_engine.h"
#include "game/position_verdict.h"
#include "board/board_appearance.h"
#include "board/go_board.h"
#include "review/review_record.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace kobanza {

class LocalFiles;
class Timer;
class Timers;

// What the review opens: the record, its board size and its file (empty
// for a record from the club, which is not written back).
struct ReviewSetup {
    OwnRecord record;
    int boardSize = 19;
    QString path;
    // Stones a record from another program sets up before its first move
    // (in place of the handicap stones).
    QList<BoardPoint> setupBlack, setupWhite;
    // An SGF file's game: its comments, marks and branches are shown, and
    // annotations made on it are written back into its tree as SGF.
    std::shared_ptr<const SgfGame> sgf;
};

// The annotation editor ("棋譜添削"): a draft of one move's annotation,
// changed by the chosen tool and put in place only by "確　定".
class AnnotationEditor {
public:
    enum class Tool { None, Mark, Comment, VariationA, VariationB, VariationC, Delete };

    void open(const ReviewAnnotation &current, StoneColour nextColour);
    void close() { m_open = false; m_tool = Tool::None; }
    bool isOpen() const { return m_open; }
    Tool tool() const { return m_tool; }
    void choose(Tool tool) { m_tool = tool; }
    const ReviewAnnotation &draft() const { return m_draft; }
    // -1, or the variation (0..2) the draft's tool is writing.
    int variation() const;

    void setMarkText(QChar c) { m_markText = c; }
    QChar markText() const { return m_markText; }
    void setComment(const QString &text) { m_draft.comment = text; }
    // A click on the board with the chosen tool. False when it changes
    // nothing (no tool, or an occupied point for a variation).
    bool click(BoardPoint p, bool occupied);

private:
    bool m_open = false;
    Tool m_tool = Tool::None;
    ReviewAnnotation m_draft;
    StoneColour m_next = StoneColour::Black;
    QChar m_markText = u'A';
};

// The record review ("棋譜再現"): one record replayed move by move with
// the annotations stored with it, variation diagrams stepped through, and
// annotations added and written back to the record's file on leaving.
class RecordReview : public QObject {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("棋譜再現");
    static inline const QString kEndOfAnnotations = QStringLiteral("表示終了です。");
    static inline const QString kHasVariations = QStringLiteral("＜変化図あり＞");
    static inline const QString kWriteFailed =
        QStringLiteral("棋譜ファイルに注釈を書き込めませんでした。もう一度「終了」を押すと注釈を保存せずに閉じます。");
    static constexpr int kRepeatMs = 1000;
    static constexpr int kBigStep = 10;

    struct Ports {
        LocalFiles &files;
        Timers &timers;
        // The engine behind "形勢判断"; without one Quorban is loaded at the first press.
        PositionEngine *engine = nullptr;
    };
    RecordReview(Ports ports, ReviewSetup setup, QObject *parent = nullptr);
    ~RecordReview() override;

    // What the window shows.
    const GoBoard &board() const { return m_board; }
    const BoardOverlay &overlay() const { return m_overlay; }
    const ReviewRecord &record() const { return m_record; }
    int boardSize() const { return m_record.boardSize; }
    int position() const { return m_position; }
    int moveCount() const { return int(m_record.moves.size()); }
    QString dateText() const { return ReviewDateText(m_record.file.firstLine); }
    QString blackText() const;
    QString whiteText() const;
    QString handicapText() const { return ReviewHandicapText(m_record.file.handicapText); }
    QString komiText() const { return ReviewKomiText(m_record.file.komiCode); }
    QString moveNumberText() const { return QStringLiteral("<%1>").arg(m_position); }
    QString capturedText(StoneColour byPlayer) const;
    QString info() const { return m_info; }
    // "形勢判断": the engine's verdict on the shown position (dead stones
    // crossed, territory, the score with komi) over the board, the record
    // unchanged; a second press, a step or another diagram clears it.
    void toggleVerdict();
    const std::optional<PositionVerdict> &verdict() const { return m_verdict; }
    // For a screen reader: "12手目 黒 Q16".
    QString spokenPosition() const;
    // The annotation-step buttons stand in place of "10＞" and "＜10".
    bool showsAnnotationSteps() const { return m_record.hasAnnotations(); }
    bool showsNumbers() const { return m_numbers; }
    bool flipped() const { return m_flipped; }
    int shownVariation() const { return m_variation; } // 0 none, 1..3
    int variationStep() const { return m_variationStep; }
    // Not for a record without a file, nor for one read only in part
    // (writing it back would cut off what could not be read).
    bool canAnnotate() const
    {
        return !m_path.isEmpty() && m_record.damage.isEmpty() && !(m_game && m_game->isDamaged());
    }
    bool isSgf() const { return m_game.has_value(); }
    // The SGF game as annotated so far (nothing for an own-format record).
    const std::optional<SgfGame> &sgfGame() const { return m_game; }
    bool isDirty() const { return m_dirty; }
    const AnnotationEditor &editor() const { return m_editor; }

    // Replay controls.
    void forward();          // ＞
    void back();             // ＜
    void forwardTen();       // 10＞
    void backTen();          // ＜10
    void nextAnnotated();    // the annotation step forward
    void previousAnnotated();
    void toStart();          // ◆
    void toEnd();
    void goTo(int position);
    // Holding "＞" or "＜": the press steps once, each tick once more.
    void hold(bool forwardDirection);
    void release();
    void setShowNumbers(bool on);
    void showVariation(int variation); // 1..3, 0 back to the record
    void variationForward();  // 変化＞
    void variationBack();     // ＜変化
    void toggleFlip();        // 反転
    // Arrow keys, Page Up/Down, Home/End, Esc. True when the key was used.
    bool key(int qtKey);

    // Annotation mode ("棋譜添削").
    void startAnnotating();
    void chooseTool(AnnotationEditor::Tool tool);
    void setMarkText(QChar c) { m_editor.setMarkText(c); }
    void setComment(const QString &text);
    void clickPoint(BoardPoint p); // in the window's own orientation
    void deletePart();             // 削除: the chosen tool's part of the draft
    void confirm();                // 確　定
    void cancelAnnotating();

    // Leaving the window: the annotated record is written back (whole,
    // replacing the file only once it is complete). An SGF file is written
    // as SGF, after its first form is kept once beside it as ".bak" (what
    // the review does not read, such as times, is kept there). False when
    // that failed; the message then says so.
    bool leave();

signals:
    void changed();
    void beep();
    void informed(const QString &message);

private:
    ReviewAnnotation &annotationAt(int position);
    const ReviewAnnotation &annotationAt(int position) const;
    StoneColour nextColourAt(int position) const;
    void rebuild();
    PositionEngine *engine();
    void showAnnotation(bool announce);

    Ports m_ports;
    QString m_path;
    std::optional<SgfGame> m_game;
    SgfPlaces m_places;
    QList<BoardPoint> m_setupBlack, m_setupWhite;
    ReviewRecord m_record;
    Handicap m_handicap;
    GoBoard m_board;
    BoardOverlay m_overlay;
    AnnotationEditor m_editor;
    std::unique_ptr<Timer> m_repeat;
    bool m_repeatForward = true;
    int m_position = 0;
    int m_variation = 0;
    int m_variationStep = 0;
    bool m_numbers = false;
    bool m_flipped = false;
    bool m_dirty = false;
    QString m_info;
    std::optional<PositionVerdict> m_verdict;
    EngineOnDemand m_engine{m_ports.engine};
};

} // namespace kobanza
