// Quorban's data model: the board (Goban), its per-point maps and its four
// tables (RenTable, GunTable, JiTable, Tejun), the per-point relation records
// and the one module-level state object (Engine) behind the exported functions.
//
// Who fills what, in analysis order:
//   board.cpp      stones (SetGoban), RenTable and every Ren's points,
//                  neighbourCount, touching and liberties; the Toru, Utenai and
//                  UtuTrr maps; the per-point reset (eyeMark, needsMove, dead,
//                  relations stamped with x, y, colour).
//   reading.cpp    Tejun (scratch board only), Ren::ladderVerdict/ladderXs/
//                  ladderYs/ladderLength, Ren::dead/groupDead and the dead map
//                  for chains captured in atari.
//   relations.cpp  KankeiRecord of every point (stone relations and the
//                  relations found by the reach rules), Engine::reachClose /
//                  reachFar, Ren::links/linkCount.
//   gun.cpp        GunTable, Gun, Ren::groupNumber, Ren::groupDead, dead map.
//   ji.cpp         JiTable, Ji, eyeMark.
//   judge.cpp      Engine::jiStatus, needsMove, Engine::status.
//   settle.cpp     when a region is left undecided: the dead map again,
//                  Engine::status and Engine::settled (every point's code).
//
// Coordinates run 1..n; index 0 and n+1 are the edge ring (colour 3). Every
// per-point array is sized kDim so that n+1 is in range even on 21 lines;
// anything further away must be read through colourAt(), which answers 3.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quorban {

constexpr int kMaxSize = 21;          // largest board handled (21 lines)
constexpr int kDim = kMaxSize + 2;    // per-point arrays: 0..n+1
constexpr int kMaxPoints = kMaxSize * kMaxSize;

enum Colour : int16_t { kEmpty = 0, kBlack = 1, kWhite = 2, kEdge = 3 };
inline constexpr int opponent(int c) { return c ^ 3; }

constexpr int kMaxRelations = 13;     // relations kept per point (first 13)
constexpr int kMaxLinks = 30;         // linked chains per chain
constexpr int kTejunSlots = 500;      // slot 0 stays empty
constexpr int kMaxTejunMoves = 499;
constexpr int kLadderMoves = 16;      // 15 moves plus the capturing point
constexpr int kMaxGunRelations = 180;
constexpr int kMaxGunJi = 100;
constexpr int kMaxEnemies = 5;
constexpr int kMaxRaceOpponents = 3;
constexpr int kMaxGunLinks = 3;
constexpr int kMaxFreePoints = 20;
constexpr int kMaxJiParts = 10;

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

// 4-neighbours and diagonal neighbours, in the order every scan uses.
inline constexpr int kDx4[4] = {0, 1, 0, -1};
inline constexpr int kDy4[4] = {-1, 0, 1, 0};
inline constexpr int kDxDiag[4] = {1, 1, -1, -1};
inline constexpr int kDyDiag[4] = {-1, 1, 1, -1};

// A chain of stones of one colour, or a connected region of empty points.
struct Ren {
    int16_t number = 0;
    int16_t colour = 0;                  // 1, 2, or 0 for an empty region
    int16_t pointCount = 0;
    std::vector<int16_t> xs, ys;         // flood-fill order from the scan-first point
    int16_t neighbourCount[4] = {};      // distinct adjacent points of colour 0..3; own colour stays 0
    int16_t touchCount = 0;
    std::vector<int16_t> touching;       // chains of another colour, discovery order
    std::vector<int16_t> libertyXs, libertyYs; // neighbourCount[0] entries, discovery order
    int16_t linkCount = 0;
    int16_t links[kMaxLinks] = {};       // chains linked into one group (relations.cpp)
    int16_t groupNumber = 0;             // gun.cpp
    uint8_t dead = 0;                    // set via setDead()
    uint8_t groupDead = 0;               // rewritten whenever its group's verdict is set
    int16_t ladderVerdict = 0;           // 0 until read (and 0 = escapes); 1 = captured
    int16_t ladderXs[kLadderMoves] = {};
    int16_t ladderYs[kLadderMoves] = {};
    int16_t ladderLength = 0;

    int liberties() const { return neighbourCount[0]; }
    // 1 also sets groupDead; 0 leaves groupDead as it is.
    void setDead(uint8_t v)
    {
        dead = v;
        if (v)
            groupDead = 1;
    }
    // Adds a linked chain unless present or the list is full; true if added.
    bool addLink(int16_t n)
    {
        for (int i = 0; i < linkCount; ++i)
            if (links[i] == n)
                return false;
        if (linkCount >= kMaxLinks)
            return false;
        links[linkCount++] = n;
        return true;
    }
};

// Chains and empty regions. Numbers run 1..count; stone chains come first (in
// scan order of their first point, y outer, x inner), then empty regions. The
// table grows as needed, so a crowded 21-line position is never refused.
struct RenTable {
    int16_t count = 0;
    std::vector<std::unique_ptr<Ren>> objects; // [0] stays empty
    int16_t numberMap[kDim][kDim] = {};        // 0 = none
    // False while trial moves are applied on the scratch board: the reader then
    // takes chains straight from the stones (same order as a full build). It is
    // valid again once every trial move is undone. Stones written from outside
    // (SetGoban) are picked up by the full build at the start of each analysis.
    bool valid = false;

    Ren *get(int n) const
    {
        return n >= 1 && n <= count && n < int(objects.size()) ? objects[n].get() : nullptr;
    }
    int16_t numberAt(int x, int y) const
    {
        return x >= 0 && x < kDim && y >= 0 && y < kDim ? numberMap[x][y] : 0;
    }
    Ren *at(int x, int y) const { return get(numberAt(x, y)); }
};

// Move sequence of trial moves. Moves live in 1..length; current of them are
// applied. Truncation drops captures and lowers length but leaves xs/ys in
// place: the ladder sequence is copied from slots just above length.
struct Tejun {
    int16_t current = 0;
    int16_t length = 0;
    int16_t xs[kTejunSlots] = {};        // x = 0 is a pass
    int16_t ys[kTejunSlots] = {};
    int16_t captureCount[kTejunSlots] = {};
    std::vector<Point> captured[kTejunSlots];
    int16_t prisoners[2] = {};           // by black, by white
    int16_t written = 0;                 // highest slot pushed since the reading began
};

// Relations of one point (stone relations at stones, reach relations at empty
// points). Only the first kMaxRelations are kept; further ones are counted in
// dropped and otherwise ignored.
struct KankeiRecord {
    int16_t x = 0, y = 0;
    int16_t colour = 0;                  // colour when the record was reset
    int16_t kinds[kMaxRelations] = {};
    Point targets[kMaxRelations] = {};
    int16_t strengths[kMaxRelations] = {}; // stone: 0 cuttable, 1/2 connected, 3 other; empty: colour reached
    int16_t targetColours[kMaxRelations] = {};
    int16_t directions[kMaxRelations] = {}; // index into the relation geometry table
    int16_t count = 0;
    int16_t dropped = 0;
};

// An eye space / territory of one group (filled by ji.cpp).
struct Ji {
    int16_t number = 0;
    int16_t groupNumber = 0;
    int16_t colour = 0;                  // reads as 0 while neutral is set
    int16_t pointCount = 0;
    std::vector<int16_t> xs, ys;
    std::vector<int16_t> classes;        // 0, 1 or 2 per point
    std::vector<int16_t> isStone;
    std::vector<int16_t> weak;
    int16_t kakeme = 0;                  // 0 new, 1 false, 2 doubtful, 3 real
    int16_t falseCount = 0;
    int16_t doubtfulCount = 0;
    int16_t eyeValue = 0;
    int16_t weakCount = 0;
    Point parts[kMaxJiParts] = {};
    int16_t partCount = 0;
    uint8_t bentFive = 0;
    uint8_t neutral = 0;
    uint8_t ownerDead = 0;
};

struct JiTable {
    int16_t count = 0;
    std::vector<std::unique_ptr<Ji>> objects; // [0] stays empty; grows as needed
    int16_t numberMap[kDim][kDim] = {};

    Ji *get(int n) const
    {
        return n >= 1 && n <= count && n < int(objects.size()) ? objects[n].get() : nullptr;
    }
};

// A group of chains of one colour (filled by gun.cpp).
struct Gun {
    int16_t number = 0;
    int16_t colour = 0;
    int16_t stoneCount = 0;
    std::vector<int16_t> xs, ys;         // chain by chain in chain order
    int16_t chainCount = 0;
    std::vector<int16_t> chains;
    Point relationTargets[kMaxGunRelations] = {};
    Point relationPoints[kMaxGunRelations] = {};
    int16_t relationCount = 0;
    int16_t relationValues[kMaxGunRelations] = {};
    int16_t jiCount = 0;
    int16_t jiNumbers[kMaxGunJi] = {};
    int16_t eyeCount = 0;
    int16_t enemies[kMaxEnemies] = {};
    int16_t enemyCount = 0;
    int16_t raceOpponents[kMaxRaceOpponents] = {};
    int16_t raceCount = 0;
    int16_t inRace = 0;
    uint8_t raceLost = 0;
    uint8_t raceWon = 0;
    int16_t linkCount = 0;
    int16_t links[kMaxGunLinks] = {};
    int16_t linkPending = 0;
    uint8_t dead = 0;
    uint8_t weakKilled = 0;
    uint8_t killProtected = 0;
    uint8_t seki = 0;
    int16_t libertyCount = 0;
    int16_t insideLibertyCount = 0;
    int16_t outsideLibertyCount = 0;
    std::vector<int16_t> insideXs, insideYs, outsideXs, outsideYs;
    int16_t freeCount = 0;
    Point freePoints[kMaxFreePoints] = {};
    uint8_t countLinked = 0;
};

struct GunTable {
    int16_t count = 0;
    std::vector<std::unique_ptr<Gun>> objects; // [0] stays empty; grows as needed
    int16_t numberMap[kDim][kDim] = {};

    Gun *get(int n) const
    {
        return n >= 1 && n <= count && n < int(objects.size()) ? objects[n].get() : nullptr;
    }
};

// One board. The four tables are members (created and destroyed with it).
struct Goban {
    Tejun tejun;
    RenTable renTable;
    JiTable jiTable;
    GunTable gunTable;
    int16_t size = 19;
    int16_t stones[kDim][kDim] = {};     // 0..n+1; ring holds 3
    uint8_t dead[kDim][kDim] = {};       // 1 = stone judged dead
    uint8_t toru[2][kDim][kDim] = {};    // [colour-1]: captures at once there
    uint8_t utenai[2][kDim][kDim] = {};  // [colour-1]: may not play there
    uint8_t utuTrr[2][kDim][kDim] = {};  // [colour-1]: self-atari there
    int16_t eyeMark[kDim][kDim] = {};    // 0 none, 1 false, 2 doubtful, 3 real, 4 nobody's
    uint8_t needsMove[kDim][kDim] = {};
    KankeiRecord relations[kDim][kDim];

    Goban() { setSize(19); }
    // Stores n (1..kMaxSize; anything else is refused) and writes colour 3 on
    // the edge ring; the interior keeps its stones.
    bool setSize(int n);
    bool onBoard(int x, int y) const { return x >= 1 && x <= size && y >= 1 && y <= size; }
    // The one colour accessor: 3 for anything outside 1..n.
    int colourAt(int x, int y) const { return onBoard(x, y) ? int(stones[x][y]) : int(kEdge); }
};

// Breadth-first point list (flood fill, capture list). Holds a whole board.
struct PointList {
    int16_t count = 0;
    int16_t xs[kMaxPoints] = {};
    int16_t ys[kMaxPoints] = {};
    void clear() { count = 0; }
    bool push(int x, int y)
    {
        if (count >= kMaxPoints)
            return false;
        xs[count] = int16_t(x);
        ys[count] = int16_t(y);
        ++count;
        return true;
    }
};

// Marks points with a generation number so that clearing is O(1).
struct VisitMap {
    uint32_t stamp[kDim][kDim] = {};
    uint32_t generation = 0;
    void clear()
    {
        if (++generation == 0) {
            for (auto &row : stamp)
                for (auto &s : row)
                    s = 0;
            generation = 1;
        }
    }
    bool seen(int x, int y) const { return stamp[x][y] == generation; }
    void mark(int x, int y) { stamp[x][y] = generation; }
    // Marks and reports whether it was already marked.
    bool test(int x, int y)
    {
        if (stamp[x][y] == generation)
            return true;
        stamp[x][y] = generation;
        return false;
    }
};

// Last ladder line found (reading.cpp).
struct LadderRecord {
    uint8_t stored = 0;                  // a verdict has been stored
    int16_t verdict = 0;
    Point moves[kLadderMoves] = {};
    int16_t count = 0;
    Point capturePoint;                  // liberty of the last chain found in atari
    int16_t depth = 0;                   // attacker moves on the current line
};

// The module-level state behind the exports; passed explicitly inside.
struct Engine {
    int32_t callState = 0;               // 0 none/ended, 1 started, 2 size set
    int16_t size = 0;
    std::unique_ptr<Goban> board;        // analysis board
    std::unique_ptr<Goban> scratch;      // trial moves of the reading
    int16_t selector = 1;                // 2 while reading plays on the scratch board
    int16_t status[kDim][kDim] = {};     // verdict of empty points (judge.cpp)
    int16_t jiStatus[kDim][kDim] = {};   // territory leaning: + black, - white
    int16_t boardCopy[kDim][kDim] = {};  // stones of the analysed position
    int16_t reachClose[4][kDim][kDim] = {}; // Y[colour][x][y], colour 1..3
    int16_t reachFar[4][kDim][kDim] = {};   // X[colour][x][y]
    bool suppressRelations = false;      // set while a group's surroundings are recomputed
    // Verdict code of every point after the check that follows the judgement
    // (settle.cpp); only read while settledValid is set.
    int16_t settled[kDim][kDim] = {};
    bool settledValid = false;

    PointList flood;                     // last flood fill
    PointList captures;                  // stones captured by the last move test
    PointList contacts;                  // enemy points next to a chain (reading)
    VisitMap visited;                    // flood fill
    VisitMap visited2;                   // surroundings, capture test
    LadderRecord ladder;

    // Board the colour lookups of the analysis read (selector).
    Goban &current() { return selector == 2 ? *scratch : *board; }
    const Goban &current() const { return selector == 2 ? *scratch : *board; }
};

} // namespace quorban
