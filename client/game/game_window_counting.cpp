// The game window's part in counting a finished game: it opens the count
// after two passes, hands it the board clicks and the opponent's verdict,
// and ends the game with the result once the own verdict is sent.

#include "game/connection_watch.h"
#include "game/counting.h"
#include "game/game_clock.h"
#include "game/game_result.h"
#include "game/game_window.h"
#include "game/position_engine.h"
#include "rules/club.h"
#include "wire/game_lines.h"
#include "wire/rooms.h"

namespace kobanza {

namespace {
const QString kFarewell = QStringLiteral("どうも有難うございました。またよろしくお願いします。");
} // namespace

PositionEngine &GameWindow::engine()
{
    return m_engine.get();
}

bool GameWindow::judgeAfterOwnPass()
{
    const int n = m_board.size();
    QVector<int> colours(n * n, 0);
    for (int y = 1; y <= n; ++y)
        for (int x = 1; x <= n; ++x)
            if (const auto s = m_board.stoneAt({x, y}))
                colours[(y - 1) * n + (x - 1)] = *s == StoneColour::Black ? 1 : 2;
    // Only a position the engine could judge holds the opponent's clock
    // here (from the pass's acknowledgement to his next one); an undecided
    // region or an engine that did not run leaves it running.
    return engine().judge(n, colours).result == 0;
}

void GameWindow::startCount()
{
    if (m_counting)
        return;
    CountingSetup s;
    s.own = m_ownColour;
    s.ownId = m_setup.ownId;
    s.ownDisplayName = ownSender();
    s.opponentDisplayName = opponentSender();
    s.opponentName = m_setup.opponentName;
    s.handicapCode = m_setup.ownCode;
    s.komiCode = m_setup.komi;
    s.timeCode = m_setup.time;
    s.ownPoints = m_setup.ownPoints;
    s.rankingRoom = wire::IsRankingRoom(m_setup.roomCode);
    s.rated = m_result->rated();
    s.tournamentFields = m_setup.tournamentClass > 0 && rules::CountsAsPlayed(m_board.moveNumber());
    m_counting = std::make_unique<Counting>(m_ports.link, m_ports.dialogs, m_ports.files, m_ports.clock, &engine(), s);
    connect(m_counting.get(), &Counting::changed, this, &GameWindow::changed);
    connect(m_counting.get(), &Counting::verdictSent, this, &GameWindow::onCountVerdict);
    m_counting->begin(m_board);
}

bool GameWindow::countLine(From from, const wire::count::CountLine &line)
{
    // Only the opponent's verdict concerns the count; our own comes back as an echo.
    if (m_counting && from == From::Opponent && line.kind == wire::count::CountLine::Kind::Verdict
        && m_counting->onVerdict(line.verdict))
        return true;
    m_watch->heard(from);
    return false;
}

void GameWindow::onCountVerdict(bool won)
{
    const auto &outcome = m_counting->outcome();
    m_result->set(won, outcome ? outcome->kind : QString(), m_counting->resultText());
    m_result->setLastReport(m_counting->report());
    // The farewell follows after one second for the winner, two for the loser.
    after(won ? 2 : 4, [this] { send(wire::TalkLine(m_setup.ownTag, kFarewell)); });
    enterOver();
}

bool GameWindow::countHidesPlayButtons() const
{
    return m_phase == Phase::Counting && m_counting && m_counting->gameButtonsHidden();
}

} // namespace kobanza
