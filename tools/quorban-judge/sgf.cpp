/*
 * Reads SGF text into a Game and replays it into a Position. parseSgf runs Parser over the first
 * game tree: readTree walks the variations and keeps only the nodes on the first child at each
 * branch, readNode collects each node's properties into a multimap, and readValue unescapes each
 * bracketed value. SZ has to be read from the root before any coordinates are decoded, because it
 * bounds them. replay then plays the nodes on rules::Board, and parseScore and formatScore convert
 * between result text and a black-minus-white number.
 */
#include "sgf.h"

#include "rules/board.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace judge {
namespace {

// All readers share the cursor i over the borrowed text s. Each reader starts at its opening
// character and leaves i just past what it consumed. On failure a reader sets error and returns
// false, so its callers stop without reading further.
struct Parser {
    const std::string &s;
    size_t i = 0;
    std::string error;

    void skipSpace() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    }

    // A backslash is dropped and the character after it is kept as written, so a\]b yields a]b.
    // Reaching the end before an unescaped ']' is an error.
    bool readValue(std::string &out) {
        // at '['
        ++i;
        out.clear();
        while (i < s.size() && s[i] != ']') {
            if (s[i] == '\\' && i + 1 < s.size())
                ++i;
            out.push_back(s[i]);
            ++i;
        }
        if (i >= s.size()) {
            error = "unterminated property value";
            return false;
        }
        ++i;
        return true;
    }

    using Props = std::multimap<std::string, std::string>;

    // Reads properties until it meets a character that is neither a letter nor a space, normally
    // the next ';', '(' or ')', which it leaves for readTree. Only upper-case letters form the id,
    // so AddBlack is stored as AB. Several bracketed values after one id each become a separate
    // multimap entry.
    bool readNode(Props &props) {
        // at ';'
        ++i;
        for (;;) {
            skipSpace();
            if (i >= s.size() || !std::isupper(static_cast<unsigned char>(s[i]))) {
                // lower-case letters in old-style identifiers are skipped
                if (i < s.size() && std::islower(static_cast<unsigned char>(s[i]))) {
                    ++i;
                    continue;
                }
                return true;
            }
            std::string id;
            while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
                if (std::isupper(static_cast<unsigned char>(s[i])))
                    id.push_back(s[i]);
                ++i;
            }
            skipSpace();
            if (i >= s.size() || s[i] != '[') {
                error = "property without value";
                return false;
            }
            while (i < s.size() && s[i] == '[') {
                std::string v;
                if (!readValue(v))
                    return false;
                props.emplace(id, v);
                skipSpace();
            }
        }
    }

    // Reads a game tree at '(' and appends its main line; skips the other variations.
    bool readTree(std::vector<Props> &line, bool follow) {
        ++i; // '('
        bool firstChild = true;
        for (;;) {
            skipSpace();
            if (i >= s.size()) {
                error = "unterminated game tree";
                return false;
            }
            char c = s[i];
            if (c == ';') {
                Props p;
                if (!readNode(p))
                    return false;
                if (follow)
                    line.push_back(std::move(p));
            } else if (c == '(') {
                // A nested tree is followed only if it is the first child of a followed tree. So
                // for (;a(;b)(;c)) the line holds a and b, while c is parsed and discarded.
                if (!readTree(line, follow && firstChild))
                    return false;
                firstChild = false;
            } else if (c == ')') {
                ++i;
                return true;
            } else {
                ++i; // stray character
            }
        }
    }
};

bool decodePoint(const std::string &v, int size, Point &p) {
    if (v.empty() || (v == "tt" && size <= 19)) {
        p = {};
        return true;
    }
    if (v.size() != 2)
        return false;
    auto coord = [](char c) {
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 27;
        return -1;
    };
    int x = coord(v[0]), y = coord(v[1]);
    if (x < 1 || y < 1 || x > size || y > size)
        return false;
    p = {x, y};
    return true;
}

void decodeList(const std::multimap<std::string, std::string> &props, const char *id, int size,
                std::vector<Point> &out) {
    // A value is either one point or a rectangle a:b. The corners may come in either order, so
    // cc:aa adds the same nine points as aa:cc. Passes and values that cannot be decoded are
    // dropped without failing the parse.
    auto range = props.equal_range(id);
    for (auto it = range.first; it != range.second; ++it) {
        const std::string &v = it->second;
        auto colon = v.find(':');
        if (colon == std::string::npos) {
            Point p;
            if (decodePoint(v, size, p) && p.x > 0)
                out.push_back(p);
            continue;
        }
        Point a, b;
        if (!decodePoint(v.substr(0, colon), size, a) || !decodePoint(v.substr(colon + 1), size, b) ||
            a.x == 0 || b.x == 0)
            continue;
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
                out.push_back({x, y});
    }
}

} // namespace

std::optional<Game> parseSgf(const std::string &text, std::string &error) {
    Parser parser{text, 0, {}};
    size_t start = text.find('(');
    if (start == std::string::npos) {
        error = "no game tree";
        return std::nullopt;
    }
    parser.i = start;
    std::vector<Parser::Props> line;
    if (!parser.readTree(line, true)) {
        error = parser.error;
        return std::nullopt;
    }
    if (line.empty()) {
        error = "empty game tree";
        return std::nullopt;
    }
    Game game;
    auto first = [&](const Parser::Props &p, const char *id) -> const std::string * {
        auto it = p.find(id);
        return it == p.end() ? nullptr : &it->second;
    };
    // SZ and KM are read only from the root node, and the size stays 19 when SZ is absent. The
    // 2..52 limit matches the coordinates decodePoint can express.
    if (auto v = first(line.front(), "SZ")) {
        game.size = std::atoi(v->c_str());
        if (game.size < 2 || game.size > 52) {
            error = "unsupported board size";
            return std::nullopt;
        }
    }
    if (auto v = first(line.front(), "KM"))
        game.komi = std::atof(v->c_str());
    // Each node with RE overwrites the previous value, so the last such node on the main line
    // supplies the result.
    for (const auto &p : line)
        if (auto v = first(p, "RE"))
            game.result = *v;
    for (const auto &p : line) {
        Node node;
        decodeList(p, "AB", game.size, node.addBlack);
        decodeList(p, "AW", game.size, node.addWhite);
        decodeList(p, "AE", game.size, node.addEmpty);
        // B is checked before W, so a node that carries both ends up as a white move. A malformed
        // move fails the whole parse, unlike a bad setup point.
        for (int c = 1; c <= 2; ++c) {
            if (auto v = first(p, c == 1 ? "B" : "W")) {
                Point m;
                if (!decodePoint(*v, game.size, m)) {
                    error = "bad move " + *v;
                    return std::nullopt;
                }
                node.moveColour = c;
                node.move = m;
            }
        }
        game.nodes.push_back(std::move(node));
    }
    return game;
}

// All whitespace is removed first. strtod must then consume everything after the sign, so W+R
// gives nothing, and W+6.5 gives -6.5.
std::optional<double> parseScore(const std::string &text) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t.push_back(c);
    if (t == "0" || t == "Draw" || t == "Jigo")
        return 0.0;
    if (t.size() < 3 || (t[0] != 'B' && t[0] != 'W') || t[1] != '+')
        return std::nullopt;
    char *end = nullptr;
    double v = std::strtod(t.c_str() + 2, &end);
    if (end == t.c_str() + 2 || *end != '\0')
        return std::nullopt;
    return t[0] == 'B' ? v : -v;
}

// A value within 1e-9 of zero prints as 0, which parseScore reads back as a draw. %g drops
// trailing zeros, so -6.5 prints as W+6.5 and 12.0 as B+12.
std::string formatScore(double d) {
    if (std::fabs(d) < 1e-9)
        return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c+%g", d > 0 ? 'B' : 'W', std::fabs(d));
    return buf;
}

Position replay(const Game &game) {
    Position pos;
    pos.size = game.size;
    // The stones are copied in only after the replay, so the early return below yields an
    // all-empty board that still keeps its size.
    pos.stones.assign(32 * 32, 0);
    if (game.size < 1 || game.size > rules::kMaxBoardSize)
        return pos; // larger boards are not played out
    rules::Board board(game.size);
    const auto colour = [](int c) { return c == 1 ? rules::Colour::Black : rules::Colour::White; };
    // Within a node, AE is applied before AB and AW, so a point that appears in both an erase list
    // and a setup list ends up with the stone. All setup is applied before the node's move.
    for (const Node &node : game.nodes) {
        for (auto p : node.addEmpty)
            board.setStone({p.x, p.y}, rules::Colour::Empty);
        for (auto p : node.addBlack)
            board.setStone({p.x, p.y}, rules::Colour::Black);
        for (auto p : node.addWhite)
            board.setStone({p.x, p.y}, rules::Colour::White);
        if (node.moveColour == 0 || node.move.x == 0)
            continue;
        const rules::Point p{node.move.x, node.move.y};
        // A move onto a stone (a damaged record) replaces it; the ko is not
        // checked, and a suicide (allowed by some rule sets) removes the
        // mover's own chain, counted as captured.
        if (board.at(p) != rules::Colour::Empty)
            board.setStone(p, rules::Colour::Empty);
        board.playUnchecked(p, colour(node.moveColour));
    }
    for (int x = 1; x <= game.size; ++x)
        for (int y = 1; y <= game.size; ++y)
            pos.set(x, y, int(board.at({x, y})));
    // Stones of one colour taken off the board are prisoners for the other side, so the captured
    // white stones become capturedByBlack.
    pos.capturedByBlack = board.captured(rules::Colour::White);
    pos.capturedByWhite = board.captured(rules::Colour::Black);
    return pos;
}

} // namespace judge
