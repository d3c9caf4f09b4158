#pragma once

#include "wire/count_lines.h"

#include <QString>
#include <QVector>
#include <memory>

namespace kobanza {

// The engine's answer and its check are shared with kobanza-club, which
// counts the final position itself.
using wire::count::CheckedJudgement;
using wire::count::EngineJudgement;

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

// The engine of a window: the one it was handed (tests hand in their
// own), else Quorban, loaded the first time it is needed.
class EngineOnDemand {
public:
    explicit EngineOnDemand(PositionEngine *given = nullptr);
    ~EngineOnDemand();
    // Never null: a library that could not be loaded judges every position
    // as failed.
    PositionEngine &get();
    // Nothing when no engine was handed and Quorban cannot be loaded.
    PositionEngine *found();

private:
    PositionEngine *m_given = nullptr;
    std::unique_ptr<QuorbanLibrary> m_library;
};

} // namespace kobanza
