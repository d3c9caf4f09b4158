#include "counting.h"

#include "quorban.h"
#include "wire/handicap_stones.h"
#include "wire/point_code.h"

#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcCount, "kobanza.club.count")

namespace {

constexpr int kEmpty = 0;
constexpr int kBlack = 1;
constexpr int kWhite = 2;

// The stones of a replayed game, with what each side lost.
class Stones {
public:
    explicit Stones(int size)
        : m_size(size)
        , m_cells(size * size, kEmpty)
    {
    }

    bool isOn(BoardPoint p) const { return p.isOn(m_size); }
    int &at(BoardPoint p) { return m_cells[(p.y - 1) * m_size + (p.x - 1)]; }

    // Puts a stone and takes off the neighbouring chains of the other
    // colour left without a liberty, then its own chain if that has none.
    void play(BoardPoint p, int colour)
    {
        at(p) = colour;
        const int other = colour == kBlack ? kWhite : kBlack;
        for (const BoardPoint step : kSteps)
            takeIfDead({p.x + step.x, p.y + step.y}, other);
        takeIfDead(p, colour);
    }

    FinalPosition result() const
    {
        FinalPosition f;
        f.size = m_size;
        f.colours = m_cells;
        f.capturedBlack = m_taken[0];
        f.capturedWhite = m_taken[1];
        return f;
    }

private:
    static constexpr BoardPoint kSteps[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

    void takeIfDead(BoardPoint start, int colour)
    {
        if (!isOn(start) || at(start) != colour)
            return;
        QList<BoardPoint> chain{start};
        QVector<bool> inChain(m_cells.size(), false);
        inChain[(start.y - 1) * m_size + (start.x - 1)] = true;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            for (const BoardPoint step : kSteps) {
                const BoardPoint n{chain[i].x + step.x, chain[i].y + step.y};
                if (!isOn(n))
                    continue;
                const int cell = at(n);
                if (cell == kEmpty)
                    return; // a liberty: the chain lives
                const int index = (n.y - 1) * m_size + (n.x - 1);
                if (cell == colour && !inChain[index]) {
                    inChain[index] = true;
                    chain.append(n);
                }
            }
        }
        for (const BoardPoint &p : chain)
            at(p) = kEmpty;
        m_taken[colour == kBlack ? 0 : 1] += int(chain.size());
    }

    int m_size;
    QVector<int> m_cells;
    int m_taken[2] = {0, 0};
};

} // namespace

FinalPosition RebuildFinalPosition(const QStringList &moves, int size, int handicapStones, bool oppositeBoards)
{
    if (!IsBoardSize(size))
        size = 19;
    Stones stones(size);
    // Seen from black's side the third stone stands on the far corner.
    for (const BoardPoint &p : HandicapPoints(Handicap{handicapStones, true}, size))
        stones.at(p) = kBlack;
    for (const QString &entry : moves) {
        const auto move = ParseMoveEntry(entry, size);
        if (!move || move->isPass())
            continue;
        BoardPoint p = move->point;
        if (oppositeBoards && move->colour == StoneColour::Black)
            p = TurnedPoint(p, size);
        if (stones.at(p) != kEmpty)
            continue;
        stones.play(p, move->colour == StoneColour::Black ? kBlack : kWhite);
    }
    return stones.result();
}

wire::count::EngineJudgement JudgePosition(int size, const QVector<int> &colours)
{
    wire::count::EngineJudgement j;
    if (colours.size() != size * size)
        return j;
    QuorStart();
    SetBanSize(int16_t(size));
    for (int y = 1; y <= size; ++y)
        for (int x = 1; x <= size; ++x)
            SetGoban(int16_t(x), int16_t(y), int16_t(colours[(y - 1) * size + (x - 1)]));
    j.result = ThinkDeathAndJi();
    if (j.result == 0) {
        j.status.reserve(size * size);
        for (int y = 1; y <= size; ++y)
            for (int x = 1; x <= size; ++x)
                j.status << GetStatus(int16_t(x), int16_t(y));
    }
    // The engine frees what it holds whatever it answered.
    QuorEnd();
    return wire::count::CheckedJudgement(std::move(j), size, colours);
}

std::optional<wire::count::Outcome> CountFinalPosition(const FinalPosition &position, const QString &komiCode)
{
    const wire::count::EngineJudgement j = JudgePosition(position.size, position.colours);
    if (j.result != 0) {
        qCDebug(lcCount) << "the engine could not count the position:" << j.result;
        return std::nullopt;
    }
    wire::count::Tally tally;
    tally.blackPrisoners = position.capturedWhite;
    tally.whitePrisoners = position.capturedBlack;
    wire::count::AddJudgement(tally, j.status, position.colours);
    return wire::count::Decide(tally, komiCode);
}

} // namespace kobanza::club
