#pragma once

#include "board/board_renderer.h"

#include <QWidget>

namespace kobanza {

class GoBoard;

// The board picture of every window that shows a board (`picgoban`). It
// draws the board model it is given and reports clicks and pointer moves
// as points; it decides nothing. The board keeps the proportions of its
// screen class and grows or shrinks with the window.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(QWidget *parent = nullptr);

    void setBoard(const GoBoard *board);
    void setOverlay(const BoardOverlay *overlay);
    void setAppearance(const BoardAppearance &appearance);
    void setScreenClass(int screenClass);
    void setShowNumbers(bool on);
    void setShowCoordinates(bool on);
    bool showsNumbers() const { return m_numbers; }

    // The geometry now in use (after scaling to the widget's size).
    const BoardGeometry &boardGeometry() const { return m_renderer.geometry(); }
    // The geometry of the screen class, before scaling.
    BoardGeometry naturalGeometry() const;
    // The widget pixel of a point's centre, and the point nearest to a
    // widget pixel ({0, 0} off the board).
    QPoint pixelOf(BoardPoint p) const;
    BoardPoint pointAt(QPoint pixel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The model changed: redraw (and refit when the board size changed).
    void refresh();

signals:
    void pointClicked(kobanza::BoardPoint point, bool rightButton);
    // Pointer position in grid units (1.0 = the first line).
    void pointerMoved(double gridX, double gridY);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void fit();
    QPoint origin() const; // the picture's top-left corner in the widget

    const GoBoard *m_board = nullptr;
    const BoardOverlay *m_overlay = nullptr;
    BoardRenderer m_renderer;
    int m_screenClass = 2;
    bool m_numbers = false;
    int m_lines = 19;
};

} // namespace kobanza
