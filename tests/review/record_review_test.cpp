// The record review on fakes: the annotated entry format, the replay
// controls, the variation diagrams, the keyboard, and annotations written
// back to the record's file.

#include "files/local_files.h"
#include "ports_on_fakes.h"
#include "records/game_records.h"
#include "records/record_file.h"
#include "review/record_review.h"
#include "review/review_record.h"
#include "records/sgf_reader.h"
#include "review/sgf_tree_writer.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kobanza {
namespace {

OwnRecord recordOf(const QStringList &entries, const QString &komi = QStringLiteral("K65"))
{
    OwnRecord r;
    r.firstLine = QStringLiteral("2004年 3月 5日(金)");
    r.secondLine = QStringLiteral("白：山田 三段");
    r.thirdLine = QStringLiteral("黒：鈴木 二段");
    r.handicapText = QStringLiteral("互先");
    r.komiCode = komi;
    r.entries = entries;
    r.result = QStringLiteral("黒の中押し勝ち");
    return r;
}

// Black takes the white corner stone with its third move: K0201 S0101 K0102.
QStringList cornerCapture()
{
    return {QStringLiteral("K0201"), QStringLiteral("S0101"), QStringLiteral("K0102MA1010C取りました"),
            QStringLiteral("S1616")};
}

// `n` moves that never touch each other's liberties.
QStringList quietMoves(int n)
{
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries << RecordMoveEntry(Move::stone(i % 2 ? StoneColour::White : StoneColour::Black,
                                               {1 + i % 19, 3 + 6 * (i / 19)}),
                                   19);
    return entries;
}

// Every stone alive and every empty point black's; counts its calls.
class AllBlackEngine final : public PositionEngine {
public:
    EngineJudgement judge(int size, const QVector<int> &colours) override
    {
        ++calls;
        EngineJudgement j;
        j.result = 0;
        for (int c : colours)
            j.status << (c == 0 ? 1 : 9);
        return CheckedJudgement(j, size, colours);
    }
    int calls = 0;
};

struct ReviewTest : ::testing::Test, testing::PortsOnFakes {
    std::unique_ptr<RecordReview> review;

    void open(const OwnRecord &record, QString path = {}, int boardSize = 19)
    {
        review = std::make_unique<RecordReview>(RecordReview::Ports{files, timers},
                                                ReviewSetup{record, boardSize, std::move(path), {}, {}, {}});
    }
    QString writeRecord(const OwnRecord &record)
    {
        const QString path = files.path(QStringLiteral("kif1.kbf"));
        EXPECT_TRUE(files.writeAll(path, FormatOwnRecord(record)));
        return path;
    }
    int cell(int x, int y) const { return review->board().cell({x, y}); }
};

// The annotation text after a move entry, part by part.
TEST(ReviewRecordTest, AnnotationsReadPartByPart)
{
    const auto move = [](char c, int x, int y) {
        return Move::stone(c == 'K' ? StoneColour::Black : StoneColour::White, {x, y});
    };
    const struct {
        const char16_t *text;
        QList<ReviewMark> marks;
        QString comment;
        std::array<QList<Move>, 3> variations;
    } cases[] = {
        {u"", {}, {}, {}},
        {u"MA1010C良い手", {{u'A', {10, 10}}}, QStringLiteral("良い手"), {}},
        {u"MA2101M△0303", {{u'A', {1, 1}}, {u'△', {3, 3}}}, {}, {}},
        {u"C本手H1K1616S1717H3K2303", {}, QStringLiteral("本手"),
         {QList<Move>{move('K', 16, 16), move('S', 17, 17)}, QList<Move>{}, QList<Move>{move('K', 3, 3)}}},
        {u"H2S0404", {}, {}, {QList<Move>{}, QList<Move>{move('S', 4, 4)}, QList<Move>{}}},
        // A mark "H" on 1010 is a mark, not a variation tag.
        {u"MH1010H1K2303", {{u'H', {10, 10}}}, {}, {QList<Move>{move('K', 3, 3)}, QList<Move>{}, QList<Move>{}}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        ReviewAnnotation a;
        QString why;
        ASSERT_TRUE(ParseAnnotation(text, 19, &a, &why)) << text.toStdString() << why.toStdString();
        EXPECT_EQ(a.marks, c.marks) << text.toStdString();
        EXPECT_EQ(a.comment, c.comment) << text.toStdString();
        EXPECT_EQ(a.variations, c.variations) << text.toStdString();
        // Written again, it reads the same.
        ReviewAnnotation again;
        ASSERT_TRUE(ParseAnnotation(FormatAnnotation(a, 19), 19, &again));
        EXPECT_EQ(again, a) << text.toStdString();
    }
}

TEST(ReviewRecordTest, DamagedAnnotationsAreRefusedWithAReason)
{
    for (const char16_t *text : {u"MA10", u"MA9999", u"H1K161", u"H2K1010H1S0101", u"XYZ", u"H1X1010", u"H1K0000"}) {
        QString why;
        EXPECT_FALSE(ParseAnnotation(QString::fromUtf16(text), 19, nullptr, &why)) << QString::fromUtf16(text).toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
}

// A comment that names a variation tag would cut itself short when read
// back: it is written with a full-width "Ｈ".
TEST(ReviewRecordTest, ACommentWithATagReadsBackWhole)
{
    ReviewAnnotation a;
    a.comment = QStringLiteral("H1の手は\n悪手");
    a.variations[1] = {Move::stone(StoneColour::Black, {4, 4})};
    ReviewAnnotation back;
    ASSERT_TRUE(ParseAnnotation(FormatAnnotation(a, 19), 19, &back));
    EXPECT_EQ(back.comment, QStringLiteral("Ｈ1の手は 悪手"));
    EXPECT_EQ(back.variations, a.variations);
}

TEST(ReviewRecordTest, HeaderTexts)
{
    EXPECT_EQ(ReviewDateText(QStringLiteral("2004年 3月 5日(金)<")), QStringLiteral("2004年 3月 5日(金)"));
    EXPECT_EQ(ReviewDateText(QStringLiteral("2004年 3月 5日(金)>x")), QStringLiteral("2004年 3月 5日(金)"));
    EXPECT_EQ(ReviewHandicapText(QStringLiteral("３子局(K)")), QStringLiteral("手合い：３子局"));
    EXPECT_EQ(ReviewHandicapText(QStringLiteral("３子局(S)")), QStringLiteral("手合い：３子局"));
    EXPECT_EQ(ReviewHandicapText(QStringLiteral("互先")), QStringLiteral("手合い：互先"));
    EXPECT_EQ(ReviewKomiText(QStringLiteral("K65")), QStringLiteral("コ　ミ：黒６目半コミ出し"));
    EXPECT_EQ(ReviewKomiText(QStringLiteral("S05")), QStringLiteral("コ　ミ：白半目コミ出し"));
    EXPECT_EQ(ReviewKomiText(QStringLiteral("K15MA1010")), QStringLiteral("コ　ミ：黒１目半コミ出し"));
    EXPECT_EQ(ReviewKomiText(QStringLiteral("K00")), QStringLiteral("コ　ミ：なし（ジゴ白勝ち）"));
}

// Passes, empty lines and lines that are no move are not counted: the
// move number counts placed stones only.
TEST_F(ReviewTest, PassesAndStrayLinesAreNotCounted)
{
    open(recordOf({QStringLiteral("K0404"), QStringLiteral("S0000"), QString(), QStringLiteral("xyz"),
                   QStringLiteral("S1010")}));
    EXPECT_EQ(review->moveCount(), 2);
    review->toEnd();
    EXPECT_EQ(review->moveNumberText(), QStringLiteral("<2>"));
    EXPECT_EQ(cell(10, 10), cell::White);
}

// A damaged annotated entry: the moves before it are shown, and the
// window says where reading stopped.
TEST_F(ReviewTest, ADamagedEntryStopsTheRecordThere)
{
    open(recordOf({QStringLiteral("K0404"), QStringLiteral("S1010C好手"), QStringLiteral("K0303MA10"),
                   QStringLiteral("S1717")}));
    EXPECT_EQ(review->moveCount(), 2);
    EXPECT_TRUE(review->info().contains(QStringLiteral("3手目の注釈が読めません")));
    EXPECT_TRUE(review->info().contains(QStringLiteral("2手目までを表示します")));
    EXPECT_FALSE(review->canAnnotate());
}

// The edge case of the format: a black move with the mark "A" at 1010 and
// a comment shows the letter there and the comment after a line break.
TEST_F(ReviewTest, AMovesMarkAndCommentAreShownWithABeep)
{
    open(recordOf(cornerCapture()));
    QSignalSpy beeps(review.get(), &RecordReview::beep);
    review->goTo(3);
    EXPECT_EQ(review->overlay().mark({10, 10}), QStringLiteral("A"));
    EXPECT_EQ(review->info(), QStringLiteral("\n取りました"));
    EXPECT_EQ(beeps.count(), 1);
    review->forward();
    EXPECT_TRUE(review->overlay().mark({10, 10}).isEmpty());
    EXPECT_TRUE(review->info().isEmpty());
}

TEST_F(ReviewTest, StepsBackRestoreCapturedStones)
{
    open(recordOf(cornerCapture()));
    review->goTo(3);
    EXPECT_EQ(cell(1, 1), cell::Empty);
    EXPECT_EQ(review->capturedText(StoneColour::Black), QStringLiteral("アゲハマ：1"));
    EXPECT_EQ(review->spokenPosition(), QStringLiteral("3手目 黒 A18"));
    review->back();
    EXPECT_EQ(cell(1, 1), cell::White);
    EXPECT_EQ(review->capturedText(StoneColour::Black), QStringLiteral("アゲハマ：0"));
    EXPECT_EQ(review->moveNumberText(), QStringLiteral("<2>"));
}

// Each control from move 12 of a 30-move record.
TEST_F(ReviewTest, ReplayControls)
{
    open(recordOf(quietMoves(30)));
    EXPECT_FALSE(review->showsAnnotationSteps());
    const struct {
        const char *name;
        void (RecordReview::*step)();
        int position;
    } cases[] = {{"＞", &RecordReview::forward, 13},      {"＜", &RecordReview::back, 11},
                 {"10＞", &RecordReview::forwardTen, 22}, {"＜10", &RecordReview::backTen, 2},
                 {"◆", &RecordReview::toStart, 0},        {"end", &RecordReview::toEnd, 30}};
    for (const auto &c : cases) {
        review->goTo(12);
        (review.get()->*c.step)();
        EXPECT_EQ(review->position(), c.position) << c.name;
        EXPECT_EQ(review->moveNumberText(), QStringLiteral("<%1>").arg(c.position)) << c.name;
    }
    review->goTo(28);
    review->forwardTen();
    EXPECT_EQ(review->position(), 30);
    review->goTo(3);
    review->backTen();
    EXPECT_EQ(review->position(), 0);
}

TEST_F(ReviewTest, Keyboard)
{
    open(recordOf(quietMoves(30)));
    const struct {
        int key;
        int position;
    } cases[] = {{Qt::Key_Right, 13}, {Qt::Key_Left, 11}, {Qt::Key_PageDown, 22},
                 {Qt::Key_PageUp, 2}, {Qt::Key_Home, 0},   {Qt::Key_End, 30}};
    for (const auto &c : cases) {
        review->goTo(12);
        EXPECT_TRUE(review->key(c.key));
        EXPECT_EQ(review->position(), c.position) << c.key;
    }
    EXPECT_FALSE(review->key(Qt::Key_Escape)); // no panel open
}

// Holding "＞": the press steps once, each 1000 ms tick once more, and
// letting go stops it.
TEST_F(ReviewTest, HoldingAStepRepeatsIt)
{
    open(recordOf(quietMoves(10)));
    review->hold(true);
    EXPECT_EQ(review->position(), 1);
    ticks(3, 1000);
    EXPECT_EQ(review->position(), 4);
    review->release();
    ticks(3, 1000);
    EXPECT_EQ(review->position(), 4);
    review->hold(false);
    ticks(1, 1000);
    EXPECT_EQ(review->position(), 2);
    review->release();
}

TEST_F(ReviewTest, AnnotationStepsGoFromAnnotatedMoveToAnnotatedMove)
{
    QStringList entries = quietMoves(12);
    entries[3] += QStringLiteral("C四手目");
    entries[9] += QStringLiteral("MA1010");
    open(recordOf(entries));
    EXPECT_TRUE(review->showsAnnotationSteps());
    review->nextAnnotated();
    EXPECT_EQ(review->position(), 4);
    review->nextAnnotated();
    EXPECT_EQ(review->position(), 10);
    review->nextAnnotated();
    EXPECT_EQ(review->position(), 10);
    EXPECT_EQ(review->info(), RecordReview::kEndOfAnnotations);
    review->previousAnnotated();
    EXPECT_EQ(review->position(), 4);
    review->previousAnnotated();
    EXPECT_EQ(review->info(), RecordReview::kEndOfAnnotations);
}

TEST_F(ReviewTest, VariationDiagramsAreSteppedThrough)
{
    QStringList entries = cornerCapture();
    entries[1] += QStringLiteral("H2K0909S0808K0707");
    open(recordOf(entries));
    review->goTo(2);
    EXPECT_TRUE(review->info().contains(RecordReview::kHasVariations));
    review->showVariation(1); // A is empty
    EXPECT_EQ(review->shownVariation(), 0);
    review->showVariation(2);
    EXPECT_EQ(cell(9, 9), cell::Black);
    EXPECT_EQ(cell(8, 8), cell::Empty);
    review->variationForward();
    review->variationForward();
    review->variationForward(); // past its end: stays on the last move
    EXPECT_EQ(review->variationStep(), 3);
    EXPECT_EQ(cell(7, 7), cell::Black);
    review->variationBack();
    EXPECT_EQ(cell(7, 7), cell::Empty);
    EXPECT_TRUE(review->key(Qt::Key_Escape)); // back to the record
    EXPECT_EQ(review->shownVariation(), 0);
    EXPECT_EQ(cell(9, 9), cell::Empty);
    EXPECT_EQ(cell(1, 1), cell::White);
}

TEST_F(ReviewTest, TurningTheBoard)
{
    open(recordOf(cornerCapture()));
    review->goTo(4);
    review->toggleFlip();
    EXPECT_EQ(cell(4, 4), cell::White);   // the white stone of 1616
    EXPECT_EQ(cell(18, 19), cell::Black); // the black stone of 0201
    EXPECT_EQ(cell(19, 19), cell::Empty); // captured
    review->toggleFlip();
    EXPECT_EQ(cell(16, 16), cell::White);
}

// Marks, a comment and variation B on move 2, confirmed and written back
// on leaving: the other lines of the file (a pass, the result) stay.
TEST_F(ReviewTest, AnnotationsAreWrittenBackToTheFile)
{
    OwnRecord record = recordOf({QStringLiteral("K0404"), QStringLiteral("S0000"), QStringLiteral("S1616C前から")});
    const QString path = writeRecord(record);
    open(record, path);
    review->goTo(2);
    review->startAnnotating();
    review->chooseTool(AnnotationEditor::Tool::Mark);
    review->clickPoint({10, 10});
    review->setMarkText(u'B');
    review->clickPoint({3, 3});
    review->clickPoint({10, 10}); // a second click takes the mark off
    review->chooseTool(AnnotationEditor::Tool::Comment);
    review->setComment(QStringLiteral("大きい"));
    review->chooseTool(AnnotationEditor::Tool::VariationB);
    review->clickPoint({4, 4}); // occupied: nothing
    review->clickPoint({3, 4});
    review->clickPoint({4, 3});
    EXPECT_EQ(cell(3, 4), cell::Black); // drawn while being written
    review->confirm();
    EXPECT_TRUE(review->isDirty());
    EXPECT_EQ(review->overlay().mark({3, 3}), QStringLiteral("B"));
    EXPECT_TRUE(review->leave());
    const RecordRead read = ReadOwnRecordFile(path);
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->entries,
              (QStringList{QStringLiteral("K0404"), QStringLiteral("S0000"),
                           QStringLiteral("S1616MB2303C大きいH2K2304S2403")}));
    EXPECT_EQ(read.record->result, record.result);
    EXPECT_EQ(read.record->komiCode, QStringLiteral("K65"));
}

// Esc leaves the panel and drops the draft; "削除" empties the chosen
// part; a review that changed nothing leaves the file alone.
TEST_F(ReviewTest, DraftsAreDroppedAndPartsDeleted)
{
    OwnRecord record = recordOf({QStringLiteral("K0404MA1010C残す"), QStringLiteral("S1616")});
    const QString path = writeRecord(record);
    open(record, path);
    review->goTo(1);
    review->startAnnotating();
    review->chooseTool(AnnotationEditor::Tool::Comment);
    review->setComment(QStringLiteral("消える"));
    EXPECT_TRUE(review->key(Qt::Key_Escape));
    EXPECT_FALSE(review->editor().isOpen());
    EXPECT_EQ(review->record().moves[0].annotation.comment, QStringLiteral("残す"));
    EXPECT_FALSE(review->isDirty());
    QFile::remove(path); // nothing to write: the file is not made again
    EXPECT_TRUE(review->leave());
    EXPECT_FALSE(QFile::exists(path));

    open(record, writeRecord(record));
    review->goTo(1);
    review->startAnnotating();
    review->chooseTool(AnnotationEditor::Tool::Mark);
    review->deletePart();
    review->confirm();
    EXPECT_TRUE(review->record().moves[0].annotation.marks.isEmpty());
    EXPECT_EQ(review->record().moves[0].annotation.comment, QStringLiteral("残す"));
}

// A file that cannot be written: the review says so, and the record it
// had is not touched.
TEST_F(ReviewTest, AFailedWriteIsReported)
{
    OwnRecord record = recordOf(cornerCapture());
    open(record, files.path(QStringLiteral("missing/kif1.kbf")));
    QSignalSpy informed(review.get(), &RecordReview::informed);
    review->startAnnotating();
    review->chooseTool(AnnotationEditor::Tool::Comment);
    review->setComment(QStringLiteral("開始"));
    review->confirm();
    EXPECT_FALSE(review->leave());
    ASSERT_EQ(informed.count(), 1);
    EXPECT_TRUE(review->isDirty());
}

// An SGF file's own annotations: each main-line node's comment, labels
// and marks, and its other branches as variation diagrams; set-up stones
// stand from the start. Its file is SGF: nothing is written to it.
TEST_F(ReviewTest, AnSgfGameShowsItsCommentsMarksAndBranches)
{
    const QByteArray sgf = "(;GM[1]FF[4]CA[UTF-8]SZ[19]AB[dd]C[開始]"
                           ";W[pd]LB[qq:X]TR[cc]"
                           ";B[pp]C[本手](;W[dp];B[cq])(;W[qq];B[pq];W[qp])(;W[cp]))";
    QString error;
    const auto game = ReadSgf(sgf, &error);
    ASSERT_TRUE(game) << error.toStdString();
    const SgfMainLine line = MainLineOf(*game);
    OwnRecord record = recordOf({});
    for (const Move &m : line.moves)
        record.entries << MoveEntry(m);
    ReviewSetup setup{record, 19, QStringLiteral("/x/game.sgf"), line.black, line.white,
                      std::make_shared<const SgfGame>(*game)};
    review = std::make_unique<RecordReview>(RecordReview::Ports{files, timers}, setup);
    EXPECT_EQ(cell(4, 4), cell::Black);
    EXPECT_EQ(review->info(), QStringLiteral("\n開始"));
    review->forward();
    EXPECT_EQ(review->overlay().mark({17, 17}), QStringLiteral("X"));
    EXPECT_EQ(review->overlay().mark({3, 3}), QStringLiteral("△"));
    review->forward();
    EXPECT_EQ(review->info(), QStringLiteral("\n本手\n") + RecordReview::kHasVariations);
    const ReviewAnnotation &a = review->record().moves[1].annotation;
    EXPECT_EQ(a.variations[0].size(), 3);
    EXPECT_EQ(a.variations[1].size(), 1);
    EXPECT_TRUE(a.variations[2].isEmpty());
    review->showVariation(1);
    EXPECT_EQ(cell(17, 17), cell::White);
}

// Written out and read again, a tree is the same: moves, set-up stones,
// comments, labels, marks and every branch in its place.
TEST(SgfTreeWriterTest, ATreeReadsBackTheSame)
{
    const QByteArray files[] = {
        "(;GM[1]FF[4]SZ[19]PB[黒]PW[白]KM[6.5]RE[B+R]AB[dd][pd]C[a \\\\ \\] b]"
        ";W[pp]LB[qq:X][cc:ab]MA[dd]TR[pd]SQ[aa]CR[ss](;B[dp];W[];B[cq](;W[cc])(;W[dc]))(;B[qq]AE[dd])(;AW[ee]))",
        "(;GM[1]FF[4]SZ[9];B[ee];W[gc])",
    };
    for (const QByteArray &bytes : files) {
        const auto game = ReadSgf(bytes);
        ASSERT_TRUE(game) << bytes.toStdString();
        const QByteArray written = WriteSgfTree(*game);
        const auto again = ReadSgf(written);
        ASSERT_TRUE(again) << written.toStdString();
        EXPECT_FALSE(again->isDamaged()) << written.toStdString();
        EXPECT_EQ(again->boardSize, game->boardSize);
        EXPECT_EQ(again->blackName, game->blackName);
        EXPECT_EQ(again->komi, game->komi);
        EXPECT_EQ(again->nodes[0].comment, game->nodes[0].comment);
        EXPECT_EQ(again->result, game->result);
        ASSERT_EQ(again->nodes.size(), game->nodes.size()) << written.toStdString();
        for (int i = 0; i < game->nodes.size(); ++i) {
            const SgfNode &a = game->nodes[i], &b = again->nodes[i];
            EXPECT_EQ(a.move, b.move) << i;
            EXPECT_EQ(a.addBlack, b.addBlack) << i;
            EXPECT_EQ(a.addWhite, b.addWhite) << i;
            EXPECT_EQ(a.addEmpty, b.addEmpty) << i;
            EXPECT_EQ(a.comment, b.comment) << i;
            EXPECT_EQ(a.labels, b.labels) << i;
            EXPECT_EQ(a.marks, b.marks) << i;
            EXPECT_EQ(a.children, b.children) << i;
        }
    }
}

// Annotations made on an SGF game go back into its tree and its file as
// SGF; the file as it was is kept once beside it.
TEST_F(ReviewTest, AnnotationsOnAnSgfGameAreWrittenAsSgf)
{
    const QByteArray sgf = "(;GM[1]FF[4]SZ[19]BL[300];B[pd];W[dp]C[old](;B[pp];W[dd])(;B[qq]C[kept];W[pq]))";
    const QString path = files.path(QStringLiteral("game.sgf"));
    ASSERT_TRUE(files.writeBytes(path, sgf));
    const auto game = ReadSgf(sgf);
    ASSERT_TRUE(game);
    const SgfMainLine line = MainLineOf(*game);
    OwnRecord record = recordOf({});
    for (const Move &m : line.moves)
        record.entries << MoveEntry(m);
    review = std::make_unique<RecordReview>(RecordReview::Ports{files, timers},
                                            ReviewSetup{record, 19, path, {}, {}, std::make_shared<const SgfGame>(*game)});
    ASSERT_TRUE(review->canAnnotate());
    review->goTo(2);
    review->startAnnotating();
    review->chooseTool(AnnotationEditor::Tool::Comment);
    review->setComment(QStringLiteral("新しい]注釈"));
    review->chooseTool(AnnotationEditor::Tool::Mark);
    review->setMarkText(u'△');
    review->clickPoint({10, 10});
    review->setMarkText(u'A');
    review->clickPoint({3, 3});
    review->chooseTool(AnnotationEditor::Tool::VariationB);
    review->clickPoint({17, 3});
    review->confirm();
    // The last move: a variation there is not taken for the game going on.
    review->toEnd();
    review->startAnnotating();
    review->chooseTool(AnnotationEditor::Tool::VariationA);
    review->clickPoint({10, 10});
    review->confirm();
    ASSERT_TRUE(review->leave());

    const auto back = ReadSgfFile(path);
    ASSERT_TRUE(back);
    const SgfMainLine after = MainLineOf(*back);
    EXPECT_EQ(after.moves, line.moves);
    const SgfNode &second = back->nodes[after.moveNodes[1]];
    EXPECT_EQ(second.comment, QStringLiteral("新しい]注釈"));
    EXPECT_EQ(second.marks, (QList<SgfMark>{{SgfMark::Shape::Triangle, {10, 10}}}));
    EXPECT_EQ(second.labels, (QList<SgfLabel>{{{3, 3}, QStringLiteral("A")}}));
    ASSERT_EQ(second.children.size(), 3);
    EXPECT_EQ(back->nodes[second.children[1]].comment, QStringLiteral("kept")); // variation A as it was
    EXPECT_EQ(back->nodes[second.children[2]].move, Move::stone(StoneColour::Black, {17, 3}));
    const SgfNode &last = back->nodes[after.moveNodes.last()];
    ASSERT_EQ(last.children.size(), 2);
    EXPECT_FALSE(back->nodes[last.children[1]].move->isPass());
    // Read again by the review, the annotations are all there.
    OwnRecord again = recordOf({});
    for (const Move &m : after.moves)
        again.entries << MoveEntry(m);
    RecordReview reread({files, timers}, {again, 19, path, {}, {}, std::make_shared<const SgfGame>(*back)});
    EXPECT_EQ(reread.record().moves[1].annotation.variations[1].size(), 1);
    EXPECT_EQ(reread.record().moves.last().annotation.variations[0].size(), 1);
    QFile bak(path + QStringLiteral(".bak"));
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), sgf);
}

// An SGF file read only in part is shown but not annotated: writing it
// back would cut off the rest.
TEST_F(ReviewTest, ADamagedSgfFileIsNotAnnotated)
{
    const auto game = ReadSgf("(;GM[1]FF[4]SZ[19];B[pd]C[ok];W[dp];B[p");
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->isDamaged());
    OwnRecord record = recordOf({});
    for (const Move &m : MainLineOf(*game).moves)
        record.entries << MoveEntry(m);
    review = std::make_unique<RecordReview>(RecordReview::Ports{files, timers},
                                            ReviewSetup{record, 19, files.path(QStringLiteral("cut.sgf")), {}, {},
                                                        std::make_shared<const SgfGame>(*game)});
    EXPECT_EQ(review->moveCount(), 2);
    EXPECT_EQ(review->record().moves[0].annotation.comment, QStringLiteral("ok"));
    EXPECT_FALSE(review->canAnnotate());
}

// A record from the club has no file: nothing to annotate or write.
TEST_F(ReviewTest, ARecordWithoutAFileIsNotAnnotated)
{
    open(recordOf(cornerCapture()));
    EXPECT_FALSE(review->canAnnotate());
    review->startAnnotating();
    EXPECT_FALSE(review->editor().isOpen());
}


// "形勢判断": the engine's verdict on the shown position is drawn over the
// board and said in the information box; the record does not change, and
// a second press or a step takes it away.
TEST_F(ReviewTest, TheEnginesVerdictOnTheShownPosition)
{
    OwnRecord r;
    r.komiCode = QStringLiteral("K65");
    r.entries = quietMoves(6);
    AllBlackEngine engine;
    review = std::make_unique<RecordReview>(RecordReview::Ports{files, timers, &engine},
                                            ReviewSetup{r, 19, QString(), {}, {}, {}});
    review->forwardTen(); // to the end: 6 moves
    const int moves = review->moveCount();
    review->toggleVerdict();
    ASSERT_TRUE(review->verdict());
    EXPECT_EQ(engine.calls, 1);
    EXPECT_TRUE(review->info().contains(QStringLiteral("黒"))) << review->info().toStdString();
    EXPECT_EQ(review->verdict()->text, review->info());
    EXPECT_EQ(review->moveCount(), moves);
    EXPECT_EQ(review->position(), moves);
    review->toggleVerdict();
    EXPECT_FALSE(review->verdict());
    review->toggleVerdict();
    review->back();
    EXPECT_FALSE(review->verdict());
    EXPECT_EQ(engine.calls, 2);
}

} // namespace
} // namespace kobanza
