/*
 * Turns an SGF game tree back into file text. WriteSgfTree writes the root's game information,
 * then walks the tree depth first using an explicit stack. The helpers build each node's text: its
 * move, set-up stones, comment, labels and marks. Every property value goes through escaped, and
 * every board point goes through point.
 */
#include "review/sgf_tree_writer.h"

#include <QList>
#include <utility>

namespace kobanza {

namespace {

QString escaped(QString text)
{
    // Backslashes are doubled before "]" is escaped; the other order would double the backslash
    // just added in front of each "]".
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u']', QStringLiteral("\\]"));
    return text;
}

QString point(BoardPoint p)
{
    // Points count from 1, so x 3, y 4 becomes "cd".
    return QString(QChar(u'a' + p.x - 1)) + QChar(u'a' + p.y - 1);
}

void property(QString &out, const char *id, const QString &value)
{
    // An empty value writes no property at all, so unset game information leaves no trace.
    if (!value.isEmpty())
        out += QLatin1String(id) + u'[' + escaped(value) + u']';
}

void points(QString &out, const char *id, const QList<BoardPoint> &list)
{
    // One id is followed by all its points, as in AB[aa][bb]; an empty list writes nothing.
    if (list.isEmpty())
        return;
    out += QLatin1String(id);
    for (const BoardPoint &p : list)
        out += u'[' + point(p) + u']';
}

QString nodeText(const SgfNode &node)
{
    QString out = QStringLiteral(";");
    if (node.move)
        out += (node.move->colour == StoneColour::Black ? QStringLiteral("B[") : QStringLiteral("W["))
            + (node.move->isPass() ? QString() : point(node.move->point)) + u']';
    points(out, "AB", node.addBlack);
    points(out, "AW", node.addWhite);
    points(out, "AE", node.addEmpty);
    property(out, "C", node.comment);
    if (!node.labels.isEmpty()) {
        out += QStringLiteral("LB");
        for (const SgfLabel &l : node.labels)
            out += u'[' + point(l.point) + u':' + escaped(l.text) + u']';
    }
    // Only mark shapes 0 to 3 are written, grouped by shape in this order of ids.
    static const char *const kIds[] = {"MA", "TR", "SQ", "CR"};
    for (int shape = 0; shape < 4; ++shape) {
        QList<BoardPoint> at;
        for (const SgfMark &m : node.marks)
            if (int(m.shape) == shape)
                at << m.point;
        points(out, kIds[shape], at);
    }
    return out;
}

} // namespace

QByteArray WriteSgfTree(const SgfGame &game)
{
    // With no nodes there is no board size to give, so only the fixed header is written.
    if (game.nodes.isEmpty())
        return "(;FF[4]GM[1]CA[UTF-8])\n";
    QString out = QStringLiteral("(;FF[4]GM[1]CA[UTF-8]SZ[%1]").arg(game.boardSize);
    property(out, "GN", game.gameName);
    property(out, "DT", game.date);
    property(out, "PC", game.place);
    property(out, "PB", game.blackName);
    property(out, "BR", game.blackRank);
    property(out, "PW", game.whiteName);
    property(out, "WR", game.whiteRank);
    property(out, "KM", game.komi);
    if (game.handicap > 0)
        property(out, "HA", QString::number(game.handicap));
    property(out, "RE", game.result);
    out += nodeText(game.nodes[0]).mid(1); // the root's own ";" is written above
    // Depth first without recursion: each entry is a node to write, or a
    // closing parenthesis (-1).
    QList<int> stack;
    const auto pushChildren = [&](const SgfNode &node) {
        // A single child continues the same sequence without parentheses; only a fork opens
        // branches.
        if (node.children.size() == 1) {
            stack << node.children.first();
            return;
        }
        // Children are pushed last to first so the first one is popped first. Each branch's -1
        // goes below its start, so the ")" comes out only after the whole subtree. For example,
        // child 5 is stored as -7.
        for (qsizetype i = node.children.size() - 1; i >= 0; --i)
            stack << -1 << -(node.children[i] + 2); // "(" + the branch + ")"
    };
    pushChildren(game.nodes[0]);
    while (!stack.isEmpty()) {
        const int top = stack.takeLast();
        if (top == -1) {
            out += u')';
            continue;
        }
        int index = top;
        if (top <= -2) {
            out += u'\n' + QStringLiteral("(");
            // -7 gives back node 5.
            index = -top - 2;
        }
        // An index outside the node list is skipped, so a dangling child writes nothing beyond a
        // "(" already emitted.
        if (index < 0 || index >= game.nodes.size())
            continue;
        out += nodeText(game.nodes[index]);
        pushChildren(game.nodes[index]);
    }
    out += QStringLiteral(")\n");
    return out.toUtf8();
}

} // namespace kobanza
