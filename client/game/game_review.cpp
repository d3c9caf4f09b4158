/*
 * Runs the in-game review through the window's Context. The opponent's Review line enters the
 * review at once and is answered with acceptance. Our own request waits, with m_asked set, until
 * ReviewAccepted arrives. While the review is active, our clicks and the opponent's ReviewStone
 * and Erase lines change the board directly, with colours alternating from Black. Leaving, by our
 * button or by his ReviewEnd line, rebuilds the game position at m_start.
 */
#include "game/game_review.h"

#include "board/go_board.h"
#include "game/game_window.h"
#include "wire/game_lines.h"

namespace kobanza {

namespace {

using wire::GameCommand;

const QString kAskReview =
    QStringLiteral("相手に検討モードの申し入れをしますか？。「はい」の場合返事があるまで待ってください。");
const QString kReviewAsked =
    QStringLiteral("相手から検討モードの指定がありますので、検討モードに入ります。お互い自由打ちができます。");
const QString kReviewAccepted =
    QStringLiteral("相手が検討モードを受け入れましたので、自由に盤上の石を消したり手を打ったり出来ます。");
const QString kReviewEnded =
    QStringLiteral("相手から検討モード終了の指定がありますので、検討開始前の対局画面に戻ります。");
const QString kHowToMove =
    QStringLiteral("盤上をクリックすると仮の石が置かれ、もう一度同じ場所をクリックすると着手が確定します。");

} // namespace

GameReview::GameReview(Context &context, const GameSetup &setup) : m_context(context), m_setup(setup) { }

QString GameReview::buttonText() const
{
    if (m_active)
        return QStringLiteral("検討終了");
    // Outside a review the label depends on the orientation, matching the two paths in
    // pressButton.
    return m_setup.orientation == Orientation::Same ? QStringLiteral("検討") : QStringLiteral("説明");
}

void GameReview::pressButton()
{
    if (m_active) {
        // The end line carries the move number where the review began.
        m_context.send(wire::ReviewEndLine(m_start));
        leave();
        m_context.changed();
        return;
    }
    // No request is sent unless the game is being played.
    if (!m_context.playing())
        return;
    // With the boards drawn opposite the button explains how to move.
    if (m_setup.orientation != Orientation::Same) {
        m_context.showNotice(kHowToMove);
        m_context.changed();
        return;
    }
    // On yes only m_asked is set; the review itself begins when the acceptance arrives in onLine.
    if (m_context.askYesNo(kAskReview)) {
        m_asked = true;
        m_context.send(wire::ReviewLine());
    }
}

void GameReview::click(BoardPoint p, bool rightButton)
{
    // Clicks off the board are ignored.
    if (!p.isOn(m_setup.boardSize))
        return;
    GoBoard &board = m_context.board();
    const QString code = SendCode(p, m_setup.boardSize, m_setup.orientation);
    if (rightButton) {
        // The right button erases only an existing stone and the left places only on an empty
        // point, so each click sends at most one line.
        if (!board.stoneAt(p))
            return;
        board.erase(p);
        m_context.send(wire::EraseLine(code.toInt()));
    } else {
        if (board.stoneAt(p))
            return;
        board.placeReview(p, m_next);
        m_context.send(wire::MoveLine(GameCommand::ReviewStone, m_setup.ownTag, m_next, code));
        // Colours alternate with each own placement; e.g. Black placed means White next.
        m_next = Opponent(m_next);
    }
    m_context.changed();
}

void GameReview::onLine(const wire::GameLine &line)
{
    switch (line.command) {
    case GameCommand::Review:
        // A request during an active review or after the end is ignored without any reply.
        if (m_context.over() || m_active)
            return;
        enter(kReviewAsked);
        m_context.send(wire::ReviewAcceptedLine());
        return;
    case GameCommand::ReviewAccepted:
        // An acceptance nobody asked for, or one that arrives while the review is already on, is
        // dropped.
        if (!m_asked || m_active)
            return;
        m_asked = false;
        enter(kReviewAccepted);
        return;
    case GameCommand::ReviewEnd:
        if (!m_active)
            return;
        m_context.showNotice(kReviewEnded);
        leave();
        return;
    case GameCommand::ReviewStone:
        onStone(line);
        return;
    case GameCommand::Erase:
        onErase(line);
        return;
    default:
        return;
    }
}

void GameReview::enter(const QString &notice)
{
    m_context.showNotice(notice);
    m_active = true;
    // Recorded at entry so that leave can rebuild the position exactly up to here.
    m_start = m_context.board().moveNumber();
    // Every review starts with Black, whatever the game's turn.
    m_next = StoneColour::Black;
}

void GameReview::leave()
{
    m_active = false;
    m_context.rebuild(m_start);
}

void GameReview::onStone(const wire::GameLine &line)
{
    if (!m_active)
        return;
    const auto m = DecodePointCode(line.code, *line.colour, m_setup.boardSize);
    // Undecodable codes and passes change nothing and are not acknowledged.
    if (!m || m->isPass())
        return;
    m_context.board().placeReview(m->point, m->colour);
    // His colour sets our next one, so the alternation carries across both sides.
    m_next = Opponent(m->colour);
    m_context.acknowledge();
}

void GameReview::onErase(const wire::GameLine &line)
{
    if (!m_active)
        return;
    int code = line.number;
    // E.g. 2105 on a 19 board becomes 105 and the point {1, 5}; on boards over 19 the number is
    // used unchanged.
    if (code > 2000 && m_setup.boardSize <= 19)
        code -= 2000;
    const BoardPoint p{code / 100, code % 100};
    if (!p.isOn(m_setup.boardSize))
        return;
    m_context.board().erase(p);
    // An erasure is answered with an Ack line, while a stone is answered through the context's
    // acknowledge.
    m_context.send(wire::AckLine());
}

} // namespace kobanza
