#include "pairgo.h"

#include "clubcontext.h"
#include "gamecopy.h"
#include "seating.h"
#include "watching.h"
#include "wire/client_lines.h"
#include "wire/connection_lines.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"
#include "wire/lobby_lines.h"
#include "wire/pair_lines.h"
#include "wire/watch_lines.h"

namespace kobanza::club {

namespace pairs = wire::pair;

int PairGoTable::seated() const
{
    int n = 0;
    for (const Session *s : seats)
        n += s ? 1 : 0;
    return n;
}

int PairGoTable::people() const
{
    return (playing ? 4 : seated()) + int(spectators.size());
}

QList<Session *> PairGoTable::everyone() const
{
    QList<Session *> out;
    for (Session *s : seats)
        if (s)
            out.append(s);
    out.append(spectators);
    return out;
}

namespace {

QString statusLineOf(const PairGoTable &t, int table)
{
    pairs::TableStatus status;
    status.table = table;
    status.moves = t.moves;
    status.people = t.people();
    status.state = t.playing ? pairs::TableStatus::State::Playing
                   : t.empty() ? pairs::TableStatus::State::Vacant
                               : pairs::TableStatus::State::Gathering;
    for (int i = 0; i < 4; ++i)
        if (const Session *s = t.seats[size_t(i)])
            status.seats[size_t(i)] = {s->userId, s->display};
    return pairs::TableStatusLine(status);
}

} // namespace

PairGo::PairGo(ClubContext &club, Watching &watching, Seating &seating)
    : m_club(club)
    , m_watching(watching)
    , m_seating(seating)
{
}

void PairGo::announce(const Session &s, int table)
{
    m_club.broadcast(m_club.roomOf(s), statusLineOf(m_tables[size_t(table - 1)], table));
}

void PairGo::sendPicture(Session &s)
{
    if (s.room != u"gr")
        return;
    for (int t = 1; t <= pairs::kTables; ++t)
        if (!m_tables[size_t(t - 1)].empty())
            m_club.send(s, statusLineOf(m_tables[size_t(t - 1)], t));
}

bool PairGo::enter(Session &s, const wire::TableEntry &entry)
{
    const int table = pairs::TableOfChannel(entry.channel);
    if (s.room != u"gr" || table == 0 || entry.watchWhileWaiting)
        return false;
    // He looks at the table; his seat or watch elsewhere stays his until
    // he takes a seat or watches here.
    s.pairEntered = table;
    m_club.send(s, statusLineOf(m_tables[size_t(table - 1)], table));
    return true;
}

bool PairGo::talk(Session &s, const QString &text, const wire::TableText &said)
{
    if (s.room != u"gr")
        return false;
    // The seat and consent lines are the pair tables' wherever they are said.
    bool theirs = true;
    std::visit(wire::Overloaded{
                   [&](const wire::PairSeatTaken &taken) { takeSeat(s, taken.seat); },
                   [&](const wire::PairSeatLeft &) { leave(s); },
                   [&](const wire::PairConsentAsked &asked) { askConsent(s, asked.request); },
                   [&](const pairs::ConsentAnswer &answer) { answerConsent(s, answer); },
                   [&](const wire::PairWithdrawal &) { withdraw(s); },
                   [&](const auto &) { theirs = relayAtTable(s, text, said); },
               },
               said);
    return theirs;
}

void PairGo::takeSeat(Session &s, const std::optional<pairs::SeatLine> &line)
{
    if (!line || line->table != s.pairEntered)
        return; // only at the table whose channel he entered
    PairGoTable &t = m_tables[size_t(line->table - 1)];
    const int seat = pairs::SeatIndex(line->seat);
    if (seat >= 0 && (!s.member || t.seats[size_t(seat)] || t.playing)) {
        if (t.seats[size_t(seat)] != &s)
            m_club.send(s, statusLineOf(t, line->table)); // the seat as it really is
        return;
    }
    if (seat < 0 && s.pairTable == line->table && s.pairSeat < 0) {
        watch(s, t); // he watches here already: the game so far again
        return;
    }
    // Off whatever he had: a seat or a watch at a pair table, the game he
    // watched, and for a seat his own table.
    release(s);
    m_watching.leave(s, true);
    if (seat >= 0)
        m_seating.leaveSeat(s, true);
    else
        m_seating.leaveUnlessWaiting(s); // like an ordinary game, watched while he waits
    s.pairTable = line->table;
    s.pairSeat = seat;
    if (seat < 0) {
        t.spectators.append(&s);
        m_club.sendToEach(t.everyone(), wire::RelayedLine(s.display, QString::fromUtf16(wire::kChannelIn)), &s);
        watch(s, t);
    } else {
        t.seats[size_t(seat)] = &s;
        if (t.seated() == 4) {
            t.playing = true;
            t.moves = 0;
            t.game.restart();
            t.game.boardSize = 19;
        }
    }
    m_club.broadcast(m_club.roomOf(s), pairs::PairAddLine({line->seat, line->table, s.userId, s.display}));
    announce(s, line->table);
}

void PairGo::watch(Session &s, PairGoTable &t)
{
    if (!t.playing)
        return;
    // A watcher is given the game so far and the table's watchers, himself among them.
    const auto display = [&](int i) { return t.seats[size_t(i)] ? t.seats[size_t(i)]->display : QString(); };
    m_club.send(s, wire::GameCopyLine(CopyOfGame(t.game, display(0), display(1))));
    QStringList names;
    for (const Session *w : t.spectators)
        names.append(w->display);
    m_club.send(s, wire::WatchersLine(names));
}

void PairGo::askConsent(Session &s, const std::optional<pairs::ConsentRequest> &request)
{
    if (request && s.pairEntered != 0 && s.pairSeat < 0 && pairs::SeatIndex(request->seat) >= 0)
        m_club.broadcast(m_club.roomOf(s),
                         wire::RelayedLine(s.display, pairs::ConsentRequestLine({request->seat, s.display})), &s);
}

void PairGo::answerConsent(Session &s, const pairs::ConsentAnswer &answer)
{
    // A member answers for his own seat only.
    if (s.pairSeat >= 0)
        m_club.broadcast(
            m_club.roomOf(s),
            wire::RelayedLine(s.display, pairs::ConsentAnswerLine({answer.given, pairs::SeatLetter(s.pairSeat)})), &s);
}

void PairGo::withdraw(Session &s)
{
    if (s.pairEntered != 0 && s.pairSeat < 0)
        m_club.broadcast(m_club.roomOf(s), wire::RelayedLine(s.display, pairs::WithdrawalLine()), &s);
}

bool PairGo::relayAtTable(Session &s, const QString &text, const wire::TableText &said)
{
    // The lines of a pair game: from its players and spectators to the others there.
    if (s.pairTable == 0)
        return false;
    PairGoTable &t = m_tables[size_t(s.pairTable - 1)];
    const bool player = s.pairSeat >= 0;
    if (!player && !t.spectators.contains(&s))
        return false;
    m_club.sendToEach(t.everyone(), wire::RelayedLine(s.display, text), &s);
    if (player && t.playing) {
        const auto *game = std::get_if<wire::GameLine>(&said);
        if (game && ObserveGameLine(t.game, s.pairSeat % 2, *game).movesChanged) {
            t.moves = int(t.game.moves.size());
            announce(s, s.pairTable);
        }
    }
    return true;
}

void PairGo::leave(Session &s)
{
    release(s);
    s.pairEntered = 0;
}

void PairGo::lineBroke(const Session &s)
{
    if (s.pairTable == 0 || s.pairSeat < 0)
        return;
    const PairGoTable &t = m_tables[size_t(s.pairTable - 1)];
    if (t.playing && !t.game.over)
        m_club.sendToEach(t.everyone(), wire::RelayedLine(s.display, wire::PairCutLine(s.talkName)), &s);
}

void PairGo::release(Session &s)
{
    s.pairTable = 0;
    s.pairSeat = -1;
    // The tables' lists are looked through, not only the table his session
    // names: no list keeps him once he is off.
    for (int table = 1; table <= pairs::kTables; ++table) {
        PairGoTable &t = m_tables[size_t(table - 1)];
        int seat = -1;
        for (int i = 0; i < 4; ++i)
            if (t.seats[size_t(i)] == &s) {
                t.seats[size_t(i)] = nullptr;
                seat = i;
            }
        const bool watched = t.spectators.removeAll(&s) > 0;
        if (seat < 0 && !watched)
            continue;
        if (watched)
            m_club.sendToEach(t.everyone(), wire::RelayedLine(s.display, wire::ChannelOutLine()), &s);
        if (seat >= 0 && t.seated() == 0) {
            // The last player gone: the table is free, its spectators too.
            t.playing = false;
            t.moves = 0;
            t.game.restart();
            for (Session *w : t.spectators)
                if (w->pairTable == table) {
                    w->pairTable = 0;
                    w->pairSeat = -1;
                }
            t.spectators.clear();
        }
        Room &room = m_club.roomOf(s);
        if (seat >= 0)
            m_club.broadcast(room, pairs::PairDelLine({pairs::SeatLetter(seat), table, s.userId, {}}));
        m_club.broadcast(room, statusLineOf(t, table));
    }
}

} // namespace kobanza::club
