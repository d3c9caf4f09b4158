/*
 * Shows a board picture scaled to the widget and turns mouse input into board points. Every change
 * of size (board lines, screen class, appearance, coordinates, a widget resize) leads into fit.
 * fit tries the natural geometry on a copy of the renderer and, when that is too large or leaves
 * much room, searches for the largest cell height that fits. The picture is centred by origin.
 * pixelOf, pointAt and the mouse handlers all subtract that same offset plus the coordinate band,
 * so drawing and hit testing agree.
 */
#include "board/board_widget.h"

#include "board/go_board.h"

#include <QMouseEvent>
#include <QPainter>

namespace kobanza {

BoardWidget::BoardWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picgoban"));
    setAccessibleName(QStringLiteral("碁盤"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The board is still null here, so the geometry is built for the default line count held in
    // m_lines.
    m_renderer.setGeometry(naturalGeometry());
}

void BoardWidget::setBoard(const GoBoard *board)
{
    m_board = board;
    // Goes through refresh so that a board of another size than the last one seen also refits the
    // picture.
    refresh();
}

void BoardWidget::setOverlay(const BoardOverlay *overlay)
{
    m_overlay = overlay;
    update();
}

void BoardWidget::setAppearance(const BoardAppearance &appearance)
{
    m_renderer.setAppearance(appearance);
    fit();
}

void BoardWidget::setScreenClass(int screenClass)
{
    m_screenClass = screenClass;
    // updateGeometry comes first so the layout learns the new size hint; fit then scales to the
    // room the widget has now.
    updateGeometry();
    fit();
}

void BoardWidget::setShowNumbers(bool on)
{
    m_numbers = on;
    update();
}

void BoardWidget::setShowCoordinates(bool on)
{
    m_renderer.setShowCoordinates(on);
    updateGeometry();
    fit();
}

BoardGeometry BoardWidget::naturalGeometry() const
{
    // A set board's own size wins over m_lines, which can lag behind until refresh runs.
    return ComputeBoardGeometry(m_board ? m_board->size() : m_lines, m_screenClass, m_renderer.appearance().large);
}

void BoardWidget::refresh()
{
    // m_lines records the last board size seen; only a change of size refits, and every other
    // model change just repaints.
    if (m_board && m_board->size() != m_lines) {
        m_lines = m_board->size();
        updateGeometry();
        fit();
    }
    update();
}

void BoardWidget::fit()
{
    const BoardGeometry natural = naturalGeometry();
    // Measurements are made on a copy, so the live renderer keeps its geometry until a final
    // choice is made.
    BoardRenderer probe = m_renderer;
    probe.setGeometry(natural);
    BoardGeometry chosen = natural;
    // Before the widget has a size, the natural geometry is kept. Otherwise it is rescaled when it
    // overflows, or when both sides use less than 20/23 of the room: in a 1000 by 800 widget a 600
    // by 500 picture gives 13800 < 20000 and 11500 < 16000, so it grows.
    if (width() > 0 && height() > 0 && (probe.size().width() > width() || probe.size().height() > height() ||
                                        (probe.size().width() * 23 < width() * 20 && probe.size().height() * 23 < height() * 20))) {
        // Scale the cells to the room there is: the largest cell height that fits.
        int lo = 8;
        int hi = 200;
        while (lo < hi) {
            // The upper midpoint keeps the search moving when lo = mid is taken; if no height
            // fits, lo stays at 8 and the board overflows.
            const int mid = (lo + hi + 1) / 2;
            probe.setGeometry(ScaledBoardGeometry(natural.lines, mid));
            if (probe.size().width() <= width() && probe.size().height() <= height())
                lo = mid;
            else
                hi = mid - 1;
        }
        chosen = ScaledBoardGeometry(natural.lines, lo);
    }
    const BoardGeometry &now = m_renderer.geometry();
    // Only these four fields are compared; the renderer is given the new geometry just when one of
    // them differs.
    if (chosen.lines != now.lines || chosen.cellWidth != now.cellWidth || chosen.cellHeight != now.cellHeight ||
        chosen.leftMargin != now.leftMargin)
        m_renderer.setGeometry(chosen);
    update();
}

QPoint BoardWidget::origin() const
{
    const QSize s = m_renderer.size();
    // A picture larger than the widget is pinned to the top-left corner rather than given a
    // negative offset.
    return {std::max(0, (width() - s.width()) / 2), std::max(0, (height() - s.height()) / 2)};
}

QPoint BoardWidget::pixelOf(BoardPoint p) const
{
    const BoardGeometry &g = m_renderer.geometry();
    return origin() + m_renderer.boardOrigin() + QPoint(g.pixelX(p.x), g.pixelY(p.y));
}

BoardPoint BoardWidget::pointAt(QPoint pixel) const
{
    const QPoint local = pixel - origin() - m_renderer.boardOrigin();
    return m_renderer.geometry().pointAt(local.x(), local.y());
}

QSize BoardWidget::sizeHint() const
{
    BoardRenderer probe = m_renderer;
    probe.setGeometry(naturalGeometry());
    return probe.size();
}

QSize BoardWidget::minimumSizeHint() const
{
    BoardRenderer probe = m_renderer;
    // The smallest size offered is the board drawn with cells 12 pixels high.
    probe.setGeometry(ScaledBoardGeometry(m_lines, 12));
    return probe.size();
}

void BoardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The ratio is read at each paint, so the renderer follows the screen the widget is on when it
    // draws.
    m_renderer.setDevicePixelRatio(devicePixelRatioF());
    p.translate(origin());
    // Without a board, only the clean board is drawn, at the same centred origin.
    if (m_board)
        m_renderer.paint(p, *m_board, m_overlay, m_numbers);
    else
        p.drawImage(QPoint(0, 0), m_renderer.cleanBoard());
}

void BoardWidget::resizeEvent(QResizeEvent *)
{
    fit();
}

void BoardWidget::mousePressEvent(QMouseEvent *event)
{
    const BoardPoint p = pointAt(event->position().toPoint());
    // Presses off the grid, including the {0, 0} that pointAt gives there, are dropped before any
    // button test.
    if (!p.isOn(m_lines))
        return;
    // Only the left and right buttons count; the flag tells them apart.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit pointClicked(p, event->button() == Qt::RightButton);
}

void BoardWidget::mouseMoveEvent(QMouseEvent *event)
{
    const BoardGeometry &g = m_renderer.geometry();
    const QPointF local = event->position() - origin() - m_renderer.boardOrigin();
    // Moves are reported anywhere over the widget, not only over the grid, so values below 1 or
    // past the last line occur.
    emit pointerMoved(g.gridX(local.x()), g.gridY(local.y()));
}

} // namespace kobanza
