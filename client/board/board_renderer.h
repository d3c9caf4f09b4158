#pragma once

#include "board/board_appearance.h"
#include "board/board_geometry.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;

namespace kobanza {

class GoBoard;

// Draws a board: the clean board (surface, grid, star points and the line
// numbers) is made once per size and kept; stones are pictures generated
// once per size and colour; each frame stamps them and the marks on top.
class BoardRenderer {
public:
    void setAppearance(const BoardAppearance &appearance);
    const BoardAppearance &appearance() const { return m_appearance; }
    void setGeometry(const BoardGeometry &geometry);
    const BoardGeometry &geometry() const { return m_geometry; }
    void setShowCoordinates(bool on);
    bool showsCoordinates() const { return m_coordinates; }
    void setDevicePixelRatio(qreal ratio);

    // The width of the band of line numbers above and left of the board
    // (0 without them).
    int coordinateBand() const;
    // The whole picture: the band and the board.
    QSize size() const;
    // The board's top-left corner inside the picture.
    QPoint boardOrigin() const { return {coordinateBand(), coordinateBand()}; }

    // Paints the whole picture with its top-left corner at the painter's origin.
    void paint(QPainter &painter, const GoBoard &board, const BoardOverlay *overlay, bool showNumbers);

    // The clean board alone (for tests: an erased point must match it).
    const QImage &cleanBoard();

private:
    const QImage &stoneImage(StoneColour c);
    const QImage &numberImage(int number, bool onBlack, bool latest);
    QPointF centreOf(BoardPoint pt) const;
    void paintStone(QPainter &p, const GoBoard &board, BoardPoint pt, const BoardOverlay *overlay, bool showNumbers);
    void paintOverlayPoint(QPainter &p, const GoBoard &board, const BoardOverlay &overlay, BoardPoint pt);
    void invalidate();

    BoardAppearance m_appearance;
    BoardGeometry m_geometry;
    bool m_coordinates = false;
    qreal m_ratio = 1.0;
    QImage m_clean;
    QImage m_surface; // the board's surface without lines, for lifting the grid under labels
    QImage m_stones[2];
    QHash<quint32, QImage> m_numbers;
};

// The star points of a board size.
QList<BoardPoint> StarPoints(int lines);

// The wood of a board pattern at a size, as the board is drawn with it.
QImage BoardSurfacePicture(QSize size, BoardAppearance::Pattern pattern);

} // namespace kobanza
