// quorban-judge: counts finished games with the Quorban engine.
//
//   quorban-judge [--board] [--ji-status] [--owner-fills] [--symmetry]
//                 [--repeat N] INPUT...
//
// INPUT is an SGF file, a folder of SGF files, or a tab-separated list
// ("file<TAB>expected score[<TAB>note]", paths relative to the list). The
// expected score comes from the list, else from a numeric RE[] in the file.
//
// Every game is replayed (setup stones, moves, captures) and its final
// position counted through the engine's exports exactly as the client does:
// Japanese counting, territory + prisoners (taken in play and dead stones) +
// komi. One line per game:
//   file  code  score  expected  agree  microseconds  [symmetry differences]
// then a summary. --owner-fills counts the points the owner still has to
// fill (code 5) as his territory; --board and --ji-status draw each position.
#include "quorban.h"
#include "sgf.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using judge::Game;
using judge::Position;

namespace {

struct Entry {
    std::string path;
    std::string expected; // empty: take RE from the file
    std::string note;
};

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void collect(const std::string &input, std::vector<Entry> &out) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(input, ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext == ".sgf")
                names.push_back(e.path().string());
        }
        std::sort(names.begin(), names.end());
        for (auto &n : names)
            out.push_back({n, {}, {}});
        return;
    }
    std::string ext = fs::path(input).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".sgf") {
        out.push_back({input, {}, {}});
        return;
    }
    std::ifstream in(input);
    if (!in) {
        std::cerr << input << ": cannot open\n";
        return;
    }
    fs::path base = fs::path(input).parent_path();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::stringstream ls(line);
        std::string col;
        while (std::getline(ls, col, '\t'))
            cols.push_back(col);
        if (cols.empty())
            continue;
        Entry e{(base / cols[0]).string(), cols.size() > 1 ? cols[1] : "", cols.size() > 2 ? cols[2] : ""};
        out.push_back(e);
    }
}

struct Verdict {
    int code = 0;
    std::vector<int> status; // [x * 32 + y]
    int blackTerritory = 0, whiteTerritory = 0;
    int deadBlack = 0, deadWhite = 0;
    double micros = 0;
};

// --owner-fills: count points the owner still has to fill (code 5) as his
// territory, as rule sets that do not charge for such moves do.
bool g_ownerFills = false;

// Loads the position into the engine, judges it and reads every point back.
Verdict judgePosition(const Position &pos) {
    Verdict v;
    v.status.assign(32 * 32, 0);
    const int n = pos.size;
    auto t0 = std::chrono::steady_clock::now();
    SetBanSize(static_cast<int16_t>(n));
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
            SetGoban(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(pos.at(x, y)));
    v.code = ThinkDeathAndJi();
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
            v.status[x * 32 + y] = GetStatus(static_cast<int16_t>(x), static_cast<int16_t>(y));
    auto t1 = std::chrono::steady_clock::now();
    v.micros = std::chrono::duration<double, std::micro>(t1 - t0).count();
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y) {
            int s = v.status[x * 32 + y];
            int c = pos.at(x, y);
            if (c == 0) {
                if (s == 5 && g_ownerFills) {
                    int j = GetJiSts(static_cast<int16_t>(x), static_cast<int16_t>(y));
                    s = j > 0 ? 1 : j < 0 ? 2 : 0;
                }
                if (s == 1)
                    ++v.blackTerritory;
                else if (s == 2)
                    ++v.whiteTerritory;
            } else if (s == 3 || s == 6) {
                // A dead stone counts twice for the other side: a prisoner and a point.
                if (c == 1) {
                    ++v.deadBlack;
                    ++v.whiteTerritory;
                } else {
                    ++v.deadWhite;
                    ++v.blackTerritory;
                }
            }
        }
    return v;
}

double scoreOf(const Position &pos, const Verdict &v, double komi) {
    double black = v.blackTerritory + pos.capturedByBlack + v.deadWhite;
    double white = v.whiteTerritory + pos.capturedByWhite + v.deadBlack;
    return black - white - komi;
}

// The eight board symmetries: t bit 0 mirrors x, bit 1 mirrors y, bit 2 swaps x and y.
void mapPoint(int t, int n, int x, int y, int &ox, int &oy) {
    if (t & 1)
        x = n + 1 - x;
    if (t & 2)
        y = n + 1 - y;
    if (t & 4)
        std::swap(x, y);
    ox = x;
    oy = y;
}

int swapStatus(int s) {
    switch (s) {
    case 1: return 2;
    case 2: return 1;
    case 7: return 8;
    case 8: return 7;
    default: return s;
    }
}

// Judges the position under all 8 symmetries, with and without the colours
// exchanged, and counts the points whose verdict differs from the original.
int symmetryDifferences(const Position &pos, const Verdict &base, std::string &detail) {
    int diffs = 0;
    const int n = pos.size;
    for (int swapColours = 0; swapColours < 2; ++swapColours)
        for (int t = 0; t < 8; ++t) {
            if (t == 0 && !swapColours)
                continue;
            Position q = pos;
            for (int x = 1; x <= n; ++x)
                for (int y = 1; y <= n; ++y) {
                    int tx, ty;
                    mapPoint(t, n, x, y, tx, ty);
                    int c = pos.at(x, y);
                    if (swapColours && c)
                        c ^= 3;
                    q.set(tx, ty, c);
                }
            Verdict v = judgePosition(q);
            int here = 0;
            for (int x = 1; x <= n; ++x)
                for (int y = 1; y <= n; ++y) {
                    int tx, ty;
                    mapPoint(t, n, x, y, tx, ty);
                    int s = v.status[tx * 32 + ty];
                    if (swapColours)
                        s = swapStatus(s);
                    if (s != base.status[x * 32 + y])
                        ++here;
                }
            if (here) {
                diffs += here;
                detail += " t" + std::to_string(t) + (swapColours ? "s" : "") + ":" + std::to_string(here);
            }
        }
    return diffs;
}

// Ji-status of every point as the engine left it after the last judgement.
void printJiStatus(const Position &pos) {
    const int n = pos.size;
    for (int y = 1; y <= n; ++y) {
        std::string row = "    ";
        for (int x = 1; x <= n; ++x) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%3d", GetJiSts(static_cast<int16_t>(x), static_cast<int16_t>(y)));
            row += buf;
        }
        std::cout << row << '\n';
    }
}

void printBoard(const Position &pos, const Verdict &v) {
    const int n = pos.size;
    for (int y = 1; y <= n; ++y) {
        std::string row = "    ";
        for (int x = 1; x <= n; ++x) {
            int c = pos.at(x, y), s = v.status[x * 32 + y];
            char ch = '?';
            if (c == 1)
                ch = (s == 3 || s == 6) ? 'x' : 'X';
            else if (c == 2)
                ch = (s == 3 || s == 6) ? 'o' : 'O';
            else
                ch = "-bw?45?78?"[s >= 0 && s <= 9 ? s : 3];
            row += ch;
            row += ' ';
        }
        std::cout << row << '\n';
    }
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    bool board = false, symmetry = false, jiStatus = false;
    int repeat = 1;
    std::vector<Entry> entries;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--board")
            board = true;
        else if (a == "--ji-status")
            jiStatus = true;
        else if (a == "--owner-fills")
            g_ownerFills = true;
        else if (a == "--symmetry")
            symmetry = true;
        else if (a == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "-h" || a == "--help") {
            std::cout << "usage: quorban-judge [--board] [--ji-status] [--owner-fills] [--symmetry] [--repeat N] FILE|FOLDER|LIST...\n";
            return 0;
        } else
            collect(a, entries);
    }
    if (entries.empty()) {
        std::cerr << "usage: quorban-judge [--board] [--ji-status] [--owner-fills] [--symmetry] [--repeat N] FILE|FOLDER|LIST...\n";
        return 2;
    }

    QuorStart();
    int known = 0, agree = 0, failed = 0, symGames = 0, symPoints = 0;
    std::vector<double> times;
    std::vector<std::string> missed;
    for (const Entry &e : entries) {
        std::string error;
        auto game = judge::parseSgf(readFile(e.path), error);
        std::string name = fs::path(e.path).filename().string();
        if (!game) {
            std::cout << name << "\terror: " << error << '\n';
            ++failed;
            continue;
        }
        if (game->size > 21) {
            std::cout << name << "\terror: board size " << game->size << '\n';
            ++failed;
            continue;
        }
        Position pos = judge::replay(*game);
        Verdict v;
        std::vector<double> runs;
        for (int r = 0; r < repeat; ++r) {
            v = judgePosition(pos);
            runs.push_back(v.micros);
        }
        v.micros = median(runs);
        times.push_back(v.micros);
        double score = scoreOf(pos, v, game->komi);
        auto expected = judge::parseScore(e.expected.empty() ? game->result : e.expected);
        std::string agreeText = "-";
        if (expected) {
            ++known;
            bool hit = std::fabs(*expected - score) < 1e-6;
            agree += hit;
            agreeText = hit ? "1" : "0";
            if (!hit)
                missed.push_back(name + " (" + judge::formatScore(score) + " vs " + judge::formatScore(*expected) + ")");
        }
        char tbuf[32];
        std::snprintf(tbuf, sizeof tbuf, "%.0f", v.micros);
        std::cout << name << '\t' << v.code << '\t' << judge::formatScore(score) << '\t'
                  << (expected ? judge::formatScore(*expected) : "-") << '\t' << agreeText << '\t' << tbuf;
        if (!e.note.empty())
            std::cout << '\t' << e.note;
        if (symmetry) {
            std::string detail;
            int d = symmetryDifferences(pos, v, detail);
            std::cout << "\tsym " << d << detail;
            if (d) {
                ++symGames;
                symPoints += d;
            }
        }
        std::cout << '\n';
        if (board)
            printBoard(pos, v);
        if (jiStatus) {
            judgePosition(pos);
            printJiStatus(pos);
        }
    }
    QuorEnd();

    std::printf("summary: %zu games, %d agree of %d with an expected score (%.1f%%), median %.0f us",
                times.size(), agree, known, known ? 100.0 * agree / known : 0.0, median(times));
    if (failed)
        std::printf(", %d unreadable", failed);
    if (symmetry)
        std::printf(", symmetry: %d games with %d differing points", symGames, symPoints);
    std::printf("\n");
    for (const auto &m : missed)
        std::printf("missed: %s\n", m.c_str());
    return 0;
}
