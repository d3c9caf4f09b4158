/*
 * Follows the post-game review at a finished table and routes its lines. talk() sees every table
 * text. It notes the players' ask, accept and decline lines into the table's ReviewState through
 * note(), and hands review lines only to those inReview() admits. enter() lets a third party watch
 * a table under review and sends him the review points of the moves. The state is reset when a new
 * game starts at the table.
 */
#include "postreview.h"

#include "clubcontext.h"
#include "watching.h"
#include "wire/game_lines.h"
#include "wire/lobby_lines.h"
#include "wire/negotiation.h"
#include "wire/review_lines.h"

#include <QLoggingCategory>

namespace kobanza::club {

Q_LOGGING_CATEGORY(lcReview, "kobanza.club.review")

namespace {

// 0 for the first player, 1 for the second, and -1 for anyone else, such as a spectator.
int seatOf(const Table &t, const Session &s)
{
    return t.first == &s ? 0 : t.second == &s ? 1 : -1;
}

// The game lines a review uses besides its own.
bool isReviewGameLine(const wire::GameLine &line)
{
    using wire::GameCommand;
    return line.command == GameCommand::Erase || line.command == GameCommand::Ack
           || line.command == GameCommand::Comment;
}

} // namespace

PostReview::PostReview(ClubContext &club, Watching &watching)
    : m_club(club)
    , m_watching(watching)
{
}

bool PostReview::talk(Session &s, const QString &text, const wire::TableText &said)
{
    Room &room = m_club.roomOf(s);
    // A seat channel wins over a watch channel.
    const int channel = s.seatChannel != 0 ? s.seatChannel : s.watchChannel;
    // A review line from someone at no table is consumed, so the ordinary relay never sends it on.
    if (channel == 0 || !room.acceptsChannel(channel)) {
        if (std::holds_alternative<wire::review::ReviewLine>(said)) {
            qCInfo(lcReview) << "review line from" << s.userId << "at no table ignored";
            return true;
        }
        return false;
    }
    Table &t = room.table(channel);
    // An unfinished table still holding review state means a new game has begun there, so the old
    // state is dropped.
    if (!t.finished() && (t.review.on || t.review.asked != std::array<bool, 2>{}))
        t.review = ReviewState(); // another game began at the table
    const int seat = seatOf(t, s);
    const auto *game = std::get_if<wire::GameLine>(&said);
    // Only the players' game lines after the game ends can move the agreement on.
    if (game && seat >= 0 && t.finished()) {
        const bool wasOn = t.review.on;
        note(t, seat, *game);
        // The room is told once, when the review turns on.
        if (t.review.on && !wasOn)
            m_club.announceTable(room, t); // the room sees the review
    }
    const bool reviewLine = std::holds_alternative<wire::review::ReviewLine>(said);
    if (!reviewLine && !(game && isReviewGameLine(*game)))
        return false;
    if (inReview(s, t)) {
        // A third party's arrival is news for the players' lists only.
        const auto *own = std::get_if<wire::review::ReviewLine>(&said);
        QList<Session *> to = reviewers(t);
        // A third party's arrival goes to the two players only; other joiners are removed from the
        // list.
        if (own && own->command == wire::review::Command::Joined)
            to.removeIf([&t](const Session *p) { return seatOf(t, *p) < 0; });
        m_club.sendToEach(to, wire::RelayedLine(s.display, text), &s);
        return true;
    }
    if (reviewLine) {
        qCInfo(lcReview) << "review line from" << s.userId << "at table" << t.channel << "not in review ignored";
        return true;
    }
    // These lines are sent on by the ordinary relay.
    return false; // an erase or a comment of the game itself
}

bool PostReview::enter(Session &s, Table &t)
{
    // Players, tables not in review and unfinished tables are left to ordinary entry.
    if (!t.finished() || !t.review.on || seatOf(t, s) >= 0)
        return false;
    if (!t.review.othersMayJoin) {
        qCInfo(lcReview) << s.userId << "refused at table" << t.channel << ": its players review alone";
        m_club.send(s, wire::ChannelGrantLine(3, t.channel, s.display));
        return true;
    }
    // A member who already watches this table is not added to the spectators a second time.
    if (s.watchChannel != t.channel) {
        m_watching.leave(s, true);
        t.spectators.append(&s);
        s.watchChannel = t.channel;
    }
    if (!t.review.joined.contains(s.userId))
        t.review.joined.append(s.userId);
    m_club.send(s, wire::ChannelGrantLine(4, t.channel, s.display));
    QList<wire::review::RecordEntry> entries;
    // Each move's first letter gives its colour and the rest is its point; only moves with a known
    // colour and a valid review point are sent.
    for (const QString &move : t.game.moves) {
        const auto colour = move.isEmpty() ? std::nullopt : ColourFromLetter(move.front());
        const QString code = move.mid(1);
        if (colour && wire::review::IsReviewPointCode(code))
            entries.append({*colour, code});
    }
    m_club.send(s, wire::review::RecordLine(entries));
    return true;
}

void PostReview::note(Table &t, int seat, const wire::GameLine &line)
{
    using wire::GameCommand;
    ReviewState &r = t.review;
    switch (line.command) {
    case GameCommand::PostReview:
        r.asked[seat] = true;
        return;
    case GameCommand::PostReviewOk:
        // An accept counts only when the other seat has asked.
        if (!r.asked[1 - seat]) {
            qCInfo(lcReview) << "review accepted unasked at table" << t.channel;
            return;
        }
        // Both requests are cleared once the review is on.
        r.asked = {};
        r.on = true;
        r.othersMayJoin = line.othersMayJoin;
        return;
    case GameCommand::PostReviewNo:
        // A decline clears the other seat's request, which that seat then has to ask again.
        r.asked[1 - seat] = false;
        return;
    default:
        return;
    }
}

bool PostReview::inReview(const Session &s, const Table &t) const
{
    if (!t.finished() || !t.review.on)
        return false;
    // A third party must be watching this table and also be listed as joined; once he stops
    // watching he is out, though his ID stays listed.
    return seatOf(t, s) >= 0 || (s.watchChannel == t.channel && t.review.joined.contains(s.userId));
}

QList<Session *> PostReview::reviewers(const Table &t) const
{
    QList<Session *> people;
    for (Session *s : t.everyone()) {
        if (inReview(*s, t))
            people.append(s);
    }
    return people;
}

} // namespace kobanza::club
