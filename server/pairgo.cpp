// The general room's two pair-go tables (channels 81 and 82): a member
// enters a table's channel, takes a seat a .. d or watches ("k"); the
// consent lines of a pair go to the room with the sender's name from his
// session; the game lines of a pair game go to its three other players and
// its spectators only.
#include "gamecopy.h"
#include "gameserver.h"

#include "wire/client_lines.h"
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
    status.people = t.seated() + int(t.spectators.size());
    status.state = t.playing ? pairs::TableStatus::State::Playing
                   : t.empty() ? pairs::TableStatus::State::Vacant
                               : pairs::TableStatus::State::Gathering;
    for (int i = 0; i < 4; ++i)
        if (const Session *s = t.seats[size_t(i)])
            status.seats[size_t(i)] = {s->userId, s->display};
    return pairs::TableStatusLine(status);
}

} // namespace

void GameServer::sendPairPicture(Session &s)
{
    if (s.room != u"gr")
        return;
    for (int t = 1; t <= pairs::kTables; ++t)
        if (!m_pairTables[size_t(t - 1)].empty())
            send(s, statusLineOf(m_pairTables[size_t(t - 1)], t));
}

bool GameServer::pairGo(Session &s, const wire::ClientLine &line)
{
    if (s.room != u"gr")
        return false;
    if (line.command == wire::Command::TableEntry) {
        const auto entry = wire::ParseTableEntry(line.argument);
        const int table = entry ? pairs::TableOfChannel(entry->channel) : 0;
        if (table == 0 || entry->watchWhileWaiting)
            return false;
        if (s.pairSeat < 0) // a seated member stays at his table
            s.pairTable = table;
        send(s, statusLineOf(m_pairTables[size_t(table - 1)], table));
        return true;
    }
    if (line.command == wire::Command::ChannelOut)
        leavePairGo(s); // and whatever the member had besides
    return false;
}

bool GameServer::pairGoTalk(Session &s, const QString &text, const wire::TableText &said)
{
    if (s.room != u"gr")
        return false;
    Room &room = roomOf(s);
    const auto broadcastStatus = [&](int table) {
        broadcast(room, statusLineOf(m_pairTables[size_t(table - 1)], table));
    };

    if (const auto *taken = std::get_if<wire::PairSeatTaken>(&said)) {
        const auto &add = taken->seat;
        if (!add || add->table != s.pairTable || s.pairSeat >= 0)
            return true; // only at the table whose channel he entered, one seat at a time
        PairGoTable &t = m_pairTables[size_t(add->table - 1)];
        const int seat = pairs::SeatIndex(add->seat);
        if (seat < 0) {
            if (!t.spectators.contains(&s))
                t.spectators.append(&s);
            if (t.playing) {
                // A new watcher is given the game so far and the other watchers.
                const auto display = [&](int i) { return t.seats[size_t(i)] ? t.seats[size_t(i)]->display : QString(); };
                send(s, wire::GameCopyLine(CopyOfGame(t.game, display(0), display(1))));
                QStringList names;
                for (const Session *w : t.spectators)
                    if (w != &s)
                        names.append(w->display);
                send(s, wire::WatchersLine(names));
            }
        } else {
            if (!s.member || t.seats[size_t(seat)] || t.playing) {
                send(s, statusLineOf(t, add->table)); // the seat as it really is
                return true;
            }
            t.spectators.removeAll(&s);
            t.seats[size_t(seat)] = &s;
            s.pairSeat = seat;
            if (t.seated() == 4) {
                t.playing = true;
                t.moves = 0;
                t.game.restart();
                t.game.boardSize = 19;
            }
        }
        broadcast(room, pairs::PairAddLine({add->seat, add->table, s.userId, s.display}));
        broadcastStatus(add->table);
        return true;
    }
    if (std::holds_alternative<wire::PairSeatLeft>(said)) {
        leavePairGo(s);
        return true;
    }
    if (const auto *asked = std::get_if<wire::PairConsentAsked>(&said)) {
        const auto &request = asked->request;
        if (request && s.pairTable != 0 && s.pairSeat < 0 && pairs::SeatIndex(request->seat) >= 0)
            broadcast(room, wire::RelayedLine(s.display, pairs::ConsentRequestLine({request->seat, s.display})), &s);
        return true;
    }
    if (const auto *answer = std::get_if<pairs::ConsentAnswer>(&said)) {
        // A member answers for his own seat only.
        if (s.pairSeat >= 0)
            broadcast(room, wire::RelayedLine(s.display, pairs::ConsentAnswerLine({answer->given, pairs::SeatLetter(s.pairSeat)})),
                      &s);
        return true;
    }
    if (std::holds_alternative<wire::PairWithdrawal>(said)) {
        if (s.pairTable != 0 && s.pairSeat < 0)
            broadcast(room, wire::RelayedLine(s.display, pairs::WithdrawalLine()), &s);
        return true;
    }

    // The lines of a pair game: from its players and spectators to the others there.
    if (s.pairTable == 0)
        return false;
    PairGoTable &t = m_pairTables[size_t(s.pairTable - 1)];
    const bool player = s.pairSeat >= 0;
    if (!player && !t.spectators.contains(&s))
        return false;
    sendToEach(t.everyone(), wire::RelayedLine(s.display, text), &s);
    if (player && t.playing) {
        const auto *game = std::get_if<wire::GameLine>(&said);
        if (game && ObserveGameLine(t.game, s.pairSeat % 2, *game).movesChanged) {
            t.moves = int(t.game.moves.size());
            broadcastStatus(s.pairTable);
        }
    }
    return true;
}

void GameServer::leavePairGo(Session &s)
{
    const int table = s.pairTable;
    if (table == 0)
        return;
    PairGoTable &t = m_pairTables[size_t(table - 1)];
    const int seat = s.pairSeat;
    s.pairTable = 0;
    s.pairSeat = -1;
    const bool watched = t.spectators.removeAll(&s) > 0;
    if (seat < 0 && !watched)
        return; // he only looked at the table
    if (seat >= 0) {
        t.seats[size_t(seat)] = nullptr;
        if (t.seated() == 0) {
            // The last player gone: the table is free, its spectators too.
            t.playing = false;
            t.moves = 0;
            t.game.restart();
            for (Session *w : t.spectators)
                w->pairTable = 0;
            t.spectators.clear();
        }
    }
    Room &room = roomOf(s);
    if (seat >= 0)
        broadcast(room, pairs::PairDelLine({pairs::SeatLetter(seat), table, s.userId, {}}));
    broadcast(room, statusLineOf(t, table));
}

} // namespace kobanza::club
