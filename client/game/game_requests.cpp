/*
 * Handles the stop and adjourn exchanges of a game in play through the window's Context. The
 * member's own request sets a flag and sends its line. The opponent's answer, arriving in onLine,
 * is acted on only while that flag is set, and the flag is cleared then. The opponent's request
 * becomes the pending Question, shown until answerYes or answerNo sends the matching accepted or
 * refused line. Once the game is over, new requests and acceptances are ignored, but refusals of a
 * pending request are still shown.
 */
#include "game/game_requests.h"

#include "wire/game_lines.h"

#include <utility>

namespace kobanza {

namespace {

using wire::GameCommand;

const QString kStopAsking = QStringLiteral("対局中止の許諾を得ますので、しばらくお待ち下さい。 ");
const QString kAdjournOnOwnTurn = QStringLiteral("打掛けは自分の手番で申し入れて下さい。");
const QString kAdjournAsking = QStringLiteral("打掛けを申し入れました。相手からの返事を待って下さい｡ ");
const QString kStopAsked = QStringLiteral("相手から対局の中止の申し入れがあります。"
                                          "受け入れる場合は「はい」を、そうでない場合は「いいえ」を押してください。");
const QString kStopAccepted = QStringLiteral("中止の申し入れが受け入れられましたので、終了してください。");
const QString kStopRefused = QStringLiteral("中止の申し入れが受け入れられませんでしたので、対局を続けてください。");
const QString kAdjournAsked =
    QStringLiteral("打掛けの申し入れがあります。受ける場合は「はい」を押して相手からのメッセージを待ってください。"
                   "受けない場合は「いいえ」を押して対局を続けてください。");
const QString kAdjournOkSent =
    QStringLiteral("打ち掛けＯＫを送信しましたので、あとは再開の日時等を相手と会話を交わして決めてください");
const QString kAdjournAccepted =
    QStringLiteral("打掛けが受け入れられました。あとは再開の日時等を会話を交わして決めてください。");
const QString kAdjournRefused = QStringLiteral("打掛けが受け入れられませんでしたので、このまま対局を続けてください。");
const QString kAdjournImpossible =
    QStringLiteral("相手の打掛けファイルが満杯で相手が打ち掛けできませんので、このまま対局を続けてください。");

} // namespace

GameRequests::GameRequests(Context &context, const GameSetup &setup) : m_context(context), m_setup(setup) { }

void GameRequests::stop()
{
    // The flag is set before the line goes out, so an answer that arrives later in onLine is
    // matched to this request.
    m_stopAsked = true;
    m_context.showNotice(kStopAsking, true);
    m_context.send(wire::StopLine());
    m_context.changed();
}

void GameRequests::adjourn()
{
    // Off turn, only a dialog is shown: nothing is sent and the flag stays clear.
    if (!m_context.myTurn()) {
        m_context.inform(kAdjournOnOwnTurn);
        return;
    }
    m_adjournAsked = true;
    m_context.showNotice(kAdjournAsking, false);
    m_context.send(wire::AdjournLine(m_setup.ownTag));
    m_context.changed();
}

void GameRequests::answerYes()
{
    // std::exchange reads the pending question and clears it in one step, so a second press finds
    // None and only clears the notice and reports a change.
    const Question q = std::exchange(m_question, Question::None);
    m_context.clearNotice();
    if (q == Question::Stop) {
        m_context.send(wire::StopAcceptedLine(m_setup.ownTag));
        m_context.endGame();
    } else if (q == Question::Adjourn) {
        m_context.send(wire::AdjournAcceptedLine(m_setup.ownTag));
        // The game is marked adjourned before it ends, so the adjourned state is already recorded
        // when endGame runs.
        m_context.adjourned();
        m_context.showNotice(kAdjournOkSent, true);
        m_context.endGame();
    }
    m_context.changed();
}

void GameRequests::answerNo()
{
    const Question q = std::exchange(m_question, Question::None);
    m_context.clearNotice();
    if (q == Question::Stop)
        m_context.send(wire::StopRefusedLine(m_setup.ownTag));
    else if (q == Question::Adjourn)
        m_context.send(wire::AdjournRefusedLine(m_setup.ownTag));
    m_context.changed();
}

void GameRequests::onLine(const wire::GameLine &line)
{
    // Read once, before any branch can end the game.
    const bool over = m_context.over();
    switch (line.command) {
    case GameCommand::Stop:
        if (!over) {
            m_question = Question::Stop;
            m_context.showQuestion(kStopAsked);
        }
        return;
    case GameCommand::StopAccepted:
        // std::exchange both tests and clears the flag, so a repeated acceptance ends the game
        // only once and an acceptance nobody asked for is dropped.
        if (!over && std::exchange(m_stopAsked, false)) {
            m_context.showNotice(kStopAccepted, true);
            m_context.endGame();
        }
        return;
    case GameCommand::StopRefused:
        // Shown even after the end, but only if our request was still pending.
        if (std::exchange(m_stopAsked, false))
            m_context.showNotice(kStopRefused, false);
        return;
    case GameCommand::Adjourn:
        if (!over)
            onAdjournAsked();
        return;
    case GameCommand::AdjournAccepted:
        if (!over && std::exchange(m_adjournAsked, false)) {
            m_context.adjourned();
            m_context.showNotice(kAdjournAccepted, true);
            m_context.endGame();
        }
        return;
    case GameCommand::AdjournRefused:
    case GameCommand::AdjournImpossible:
        // Both answers take the same path and differ only in the notice text.
        if (std::exchange(m_adjournAsked, false))
            m_context.showNotice(
                line.command == GameCommand::AdjournRefused ? kAdjournRefused : kAdjournImpossible, false);
        return;
    default:
        return;
    }
}

void GameRequests::onAdjournAsked()
{
    // No more than three adjourned games are kept here: he is told so.
    if (m_context.adjournedGames() >= 3) {
        // The refusal is sent without asking the member, and m_question keeps its previous value.
        m_context.send(wire::AdjournImpossibleLine(m_setup.ownTag));
        return;
    }
    // The sound plays before the question is shown; the question then stays until answered.
    m_context.playSound(QStringLiteral("うちかけ.wav"));
    m_question = Question::Adjourn;
    m_context.showQuestion(kAdjournAsked);
}

} // namespace kobanza
