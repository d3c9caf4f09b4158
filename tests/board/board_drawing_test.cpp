/*
 * Checks the board's geometry, settings, drawing and widget against fixed numbers and round trips.
 * ComputeBoardGeometry is tested against known rows of its table and against rules that must hold
 * for every size and screen class. pointAt and pixelX/pixelY are tested as inverses.
 * LoadBoardAppearance is read from a temporary folder, empty at first and then with settings
 * files. The renderer and widget tests call ensureApplication before they paint and compare whole
 * images or single pixels.
 */
#include "board/board_geometry.h"
#include "board/board_renderer.h"
#include "board/board_widget.h"
#include "files/local_files.h"
#include "board/go_board.h"
#include "gui_application.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

using testing::ensureApplication;

// Exact cells and margins for known rows first, then the rules every size and class must keep.
TEST(BoardGeometryTest, TellingRowsOfTheTable)
{
    // Expected cell height, cell width and margin for one size, class and large flag; the one
    // margin is checked as both the left and the top margin.
    const struct {
        int lines;
        int screenClass;
        bool large;
        int cellHeight;
        int cellWidth;
        int margin;
    } rows[] = {
        {21, 1, false, 20, 19, 10}, {21, 2, false, 26, 25, 13}, {21, 3, false, 30, 29, 15},
        {21, 4, false, 38, 37, 19}, {21, 6, false, 38, 37, 19}, {19, 1, false, 23, 22, 12},
        {19, 2, false, 25, 24, 13}, {19, 6, false, 46, 45, 25}, {19, 1, true, 25, 24, 13},
        {19, 3, true, 36, 35, 18},
    };
    for (const auto &r : rows) {
        // Labels any failure with the row it came from, since the loop runs every row under one
        // test.
        SCOPED_TRACE(::testing::Message() << r.lines << " lines, class " << r.screenClass << (r.large ? " large" : ""));
        // Only these rows pass the large flag; the loop below uses the two-argument call.
        const BoardGeometry g = ComputeBoardGeometry(r.lines, r.screenClass, r.large);
        EXPECT_EQ(g.cellHeight, r.cellHeight);
        EXPECT_EQ(g.cellWidth, r.cellWidth);
        EXPECT_EQ(g.leftMargin, r.margin);
        EXPECT_EQ(g.topMargin, r.margin);
    }
    // Every size and class: the cell one pixel narrower than high, the
    // margin about half a cell, and smaller boards never smaller than 19 lines.
    for (int lines : {9, 13, 19, 21}) {
        for (int c = 1; c <= 6; ++c) {
            const BoardGeometry g = ComputeBoardGeometry(lines, c);
            // For example, 19 lines at class 6 gives cells 46 high and 45 wide.
            EXPECT_EQ(g.cellWidth, g.cellHeight - 1);
            // For example, 19 lines at class 1 has a cell 23 high, so half a cell is 11.5, and the
            // margin of 12 is within 2 of it.
            EXPECT_NEAR(g.leftMargin, g.cellHeight / 2.0, 2.0);
            if (lines < 19) {
                // A 9- or 13-line board must be at least three quarters as tall as a 19-line board
                // of the same class, with integer division.
                EXPECT_GE(g.boardHeight(), ComputeBoardGeometry(19, c).boardHeight() * 3 / 4);
            }
        }
    }
}

TEST(BoardGeometryTest, ClicksGoToTheNearestLine)
{
    const BoardGeometry g = ComputeBoardGeometry(19, 2); // cells 24 x 25, margin 13
    const struct {
        int px;
        int py;
        BoardPoint point;
    } cases[] = {
        {13, 13, {1, 1}},   {24, 24, {1, 1}},  {25, 26, {2, 2}},   {13 + 24 * 18, 13 + 25 * 18, {19, 19}},
        {2, 2, {1, 1}},     {0, 0, {0, 0}},  {13 + 24 * 18 + 12, 13, {0, 0}}, {13 + 24 * 3 + 11, 13, {4, 1}},
        {13 + 24 * 3 + 12, 13, {5, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
        EXPECT_EQ(g.pointAt(c.px, c.py), c.point);
    }
    // Round trip on every size and class: the pixel of line i across and line lines+1−i down must
    // map back to that point, a diagonal covering every line.
    for (int lines : {9, 13, 19, 21})
        for (int s = 1; s <= 6; ++s) {
            const BoardGeometry geo = ComputeBoardGeometry(lines, s);
            for (int i = 1; i <= lines; ++i)
                ASSERT_EQ(geo.pointAt(geo.pixelX(i), geo.pixelY(lines + 1 - i)), (BoardPoint{i, lines + 1 - i}));
        }
}

TEST(BoardAppearanceTest, ReadsTheDisplaySettings)
{
    // An empty temporary folder, so the first load sees no settings files and must give the
    // defaults.
    QTemporaryDir dir;
    LocalFiles files(dir.path());
    EXPECT_EQ(LoadBoardAppearance(files).boardColour, (Rgb{210, 156, 92}));
    // Three colour values, pattern number 2, a stone type and a board size. The expectations below
    // fix which pattern, stone style and large flag these map to.
    files.writeValues(QStringLiteral("gobancolor.txt"), {QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("140")});
    files.writeInt(QStringLiteral("gobanmoyou.txt"), 2);
    files.writeText(QStringLiteral("isitype.txt"), QStringLiteral("rr"));
    files.writeText(QStringLiteral("bansize.txt"), QStringLiteral("dai"));
    BoardAppearance a = LoadBoardAppearance(files);
    EXPECT_EQ(a.boardColour, (Rgb{100, 120, 140}));
    EXPECT_EQ(a.pattern, BoardAppearance::Pattern::Wood2);
    EXPECT_EQ(a.stones, BoardAppearance::StoneStyle::Shell);
    EXPECT_TRUE(a.large);
    // With this mark file the stones are expected to be Flat, whatever the stone type file says.
    files.mark(QStringLiteral("isicolor.txt"));
    // 300 is out of range and "x" is not a number, so the whole colour falls back to the default,
    // not just the bad parts.
    files.writeValues(QStringLiteral("gobancolor.txt"), {QStringLiteral("300"), QStringLiteral("x"), QStringLiteral("1")});
    a = LoadBoardAppearance(files);
    EXPECT_EQ(a.stones, BoardAppearance::StoneStyle::Flat);
    EXPECT_EQ(a.boardColour, (Rgb{210, 156, 92})); // damaged colour: the default
}

// Paints one frame onto a new image of the renderer's size, filled transparent first so untouched
// pixels compare equal between calls.
QImage render(BoardRenderer &r, const GoBoard &board, const BoardOverlay *overlay = nullptr, bool numbers = false)
{
    QImage img(r.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    r.paint(p, board, overlay, numbers);
    return img;
}

TEST(BoardRendererTest, ErasedStoneRestoresTheGridExactly)
{
    ensureApplication();
    // Both styles, because each draws stones its own way and each must leave no trace behind.
    for (auto style : {BoardAppearance::StoneStyle::Shaded, BoardAppearance::StoneStyle::Flat}) {
        BoardAppearance a;
        a.stones = style;
        a.pattern = BoardAppearance::Pattern::Wood1;
        BoardRenderer r;
        r.setAppearance(a);
        r.setGeometry(ComputeBoardGeometry(19, 3));
        r.setShowCoordinates(true);
        GoBoard board(19);
        // The reference picture every later state is compared with.
        const QImage empty = render(r, board);
        // A stone on a star point, then taken.
        board.placeReview({4, 4}, StoneColour::White);
        board.placeReview({3, 4}, StoneColour::Black);
        board.placeReview({5, 4}, StoneColour::Black);
        board.placeReview({4, 3}, StoneColour::Black);
        const QImage withStones = render(r, board);
        EXPECT_NE(withStones, empty);
        // A received black move that must take the white stone, as the next assertion requires.
        board.applyReceived(StoneColour::Black, QStringLiteral("0405"));
        ASSERT_EQ(board.cell({4, 4}), cell::Empty);
        // Erasing the four points around (4,4) brings the board back to empty.
        for (BoardPoint p : {BoardPoint{3, 4}, BoardPoint{5, 4}, BoardPoint{4, 3}, BoardPoint{4, 5}})
            board.erase(p);
        // Pixel for pixel equal: erasing must repaint the grid, star point and coordinates exactly
        // as before.
        EXPECT_EQ(render(r, board), empty);
    }
}

TEST(BoardRendererTest, FlatStonesAndTheMarkColour)
{
    ensureApplication();
    BoardAppearance a;
    a.stones = BoardAppearance::StoneStyle::Flat;
    // Colours far from the defaults, so a pixel of the chosen colour can only come from these
    // settings.
    a.blackStone = {0, 0, 200};
    a.markOnBlack = {255, 255, 0};
    BoardRenderer r;
    r.setAppearance(a);
    const BoardGeometry g = ComputeBoardGeometry(19, 4);
    r.setGeometry(g);
    GoBoard board(19);
    board.play(Move::stone(StoneColour::Black, {10, 10}));
    // The second move is the latest one, so (3,3) carries the mark and (10,10) does not.
    board.play(Move::stone(StoneColour::Black, {3, 3}));
    const QImage img = render(r, board);
    // A plain disc in the chosen colour, the latest-move mark in its mark colour.
    EXPECT_EQ(img.pixelColor(g.pixelX(10) + g.cellWidth / 4, g.pixelY(10) + g.cellHeight / 4), QColor(0, 0, 200));
    EXPECT_EQ(img.pixelColor(g.pixelX(3), g.pixelY(3)), QColor(255, 255, 0));
    // The centre of the earlier stone has no mark left on it.
    EXPECT_EQ(img.pixelColor(g.pixelX(10), g.pixelY(10)), QColor(0, 0, 200));
}

TEST(BoardWidgetTest, ScalesWithTheWindowAndMapsClicks)
{
    ensureApplication();
    GoBoard board(19);
    BoardWidget w;
    w.setScreenClass(3);
    w.setBoard(&board);
    // The widget must carry this object name.
    EXPECT_EQ(w.objectName(), QStringLiteral("picgoban"));
    const QSize natural = w.sizeHint();
    // The natural size, double, half and a window twice as wide as high.
    for (QSize s : {natural, natural * 2, natural / 2, QSize(natural.width() * 2, natural.height())}) {
        SCOPED_TRACE(::testing::Message() << s.width() << "x" << s.height());
        w.resize(s);
        w.show();
        const BoardGeometry &g = w.boardGeometry();
        EXPECT_LE(g.boardWidth(), s.width());
        EXPECT_LE(g.boardHeight(), s.height());
        // The board must fill at least 80% of the smaller side: a 1000×500 window needs a board at
        // least 400 high.
        EXPECT_GE(g.boardHeight() * 10, std::min(s.width(), s.height()) * 8);
        // pixelOf and pointAt must stay inverses at every scale, corners included.
        for (BoardPoint p : {BoardPoint{1, 1}, BoardPoint{19, 19}, BoardPoint{4, 16}})
            EXPECT_EQ(w.pointAt(w.pixelOf(p)), p);
    }
    // After the board changes size, refresh must give the widget's geometry the new line count.
    board.reset(9);
    w.refresh();
    EXPECT_EQ(w.boardGeometry().lines, 9);
}

} // namespace
} // namespace kobanza
