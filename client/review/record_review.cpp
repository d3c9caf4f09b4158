/*
 * Reviews a stored record. `RecordReview` reads the record (and an optional SGF tree it keeps
 * alongside) and tracks a position from 0 to `moveCount` plus an optional variation and step. On
 * each change, `rebuild` recomputes the whole board from the start position, turning points when
 * the board is flipped. `AnnotationEditor` holds a draft copy of one position's annotation while
 * open; clicks edit only the draft. `confirm` copies the draft back (also into the SGF tree) and
 * marks the record dirty, and `leave` writes it.
 */
#include "review/record_review.h"

#include "files/local_files.h"
#include "ports/timers.h"
#include "review/sgf_tree_writer.h"

#include <QFile>

#include <algorithm>

namespace kobanza {

namespace {

// "Q16": the column letter (no "I") and the row counted from the bottom.
QString spokenPoint(BoardPoint p, int boardSize)
{
    // The string holds 21 letters with no "I", enough for a 21-line board. For example, (16, 4) on
    // 19 lines gives `mid(15, 1)` = "Q" and 19 + 1 - 4 = 16, so "Q16".
    static const QString kLetters = QStringLiteral("ABCDEFGHJKLMNOPQRSTUV");
    return kLetters.mid(p.x - 1, 1) + QString::number(boardSize + 1 - p.y);
}

QString colourName(StoneColour c)
{
    return c == StoneColour::Black ? QStringLiteral("黒") : QStringLiteral("白");
}

} // namespace

// Opening always resets the tool to `None` and replaces the draft. `nextColour` is the colour of
// each variation's first stone.
void AnnotationEditor::open(const ReviewAnnotation &current, StoneColour nextColour)
{
    m_open = true;
    m_tool = Tool::None;
    m_draft = current;
    m_next = nextColour;
}

// Maps the three variation tools to indices 0..2 of `draft.variations`; -1 means no variation is
// being written.
int AnnotationEditor::variation() const
{
    switch (m_tool) {
    case Tool::VariationA: return 0;
    case Tool::VariationB: return 1;
    case Tool::VariationC: return 2;
    default: return -1;
    }
}

// Returns true only when the draft changed, and the caller rebuilds only then.
bool AnnotationEditor::click(BoardPoint p, bool occupied)
{
    if (!m_open)
        return false;
    if (m_tool == Tool::Mark) {
        // A second click on a marked point takes the mark off.
        const auto at = std::find_if(m_draft.marks.begin(), m_draft.marks.end(),
                                     [p](const ReviewMark &m) { return m.point == p; });
        if (at != m_draft.marks.end())
            m_draft.marks.erase(at);
        else
            m_draft.marks.append({m_markText, p});
        return true;
    }
    // A stone goes in only with a variation tool and only on an empty point of the board as shown.
    const int v = variation();
    if (v < 0 || occupied)
        return false;
    QList<Move> &line = m_draft.variations[v];
    // Colours alternate within a line. For example, with a next colour of white the first stone is
    // white, the second black, and so on.
    const StoneColour c = line.isEmpty() ? m_next : Opponent(line.last().colour);
    line.append(Move::stone(c, p));
    return true;
}

// A handicap text that does not parse falls back to `Handicap{}`. The board takes its size from
// the record, and the repeat timer is created stopped.
RecordReview::RecordReview(Ports ports, ReviewSetup setup, QObject *parent)
    : QObject(parent), m_ports(ports), m_path(std::move(setup.path)),
      m_setupBlack(std::move(setup.setupBlack)), m_setupWhite(std::move(setup.setupWhite)),
      m_record(ReadReviewRecord(setup.record, setup.boardSize)),
      m_handicap(HandicapFromText(m_record.file.handicapText).value_or(Handicap{})),
      m_board(m_record.boardSize), m_repeat(m_ports.timers.create(kRepeatMs))
{
    // One timer serves both held buttons; `hold` sets the direction it repeats.
    m_repeat->onTick = [this] { m_repeatForward ? forward() : back(); };
    if (setup.sgf) {
        m_game = *setup.sgf;
        // `m_places` maps each position to its SGF node and branch, which `confirm` needs to write
        // annotations into the tree.
        m_places = AnnotateFromSgf(&m_record, *m_game);
    }
    if (!m_record.damage.isEmpty())
        m_info = m_record.damage;
    // `showAnnotation` runs without a beep at opening. At position 0 it puts the damage text in
    // front of the annotation itself.
    rebuild();
    showAnnotation(false);
}

RecordReview::~RecordReview() = default;

QString RecordReview::blackText() const
{
    const QString &a = m_record.file.secondLine, &b = m_record.file.thirdLine;
    // Takes whichever of the second and third lines starts with 黒, falling back to the second
    // line.
    return a.startsWith(u'黒') ? a : b.startsWith(u'黒') ? b : a;
}

QString RecordReview::whiteText() const
{
    const QString &a = m_record.file.secondLine, &b = m_record.file.thirdLine;
    // Takes whichever line starts with 白, falling back to the third line.
    return a.startsWith(u'白') ? a : b.startsWith(u'白') ? b : b;
}

QString RecordReview::capturedText(StoneColour byPlayer) const
{
    return QStringLiteral("アゲハマ：%1").arg(m_board.captured(Opponent(byPlayer)));
}

QString RecordReview::spokenPosition() const
{
    // For example, "12手目 黒 Q16" after move 12; at the start only "0手目".
    QString text = QStringLiteral("%1手目").arg(m_position);
    if (m_position > 0) {
        const Move &m = m_record.moves[m_position - 1].move;
        text += u' ' + colourName(m.colour) + u' ' + spokenPoint(m.point, boardSize());
    }
    return text;
}

ReviewAnnotation &RecordReview::annotationAt(int position)
{
    // Position 0 holds the start annotation, and position n holds move n's, stored at index n - 1.
    return position == 0 ? m_record.start : m_record.moves[position - 1].annotation;
}

const ReviewAnnotation &RecordReview::annotationAt(int position) const
{
    return position == 0 ? m_record.start : m_record.moves[position - 1].annotation;
}

StoneColour RecordReview::nextColourAt(int position) const
{
    if (position > 0)
        return Opponent(m_record.moves[position - 1].move.colour);
    // After move n, the opponent of that move's colour plays. At the start, white plays first when
    // there are two or more handicap stones.
    return m_handicap.stones >= 2 ? StoneColour::White : StoneColour::Black;
}

void RecordReview::rebuild()
{
    // The record up to the position, then the variation being shown (or
    // the one being written) up to its step.
    QList<Move> moves;
    moves.reserve(m_position + 8);
    for (int i = 0; i < m_position; ++i)
        moves.append(m_record.moves[i].move);
    // While the editor is open the draft is shown, so unconfirmed changes appear on the board.
    const ReviewAnnotation &shown = m_editor.isOpen() ? m_editor.draft() : annotationAt(m_position);
    // A variation being written is shown whole. A variation being viewed shows only its first
    // `m_variationStep` moves, and `m_variation` counts from 1 to pick index `m_variation - 1`.
    const int editing = m_editor.isOpen() ? m_editor.variation() : -1;
    if (editing >= 0)
        moves += shown.variations[editing];
    else if (m_variation > 0)
        moves += shown.variations[m_variation - 1].mid(0, m_variationStep);
    const int n = boardSize();
    // Stored points are never turned; only what is put on `m_board` is, so `clickPoint` must turn
    // clicks back.
    const auto turned = [&](BoardPoint p) { return m_flipped ? TurnedPoint(p, n) : p; };
    // The start position (handicap or set-up stones), then the moves.
    GoBoard start(n);
    // Handicap stones are placed only when the record has no set-up stones.
    if (m_setupBlack.isEmpty() && m_setupWhite.isEmpty())
        start.placeHandicap(m_handicap);
    for (const BoardPoint &p : std::as_const(m_setupBlack))
        start.setStone(p, StoneColour::Black);
    for (const BoardPoint &p : std::as_const(m_setupWhite))
        start.setStone(p, StoneColour::White);
    // The start stones are copied in turned, then the moves are played rather than set, so
    // captures happen and are counted.
    m_board.reset(n);
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            if (const auto c = start.stoneAt({x, y}))
                m_board.setStone(turned({x, y}), c);
    for (const Move &m : std::as_const(moves))
        m_board.play(Move::stone(m.colour, turned(m.point)));
    // The move's marks stay while one of its variations is shown: they
    // often point at the variation's moves.
    m_overlay.clear();
    m_verdict.reset(); // a verdict belongs to the position it was asked for
    for (const ReviewMark &m : shown.marks)
            m_overlay.setMark(turned(m.point), QString(m.text));
    emit changed();
}

PositionEngine *RecordReview::engine()
{
    return m_engine.found();
}

// A second press, or a press while the editor is open, restores the annotation text and lets
// `rebuild` bring the marks or draft back.
void RecordReview::toggleVerdict()
{
    if (m_verdict || m_editor.isOpen()) {
        showAnnotation(false);
        rebuild(); // the marks of the move come back
        return;
    }
    // The board as shown may be turned: the engine is asked about it as it
    // stands, and the score does not depend on the side it is seen from.
    PositionVerdict v = JudgePosition(engine(), m_board, m_record.file.komiCode);
    // The verdict's overlay replaces the move's marks until the next `rebuild` clears it.
    m_overlay.clear();
    v.fillOverlay(m_overlay);
    m_info = v.text;
    m_verdict = std::move(v);
    emit changed();
}

void RecordReview::showAnnotation(bool announce)
{
    const ReviewAnnotation &a = annotationAt(m_position);
    // For example, a comment "ok" on a move with variations gives "\nok\n" followed by
    // `kHasVariations`, keeping the leading newline.
    QString text;
    if (!a.comment.isEmpty())
        text += u'\n' + a.comment;
    if (a.hasVariations())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + kHasVariations;
    if (m_position == 0 && !m_record.damage.isEmpty())
        text = m_record.damage + text;
    m_info = text;
    // The beep is only for a real move onto a position that has marks or a comment.
    if (announce && (!a.marks.isEmpty() || !a.comment.isEmpty()))
        emit beep();
}

void RecordReview::goTo(int position)
{
    // The position is clamped to 0..`moveCount`. Leaving a position drops the variation shown and
    // closes the editor without saving the draft.
    position = std::clamp(position, 0, moveCount());
    const bool moved = position != m_position;
    m_position = position;
    m_variation = 0;
    m_variationStep = 0;
    if (m_editor.isOpen())
        m_editor.close();
    showAnnotation(moved);
    // While forward is held on the last move, the next tick clamps to the same position, so
    // `moved` is false and the timer stops. Holding back at 0 does not stop it this way.
    if (!moved && m_position == moveCount() && moveCount() > 0)
        m_repeat->stop();
    rebuild();
}

void RecordReview::forward() { goTo(m_position + 1); }
void RecordReview::back() { goTo(m_position - 1); }
// Both big steps are clamped by `goTo`, so they stop at either end.
void RecordReview::forwardTen() { goTo(m_position + kBigStep); }
void RecordReview::backTen() { goTo(m_position - kBigStep); }
void RecordReview::toStart() { goTo(0); }
void RecordReview::toEnd() { goTo(moveCount()); }

// Searches strictly after the position, through the last move. When nothing is found the position
// stays and only the notice is shown.
void RecordReview::nextAnnotated()
{
    for (int p = m_position + 1; p <= moveCount(); ++p)
        if (!annotationAt(p).isEmpty())
            return goTo(p);
    m_info = kEndOfAnnotations;
    emit changed();
}

void RecordReview::previousAnnotated()
{
    // Searching back includes position 0, the start annotation.
    for (int p = m_position - 1; p >= 0; --p)
        if (!annotationAt(p).isEmpty())
            return goTo(p);
    m_info = kEndOfAnnotations;
    emit changed();
}

void RecordReview::hold(bool forwardDirection)
{
    // The first step happens at once; the timer then repeats every `kRepeatMs` until `release`.
    m_repeatForward = forwardDirection;
    forwardDirection ? forward() : back();
    m_repeat->start();
}

void RecordReview::release()
{
    m_repeat->stop();
}

void RecordReview::setShowNumbers(bool on)
{
    m_numbers = on;
    emit changed();
}

void RecordReview::showVariation(int variation)
{
    // 0 returns to the main line and 1..3 pick a variation. An empty variation, or an open editor,
    // leaves things unchanged.
    if (variation < 0 || variation > 3 || m_editor.isOpen())
        return;
    if (variation > 0 && annotationAt(m_position).variations[variation - 1].isEmpty())
        return;
    m_variation = variation;
    // A chosen variation starts with its first move shown.
    m_variationStep = variation > 0 ? 1 : 0;
    rebuild();
}

void RecordReview::variationForward()
{
    if (m_variation == 0)
        return;
    const int length = int(annotationAt(m_position).variations[m_variation - 1].size());
    // The step is capped at the variation's length: at step 3 of a 3-move line it stays 3.
    m_variationStep = std::min(m_variationStep + 1, length);
    rebuild();
}

void RecordReview::variationBack()
{
    if (m_variation == 0)
        return;
    // Step 0 shows the position without variation moves while the variation stays selected.
    m_variationStep = std::max(m_variationStep - 1, 0);
    rebuild();
}

void RecordReview::toggleFlip()
{
    m_flipped = !m_flipped;
    rebuild();
}

// Returns whether the key was used. Escape closes the editor first, then leaves a variation, and
// otherwise is not consumed.
bool RecordReview::key(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Right: forward(); return true;
    case Qt::Key_Left: back(); return true;
    case Qt::Key_PageDown: forwardTen(); return true;
    case Qt::Key_PageUp: backTen(); return true;
    case Qt::Key_Home: toStart(); return true;
    case Qt::Key_End: toEnd(); return true;
    case Qt::Key_Escape:
        if (m_editor.isOpen()) {
            cancelAnnotating();
            return true;
        }
        if (m_variation > 0) {
            showVariation(0);
            return true;
        }
        return false;
    default: return false;
    }
}

void RecordReview::startAnnotating()
{
    if (!canAnnotate())
        return;
    m_variation = 0;
    m_variationStep = 0;
    // The editor starts from a copy of the current annotation, so nothing changes until `confirm`.
    m_editor.open(annotationAt(m_position), nextColourAt(m_position));
    rebuild();
}

void RecordReview::chooseTool(AnnotationEditor::Tool tool)
{
    if (!m_editor.isOpen())
        return;
    m_editor.choose(tool);
    rebuild();
}

void RecordReview::setComment(const QString &text)
{
    // No `rebuild` is needed because a comment does not change the board.
    if (m_editor.isOpen())
        m_editor.setComment(text);
}

void RecordReview::clickPoint(BoardPoint p)
{
    if (!m_editor.isOpen() || !p.isOn(boardSize()))
        return;
    // Occupancy is tested on the board as shown, before the point is turned back into record
    // coordinates for the draft.
    const bool occupied = m_board.stoneAt(p).has_value();
    if (m_flipped)
        p = TurnedPoint(p, boardSize());
    if (m_editor.click(p, occupied))
        rebuild();
}

void RecordReview::deletePart()
{
    if (!m_editor.isOpen())
        return;
    ReviewAnnotation draft = m_editor.draft();
    // `None` and `Delete` clear the whole draft, `Mark` clears the marks and `Comment` the
    // comment, and a variation tool clears only its own variation.
    switch (m_editor.tool()) {
    case AnnotationEditor::Tool::Mark: draft.marks.clear(); break;
    case AnnotationEditor::Tool::Comment: draft.comment.clear(); break;
    case AnnotationEditor::Tool::None:
    case AnnotationEditor::Tool::Delete: draft = {}; break;
    default: draft.variations[m_editor.variation()].clear(); break;
    }
    const auto tool = m_editor.tool();
    // Reopening resets the tool to `None`, so the tool is saved beforehand and chosen again.
    m_editor.open(draft, nextColourAt(m_position));
    m_editor.choose(tool);
    rebuild();
}

void RecordReview::confirm()
{
    if (!m_editor.isOpen())
        return;
    ReviewAnnotation &a = annotationAt(m_position);
    // Nothing is marked dirty when the draft equals the stored annotation.
    if (!(a == m_editor.draft())) {
        // The SGF tree is updated only when it exists and has a node for this position; it
        // receives both the old and the new annotation before the old one is overwritten.
        if (m_game && m_position < m_places.nodes.size())
            PutAnnotationInSgf(&*m_game, m_places.nodes[m_position], &m_places.branches[m_position], a,
                               m_editor.draft());
        a = m_editor.draft();
        m_dirty = true;
    }
    m_editor.close();
    showAnnotation(false);
    rebuild();
}

void RecordReview::cancelAnnotating()
{
    m_editor.close();
    rebuild();
}

bool RecordReview::leave()
{
    // Holding a button cannot keep stepping after the window is left.
    m_repeat->stop();
    bool ok = true;
    // Nothing is written unless there are confirmed changes and a path.
    if (m_dirty && !m_path.isEmpty()) {
        if (m_game) {
            const QString backup = m_path + QStringLiteral(".bak");
            // The backup is made only when none exists, so the first backup is never overwritten.
            if (!m_ports.files.exists(backup))
                QFile::copy(m_path, backup);
            ok = m_ports.files.writeBytes(m_path, WriteSgfTree(*m_game));
        } else {
            // Without an SGF tree, the record is written back in its own format.
            ok = m_ports.files.writeAll(m_path, FormatOwnRecord(WriteReviewRecord(m_record)));
        }
        // On failure `m_dirty` stays set, `informed` is emitted, and false is returned.
        if (ok)
            m_dirty = false;
        else
            emit informed(kWriteFailed);
    }
    return ok;
}

} // namespace kobanza
