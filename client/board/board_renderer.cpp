/*
 * Draws a Go board with QPainter from images built once and cached at the device pixel ratio: the
 * clean board (surface, grid, star points and an optional coordinate band), one stone image per
 * colour, and a move-number image for each number, stone colour and latest-move flag. paint lays
 * these down, then the overlay's territory squares, dead-stone crosses, labels and selection, then
 * the provisional stone. Each setter that changes a drawing input calls invalidate, and the next
 * paint rebuilds what it needs. The wood surfaces are computed from sine waves.
 */
#include "board/board_renderer.h"

#include "board/go_board.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <vector>

namespace kobanza {

namespace {
QColor toColor(const Rgb &c)
{
    return QColor(c.r, c.g, c.b);
}

// A wood surface made here from a few waves: no picture is read.
// Pattern 1 is a light, flat-sawn grain with wide flames; pattern 2 a
// darker, straight quarter-sawn grain.
QImage woodSurface(QSize size, BoardAppearance::Pattern pattern)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    const bool straight = pattern == BoardAppearance::Pattern::Wood2;
    const Rgb base = straight ? Rgb{196, 140, 78} : Rgb{226, 182, 112};
    // These are at least 1, so u and v stay finite for a zero-sized image.
    const double w = std::max(1, size.width());
    const double h = std::max(1, size.height());
    // Terms that depend on the column or on the row alone are made once.
    std::vector<double> colA(size.width()), colB(size.width()), colC(size.width()), colD(size.width());
    // Each column's grain phase is counted in rings: 38 across the width for pattern 2 and 9 for
    // pattern 1. The same u also feeds the row-column mix.
    for (int x = 0; x < size.width(); ++x) {
        const double u = x / w;
        colA[x] = straight ? u * 38.0 : u * 9.0;
        colB[x] = straight ? 0.0 : 0.6 + 0.4 * std::sin(u * 2.3);
        colC[x] = std::sin(u * 5.0);
        colD[x] = std::cos(u * 5.0);
    }
    const double fineScale = straight ? 1.0 : 0.6;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const double v = y / h;
        // A row-dependent offset bends the rings. It is small for the straight grain and scaled by
        // colB's column factor for the flamed grain.
        const double wave = straight ? 0.35 * std::sin(v * 5.0) : 1.6 * std::sin(v * 3.1 + 0.7);
        const double sinV = std::sin((straight ? 31.0 : 23.0) * v);
        const double cosV = std::cos((straight ? 31.0 : 23.0) * v);
        const double fineShift = 3.0 * std::sin(v * 13.0);
        for (int x = 0; x < size.width(); ++x) {
            // sin(a + b) from the parts kept above.
            const double mixed = sinV * colD[x] + cosV * colC[x];
            const double t = straight ? colA[x] + wave + 0.08 * sinV + 0.05 * mixed
                                      : colA[x] + wave * colB[x] + 0.15 * mixed;
            const double ring = 0.5 + 0.5 * std::sin(t * 2.0 * M_PI);
            // Both patterns reduce to u * 410 plus the row shift, so the fine lines have 410
            // cycles across the width before scaling. fineScale 0.6 stretches them for pattern 1.
            const double fine = 0.5 + 0.5 * std::sin((colA[x] * (straight ? 410.0 / 38.0 : 410.0 / 9.0) + fineShift) * fineScale);
            const double r2 = ring * ring;
            const double o = 1.0 - ring;
            const double o3 = o * o * o;
            // The shade runs from about 0.84 in the ring gaps (ring 0) to about 0.995 on the rings
            // (ring 1), so the wood only darkens the base colour. ch also rounds and caps each
            // channel at 255.
            const double shade = 0.88 + 0.09 * r2 * r2 + 0.025 * fine - 0.04 * o3 * o3;
            auto ch = [shade](int c) { return std::min(255, int(c * shade + 0.5)); };
            line[x] = qRgb(ch(base.r), ch(base.g), ch(base.b));
        }
    }
    return img;
}

using Stops = std::initializer_list<std::pair<double, QColor>>;

// A stone's body: a shadow below and right, then a disc lit from the
// upper left (light offset and spread as fractions of the radius).
void dome(QPainter &p, QPointF c, double rad, int shadowAlpha, QPointF light, double spread, Stops stops)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, shadowAlpha));
    // The shadow has the full radius, shifted 0.8 down-right, and the lit disc is 0.4 smaller, so
    // a dark rim shows on the lower right.
    p.drawEllipse(c + QPointF(0.8, 1.0), rad, rad);
    // The gradient centre is moved by light times the radius, and its reach is spread times the
    // radius.
    QRadialGradient g(c + light * rad, rad * spread);
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    p.setBrush(g);
    p.drawEllipse(c, rad - 0.4, rad - 0.4);
}

QImage makeStone(int size, qreal ratio, StoneColour colour, const BoardAppearance &a)
{
    // The size is in device pixels and at least 4. One spare pixel on each side holds the
    // antialiased edge and the shadow's offset.
    const int px = std::max(4, int(std::lround(size * ratio)));
    QImage img(px + 2, px + 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, px, px);
    const QPointF c = r.center();
    const double rad = px / 2.0;
    const bool black = colour == StoneColour::Black;
    switch (a.stones) {
    case BoardAppearance::StoneStyle::Flat: {
        // A plain disc of radius (cell / 2 - 1) in the chosen colours.
        const double fr = std::max(2.0, (size + 1) * ratio / 2.0 - ratio);
        p.setPen(QPen(black ? QColor(0, 0, 0) : QColor(90, 90, 90), std::max(1.0, ratio * 0.8)));
        p.setBrush(toColor(black ? a.blackStone : a.whiteStone));
        p.drawEllipse(c, fr - 0.5, fr - 0.5);
        break;
    }
    case BoardAppearance::StoneStyle::Shaded:
        // A soft shadow, then a lit dome.
        dome(p, c, rad, 55, QPointF(-0.35, -0.4), 1.35,
             black ? Stops{{0.0, QColor(118, 118, 122)}, {0.35, QColor(44, 44, 48)}, {1.0, QColor(8, 8, 10)}}
                   : Stops{{0.0, QColor(255, 255, 255)}, {0.55, QColor(238, 236, 230)}, {1.0, QColor(176, 174, 168)}});
        break;
    case BoardAppearance::StoneStyle::Shell: {
        // Matte slate and clamshell with its fine growth lines.
        dome(p, c, rad, 50, QPointF(-0.2, -0.25), 1.2,
             black ? Stops{{0.0, QColor(70, 72, 74)}, {0.8, QColor(34, 35, 36)}, {1.0, QColor(20, 20, 21)}}
                   : Stops{{0.0, QColor(250, 249, 244)}, {0.85, QColor(232, 229, 220)}, {1.0, QColor(196, 192, 182)}});
        // Only white shell stones get lines. They are clipped to a disc 0.8 inside the edge. Eight
        // lines run 0.28 of the radius apart, each falling 0.12 of the radius across the stone.
        if (!black) {
            QPainterPath clip;
            clip.addEllipse(c, rad - 0.8, rad - 0.8);
            p.setClipPath(clip);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(150, 140, 120, 38), std::max(0.6, ratio * 0.6)));
            for (int i = 1; i < 9; ++i) {
                const double off = -rad + i * rad * 0.28;
                p.drawLine(QPointF(c.x() - rad, c.y() + off), QPointF(c.x() + rad, c.y() + off + rad * 0.12));
            }
        }
        break;
    }
    }
    p.end();
    // The image then draws at its logical size, one stone size plus two.
    img.setDevicePixelRatio(ratio);
    return img;
}
} // namespace

QList<BoardPoint> StarPoints(int lines)
{
    switch (lines) {
    case 9: return {{3, 3}, {7, 3}, {5, 5}, {3, 7}, {7, 7}};
    case 13: return {{4, 4}, {10, 4}, {7, 7}, {4, 10}, {10, 10}};
    case 19: return {{4, 4}, {10, 4}, {16, 4}, {4, 10}, {10, 10}, {16, 10}, {4, 16}, {10, 16}, {16, 16}};
    case 21: return {{4, 4}, {11, 4}, {18, 4}, {4, 11}, {11, 11}, {18, 11}, {4, 18}, {11, 18}, {18, 18}};
    default: return {};
    }
}

void BoardRenderer::setAppearance(const BoardAppearance &appearance)
{
    m_appearance = appearance;
    invalidate();
}

void BoardRenderer::setGeometry(const BoardGeometry &geometry)
{
    m_geometry = geometry;
    invalidate();
}

void BoardRenderer::setShowCoordinates(bool on)
{
    // Only an actual change throws away the cached images.
    if (on != m_coordinates) {
        m_coordinates = on;
        invalidate();
    }
}

void BoardRenderer::setDevicePixelRatio(qreal ratio)
{
    // Non-positive ratios are ignored, and so are ratios within fuzzy equality of the current one.
    if (ratio > 0 && !qFuzzyCompare(ratio, m_ratio)) {
        m_ratio = ratio;
        invalidate();
    }
}

// m_surface is also cleared here. It is rebuilt only inside cleanBoard, which paint calls before
// any label reads it.
void BoardRenderer::invalidate()
{
    m_clean = QImage();
    m_surface = QImage();
    m_stones[0] = m_stones[1] = QImage();
    m_numbers.clear();
}

int BoardRenderer::coordinateBand() const
{
    // For example, cell height 25 gives 15, raised to 16, and cell height 41 gives 24.
    return m_coordinates ? std::max(16, m_geometry.cellHeight * 3 / 5) : 0;
}

QSize BoardRenderer::size() const
{
    return {coordinateBand() + m_geometry.boardWidth(), coordinateBand() + m_geometry.boardHeight()};
}

const QImage &BoardRenderer::cleanBoard()
{
    if (!m_clean.isNull())
        return m_clean;
    const BoardGeometry &g = m_geometry;
    const QSize logical = size();
    // The image is sized in device pixels, rounded up. A 500 logical pixel side at ratio 1.25
    // becomes 625.
    m_clean = QImage(QSize(int(std::ceil(logical.width() * m_ratio)), int(std::ceil(logical.height() * m_ratio))),
                     QImage::Format_ARGB32_Premultiplied);
    m_clean.setDevicePixelRatio(m_ratio);
    m_clean.fill(Qt::transparent);
    QPainter p(&m_clean);
    const int band = coordinateBand();
    const QRect boardRect(band, band, g.boardWidth(), g.boardHeight());
    if (m_appearance.pattern == BoardAppearance::Pattern::Colour) {
        m_surface = QImage(boardRect.size() * m_ratio, QImage::Format_ARGB32_Premultiplied);
        m_surface.fill(toColor(m_appearance.boardColour));
    } else {
        m_surface = woodSurface(boardRect.size() * m_ratio, m_appearance.pattern);
    }
    m_surface.setDevicePixelRatio(m_ratio);
    p.drawImage(boardRect.topLeft(), m_surface);
    // The grid: one device pixel wide at any scale, on whole pixels.
    p.translate(band, band);
    // The pen is a whole number of device pixels (round of the ratio, at least 1), expressed in
    // logical units. An odd width is shifted half a device pixel so it covers whole pixels. At
    // ratio 1 this is a 1 px pen offset by 0.5; at ratio 2 it is a 2 px pen with no offset.
    const int width = std::max(1, int(std::lround(m_ratio)));
    p.setPen(QPen(QColor(20, 16, 10), width / m_ratio));
    const double half = (width % 2 ? 0.5 : 0.0) / m_ratio;
    for (int i = 1; i <= g.lines; ++i) {
        p.drawLine(QPointF(g.pixelX(1) + half, g.pixelY(i) + half), QPointF(g.pixelX(g.lines) + half, g.pixelY(i) + half));
        p.drawLine(QPointF(g.pixelX(i) + half, g.pixelY(1) + half), QPointF(g.pixelX(i) + half, g.pixelY(g.lines) + half));
    }
    // Antialiasing is turned on only after the grid, so the lines stay crisp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 16, 10));
    // For example, cell width 24 gives a radius of about 2.67; cells of 16 or less get the minimum
    // of 1.8.
    const double star = std::max(1.8, g.cellWidth / 9.0);
    for (const BoardPoint &s : StarPoints(g.lines))
        p.drawEllipse(QPointF(g.pixelX(s.x) + half, g.pixelY(s.y) + half), star, star);
    // A firmer edge line once the cells are large.
    if (g.cellWidth >= 34) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 16, 10), 2.0 * width / m_ratio));
        p.drawRect(QRectF(g.pixelX(1) + half, g.pixelY(1) + half, g.cellWidth * (g.lines - 1), g.cellHeight * (g.lines - 1)));
    }
    // The coordinate numbers are placed in unshifted coordinates, inside the band along the top
    // and the left.
    p.translate(-band, -band);
    if (band > 0) {
        QFont f = p.font();
        // A band of 16 gives 11 px; the size is never below 10.
        f.setPixelSize(std::max(10, band * 11 / 16));
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        for (int i = 1; i <= g.lines; ++i) {
            const QString text = QString::number(i);
            // Column numbers are centred over each vertical line in the top band, and row numbers
            // beside each horizontal line in the left band.
            p.drawText(QRectF(band + g.pixelX(i) - g.cellWidth / 2.0, 0, g.cellWidth, band), Qt::AlignCenter, text);
            p.drawText(QRectF(0, band + g.pixelY(i) - g.cellHeight / 2.0, band, g.cellHeight), Qt::AlignCenter, text);
        }
    }
    return m_clean;
}

const QImage &BoardRenderer::stoneImage(StoneColour c)
{
    // Slot 0 is black and slot 1 is white. Each is built on first use after invalidate.
    QImage &img = m_stones[c == StoneColour::Black ? 0 : 1];
    if (img.isNull())
        img = makeStone(m_geometry.stoneSize(), m_ratio, c, m_appearance);
    return img;
}

const QImage &BoardRenderer::numberImage(int number, bool onBlack, bool latest)
{
    // Bit 0 marks a black stone, bit 1 the latest move, and the number sits above them. For
    // example, 12 on black as the latest move gives 48 | 1 | 2 = 51.
    const quint32 key = quint32(number) << 2 | (onBlack ? 1u : 0u) | (latest ? 2u : 0u);
    auto it = m_numbers.constFind(key);
    if (it != m_numbers.constEnd())
        return *it;
    const int side = m_geometry.stoneSize();
    QImage img(QSize(side, side) * m_ratio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(m_ratio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString text = QString::number(number);
    QFont f = p.font();
    f.setBold(true);
    // Three digits fit inside the stone; one and two digits a little larger.
    const double px = side * (text.size() >= 3 ? 0.40 : 0.50);
    f.setPixelSize(std::max(7, int(px)));
    f.setStretch(text.size() >= 3 ? 85 : 100);
    p.setFont(f);
    // The latest move's number is red: light red on black, deep red on white. Other numbers simply
    // contrast with the stone.
    const QColor ink = latest ? (onBlack ? QColor(255, 120, 110) : QColor(210, 20, 20))
                              : onBlack ? QColor(245, 245, 245) : QColor(15, 15, 15);
    p.setPen(ink);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    p.end();
    return *m_numbers.insert(key, img);
}

void BoardRenderer::paint(QPainter &p, const GoBoard &board, const BoardOverlay *overlay, bool showNumbers)
{
    // cleanBoard runs first, so m_surface exists by the time paintOverlayPoint copies from it.
    p.drawImage(QPoint(0, 0), cleanBoard());
    const int band = coordinateBand();
    p.save();
    p.translate(band, band);
    // Only points on both the board and the geometry's grid are drawn.
    const int lines = std::min(board.size(), m_geometry.lines);
    p.setRenderHint(QPainter::Antialiasing);
    // All stones are drawn before any overlay, so territory marks, crosses and labels lie on top
    // of every stone.
    for (int y = 1; y <= lines; ++y)
        for (int x = 1; x <= lines; ++x)
            paintStone(p, board, {x, y}, overlay, showNumbers);
    if (overlay) {
        for (int y = 1; y <= lines; ++y)
            for (int x = 1; x <= lines; ++x)
                paintOverlayPoint(p, board, *overlay, {x, y});
        const BoardPoint sel = overlay->selected();
        if (sel.isOn(lines)) {
            // The selection square sits one pixel outside the stone: with stone 23 it is 25 wide.
            const double off = m_geometry.stoneSize() / 2.0 + 1.0;
            const QPointF centre = centreOf(sel);
            p.setPen(QPen(QColor(230, 0, 0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(centre.x() - off, centre.y() - off, 2 * off, 2 * off));
        }
    }
    // The provisional stone comes last, so it covers whatever is on its point.
    if (const auto &prov = board.provisional()) {
        // A square a little larger than a stone, in the stone's grey.
        const QPointF centre = centreOf(prov->point);
        const double m = m_geometry.stoneSize() / 2.0 + 1.0;
        // Antialiasing is off here so the square's edges fall on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(10, 10, 10), 1));
        p.setBrush(prov->colour == StoneColour::Black ? QColor(30, 30, 30) : QColor(225, 225, 225));
        p.drawRect(QRectF(centre.x() - m, centre.y() - m, 2 * m, 2 * m));
    }
    p.restore();
}

QPointF BoardRenderer::centreOf(BoardPoint pt) const
{
    // The half pixel puts the centre inside the pixel column and row that a one-pixel grid line
    // covers at ratio 1.
    return QPointF(m_geometry.pixelX(pt.x) + 0.5, m_geometry.pixelY(pt.y) + 0.5);
}

// A stone with its move number or the latest move's mark; a counting label
// takes the stone's face instead.
void BoardRenderer::paintStone(QPainter &p, const GoBoard &board, BoardPoint pt, const BoardOverlay *overlay,
                               bool showNumbers)
{
    const auto s = board.stoneAt(pt);
    if (!s)
        return;
    const double stone = m_geometry.stoneSize();
    const double off = stone / 2.0 + 1.0;
    const QPointF centre = centreOf(pt);
    // The stone image carries one spare pixel per side, hence the extra pixel in off.
    p.drawImage(centre - QPointF(off, off), stoneImage(*s));
    const bool black = *s == StoneColour::Black;
    const auto latest = board.latest();
    const bool isLatest = latest && *latest == pt;
    const int number = board.moveNumberAt(pt);
    // The stone stays drawn, but a label returns before the number or latest-move mark, so the two
    // never overlap.
    if (overlay && !overlay->mark(pt).isEmpty())
        return;
    // With numbers shown, the latest move is marked only by its red number. The small square is
    // used only when numbers are off or the point has no number.
    if (showNumbers && number > 0) {
        p.drawImage(centre - QPointF(stone / 2.0, stone / 2.0), numberImage(number, black, isLatest));
    } else if (isLatest) {
        // With stone 23, the square is 5.75 wide; it is never below 3.
        const double m = std::max(3.0, stone / 4.0);
        p.fillRect(QRectF(centre.x() - m / 2, centre.y() - m / 2, m, m),
                   toColor(black ? m_appearance.markOnBlack : m_appearance.markOnWhite));
    }
}

// The count's territory squares, the crosses on dead stones and the labels.
void BoardRenderer::paintOverlayPoint(QPainter &p, const GoBoard &board, const BoardOverlay &overlay, BoardPoint pt)
{
    const double stone = m_geometry.stoneSize();
    const QPointF centre = centreOf(pt);
    const auto t = overlay.territory(pt);
    if (t != BoardOverlay::Territory::None) {
        // With stone 23, the square is about 9.7 wide, with an outline in the opposite shade so it
        // shows on either stone.
        const double m = std::max(4.0, stone * 0.42);
        const QRectF r(centre.x() - m / 2, centre.y() - m / 2, m, m);
        const bool blackArea = t == BoardOverlay::Territory::Black;
        p.fillRect(r, toColor(blackArea ? m_appearance.blackTerritory : m_appearance.whiteTerritory));
        p.setPen(QPen(blackArea ? QColor(200, 200, 200) : QColor(60, 60, 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    if (overlay.dead(pt)) {
        const double m = stone * 0.32;
        p.setPen(QPen(QColor(220, 20, 20), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(-m, -m), centre + QPointF(m, m));
        p.drawLine(centre + QPointF(-m, m), centre + QPointF(m, -m));
    }
    const QString mark = overlay.mark(pt);
    if (mark.isEmpty())
        return;
    const auto s = board.stoneAt(pt);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(8, int(stone * 0.55)));
    p.setFont(f);
    const QRectF r(centre.x() - stone / 2.0, centre.y() - stone / 2.0, stone, stone);
    // The source rectangle is in m_surface's device pixels. The painter is already shifted by the
    // band, the same offset the surface was drawn at, so the patch lines up with the board
    // beneath.
    if (!s) {
        // Lift the grid under the label so it reads: the bare surface shows there.
        const double m = stone * 0.62;
        const QRectF under(centre.x() - m / 2, centre.y() - m / 2, m, m);
        p.drawImage(under, m_surface, QRectF(under.topLeft() * m_ratio, under.size() * m_ratio));
    }
    // Labels are white on black stones and dark red on white stones and empty points. An empty
    // optional does not compare equal to Black.
    p.setPen(s == StoneColour::Black ? QColor(250, 250, 250) : QColor(170, 20, 20));
    p.drawText(r, Qt::AlignCenter, mark);
}

QImage BoardSurfacePicture(QSize size, BoardAppearance::Pattern pattern)
{
    // Colour has no picture of its own, so it is shown as the first wood pattern, and the result
    // is always a wood surface.
    return woodSurface(size, pattern == BoardAppearance::Pattern::Colour ? BoardAppearance::Pattern::Wood1 : pattern);
}

} // namespace kobanza
