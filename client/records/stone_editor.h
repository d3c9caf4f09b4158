#pragma once

#include "board/board_appearance.h"
#include "board/go_board.h"
#include "records/created_records.h"

#include <QObject>
#include <QSize>
#include <QStringList>

namespace kobanza {

class Dialogs;
class LocalFiles;

// The stone-arrangement editor (`Form8`, "棋譜入力"): a free board where
// stones of alternating colours are placed and the sequence is saved as a
// created record. The board always equals the replay of the move list,
// so a saved record shows exactly what was on the board.
class StoneEditor : public QObject {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("棋譜入力");
    static const QString kExplanation;
    static const QStringList kKomiChoices;

    struct Ports {
        LocalFiles &files;
        Dialogs &dialogs;
    };
    StoneEditor(Ports ports, int screenClass, QObject *parent = nullptr);

    // Opening: an empty 19-line board, "互先", and the created-records
    // folder made when its index does not exist.
    void load();

    const GoBoard &board() const { return m_board; }
    // The member's board colour, pattern and stones, read at opening.
    const BoardAppearance &appearance() const { return m_appearance; }
    int screenClass() const { return m_screenClass; }
    int boardSize() const { return m_board.size(); }
    StoneColour colourToPlace() const { return m_next; }
    QString handicapText() const { return HandicapText(m_board.handicap()); }
    bool showNumbers() const { return m_numbers; }
    bool stampMarks() const { return m_stampMarks; }
    bool savePanelVisible() const { return m_savePanel; }
    bool explanationVisible() const { return m_explanation; }
    // The handicap list's items for the board size ("２子" .. "９子").
    QStringList handicapItems() const;
    bool handicapAvailable() const { return !handicapItems().isEmpty(); }
    // 900 x 760 above screen class 3, else 830 x 720.
    QSize windowSize() const;
    // The last record saved in this window ("sakkif/kif3.kbf"), for the view's status.
    QString lastSaved() const { return m_lastSaved; }

    // The board's clicks.
    void leftClick(BoardPoint p);
    void rightClick(BoardPoint p);
    // One of handicapItems().
    void handicapChosen(const QString &item);
    void clearClicked();                  // "クリヤ"
    void sizeChosen(int lines);           // "路盤数"
    void showNumbersChosen(bool on);      // "手順番号表示"
    void stampMarksChosen(bool on);       // "記号打刻"
    void saveClicked();                   // "棋譜保存": opens the save panel
    void saveConfirmed(const CreatedRecordFields &fields); // "保存"
    void sgfConfirmed(const CreatedRecordFields &fields);  // "SGF保存": through the save dialog
    void savePanelClosed();               // "閉じる"
    void explanationClicked();            // "説明"
    void explanationClosed();
    void backClicked();                   // "戻る"

    // The move list as record entries ("K2404").
    QStringList recordEntries() const;

signals:
    void changed();
    void stonePlaced();
    void closeRequested();

private:
    void rebuild(const QList<Move> &moves);

    Ports m_ports;
    int m_screenClass;
    GoBoard m_board{19};
    BoardAppearance m_appearance;
    StoneColour m_next = StoneColour::Black;
    bool m_numbers = false;
    bool m_stampMarks = false;
    bool m_savePanel = false;
    bool m_explanation = false;
    QString m_lastSaved;
};

} // namespace kobanza
