#pragma once

#include "clock.h"
#include "clubconfig.h"
#include "clubcontext.h"
#include "connections.h"
#include "memberdesk.h"
#include "pairgo.h"
#include "postreview.h"
#include "referee.h"
#include "room.h"
#include "roomlobby.h"
#include "seating.h"
#include "seatreturn.h"
#include "session.h"
#include "signon.h"
#include "tournamentarchive.h"
#include "watching.h"

#include <QObject>
#include <QString>
#include <map>

class QTimer;

namespace kobanza::wire {
struct ClientLine;
} // namespace kobanza::wire

namespace kobanza::club {

class MemberStore;
class MemberCheckLog;

// The club's game server: TCP connections, login lines, rooms with their
// entrants and tables, lobby talk, profiles and table relays.
// Lines arrive ended by CR and leave ended by CR LF, in CP932.
//
// A thin facade: it recognises each line once and routes it to the part
// that owns what it is about (the connections, sign-on, the rooms and their
// lobbies, the member desk, the seats of the tables, watching, the table
// referee, seat return after a drop, the pair-go tables, the post-game
// review). The parts reach
// the server through ClubContext, which it implements.
class GameServer : public QObject, private ClubContext, private Connections::Listener {
    Q_OBJECT
public:
    GameServer(const ClubConfig &config, MemberStore &members, MemberCheckLog &checks,
               Clock clock = systemClock(), QObject *parent = nullptr);
    ~GameServer() override;

    // Listens on the configured address and port. Port 0 picks a free port
    // that the notice file can carry.
    bool listen(QString &error);
    quint16 port() const;
    QHostAddress address() const;

    // Drops connections that never logged in or went silent (the program
    // calls this every few seconds; tests call it after moving their clock).
    void sweep();
    // Members blocked since they entered are told so and leave (the club
    // looks every few seconds, as the command line is another process).
    void endBlockedSessions();

    int connectionCount() const;

private:
    // Connections::Listener
    void lineFrom(Session &s, const QString &line) override;
    void leaving(Session &s) override;
    // ClubContext
    const ClubConfig &config() const override;
    MemberStore &members() override;
    qint64 now() const override;
    void send(Session &to, const QString &line) override;
    void sendToEach(const QList<Session *> &targets, const QString &line, const Session *except = nullptr,
                    bool skipRefusers = false) override;
    std::map<QString, Room> &rooms() override;

    void handleLogin(Session &s, const QString &line);
    void handleCommand(Session &s, const wire::ClientLine &line);

    void lobbyOut(Session &s);
    // A table entry: a pair table's, or one of the room's tables.
    void tableEntry(Session &s, const QString &line);
    // A table text, recognised once and handed to what it means.
    void tableTalk(Session &s, const QString &line);

    const ClubConfig &m_config;
    MemberStore &m_members;
    MemberCheckLog &m_checks;
    Clock m_clock;
    Connections m_connections;
    RoomLobby m_lobby;
    MemberDesk m_desk;
    Watching m_watching;
    Referee m_referee;
    SeatReturn m_seatReturn;
    Seating m_seating;
    PairGo m_pairGo;
    PostReview m_postReview;
    SignOn m_signOn;
    TournamentArchive m_archive;
    QTimer *m_sweepTimer = nullptr;
    QTimer *m_blockTimer = nullptr;
};

} // namespace kobanza::club
