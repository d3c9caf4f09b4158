/*
 * Runs the exchange for taking moves back between the member and the opponent, working through
 * Context. openBox and send carry the member's own request and remember its count in m_asked until
 * an answer arrives. onLine takes the opponent's request, which the member accepts or refuses, as
 * well as the opponent's answers to the member's request. An accepted request on either side
 * rebuilds the position with fewer moves.
 */
#include "game/undo_exchange.h"

#include "game/game_window.h"
#include "wire/game_lines.h"

#include <QLoggingCategory>

namespace kobanza {

Q_LOGGING_CATEGORY(lcUndo, "kobanza.game.undo")

namespace {

using wire::GameCommand;

const QString kNoUndoWithPalo = QStringLiteral("ＰＡＬＯ相手では手戻し出来ません。");
const QString kUndoBox = QStringLiteral("戻す手数を下記のボックスに数字で入力し「送信」を押してください。");
const QString kUndoSent = QStringLiteral("手手戻しを送信しました。");
const QString kUndoRefused = QStringLiteral("相手が手戻しを受け入れませんでした。");

} // namespace

UndoExchange::UndoExchange(Context &context, const GameSetup &setup) : m_context(context), m_setup(setup) { }

void UndoExchange::openBox()
{
    if (!m_context.playing())
        return;
    // Against this opponent name no box opens; the member is told why instead.
    if (m_setup.opponentName == u"ＰＡＬＯ") {
        m_context.inform(kNoUndoWithPalo);
        return;
    }
    m_boxShown = true;
    // The instruction stays up until closed, and send closes it.
    m_context.showNotice(kUndoBox, true);
    m_context.changed();
}

void UndoExchange::send(int moves)
{
    // The box closes whatever count was given; an unusable count sends nothing.
    m_boxShown = false;
    m_context.closeNotice();
    // A count must lie in 1..999 and must not exceed the moves played: with 12 moves played, 13 is
    // dropped and 12 is sent.
    if (!m_context.playing() || moves < 1 || moves > m_context.moveNumber() || moves > 999) {
        m_context.changed();
        return;
    }
    // Remembered so that only an acceptance of this exact count is applied.
    m_asked = moves;
    m_context.send(wire::UndoLine(moves));
    m_context.showNotice(QString::number(moves) + kUndoSent, false);
    m_context.changed();
}

void UndoExchange::onLine(const wire::GameLine &line)
{
    if (line.command == GameCommand::Undo) {
        // A request that arrives after the game is over is ignored and gets no answer.
        if (!m_context.over())
            onAsked(line.number);
        return;
    }
    onAnswer(line);
}

void UndoExchange::onAsked(int moves)
{
    // A count that does not read, or outside 1..move number, is refused.
    if (moves < 1 || moves > m_context.moveNumber()) {
        m_context.send(wire::UndoRefusedLine());
        return;
    }
    if (!m_context.askYesNo(QStringLiteral("相手から") + QString::number(moves)
            + QStringLiteral("手手戻しのお願いがあります。受けますか？"))) {
        m_context.send(wire::UndoRefusedLine());
        return;
    }
    m_context.send(wire::UndoAcceptedLine(moves));
    // The position is rebuilt only after the acceptance has been sent; with 40 moves played and 3
    // asked, the position after move 37 is kept.
    m_context.rebuild(m_context.moveNumber() - moves);
}

void UndoExchange::onAnswer(const wire::GameLine &line)
{
    if (line.command == GameCommand::UndoRefused) {
        // A refusal is shown only while one of our requests is waiting.
        if (m_asked > 0) {
            m_asked = 0;
            m_context.showNotice(kUndoRefused, false);
        }
        return;
    }
    // An acceptance is applied only for the count we asked for; any other answer is logged and
    // dropped, and the wait ends either way.
    if (!m_context.over() && m_asked > 0 && line.number == m_asked)
        onAccepted(line.number);
    else
        qCDebug(lcUndo) << "undo answer without our request";
    m_asked = 0;
}

void UndoExchange::onAccepted(int moves)
{
    // A count larger than the moves played is dropped, since rebuild would otherwise be asked to
    // keep a negative number of moves.
    if (moves > m_context.moveNumber())
        return;
    m_context.showNotice(
        QStringLiteral("相手が") + QString::number(moves) + QStringLiteral("手手戻しを受け入れました。"), false);
    m_context.rebuild(m_context.moveNumber() - moves);
}

} // namespace kobanza
