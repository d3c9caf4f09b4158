// The game window as the connection watch sees it, and the game rebuilt
// from the club's copy.
#include "game/connection_watch.h"
#include "game/game_clock.h"
#include "game/game_result.h"
#include "game/game_review.h"
#include "game/game_window.h"
#include "game/move_exchange.h"
#include "game/pair_game.h"
#include "game/pair_seats.h"
#include "ports/timers.h"
#include "wire/client_lines.h"

namespace kobanza {

namespace {
const QString kKindOpponentStopped = QStringLiteral("相手中断");
} // namespace

class GameWindow::WatchContext final : public ConnectionContext {
public:
    explicit WatchContext(GameWindow &window) : m_w(window) { }

    const GameSetup &setup() const override { return m_w.m_setup; }
    bool playing() const override { return m_w.m_phase == Phase::Playing; }
    bool over() const override { return m_w.m_phase == Phase::Over; }
    bool reviewing() const override { return m_w.m_review->active(); }
    bool replaying() const override { return m_w.replaying(); }
    bool myTurn() const override { return m_w.m_moves->myTurn(); }
    bool awaitingAck() const override { return m_w.m_moves->awaitingAck(); }
    int moveNumber() const override { return m_w.m_board.moveNumber(); }
    StoneColour ownColour() const override { return m_w.m_ownColour; }
    QString lastReport() const override { return m_w.m_result->lastReport(); }
    bool wonByAbsence() const override { return m_w.m_wonByAbsence; }

    void send(const QString &line) override { m_w.send(line); }
    void showNotice(const QString &text) override { m_w.showNotice(text); }
    void setTurnText(const QString &text) override { m_w.m_turnText = text; }
    void changed() override { emit m_w.changed(); }
    void holdTurn() override { m_w.m_moves->holdTurn(); }
    void acknowledgeAgain() override { m_w.m_moves->acknowledge(); }
    void receiveMissedMove(const wire::GameLine &line) override
    {
        if (line.command == wire::GameCommand::Pass)
            m_w.m_moves->onPass();
        else
            m_w.onMove(line);
    }
    QString answeringPlayer() const override { return m_w.m_seats->name(m_w.m_seats->successor()); }
    void partnerCut(const QString &name) override { m_w.m_pair->lineCut(name); }
    void restoreMoves(const QList<Move> &moves) override { m_w.restoreMoves(moves); }
    void continued() override { m_w.continuedFromServer(); }
    void forfeitInterrupted() override { m_w.forfeitInterrupted(); }
    void winByAbsence(const QString &notice) override { m_w.winByAbsence(notice, kKindOpponentStopped); }
    QString interruptedReport() override { return m_w.m_result->reportFor(false, wire::resultkind::Penalty); }
    void endGame() override
    {
        if (m_w.m_phase != Phase::Over)
            m_w.enterOver(false);
    }
    void pause() override
    {
        m_w.m_timer->stop();
        m_w.m_clock->stop();
    }
    void resume() override
    {
        if (m_w.m_phase == Phase::Playing)
            m_w.m_clock->resume();
        m_w.m_timer->start();
        emit m_w.changed();
    }
    void stopTicking() override { m_w.m_timer->stop(); }
    void closed() override { emit m_w.toStart(); }

private:
    GameWindow &m_w;
};

std::unique_ptr<ConnectionContext> GameWindow::makeWatchContext()
{
    return std::make_unique<WatchContext>(*this);
}

void GameWindow::restoreMoves(const QList<Move> &moves)
{
    const Handicap handicap = m_board.handicap();
    m_board.clear();
    m_board.placeHandicap(handicap);
    for (const Move &m : moves) {
        if (m.isPass())
            m_board.passOwn(m.colour);
        else if (!m_board.stoneAt(m.point))
            m_board.play(m); // a point already taken: the entry is left out, never played over a stone
    }
    // Turn, acknowledgement and pass notes follow from the last move.
    rebuild(m_board.moveNumber());
}

// The opponent heard nothing from this side and ended the game as his win
// by default: the game is over here too, as the same game lost, so that
// this side claims no win of its own when he leaves the table afterwards.
void GameWindow::onOpponentWonByDefault()
{
    showNotice(QStringLiteral("こちらからの応答が相手に届かなかったため、相手の勝ちとして対局が終了しました。"
                              "終了してください。"),
               -1);
    m_result->set(false, QStringLiteral("相手中断"), QString());
    enterOver(false);
}

} // namespace kobanza
