/*
 * Reads the first game of an SGF file into a tree of nodes, judging its character set from the
 * bytes and any CA property. The Parser walks the raw bytes and yields each node's properties;
 * ReadSgf links nodes through parent and child indices, takes board size and game info from the
 * root, and lets fillNode turn moves, setup stones, comments, labels and marks into node fields.
 * Damage stops reading but keeps the nodes read so far and records where it stopped. MainLineOf,
 * PlayOut and BoardDiagram then follow the first child of each node.
 */
#include "records/sgf_reader.h"

#include "rules/board.h"
#include "wire/handicap_stones.h"
#include "wire/cp932.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kobanza {

namespace {

enum class Charset { Utf8, Cp932, EucJp, Latin1 };

QString charsetName(Charset c)
{
    switch (c) {
    case Charset::Utf8: return QStringLiteral("UTF-8");
    case Charset::Cp932: return QStringLiteral("Shift_JIS");
    case Charset::EucJp: return QStringLiteral("EUC-JP");
    case Charset::Latin1: return QStringLiteral("ISO-8859-1");
    }
    return {};
}

std::optional<Charset> charsetOf(QString name)
{
    // Case, '-' and '_' are ignored: "Shift_JIS" becomes "shiftjis", "ISO-8859-1" becomes
    // "iso88591". An unknown name gives nothing, so ReadSgf keeps its guess.
    name = name.trimmed().toLower().remove(u'-').remove(u'_');
    if (name == u"utf8")
        return Charset::Utf8;
    if (name == u"shiftjis" || name == u"sjis" || name == u"cp932" || name == u"windows31j" || name == u"ms932"
        || name == u"xsjis" || name == u"mskanji")
        return Charset::Cp932;
    if (name == u"eucjp" || name == u"xeucjp")
        return Charset::EucJp;
    if (name == u"iso88591" || name == u"latin1" || name == u"iso885915" || name == u"usascii" || name == u"ascii"
        || name == u"windows1252" || name == u"cp1252")
        return Charset::Latin1;
    return std::nullopt;
}

bool isUtf8(const QByteArray &bytes)
{
    // The whole file is decoded only to see whether the decoder reports an error; pure ASCII
    // passes as UTF-8.
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The CA property of the file, as bytes say it (its value is plain ASCII).
std::optional<QString> declaredCharset(const QByteArray &bytes)
{
    // "CA" must not follow a letter, so a longer identifier ending in CA is not taken; the bytes
    // are searched as Latin-1 so every byte stays one character, and the first match wins.
    static const QRegularExpression ca(QStringLiteral("(?<![A-Za-z])CA\\s*\\[([^\\]]*)\\]"));
    const auto m = ca.match(QString::fromLatin1(bytes));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

bool isCp932Lead(unsigned char b)
{
    // Lead bytes of a two-byte CP932 character; the Parser uses them to keep a character's second
    // byte with its first.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// EUC-JP through CP932: the JIS X 0208 row and cell of a two-byte
// character give its Shift_JIS bytes; half-width katakana (0x8E xx) are
// single bytes there. The supplementary plane (0x8F) has no CP932 form.
QString decodeEucJp(const QByteArray &bytes)
{
    QByteArray sjis;
    sjis.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // ASCII bytes are the same in both encodings.
        if (b < 0x80) {
            sjis += char(b);
        } else if (b == 0x8E && i + 1 < bytes.size()) {
            // The single byte after 0x8E is copied as it stands.
            sjis += bytes[++i];
        } else if (b == 0x8F) {
            // Together with the loop's own step this skips the 0x8F byte and the two bytes after
            // it.
            i += 2;
            sjis += "\x81\x45"; // a middle dot for what CP932 cannot show
        } else if (b >= 0xA1 && b <= 0xFE && i + 1 < bytes.size()) {
            // Row and cell to Shift_JIS: A1 A1 gives j1 = j2 = 0x21, so s1 = 0x81; j1 is odd, so
            // s2 = 0x21 + 0x1F = 0x40, giving 81 40.
            const int j1 = b - 0x80;
            const int j2 = static_cast<unsigned char>(bytes[++i]) - 0x80;
            int s1 = ((j1 - 0x21) >> 1) + 0x81;
            if (s1 > 0x9F)
                s1 += 0x40;
            int s2;
            if (j1 & 1) {
                s2 = j2 + 0x1F;
                if (s2 >= 0x7F)
                    ++s2;
            } else {
                s2 = j2 + 0x7E;
            }
            sjis += char(s1);
            sjis += char(s2);
        } else {
            // Any other byte, or a lead byte with nothing after it, becomes '?'.
            sjis += '?';
        }
    }
    return cp932::decode(sjis);
}

QString decodeText(const QByteArray &bytes, Charset c)
{
    switch (c) {
    case Charset::Utf8: return QString::fromUtf8(bytes);
    case Charset::Cp932: return cp932::decode(bytes);
    case Charset::EucJp: return decodeEucJp(bytes);
    case Charset::Latin1: return QString::fromLatin1(bytes);
    }
    return {};
}

struct Property {
    QByteArray id;
    // Identifiers hold only the capital letters read; values stay undecoded bytes until a caller
    // decodes them with the file's charset.
    QList<QByteArray> values; // raw, escapes resolved, soft line breaks removed
};

class Parser {
public:
    // The parser keeps a reference to the bytes, so they must outlive it. Two-byte reading is on
    // only for CP932, whose second bytes can equal ']' or '\\' and must not end or escape a value.
    Parser(const QByteArray &bytes, Charset charset) : m_s(bytes), m_multiByte(charset == Charset::Cp932) {}

    qsizetype pos() const { return m_i; }
    bool atEnd() const { return m_i >= m_s.size(); }
    // Callers check atEnd first; peek has no end check of its own.
    char peek() const { return m_s[m_i]; }
    void skip() { ++m_i; }
    void skipSpace()
    {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
            ++m_i;
    }

    // Reads the properties of a node after its ";". False when the file
    // breaks off or is damaged inside the node.
    bool readProperties(QList<Property> &out)
    {
        for (;;) {
            skipSpace();
            if (atEnd())
                return true; // the caller sees the missing ")"
            const char c = peek();
            // Any non-letter, such as ';', '(' or ')', ends the node and is left for the caller.
            if (!std::isalpha(static_cast<unsigned char>(c)))
                return true;
            Property p;
            // Old files spell identifiers with lower-case letters in
            // between ("AddBlack"): only the capitals count.
            while (!atEnd() && std::isalpha(static_cast<unsigned char>(peek()))) {
                // Only the capitals are kept, so "AddBlack" becomes "AB".
                if (std::isupper(static_cast<unsigned char>(peek())))
                    p.id += peek();
                ++m_i;
            }
            skipSpace();
            // An identifier with no '[' after it counts as damage.
            if (atEnd() || peek() != '[')
                return false;
            while (!atEnd() && peek() == '[') {
                QByteArray v;
                if (!readValue(v))
                    return false;
                p.values << v;
                skipSpace();
            }
            // An identifier of only lower-case letters is read with its values and then dropped.
            if (!p.id.isEmpty())
                out << p;
        }
    }

private:
    bool readValue(QByteArray &out)
    {
        ++m_i; // '['
        while (!atEnd()) {
            const auto b = static_cast<unsigned char>(peek());
            if (b == ']') {
                ++m_i;
                return true;
            }
            if (b == '\\') {
                // The backslash is skipped and the next character is taken literally below, so
                // "\]" yields "]" and does not end the value.
                ++m_i;
                if (atEnd())
                    return false;
                const char n = peek();
                if (n == '\n' || n == '\r') {
                    // A soft line break: gone, with its partner of CR LF or LF CR.
                    ++m_i;
                    // A CR LF or LF CR pair goes as one break; two LFs in a row do not pair, so
                    // the second stays.
                    if (!atEnd() && (peek() == '\n' || peek() == '\r') && peek() != n)
                        ++m_i;
                    continue;
                }
            }
            // A CP932 lead byte takes its second byte with it unchecked.
            if (m_multiByte && isCp932Lead(static_cast<unsigned char>(peek())) && m_i + 1 < m_s.size()) {
                out += peek();
                ++m_i;
            }
            out += peek();
            ++m_i;
        }
        // A value cut off by the end of the file, with no closing ']', counts as damage.
        return false;
    }

    const QByteArray &m_s;
    bool m_multiByte;
    qsizetype m_i = 0;
};

std::optional<BoardPoint> pointOf(const QByteArray &v, int size)
{
    if (v.size() != 2)
        return std::nullopt;
    const auto coord = [](char c) {
        // Letters give coordinates: 'a' to 'z' are 1 to 26, 'A' to 'Z' are 27 to 52, so "dd" is
        // (4, 4); any other character gives 0.
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 27;
        return 0;
    };
    const BoardPoint p{coord(v[0]), coord(v[1])};
    if (!p.isOn(size))
        return std::nullopt;
    return p;
}

// A point list value: a point or, from FF[4] on, a rectangle "aa:cc".
QList<BoardPoint> pointsOf(const QList<QByteArray> &values, int size)
{
    QList<BoardPoint> out;
    for (const QByteArray &v : values) {
        const QByteArray t = v.trimmed();
        const qsizetype colon = t.indexOf(':');
        if (colon < 0) {
            if (auto p = pointOf(t, size))
                out << *p;
            continue;
        }
        // Corners may come in either order: "aa:bc" covers x 1 to 2 and y 1 to 3, six points. A
        // point or corner that is not on the board is dropped silently.
        const auto a = pointOf(t.left(colon), size), b = pointOf(t.mid(colon + 1), size);
        if (!a || !b)
            continue;
        for (int y = std::min(a->y, b->y); y <= std::max(a->y, b->y); ++y)
            for (int x = std::min(a->x, b->x); x <= std::max(a->x, b->x); ++x)
                out << BoardPoint{x, y};
    }
    return out;
}

QString simpleText(const QByteArray &v, Charset c)
{
    QString t = decodeText(v, c);
    // For one-line fields: each line break becomes a space and the ends are trimmed.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return t.trimmed();
}

QString text(const QByteArray &v, Charset c)
{
    // For comments: line breaks are kept, with CR LF, LF CR and lone CR all becoming LF.
    QString t = decodeText(v, c);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

const QList<QByteArray> *valuesOf(const QList<Property> &props, const char *id)
{
    // Only the first property with the identifier counts; nullptr when none has it.
    for (const Property &p : props)
        if (p.id == id)
            return &p.values;
    return nullptr;
}

QByteArray firstValue(const QList<Property> &props, const char *id)
{
    const auto *v = valuesOf(props, id);
    return v && !v->isEmpty() ? v->first() : QByteArray();
}

void takeRootInfo(const QList<Property> &props, Charset c, SgfGame &g)
{
    // A missing property gives an empty text; a non-numeric HA reads as 0.
    const auto get = [&](const char *id) { return simpleText(firstValue(props, id), c); };
    g.blackName = get("PB");
    g.whiteName = get("PW");
    g.blackRank = get("BR");
    g.whiteRank = get("WR");
    g.komi = get("KM");
    g.handicap = get("HA").toInt();
    g.result = get("RE");
    g.date = get("DT");
    g.gameName = get("GN");
    g.place = get("PC");
    // FF outside 1 to 4 leaves the file format at its default.
    if (const int ff = get("FF").toInt(); ff >= 1 && ff <= 4)
        g.fileFormat = ff;
}

enum class NodeRead { Ok, BadMove };

NodeRead fillNode(const QList<Property> &props, const SgfGame &g, Charset c, SgfNode &node)
{
    // Points are checked against the game's size, so SZ must already be read; ReadSgf reads the
    // root's SZ before filling the root node.
    const int size = g.boardSize;
    for (const Property &p : props) {
        const QByteArray &id = p.id;
        if (id == "B" || id == "W") {
            const StoneColour colour = id == "B" ? StoneColour::Black : StoneColour::White;
            // A B or W without values reads as an empty value, which is a pass.
            const QByteArray v = p.values.value(0).trimmed();
            // "tt" was the pass before FF[4], and still is on small boards.
            if (v.isEmpty() || (v == "tt" && size <= 19)) {
                node.move = Move::pass(colour);
            } else if (auto pt = pointOf(v, size)) {
                node.move = Move::stone(colour, *pt);
            } else {
                // A move that is not a pass and not a point on the board stops reading; the node
                // is not added.
                return NodeRead::BadMove;
            }
        } else if (id == "AB") {
            node.addBlack << pointsOf(p.values, size);
        } else if (id == "AW") {
            node.addWhite << pointsOf(p.values, size);
        } else if (id == "AE") {
            node.addEmpty << pointsOf(p.values, size);
        } else if (id == "C") {
            // Several C properties in one node are appended together.
            node.comment += text(p.values.value(0), c);
        } else if (id == "LB") {
            for (const QByteArray &v : p.values) {
                const qsizetype colon = v.indexOf(':');
                if (colon < 0)
                    continue;
                if (auto pt = pointOf(v.left(colon).trimmed(), size))
                    node.labels << SgfLabel{*pt, simpleText(v.mid(colon + 1), c)};
            }
        } else if (id == "L") {
            // The old labels: the points get "a", "b", "c" ... in order.
            int letter = 0;
            for (const BoardPoint &pt : pointsOf(p.values, size))
                node.labels << SgfLabel{pt, QString(QChar(u'a' + (letter++ % 26)))};
        } else if (id == "MA" || id == "M" || id == "TR" || id == "SQ" || id == "SL" || id == "CR") {
            // TR, CR and SQ or SL have their shapes; MA and M both become a cross.
            const SgfMark::Shape shape = id == "TR"                  ? SgfMark::Shape::Triangle
                                         : id == "SQ" || id == "SL" ? SgfMark::Shape::Square
                                         : id == "CR"               ? SgfMark::Shape::Circle
                                                                    : SgfMark::Shape::Cross;
            for (const BoardPoint &pt : pointsOf(p.values, size))
                node.marks << SgfMark{shape, pt};
        }
    }
    return NodeRead::Ok;
}

// Old files give HA without its stones: they go where the club puts them
// (the third on black's far corner), unless the main line sets stones up
// itself before its first move.
void placeHandicapStones(SgfGame &game)
{
    // HA of 0 or 1 places nothing.
    if (game.handicap < 2)
        return;
    for (int i : game.mainLine()) {
        const SgfNode &n = game.nodes[i];
        // Any black setup on the main line before its first move means the file placed its own
        // stones.
        if (!n.addBlack.isEmpty())
            return;
        if (n.move)
            break;
    }
    // The stones go on the root node, which then holds no black setup of its own.
    game.nodes[0].addBlack = HandicapPoints(Handicap{game.handicap, true}, game.boardSize);
}

QString damageText(qsizetype offset, int moves)
{
    // Tells the user the byte offset where reading stopped and how many main-line moves were read
    // up to there.
    return QStringLiteral("棋譜ファイルが %1 バイト目から壊れているため、そこまで（%2手目まで）を読み込みました。")
        .arg(offset)
        .arg(moves);
}

} // namespace

QList<int> SgfGame::mainLine() const
{
    QList<int> line;
    // From the root, always follow the first child; empty when the game has no nodes.
    for (int i = nodes.isEmpty() ? -1 : 0; i >= 0; i = nodes[i].children.isEmpty() ? -1 : nodes[i].children.first())
        line << i;
    return line;
}

std::optional<SgfGame> ReadSgf(const QByteArray &bytes, QString *error)
{
    // The reason is stored only when a place for it was given.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Valid UTF-8 is taken as UTF-8, anything else as CP932; a CA the code recognizes overrides
    // the guess.
    Charset charset = isUtf8(bytes) ? Charset::Utf8 : Charset::Cp932;
    if (const auto declared = declaredCharset(bytes))
        charset = charsetOf(*declared).value_or(charset);

    Parser parser(bytes, charset);
    // The first game tree: its "(" followed by a node.
    while (!parser.atEnd() && parser.peek() != '(')
        parser.skip();
    if (parser.atEnd())
        return fail(QStringLiteral("SGFの棋譜が見つかりません。"));

    SgfGame game;
    game.charset = charsetName(charset);
    // Each '(' pushes the current node and ')' restores it. In "(;A(;B)(;C))" B and C both get A
    // as parent, and the last ')' empties the stack.
    QList<int> open; // the node each open "(" hangs its sequence from
    int current = -1;
    bool finished = false;
    for (;;) {
        parser.skipSpace();
        if (parser.atEnd())
            break;
        const qsizetype at = parser.pos();
        const char c = parser.peek();
        if (c == '(') {
            parser.skip();
            open << current;
        } else if (c == ')') {
            parser.skip();
            // A ')' with no open '(' ends reading.
            if (open.isEmpty())
                break;
            current = open.takeLast();
            // Closing the outermost '(' ends the game, so later games of a collection are ignored.
            if (open.isEmpty()) {
                finished = true;
                break; // only the first game of a collection
            }
        } else if (c == ';') {
            parser.skip();
            // A ';' outside any tree ends reading.
            if (open.isEmpty())
                break;
            QList<Property> props;
            if (!parser.readProperties(props)) {
                // The offset is the node's ';', so the damage report points at the node that
                // failed.
                game.stoppedAt = at;
                break;
            }
            // The first node read is the root: a GM other than 1 is refused, and SZ sets the board
            // size before any point is read.
            if (game.nodes.isEmpty()) {
                if (const QByteArray gm = firstValue(props, "GM").trimmed(); !gm.isEmpty() && gm != "1")
                    return fail(QStringLiteral("囲碁の棋譜ではありません（GM[%1]）。").arg(QString::fromLatin1(gm)));
                const QByteArray sz = firstValue(props, "SZ").trimmed();
                if (!sz.isEmpty()) {
                    const QList<QByteArray> sides = sz.split(':');
                    bool ok = false;
                    const int n = sides[0].trimmed().toInt(&ok);
                    // "19:19" is accepted; sides that differ are refused.
                    if (sides.size() == 2 && sides[1].trimmed().toInt() != n)
                        return fail(QStringLiteral("縦と横の線の数が違う碁盤（%1）の棋譜は開けません。")
                                        .arg(QString::fromLatin1(sz)));
                    // Only square boards of 9 to 21 lines open.
                    if (!ok || n < 9 || n > 21)
                        return fail(QStringLiteral("%1路の碁盤の棋譜は開けません。開けるのは9路から21路までの棋譜です。")
                                        .arg(QString::fromLatin1(sz)));
                    game.boardSize = n;
                }
                takeRootInfo(props, charset, game);
            }
            SgfNode node;
            node.parent = current;
            node.offset = at;
            if (fillNode(props, game, charset, node) != NodeRead::Ok) {
                game.stoppedAt = at;
                break;
            }
            const int index = int(game.nodes.size());
            // A new node becomes the last child of the current node, so the first child is the
            // first sequence written in the file.
            if (current >= 0)
                game.nodes[current].children << index;
            game.nodes << node;
            current = index;
        } else {
            parser.skip(); // stray text between nodes
        }
    }
    // Nothing read is refused; the message depends on whether damage stopped the read.
    if (game.nodes.isEmpty())
        return fail(game.stoppedAt >= 0 ? QStringLiteral("SGFの棋譜が %1 バイト目から壊れていて読めません。").arg(game.stoppedAt)
                                        : QStringLiteral("SGFの棋譜が見つかりません。"));
    // Placed before moves are counted, so the damage text and MainLineOf see the handicap setup.
    placeHandicapStones(game);
    // A file that ends before its closing ')' is reported as damaged at its last byte.
    if (!finished && game.stoppedAt < 0)
        game.stoppedAt = bytes.size();
    if (game.stoppedAt >= 0)
        game.damage = damageText(game.stoppedAt, int(MainLineOf(game).moves.size()));
    return game;
}

std::optional<SgfGame> ReadSgfFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("棋譜ファイルを開けません: ") + path + QStringLiteral(" (") + file.errorString() + u')';
        return std::nullopt;
    }
    return ReadSgf(file.readAll(), error);
}

SgfMainLine MainLineOf(const SgfGame &game)
{
    SgfMainLine line;
    for (int i : game.mainLine()) {
        const SgfNode &n = game.nodes[i];
        // Setup stones are gathered only until the first move; later setup nodes add only their
        // moves. AE clears a point, and AB or AW moves a point from the other colour without
        // duplicating it.
        if (line.moves.isEmpty()) {
            for (const BoardPoint &p : n.addEmpty) {
                line.black.removeAll(p);
                line.white.removeAll(p);
            }
            for (const BoardPoint &p : n.addBlack) {
                line.white.removeAll(p);
                if (!line.black.contains(p))
                    line.black << p;
            }
            for (const BoardPoint &p : n.addWhite) {
                line.black.removeAll(p);
                if (!line.white.contains(p))
                    line.white << p;
            }
        }
        if (n.move) {
            line.moves << *n.move;
            // moveNodes stays parallel to moves, giving the node index of each move.
            line.moveNodes << i;
        }
    }
    return line;
}

SgfPosition PlayOut(const SgfGame &game, int lastNode)
{
    SgfPosition pos;
    pos.boardSize = game.boardSize;
    rules::Board board(game.boardSize);
    const auto at = [](BoardPoint p) { return rules::Point{p.x, p.y}; };
    // Every node's setup is applied, even after moves. The main line is played up to and including
    // lastNode; a lastNode not on the main line plays the whole line.
    for (int i : game.mainLine()) {
        const SgfNode &n = game.nodes[i];
        for (const BoardPoint &p : n.addEmpty)
            board.setStone(at(p), rules::Colour::Empty);
        for (const BoardPoint &p : n.addBlack)
            board.setStone(at(p), rules::Colour::Black);
        for (const BoardPoint &p : n.addWhite)
            board.setStone(at(p), rules::Colour::White);
        if (n.move && n.move->isPass())
            board.pass();
        else if (n.move)
            board.playUnchecked(at(n.move->point),
                                n.move->colour == StoneColour::Black ? rules::Colour::Black : rules::Colour::White);
        if (i == lastNode)
            break;
    }
    pos.cells.reserve(game.boardSize * game.boardSize);
    // Cells go row by row from y = 1, so (x, y) sits at index (y - 1) * size + (x - 1): on 9 lines
    // (3, 2) is index 11.
    for (int y = 1; y <= game.boardSize; ++y)
        for (int x = 1; x <= game.boardSize; ++x) {
            const rules::Colour c = board.at({x, y});
            pos.cells << (c == rules::Colour::Black ? cell::Black : c == rules::Colour::White ? cell::White : cell::Empty);
        }
    pos.capturedBlack = board.captured(rules::Colour::Black);
    pos.capturedWhite = board.captured(rules::Colour::White);
    return pos;
}

// One text line per board row from y = 1 down: 'X' black, 'O' white, '.' empty, each row ended by
// '\n'.
QString BoardDiagram(const SgfPosition &position)
{
    QString out;
    for (int y = 1; y <= position.boardSize; ++y) {
        for (int x = 1; x <= position.boardSize; ++x) {
            const int c = position.cell({x, y});
            out += c == cell::Black ? u'X' : c == cell::White ? u'O' : u'.';
        }
        out += u'\n';
    }
    return out;
}

} // namespace kobanza
