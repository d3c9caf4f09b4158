// The review window offscreen: its named controls driving the review, the
// annotation panel, the accessible names, and a screenshot of a move with
// marks, a comment and variation B shown.

#include "board/board_appearance.h"
#include "board/board_widget.h"
#include "files/local_files.h"
#include "gui_application.h"
#include "ports_on_fakes.h"
#include "records/record_file.h"
#include "review/record_review.h"
#include "review/record_review_view.h"
#include "widgets.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

using testing::control;

// The record every test here opens: five entries, the fourth carrying two marks, a comment and
// three variations in the annotated entry format.
OwnRecord annotatedRecord()
{
    OwnRecord r;
    r.firstLine = QStringLiteral("2004年 3月 5日(金)");
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 二段");
    r.komiCode = QStringLiteral("K65");
    r.entries = {QStringLiteral("K1604"), QStringLiteral("S0416"), QStringLiteral("K1616"),
                 QStringLiteral("S0404MA1703MB1417C星に対して三々はまだ早い。H1K1703S1704K1503"
                                "H2K1417S1716K1817H3K0317"),
                 QStringLiteral("K0317")};
    r.result = QStringLiteral("黒の中押し勝ち");
    return r;
}

// The fixture is itself the fake ports, so `files` and `timers` come straight from it.
struct ReviewGuiTest : ::testing::Test, testing::PortsOnFakes {
    std::unique_ptr<RecordReview> review;
    std::unique_ptr<RecordReviewView> view;

    void SetUp() override
    {
        // A Qt application must exist before any widget is built.
        testing::ensureApplication();
        const QString path = files.path(QStringLiteral("kif1.kbf"));
        // The record is written to a file first, so the review has a path to write annotations
        // back to on leaving. The same record is also passed in directly.
        ASSERT_TRUE(files.writeAll(path, FormatOwnRecord(annotatedRecord())));
        review = std::make_unique<RecordReview>(RecordReview::Ports{files, timers},
                                                ReviewSetup{annotatedRecord(), 19, path, {}, {}, {}});
        view = std::make_unique<RecordReviewView>(*review, BoardAppearance{});
        view->resize(900, 640);
        // Shown, so that isVisible on its controls reflects their own visibility; on a hidden
        // window every control reports false.
        view->show();
    }
    void click(const char *name)
    {
        auto *b = control<QPushButton>(*view, QString::fromLatin1(name));
        // An ASSERT inside this void helper only ends the helper, not the test that called it.
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(ReviewGuiTest, NamedControlsDriveTheReview)
{
    EXPECT_EQ(view->windowTitle(), RecordReview::kTitle);
    for (const char *name : {"picgoban", "lbltesuu", "txtjouhou", "cmdplay", "cmdback", "cmdfwdcmt", "cmdbackcmt",
                             "cmdshoki", "cmdhenkafwd", "cmdhenkaback", "cmdhanten", "cmdtensaku", "cmdend"})
        EXPECT_TRUE(control(*view, QString::fromLatin1(name))) << name;
    // Annotated: the annotation steps stand in place of the ten-move steps.
    EXPECT_TRUE(control(*view, QStringLiteral("cmdfwdcmt"))->isVisible());
    EXPECT_FALSE(control(*view, QStringLiteral("cmdfwd10"))->isVisible());
    auto *verdict = control<QPushButton>(*view, QStringLiteral("cmdkeisei"));
    ASSERT_TRUE(verdict);
    EXPECT_TRUE(verdict->isEnabled());
    // Not yet built: the count of the shown position.
    EXPECT_FALSE(control<QPushButton>(*view, QStringLiteral("cmdkeisan"))->isEnabled());
    EXPECT_EQ(control<QPushButton>(*view, QStringLiteral("cmdkeisan"))->toolTip(), QStringLiteral("準備中です。"));

    // Two plays step to move 2, which the label shows as "<2>".
    click("cmdplay");
    click("cmdplay");
    EXPECT_EQ(control<QLabel>(*view, QStringLiteral("lbltesuu"))->text(), QStringLiteral("<2>"));
    EXPECT_EQ(view->boardWidget()->accessibleName(), QStringLiteral("碁盤 2手目 白 D4"));
    // The annotation step jumps from move 2 to move 4, the first annotated entry, and that entry's
    // comment fills the information box.
    click("cmdfwdcmt");
    EXPECT_EQ(review->position(), 4);
    EXPECT_TRUE(control<QPlainTextEdit>(*view, QStringLiteral("txtjouhou"))->toPlainText().contains(
        QStringLiteral("三々はまだ早い")));
    control<QRadioButton>(*view, QStringLiteral("opttejunon"))->click();
    EXPECT_TRUE(view->boardWidget()->showsNumbers());
    // Turning maps each point (x, y) to (20-x, 20-y) on 19 lines: move 3 at (16, 16) lands on (4,
    // 4).
    click("cmdhanten");
    EXPECT_TRUE(review->flipped());
    EXPECT_EQ(review->board().cell({4, 4}), cell::Black);  // move 3 (16, 16) turned
    EXPECT_EQ(review->board().cell({16, 16}), cell::White); // move 4 (4, 4) turned
    QTest::keyClick(view.get(), Qt::Key_Home);
    EXPECT_EQ(review->position(), 0);
    // End goes to position 5, one past each of the record's five entries.
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(review->position(), 5);
}

TEST_F(ReviewGuiTest, VariationBWithMarksAndComment)
{
    click("cmdfwdcmt");
    ASSERT_EQ(review->position(), 4);
    // Chooses variation B, then steps twice through it. shownVariation counts A as 1, so B is 2.
    click("cmdhenkab");
    click("cmdhenkafwd");
    click("cmdhenkafwd");
    EXPECT_EQ(review->shownVariation(), 2);
    EXPECT_EQ(review->board().cell({18, 17}), cell::Black);
    EXPECT_EQ(review->overlay().mark({14, 17}), QStringLiteral("B"));
    testing::screenshot(*view, QStringLiteral("review_variation_b"));
    // Back to the record: the variation's stone goes, and move 4's own mark A shows again.
    click("cmdkifuni");
    EXPECT_EQ(review->board().cell({18, 17}), cell::Empty);
    EXPECT_EQ(review->overlay().mark({17, 3}), QStringLiteral("A"));
    testing::screenshot(*view, QStringLiteral("review_marks_and_comment"));
}

TEST_F(ReviewGuiTest, TheAnnotationPanelConfirmsAndTheFileIsWrittenOnLeaving)
{
    EXPECT_FALSE(control(*view, QStringLiteral("fratensaku"))->isVisible());
    click("cmdplay");
    // The annotation panel opens only on request and stays hidden until then.
    click("cmdtensaku");
    EXPECT_TRUE(control(*view, QStringLiteral("fratensaku"))->isVisible());
    click("cmdcomment");
    auto *comment = control<QPlainTextEdit>(*view, QStringLiteral("txtcomment"));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->accessibleName(), QStringLiteral("コメント"));
    QTest::keyClicks(comment, QStringLiteral("ok"));
    // Confirming closes the panel and keeps the draft in the review.
    click("cmdkakutei");
    EXPECT_FALSE(control(*view, QStringLiteral("fratensaku"))->isVisible());
    // Leaving writes the file. The comment on move 1 follows that move's code as "C" plus the
    // text.
    click("cmdend");
    const auto text = files.readAll(files.path(QStringLiteral("kif1.kbf")));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(QStringLiteral("K1604Cok")));
}

// A file that cannot be written keeps the window open once with the
// message; "終了" again closes it.
TEST_F(ReviewGuiTest, AFailedWriteKeepsTheWindowOpenOnce)
{
    click("cmdtensaku");
    click("cmdcomment");
    QTest::keyClicks(control<QPlainTextEdit>(*view, QStringLiteral("txtcomment")), QStringLiteral("x"));
    click("cmdkakutei");
    ASSERT_TRUE(QFile::remove(files.path(QStringLiteral("kif1.kbf"))));
    // With a folder where the file stood, the write on leaving must fail.
    ASSERT_TRUE(QDir(files.directory()).mkdir(QStringLiteral("kif1.kbf"))); // a folder in its place
    click("cmdend");
    // The first leave fails, so the window stays open and shows kWriteFailed in the information
    // box.
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(*view, QStringLiteral("txtjouhou"))->toPlainText(), RecordReview::kWriteFailed);
    // The second press closes the window even though the write still cannot succeed.
    click("cmdend");
    EXPECT_FALSE(view->isVisible());
}

} // namespace
} // namespace kobanza
