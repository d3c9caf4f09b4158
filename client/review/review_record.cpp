/*
 * Reads and writes the annotations stored in an own-format record, and maps them to and from an
 * SGF game tree. An annotation is one string: marks, then an optional comment, then up to three
 * variation diagrams; ParseAnnotation and FormatAnnotation convert between this string and
 * ReviewAnnotation. ReadReviewRecord takes the start annotation from the komi code and one
 * annotation from each move line, keeping each move's line index so WriteReviewRecord writes back
 * to the same place. AnnotateFromSgf fills a record from a game's main line and records the nodes
 * it used, which PutAnnotationInSgf later edits. The remaining functions turn header fields into
 * display text.
 */
#include "review/review_record.h"

#include <algorithm>

namespace kobanza {

namespace {

// Length of one move entry, in a record line or in a variation; a line's annotation follows its
// entry.
constexpr int kMoveEntryLength = 5;

// Decodes a mark's four-character point code. A pass or a point off the board gives nothing.
std::optional<BoardPoint> markPoint(QStringView code, int boardSize)
{
    const auto m = DecodePointCode(code, StoneColour::Black, boardSize);
    if (!m || m->isPass() || !m->point.isOn(boardSize))
        return std::nullopt;
    return m->point;
}

// Stores the reason when the caller asked for one and returns false, so callers can return its
// result directly.
bool fail(QString *damage, const QString &why)
{
    if (damage)
        *damage = why;
    return false;
}

} // namespace

bool ReviewAnnotation::isEmpty() const
{
    return marks.isEmpty() && comment.isEmpty() && !hasVariations();
}

bool ReviewAnnotation::hasVariations() const
{
    return std::any_of(variations.begin(), variations.end(), [](const QList<Move> &v) { return !v.isEmpty(); });
}

// Reads marks (M, the mark character, then a four-character point code), then an optional comment
// after C, then variations tagged H1, H2 and H3 in that order, each followed by whole move
// entries. For example, with MA plus a code, then Cnice, then H2 plus two entries: at moves to 6,
// the comment runs up to the H2 tag, and the 10-character body gives two moves of variation 1.
// *out is written only on success.
bool ParseAnnotation(QStringView text, int boardSize, ReviewAnnotation *out, QString *damage)
{
    ReviewAnnotation a;
    qsizetype at = 0;
    while (at < text.size() && text[at] == u'M') {
        if (at + 6 > text.size())
            return fail(damage, QStringLiteral("記号が途中で切れています"));
        const auto p = markPoint(text.sliced(at + 2, 4), boardSize);
        if (!p)
            return fail(damage, QStringLiteral("記号の位置が読めません"));
        a.marks.append({text[at + 1], *p});
        at += 6;
    }
    // Where each variation tag stands; the comment and every part end at
    // the next tag present. The tags are looked for after the marks: a
    // mark "H" on a point code starting with 1 would read as one.
    std::array<qsizetype, 3> tags{};
    for (int i = 0; i < 3; ++i)
        tags[i] = text.indexOf(QStringLiteral("H%1").arg(i + 1), at);
    // indexOf gives each tag's first place after the marks, or -1 when the tag is absent. Only
    // tags at or after from can end a part, so absent tags never do.
    const auto nextTag = [&](qsizetype from) {
        qsizetype end = text.size();
        for (qsizetype t : tags)
            if (t >= from && t < end)
                end = t;
        return end;
    };
    // The comment takes everything up to the next tag. FormatAnnotation widens any tag text inside
    // a comment, so the comment is not cut there.
    if (at < text.size() && text[at] == u'C') {
        const qsizetype end = nextTag(at + 1);
        a.comment = text.sliced(at + 1, end - at - 1).toString();
        at = end;
    }
    int lastVariation = -1;
    while (at < text.size()) {
        // The position must be the first place of a tag for a later variation than the last one
        // read. In H2…H1…, H2 reads as v 1 and then H1 as v 0, which is not above 1, so parsing
        // fails; stray text gives v 3 and fails too.
        const int v = int(std::find(tags.begin(), tags.end(), at) - tags.begin());
        if (v >= 3 || v <= lastVariation)
            return fail(damage, QStringLiteral("変化図の前に読めない文字があります"));
        lastVariation = v;
        const qsizetype end = nextTag(at + 2);
        QStringView body = text.sliced(at + 2, end - at - 2);
        // Every move is five characters, so a 12-character body fails.
        if (body.size() % kMoveEntryLength != 0)
            return fail(damage, QStringLiteral("変化図が途中で切れています"));
        for (qsizetype i = 0; i < body.size(); i += kMoveEntryLength) {
            const auto m = ParseMoveEntry(body.sliced(i, kMoveEntryLength), boardSize);
            // Passes and points off the board are refused in variations as well.
            if (!m || m->isPass() || !m->point.isOn(boardSize))
                return fail(damage, QStringLiteral("変化図の手が読めません"));
            a.variations[v].append(*m);
        }
        at = end;
    }
    if (out)
        *out = std::move(a);
    return true;
}

// The inverse of ParseAnnotation: an empty annotation gives an empty string.
QString FormatAnnotation(const ReviewAnnotation &a, int boardSize)
{
    QString text;
    for (const ReviewMark &m : a.marks)
        text += u'M' + QString(m.text) + RecordPointCode(m.point, boardSize);
    if (!a.comment.isEmpty()) {
        QString comment = a.comment;
        // H1 to H3 inside a comment become a full-width Ｈ followed by the digit, so reading the
        // text back does not take them for variation tags.
        for (const char16_t *tag : {u"H1", u"H2", u"H3"})
            comment.replace(QString::fromUtf16(tag), u'Ｈ' + QString::fromUtf16(tag + 1));
        // One entry is one line of the file.
        comment.replace(u'\r', u' ').replace(u'\n', u' ');
        text += u'C' + comment;
    }
    // Empty variations get no tag, so the tags come out in the increasing order ParseAnnotation
    // requires.
    for (int v = 0; v < 3; ++v) {
        if (a.variations[v].isEmpty())
            continue;
        text += QStringLiteral("H%1").arg(v + 1);
        for (const Move &m : a.variations[v])
            text += RecordMoveEntry(m, boardSize);
    }
    return text;
}

// True when the start or any move carries marks, a comment or a variation.
bool ReviewRecord::hasAnnotations() const
{
    return !start.isEmpty()
        || std::any_of(moves.begin(), moves.end(), [](const ReviewMove &m) { return !m.annotation.isEmpty(); });
}

ReviewRecord ReadReviewRecord(const OwnRecord &record, int boardSize)
{
    ReviewRecord r;
    r.file = record;
    // A board size that IsBoardSize rejects falls back to 19.
    r.boardSize = IsBoardSize(boardSize) ? boardSize : 19;
    QString why;
    // The komi code's first three characters are the komi; anything after them is the start
    // annotation. If that cannot be read, no moves are read at all.
    if (record.komiCode.size() > 3 && !ParseAnnotation(QStringView(record.komiCode).sliced(3), r.boardSize, &r.start, &why)) {
        r.damage = QStringLiteral("開始局面の注釈が読めません（%1）。着手は表示しません。").arg(why);
        return r;
    }
    for (int i = 0; i < record.entries.size(); ++i) {
        const QString &line = record.entries[i];
        // Only lines of at least five characters that start with K or S are read as moves. Other
        // lines, unreadable entries and passes are skipped, so move numbers count placed stones
        // only.
        if (line.size() < kMoveEntryLength || (line[0] != u'K' && line[0] != u'S'))
            continue;
        const auto m = ParseMoveEntry(QStringView(line).first(kMoveEntryLength), r.boardSize);
        if (!m || m->isPass())
            continue;
        // The line index is kept so the annotation is written back into the same line.
        ReviewMove move{*m, i, {}};
        if (!ParseAnnotation(QStringView(line).sliced(kMoveEntryLength), r.boardSize, &move.annotation, &why)) {
            // The moves read so far are kept. If the third move's annotation fails, the message
            // names move 3 and says that two moves are shown.
            r.damage = QStringLiteral("%1手目の注釈が読めません（%2）。%3手目までを表示します。")
                           .arg(r.moves.size() + 1).arg(why).arg(r.moves.size());
            return r;
        }
        r.moves.append(std::move(move));
    }
    return r;
}

OwnRecord WriteReviewRecord(const ReviewRecord &record)
{
    // Lines without a move, and the first five characters of each move line, are copied as they
    // were read.
    OwnRecord out = record.file;
    out.komiCode = out.komiCode.left(3) + FormatAnnotation(record.start, record.boardSize);
    for (const ReviewMove &m : record.moves)
        out.entries[m.entryIndex] = out.entries[m.entryIndex].left(kMoveEntryLength)
            + FormatAnnotation(m.annotation, record.boardSize);
    return out;
}

namespace {

// The order matters: a shape's index in SgfMark::Shape picks its character here, and
// PutAnnotationInSgf maps the character back by the same index.
constexpr char16_t kShapes[] = {u'×', u'△', u'□', u'○'};

// Builds one node's annotation from its comment, the first character of each label and each shape
// mark's kShapes character. Up to three variations come from the children after the first; each
// follows first children to the end and keeps only on-board, non-pass moves. A branch with no such
// moves takes no slot. For children [5, 9, 12] where 9 yields no moves, variation 0 comes from 12,
// and branches gets 12 in slot 0 and -1 elsewhere.
ReviewAnnotation annotationOfNode(const SgfGame &game, int index, std::array<int, 3> *branches)
{
    branches->fill(-1);
    ReviewAnnotation a;
    const SgfNode &node = game.nodes[index];
    a.comment = node.comment;
    for (const SgfLabel &l : node.labels)
        if (!l.text.isEmpty() && l.point.isOn(game.boardSize))
            a.marks.append({l.text[0], l.point});
    for (const SgfMark &m : node.marks) {
        if (m.point.isOn(game.boardSize))
            a.marks.append({QChar(kShapes[int(m.shape)]), m.point});
    }
    int v = 0;
    for (int i = 1; i < node.children.size() && v < 3; ++i) {
        QList<Move> line;
        for (int at = node.children[i]; at >= 0;) {
            const SgfNode &n = game.nodes[at];
            if (n.move && !n.move->isPass() && n.move->point.isOn(game.boardSize))
                line.append(*n.move);
            at = n.children.isEmpty() ? -1 : n.children.first();
        }
        if (!line.isEmpty()) {
            (*branches)[v] = node.children[i];
            a.variations[v++] = line;
        }
    }
    return a;
}

} // namespace

// Pairs each non-pass main-line move with the record's moves in order. places.nodes[0] is the
// parent of the first move's node (node 0 when there are no moves) and holds the start annotation;
// nodes[k + 1] is move k's node. The loop stops once every record move has a node, and branches
// runs parallel to nodes.
SgfPlaces AnnotateFromSgf(ReviewRecord *record, const SgfGame &game)
{
    SgfPlaces places;
    if (game.nodes.isEmpty())
        return places;
    const SgfMainLine line = MainLineOf(game);
    // A first move's node with no parent (-1) gives node 0.
    const int first = line.moveNodes.isEmpty() ? 0 : std::max(0, game.nodes[line.moveNodes.first()].parent);
    places.nodes << first;
    places.branches.append(std::array<int, 3>{-1, -1, -1});
    record->start = annotationOfNode(game, first, &places.branches.last());
    for (int i = 0; i < line.moves.size() && places.nodes.size() <= record->moves.size(); ++i) {
        if (line.moves[i].isPass())
            continue;
        places.nodes << line.moveNodes[i];
        places.branches.append(std::array<int, 3>{-1, -1, -1});
        record->moves[places.nodes.size() - 2].annotation = annotationOfNode(game, line.moveNodes[i], &places.branches.last());
    }
    return places;
}

// Replaces the node's comment, labels and marks with after's. Only the variations that differ from
// before are rewritten, using branches to find each variation's current child, and branches is
// updated to the new child or -1.
void PutAnnotationInSgf(SgfGame *game, int index, std::array<int, 3> *branches, const ReviewAnnotation &before,
                        const ReviewAnnotation &after)
{
    if (index < 0 || index >= game->nodes.size())
        return;
    {
        SgfNode &node = game->nodes[index];
        node.comment = after.comment;
        node.labels.clear();
        node.marks.clear();
        for (const ReviewMark &m : after.marks) {
            // Characters found in kShapes go back as shape marks; any other character becomes a
            // one-character label.
            const char16_t *shape = std::find(std::begin(kShapes), std::end(kShapes), m.text.unicode());
            if (shape != std::end(kShapes))
                node.marks.append({SgfMark::Shape(shape - std::begin(kShapes)), m.point});
            else
                node.labels.append({m.point, QString(m.text)});
        }
    }
    // Appends the moves as new nodes, each one the child of the one before. The first node only
    // gets index as its parent and is returned (or -1 for no moves), so the caller places it among
    // index's children.
    const auto chain = [game](int parent, const QList<Move> &moves) {
        int first = -1;
        for (const Move &m : moves) {
            SgfNode n;
            n.move = m;
            n.parent = parent;
            const int at = int(game->nodes.size());
            game->nodes << n;
            if (first < 0)
                first = at;
            else
                game->nodes[parent].children << at;
            parent = at;
        }
        return first;
    };
    for (int v = 0; v < 3; ++v) {
        if (after.variations[v] == before.variations[v])
            continue;
        const int old = (*branches)[v];
        const int fresh = after.variations[v].isEmpty() ? -1 : chain(index, after.variations[v]);
        QList<int> &kids = game->nodes[index].children; // taken after the nodes grew
        const qsizetype at = old >= 0 ? kids.indexOf(old) : -1;
        // An existing branch is replaced in its own place among the children, or removed when the
        // variation is now empty; a new branch is added at the end.
        if (at >= 0 && fresh >= 0)
            kids[at] = fresh;
        else if (at >= 0)
            kids.removeAt(at);
        else if (fresh >= 0) {
            // A branch is never the first child: that one goes on with the
            // game. The last move of the game gets an empty one first.
            if (kids.isEmpty()) {
                SgfNode empty;
                empty.parent = index;
                game->nodes << empty;
                // Reached through game->nodes again, because appending the empty node may have
                // moved the children list that kids referred to.
                game->nodes[index].children << int(game->nodes.size() - 1);
            }
            game->nodes[index].children << fresh;
        }
        (*branches)[v] = fresh;
    }
}

// Keeps the first line up to its first < or >. For example, abc<d> gives abc, and a line with
// neither is kept whole.
QString ReviewDateText(const QString &firstLine)
{
    qsizetype cut = firstLine.size();
    for (QChar c : {u'<', u'>'}) {
        const qsizetype at = firstLine.indexOf(c);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return firstLine.left(cut);
}

QString ReviewHandicapText(const QString &handicapText)
{
    // The two three-stone forms marked (K) and (S) are shown the same way, without the mark; any
    // other text is shown as stored.
    const bool three = handicapText == QStringLiteral("３子局(K)") || handicapText == QStringLiteral("３子局(S)");
    return QStringLiteral("手合い：") + (three ? QStringLiteral("３子局") : handicapText);
}

// Uses the first three characters. K00 has its own text. K or S, then a digit from 0 to 6, then 5
// picks 黒 or 白 and the kWide entry for that digit, so S65 gives 白 with ６目半. Anything else is shown
// as it is.
QString ReviewKomiText(const QString &komiCode)
{
    static const char16_t *const kWide[] = {u"半目", u"１目半", u"２目半", u"３目半", u"４目半", u"５目半", u"６目半"};
    const QString code = komiCode.left(3);
    if (code == QStringLiteral("K00"))
        return QStringLiteral("コ　ミ：なし（ジゴ白勝ち）");
    if (code.size() == 3 && (code[0] == u'K' || code[0] == u'S') && code[2] == u'5' && code[1] >= u'0' && code[1] <= u'6')
        return QStringLiteral("コ　ミ：") + (code[0] == u'K' ? u'黒' : u'白')
            + QString::fromUtf16(kWide[code[1].unicode() - u'0']) + QStringLiteral("コミ出し");
    return QStringLiteral("コ　ミ：") + code;
}

} // namespace kobanza
