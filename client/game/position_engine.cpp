/*
 * Loads the Quorban position engine from a shared library at run time and wraps its six functions
 * as a PositionEngine. The constructor tries the candidate paths in order and resolves every
 * function, unloading the library when one of them is missing. judge feeds a whole board into the
 * engine within a single start and end session, then checks the answer. EngineOnDemand prefers an
 * engine it was handed; otherwise it builds the library on first use and keeps it for later calls.
 */
#include "game/position_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <cstdint>

namespace kobanza {

// Kept behind a pointer so the header needs no QLibrary; the function pointers stay null until
// they are resolved.
struct QuorbanLibrary::Api {
    QLibrary library;
    void (*quorStart)() = nullptr;
    void (*quorEnd)() = nullptr;
    void (*setBanSize)(int16_t) = nullptr;
    void (*setGoban)(int16_t, int16_t, int16_t) = nullptr;
    int16_t (*thinkDeathAndJi)() = nullptr;
    int16_t (*getStatus)(int16_t, int16_t) = nullptr;
};

namespace {
// Casts the looked-up symbol to the pointer's own function type and reports whether the symbol was
// found.
template <typename F>
bool resolve(QLibrary &lib, const char *name, F *&fn)
{
    fn = reinterpret_cast<F *>(lib.resolve(name));
    return fn != nullptr;
}

// An explicit path is the only candidate. Otherwise the candidates are the program's directory,
// then its ../lib, then the bare name, which QLibrary searches for on the system's library path.
QStringList candidates(const QString &path)
{
    if (!path.isEmpty())
        return {path};
    QStringList out;
    // applicationDirPath needs an application object; without one, only the bare name is tried.
    if (QCoreApplication::instance()) {
        const QDir app(QCoreApplication::applicationDirPath());
        out << app.filePath(QStringLiteral("libquorban.so")) << app.filePath(QStringLiteral("../lib/libquorban.so"));
    }
    out << QStringLiteral("quorban");
    return out;
}
} // namespace

QuorbanLibrary::QuorbanLibrary(const QString &path)
    : m_api(std::make_unique<Api>())
{
    for (const QString &candidate : candidates(path)) {
        // A path containing a slash that does not exist is skipped without touching m_error, so
        // the error kept is that of the last candidate that failed to load.
        if (candidate.contains(u'/') && !QFile::exists(candidate))
            continue;
        m_api->library.setFileName(candidate);
        if (m_api->library.load())
            break;
        m_error = m_api->library.errorString();
    }
    QLibrary &lib = m_api->library;
    if (!lib.isLoaded()) {
        // m_error is still empty only when every candidate was skipped as absent, for example an
        // explicit path that does not exist.
        if (m_error.isEmpty())
            m_error = QStringLiteral("libquorban.so not found");
        return;
    }
    // The && chain stops at the first missing symbol, so errorString then describes that symbol.
    const bool all = resolve(lib, "QuorStart", m_api->quorStart) && resolve(lib, "QuorEnd", m_api->quorEnd) &&
                     resolve(lib, "SetBanSize", m_api->setBanSize) && resolve(lib, "SetGoban", m_api->setGoban) &&
                     resolve(lib, "ThinkDeathAndJi", m_api->thinkDeathAndJi) &&
                     resolve(lib, "GetStatus", m_api->getStatus);
    if (!all) {
        m_error = lib.errorString();
        // A library lacking any function is unloaded, and m_error keeps the error from resolving
        // it.
        lib.unload();
    }
}

QuorbanLibrary::~QuorbanLibrary() = default;

bool QuorbanLibrary::loaded() const
{
    return m_api->library.isLoaded();
}

EngineJudgement QuorbanLibrary::judge(int size, const QVector<int> &colours)
{
    EngineJudgement j;
    // A default EngineJudgement comes back when the library is not loaded or when the colour list
    // does not hold size * size entries.
    if (!loaded() || colours.size() != size * size)
        return j;
    Api &a = *m_api;
    a.quorStart();
    a.setBanSize(int16_t(size));
    // The engine is addressed from 1 at the top left, with x running along a row; on a 9-board,
    // point (3,2) takes colours[(2-1)*9+(3-1)], which is colours[11].
    for (int y = 1; y <= size; ++y)
        for (int x = 1; x <= size; ++x)
            a.setGoban(int16_t(x), int16_t(y), int16_t(colours[(y - 1) * size + (x - 1)]));
    j.result = a.thinkDeathAndJi();
    // Statuses are read only when the engine answers 0, in the same row-by-row order as the
    // colours.
    if (j.result == 0) {
        j.status.reserve(size * size);
        for (int y = 1; y <= size; ++y)
            for (int x = 1; x <= size; ++x)
                j.status << a.getStatus(int16_t(x), int16_t(y));
    }
    // Always let the engine free what it holds, whatever it answered.
    a.quorEnd();
    // The answer is checked against the same size and colours before it is returned.
    return CheckedJudgement(std::move(j), size, colours);
}

EngineOnDemand::EngineOnDemand(PositionEngine *given)
    : m_given(given)
{
}

EngineOnDemand::~EngineOnDemand() = default;

PositionEngine &EngineOnDemand::get()
{
    if (m_given)
        return *m_given;
    // Built once, on first use; a library that failed to load is kept as well, so later calls do
    // not try to load it again.
    if (!m_library)
        m_library = std::make_unique<QuorbanLibrary>();
    return *m_library;
}

PositionEngine *EngineOnDemand::found()
{
    PositionEngine &engine = get();
    // get() runs first so that m_library exists before loaded() is asked.
    return m_given || m_library->loaded() ? &engine : nullptr;
}

} // namespace kobanza
