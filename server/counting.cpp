#include "counting.h"

#include "quorban.h"
#include "rules/board.h"
#include "rules/handicap.h"
#include "wire/point_code.h"

#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcCount, "kobanza.club.count")

namespace {

// The final position as the engine reads it: 0 empty, 1 black, 2 white
// (the rules library's colours), row by row from the top.
FinalPosition finalPosition(const rules::Board &board)
{
    FinalPosition f;
    f.size = board.size();
    f.colours.reserve(f.size * f.size);
    for (int y = 1; y <= f.size; ++y)
        for (int x = 1; x <= f.size; ++x)
            f.colours << int(board.at({x, y}));
    f.capturedBlack = board.captured(rules::Colour::Black);
    f.capturedWhite = board.captured(rules::Colour::White);
    return f;
}

} // namespace

FinalPosition RebuildFinalPosition(const QStringList &moves, int size, int handicapStones, bool oppositeBoards)
{
    if (!IsBoardSize(size))
        size = 19;
    rules::Board board(size);
    // Seen from black's side the third stone stands on the far corner.
    for (const rules::Point &p : rules::HandicapPoints(size, handicapStones, true))
        board.setStone(p, rules::Colour::Black);
    for (const QString &entry : moves) {
        const auto move = ParseMoveEntry(entry, size);
        if (!move || move->isPass())
            continue;
        BoardPoint p = move->point;
        if (oppositeBoards && move->colour == StoneColour::Black)
            p = TurnedPoint(p, size);
        // As the players' boards do: the ko is each player's to check, and
        // a stone left without a liberty is taken off; a stone onto a
        // stone is skipped.
        board.playUnchecked({p.x, p.y}, move->colour == StoneColour::Black ? rules::Colour::Black : rules::Colour::White);
    }
    return finalPosition(board);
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
