// Drawing a full 19-line board with 300 stones and their move numbers at
// the largest screen class, as one frame of the board picture.
#include "board/board_renderer.h"
#include "board_sample.h"
#include "gui_application.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace kobanza;

void fillBoard(GoBoard &board)
{
    // 300 stones standing at once: rows of black and white in turn, every
    // fifth point left empty so each chain keeps a liberty.
    int placed = 0;
    for (int y = 1; y <= 19 && placed < 300; ++y)
        for (int x = 1; x <= 19 && placed < 300; ++x) {
            if (x % 5 == 0)
                continue;
            board.play(Move::stone(y % 2 ? StoneColour::Black : StoneColour::White, {x, y}));
            ++placed;
        }
}

// The largest picture: class 6, large size, line numbers, wood.
BoardRenderer largestRenderer(BoardAppearance::StoneStyle stones)
{
    BoardAppearance a;
    a.pattern = BoardAppearance::Pattern::Wood1;
    a.stones = stones;
    BoardRenderer r;
    r.setAppearance(a);
    r.setGeometry(ComputeBoardGeometry(19, 6, true));
    r.setShowCoordinates(true);
    return r;
}

void drawFrame(BoardRenderer &r, const GoBoard &board, QImage &frame)
{
    QPainter p(&frame);
    r.paint(p, board, nullptr, true);
    p.end();
    benchmark::DoNotOptimize(frame.constBits());
}

void BM_DrawFullBoard(benchmark::State &state)
{
    kobanza::testing::ensureApplication();
    GoBoard board(19);
    fillBoard(board);
    BoardRenderer r = largestRenderer(state.range(0) == 0 ? BoardAppearance::StoneStyle::Shaded
                                                          : BoardAppearance::StoneStyle::Flat);
    QImage frame(r.size(), QImage::Format_ARGB32_Premultiplied);
    int stones = 0;
    for (int y = 1; y <= 19; ++y)
        for (int x = 1; x <= 19; ++x)
            stones += board.stoneAt({x, y}) ? 1 : 0;
    // The first frame after a size change makes the surface and the
    // pictures; the frames after it only stamp them.
    drawFrame(r, board, frame);
    for (auto _ : state)
        drawFrame(r, board, frame);
    state.counters["stones"] = stones;
    state.counters["width"] = r.size().width();
}

// The first frame at a new size: the surface, the grid and the stone and
// number pictures are made, then drawn.
void BM_FirstFrame(benchmark::State &state)
{
    kobanza::testing::ensureApplication();
    GoBoard board(19);
    fillBoard(board);
    QImage frame(QSize(1200, 1200), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BoardRenderer r = largestRenderer(BoardAppearance::StoneStyle::Shaded);
        drawFrame(r, board, frame);
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DrawFullBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
