#pragma once

#include <QString>
#include <QVector>
#include <memory>

namespace kobanza {

// What the engine says about a final position.
struct EngineJudgement {
    // 0 every region decided, 1 a region undecided, -1 not run, -2 failed.
    int result = -2;
    // The verdict of every point, row by row from the top, each row from
    // the left (index (y - 1) * size + (x - 1)): 1 black territory,
    // 2 white territory, 3 or 6 dead stone, 9 live stone, others nothing.
    QVector<int> status;
};

// The position-analysis engine as the count uses it. Colours are the
// engine's: 0 empty, 1 black, 2 white, in the same order as the status.
class PositionEngine {
public:
    virtual ~PositionEngine() = default;
    virtual EngineJudgement judge(int size, const QVector<int> &colours) = 0;
};

// Quorban loaded at run time from libquorban.so. A library that is missing
// or lacks one of its functions judges every position as failed (-2), so
// the players count by hand.
class QuorbanLibrary final : public PositionEngine {
public:
    // Looks for the library at `path` when given, else beside the program,
    // in its ../lib and on the system's library path.
    explicit QuorbanLibrary(const QString &path = {});
    ~QuorbanLibrary() override;
    bool loaded() const;
    QString errorString() const { return m_error; }
    EngineJudgement judge(int size, const QVector<int> &colours) override;

private:
    struct Api;
    std::unique_ptr<Api> m_api;
    QString m_error;
};

// Checks an engine's answer: a result other than 0 or 1, statuses that are
// not the documented codes or do not fit the point (a stone's verdict on
// an empty point), or undecided points in a "decided" answer all count as
// a failure (-2).
EngineJudgement CheckedJudgement(EngineJudgement j, int size, const QVector<int> &colours);

} // namespace kobanza
