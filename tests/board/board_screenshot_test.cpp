/*
 * Writes one picture per board size (9, 13, 19, 21) and screen class (1 to 6) into
 * KOBANZA_SCREENSHOT_DIR. Each board gets a sample game with counting marks, a widget at its
 * natural size, and a grab saved as PNG. The pictures are not compared with anything: the test
 * fails only if the folder, the size or the save fails.
 */
#include "board/board_widget.h"
#include "board_sample.h"
#include "gui_application.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

// Writes a picture of the board for every size and screen class, with
// stones, move numbers, labels, territory and crosses, for people to look at.
TEST(BoardScreenshotTest, EverySizeAndScreenClass)
{
    testing::ensureApplication();
    const QString dir = QStringLiteral(KOBANZA_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const BoardAppearance::Pattern patterns[] = {BoardAppearance::Pattern::Colour, BoardAppearance::Pattern::Wood1,
                                                 BoardAppearance::Pattern::Wood2};
    const BoardAppearance::StoneStyle styles[] = {BoardAppearance::StoneStyle::Shaded,
                                                  BoardAppearance::StoneStyle::Shell, BoardAppearance::StoneStyle::Flat};
    // The pattern changes with each picture and the stone style every third: pictures 0–2 are
    // Shaded, 3–5 Shell, 6–8 Flat, and then the cycle starts again.
    int variant = 0;
    for (int lines : {9, 13, 19, 21}) {
        for (int screenClass = 1; screenClass <= 6; ++screenClass) {
            GoBoard board(lines);
            // A third of the points as moves, 120 on 19 lines, with a seed from size and class so
            // each picture is the same on every run.
            testing::PlaySample(board, lines * lines / 3, unsigned(lines * 10 + screenClass));
            BoardOverlay overlay;
            testing::MarkSample(board, overlay);
            BoardAppearance a;
            a.pattern = patterns[variant % 3];
            a.stones = styles[(variant / 3) % 3];
            ++variant;
            BoardWidget w;
            w.setAppearance(a);
            w.setScreenClass(screenClass);
            w.setShowCoordinates(lines >= 19);
            w.setShowNumbers(screenClass % 2 == 0);
            w.setBoard(&board);
            w.setOverlay(&overlay);
            // Only one picture shows a provisional stone, so that state is drawn too.
            if (lines == 19 && screenClass == 2)
                board.clickOwn({1, 1}, StoneColour::Black); // a provisional stone
            w.resize(w.sizeHint());
            const QImage shot = w.grab().toImage();
            // The grab must match the size hint, or the picture would not show the widget as laid
            // out.
            EXPECT_EQ(shot.size(), w.sizeHint());
            const QString name = QStringLiteral("%1/board_%2_class%3.png").arg(dir).arg(lines).arg(screenClass);
            EXPECT_TRUE(shot.save(name)) << name.toStdString();
        }
    }
}

} // namespace
} // namespace kobanza
