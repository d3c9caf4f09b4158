#include "board/window_background.h"

#include "files/file_names.h"
#include "files/local_files.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kobanza {

WindowBackground LoadWindowBackground(const LocalFiles &files)
{
    WindowBackground b;
    int c[3] = {b.colour.r, b.colour.g, b.colour.b};
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
        const auto v = files.readInt(files::BackgroundColour, i);
        ok = v && *v >= 0 && *v <= 255;
        if (ok)
            c[i] = *v;
    }
    if (ok)
        b.colour = {c[0], c[1], c[2]};
    const int pattern = files.readInt(files::BackgroundPattern, 0, 0);
    b.pattern = pattern == 1 || pattern == 2 ? pattern : 0;
    return b;
}

namespace {
constexpr double kTau = 6.283185307179586;

// Hand-made paper: a warm ground with soft clouds and short fibres. Every
// wave has a whole number of periods across the tile, so tiles meet without
// a seam.
QImage paperTile()
{
    constexpr int n = 192;
    QImage img(n, n, QImage::Format_RGB32);
    struct Wave {
        int kx, ky;
        double phase, weight;
    };
    const Wave clouds[] = {{1, 0, 0.3, 5.0}, {0, 1, 1.1, 4.0}, {1, 1, 2.0, 3.0}, {2, -1, 0.7, 2.5},
                           {3, 2, 1.9, 1.6}, {-2, 3, 0.2, 1.4}, {5, 1, 2.7, 0.9}, {1, 6, 0.9, 0.8}};
    for (int y = 0; y < n; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < n; ++x) {
            double v = 0;
            for (const Wave &w : clouds)
                v += w.weight * std::sin(kTau * (w.kx * x + w.ky * y) / n + w.phase);
            const int d = int(std::lround(v));
            line[x] = qRgb(std::clamp(238 + d, 0, 255), std::clamp(228 + d, 0, 255), std::clamp(208 + d, 0, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Fibres from a fixed sequence, drawn again one tile over where they cross an edge.
    quint32 seed = 20261213u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 70; ++i) {
        const QPointF a(next() * n, next() * n);
        const double angle = next() * kTau;
        const double len = 6 + next() * 18;
        const QPointF b = a + QPointF(std::cos(angle), std::sin(angle)) * len;
        const QPointF c = (a + b) / 2 + QPointF(next() * 6 - 3, next() * 6 - 3);
        QPainterPath fibre(a);
        fibre.quadTo(c, b);
        p.setPen(QPen(QColor(200, 184, 150, 90 + int(next() * 60)), 0.7 + next() * 0.6));
        for (int dx = -n; dx <= n; dx += n)
            for (int dy = -n; dy <= n; dy += n)
                p.drawPath(fibre.translated(dx, dy));
    }
    return img;
}

// Rows of overlapping fans of concentric rings on a pale ground.
QImage fanTile()
{
    constexpr int w = 64;
    constexpr int h = 32;
    constexpr int r = 32;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(236, 230, 214));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor rings[] = {QColor(122, 140, 168), QColor(236, 230, 214)};
    // Rows from the top down, each half a fan lower and half a fan across,
    // so that every row covers the lower half of the one before.
    for (int row = -3; row <= 4; ++row) {
        const int cy = row * h / 2;
        const int shift = (row & 1) ? w / 2 : 0;
        for (int col = -1; col <= 2; ++col) {
            const QPointF c(col * w + shift, cy + h / 2.0);
            for (int k = 0; k < 4; ++k) {
                const double rad = r * (1.0 - k / 4.0);
                p.setPen(QPen(QColor(90, 106, 136), 0.8));
                p.setBrush(rings[k % 2]);
                p.drawEllipse(c, rad, rad);
            }
        }
    }
    return img;
}
} // namespace

QImage BackgroundPicture(int pattern)
{
    static const QImage paper = paperTile();
    static const QImage fans = fanTile();
    return pattern == 2 ? fans : paper;
}

void ApplyWindowBackground(QWidget *window, const WindowBackground &background)
{
    if (!window)
        return;
    QPalette p = window->palette();
    const QColor colour(background.colour.r, background.colour.g, background.colour.b);
    if (background.pattern == 1 || background.pattern == 2) {
        QBrush brush(BackgroundPicture(background.pattern));
        brush.setColor(colour);
        p.setBrush(QPalette::Window, brush);
    } else {
        p.setColor(QPalette::Window, colour);
    }
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

} // namespace kobanza
