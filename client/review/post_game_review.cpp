/*
 * Runs both sides of the replay exchange. White's `forward`/`back` send one line, step the local
 * replay at once, and start a wait that only a plain acknowledgement from the partner ends.
 * Black's `handleReview` steps its replay on Replay/Back lines and answers each with an
 * acknowledgement. `handleLine` filters every polled line: relayed form first, then sender, then
 * comment, review line and acknowledgement, in that order. The timer runs only while White waits,
 * counting ticks toward the no-reply notice.
 */
#include "review/post_game_review.h"

#include "ports/timers.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"

#include <QLoggingCategory>

namespace kobanza {

Q_LOGGING_CATEGORY(lcPostGameReview, "kobanza.review.postgame")

namespace review = wire::review;

// The timer is created with a `kTickMs` period and owned through `unique_ptr`; nothing starts it
// until `startWaiting`.
PostGameReview::PostGameReview(Timers &timers, PostGameReviewContext &context, Setup setup)
    : m_context(context), m_setup(std::move(setup)), m_watch(timers.create(kTickMs))
{
    m_watch->onTick = [this] { tick(); };
}

PostGameReview::~PostGameReview() = default;

bool PostGameReview::forward()
{
    // `m_waiting` allows at most one unanswered step, so both replays stay in step.
    if (m_setup.role != Role::White || m_waiting)
        return false;
    // For example, with 120 moves at position 120, `next` is 121, so the end line is sent, the
    // position stays put and no wait starts; pressing again resends it.
    const int next = m_context.position() + 1;
    if (next > m_context.moveCount()) {
        // Black is not asked to answer the end of the record.
        m_context.send(review::RecordEndLine());
        return true;
    }
    // The entry is read before `stepForward`, so the move sent is the one the local step shows.
    const review::RecordEntry entry = m_context.entryAt(next);
    m_context.send(review::ReplayLine(m_setup.tag, entry.colour, entry.code));
    // White moves its own replay at send time, not when the acknowledgement arrives.
    m_context.stepForward();
    startWaiting();
    return true;
}

bool PostGameReview::back()
{
    if (m_setup.role != Role::White || m_waiting || m_context.position() <= 0)
        return false;
    m_context.send(review::BackLine());
    m_context.stepBack();
    startWaiting();
    return true;
}

// Comments are gated neither by role nor by a pending wait.
bool PostGameReview::sendComment(const QString &text)
{
    if (text.isEmpty())
        return false;
    m_context.send(wire::CommentLine(text));
    return true;
}

bool PostGameReview::handleLine(const QString &line)
{
    const std::optional<wire::Relayed> relayed = wire::SplitRelayed(line);
    if (!relayed) {
        qCDebug(lcPostGameReview) << "not a relayed line, ignored:" << line;
        return false;
    }
    // Lines that fail the sender check are never parsed at all.
    if (!isPartner(relayed->sender)) {
        qCInfo(lcPostGameReview) << "not from the partner, ignored:" << line;
        return false;
    }
    // A comment's text is never searched for keywords.
    const std::optional<wire::GameLine> game = wire::ParseGameText(relayed->text);
    // The comment is both shown with its sender before the full-width colon and kept against the
    // current move.
    if (game && game->command == wire::GameCommand::Comment) {
        m_context.showPartnerText(relayed->sender + QStringLiteral("：") + game->text);
        m_context.keepComment(relayed->sender, game->text);
        return true;
    }
    if (const std::optional<review::ReviewLine> reviewLine = review::ParseReviewText(relayed->text))
        return handleReview(*reviewLine);
    // Only an acknowledgement with a null `clockKind` ends the wait; one carrying a clock kind
    // falls through to the final ignore.
    if (game && game->command == wire::GameCommand::Ack && game->clockKind.isNull()) {
        if (m_setup.role != Role::White || !m_waiting) {
            qCInfo(lcPostGameReview) << "an acknowledgement nobody awaits, ignored";
            return false;
        }
        stopWaiting();
        return true;
    }
    qCDebug(lcPostGameReview) << "not a line of the replay, ignored:" << line;
    return false;
}

bool PostGameReview::handleReview(const review::ReviewLine &line)
{
    switch (line.command) {
    case review::Command::Replay:
    case review::Command::Back:
    case review::Command::RecordEnd:
        break;
    default:
        qCDebug(lcPostGameReview) << "a review line this exchange does not carry, ignored";
        return false;
    }
    // The role is checked after the command filter, so an unrelated review line is logged as such
    // rather than as a role mismatch.
    if (m_setup.role != Role::Black) {
        qCInfo(lcPostGameReview) << "a replay line sent to the replaying side, ignored";
        return false;
    }
    switch (line.command) {
    case review::Command::Replay:
        // A move carrying another table's tag is refused even when it is from the partner.
        if (line.tag != m_setup.tag) {
            qCInfo(lcPostGameReview) << "a replayed move with another table's tag, ignored:" << line.tag;
            return false;
        }
        // The bound mirrors White's: Black never steps past its own record.
        if (m_context.position() >= m_context.moveCount()) {
            qCInfo(lcPostGameReview) << "a replayed move beyond the record, ignored:" << line.code;
            return false;
        }
        m_context.stepForward();
        // The acknowledgement follows the local step, so White's next step can rely on Black
        // having moved.
        m_context.send(wire::AckLine());
        return true;
    case review::Command::Back:
        if (m_context.position() <= 0) {
            qCInfo(lcPostGameReview) << "a step back before the first move, ignored";
            return false;
        }
        m_context.stepBack();
        m_context.send(wire::AckLine());
        return true;
    default: // RecordEnd
        // No acknowledgement is sent, matching `forward`, which does not wait after the end line.
        m_context.showPartnerText(kLastMove);
        return true;
    }
}

// An empty `partnerSender` matches nobody, so every line is ignored until it is set.
bool PostGameReview::isPartner(const QString &sender) const
{
    // Compared whole: "Aken 3段" is not "Ken 3段".
    return !m_setup.partnerSender.isEmpty() && sender == m_setup.partnerSender;
}

// The count restarts for each step, so the notice tick counts from the latest step.
void PostGameReview::startWaiting()
{
    m_waiting = true;
    m_waitedTicks = 0;
    m_watch->start();
}

void PostGameReview::stopWaiting()
{
    m_waiting = false;
    m_waitedTicks = 0;
    m_watch->stop();
}

// A tick that arrives after the wait ended only stops the timer. At 1000 ms per tick the notice
// comes about 30 s after the step; the count keeps rising afterwards and never equals 30 again.
void PostGameReview::tick()
{
    if (!m_waiting) {
        m_watch->stop();
        return;
    }
    // Told once; a late "/DOK" still frees the replay.
    if (++m_waitedTicks == kReplyTicks)
        m_context.inform(kNoReply);
}

} // namespace kobanza
