/*
 * Runs the lobby window. It keeps the table rows, the unseated entrants, the score panel, the
 * counters, leaving and reconnecting. Talk, watching, pair tables and waiting/applying live in
 * four helper objects. Each helper reaches the lobby only through its own port class, which
 * exposes the members it needs and turns its notifications into lobby signals. A tick timer drives
 * the work: each tick polls the link, handleLine offers each line to watching, then to the pair
 * tables, then recognises it and dispatches to a handle overload, and endOfBatch refreshes the
 * counters.
 */
#include "lobby/lobby.h"
#include "lobby/lobby_talk.h"
#include "lobby/lobby_texts.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/client_lines.h"
#include "wire/cp932.h"
#include "wire/grades.h"
#include "wire/lobby_lines.h"
#include "link/link.h"
#include "members/own_score.h"
#include "members/phrases.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "ports/transport.h"
#include "session/program_state.h"

#include <cmath>
#include <optional>
#include <variant>

namespace kobanza {

// Lobby talk reaches the lobby through this port.
class Lobby::TalkPort final : public LobbyTalkContext {
public:
    explicit TalkPort(Lobby &lobby) : m_lobby(lobby) { }
    Link &link() override { return m_lobby.m_link; }
    LocalFiles &files() override { return m_lobby.m_files; }
    Dialogs &dialogs() override { return m_lobby.m_dialogs; }
    const Identity &identity() const override { return m_lobby.m_identity; }
    bool refusesTalk() const override { return m_lobby.m_room.chatRefusal; }
    Entrants &entrants() override { return m_lobby.m_entrants; }
    void talkChanged() override { emit m_lobby.talkChanged(); }
    void conversationAdded(const QString &line) override { emit m_lobby.conversationAdded(line); }
    void conversationCleared() override { emit m_lobby.conversationCleared(); }
    void entrantsChanged() override { emit m_lobby.entrantsChanged(); }

private:
    Lobby &m_lobby;
};

// Entering a watch reaches the lobby through this port.
class Lobby::WatchPort final : public LobbyWatchContext {
public:
    explicit WatchPort(Lobby &lobby) : m_lobby(lobby) { }
    Link &link() override { return m_lobby.m_link; }
    Dialogs &dialogs() override { return m_lobby.m_dialogs; }
    const Identity &identity() const override { return m_lobby.m_identity; }
    const wire::RoomLayout &layout() const override { return m_lobby.m_layout; }
    TableRow &row(int table) override
    {
        // Tables are numbered from 1 but stored from index 0, so table t is m_tables[t-1]. The
        // assert checks the range only in debug builds.
        Q_ASSERT_X(table >= 1 && table <= m_lobby.m_layout.tables, "Lobby::WatchPort::row", "no such table");
        return m_lobby.m_tables[size_t(table - 1)];
    }
    void tableChanged(int table) override { emit m_lobby.tableChanged(table); }
    void matchChanged() override { emit m_lobby.matchChanged(); }
    void setOwnTable(int table) override { m_lobby.m_ownTable = table; }
    bool isWaiting() const override { return m_lobby.isWaiting(); }
    void setPointerBusy(bool busy) override { m_lobby.setPointerBusy(busy); }
    QString ownDisplay() const override { return m_lobby.ownDisplay(); }

private:
    Lobby &m_lobby;
};

// The pair-go tables reach the lobby through this port.
class Lobby::PairPort final : public LobbyPairContext {
public:
    explicit PairPort(Lobby &lobby) : m_lobby(lobby) { }
    Link &link() override { return m_lobby.m_link; }
    Dialogs &dialogs() override { return m_lobby.m_dialogs; }
    const Identity &identity() const override { return m_lobby.m_identity; }
    bool generalRoom() const override { return m_lobby.generalRoomExtras(); }
    bool busyAtATable() const override
    {
        // Waiting, applying or entering a watch all count as busy at a table.
        return m_lobby.isWaiting() || m_lobby.isApplying() || m_lobby.isEnteringWatch();
    }
    // This is true both during the one-second wait after leaveRoom or a reconnect (m_busy) and
    // after the room is left (m_left).
    bool leaving() const override { return m_lobby.m_busy || m_lobby.m_left; }
    QString ownDisplay() const override { return m_lobby.ownDisplay(); }
    void sendLobbyOut() override { m_lobby.sendLobbyOut(); }
    void enterPairWatch() override { m_lobby.m_watch->enterPairGame(); }
    void stopTick() override { m_lobby.m_tick->stop(); }
    void startTick() override { m_lobby.m_tick->start(); }
    void enterFreeRoom() override { m_lobby.m_room.inFreeRoom = true; }
    void pairTableChanged(int table) override { emit m_lobby.pairTableChanged(table); }
    void matchChanged() override { emit m_lobby.matchChanged(); }
    void openGame(const AgreedGame &game) override { emit m_lobby.openGame(game); }

private:
    Lobby &m_lobby;
};

// Waiting and applying reach the lobby through this port.
class Lobby::MatchPort final : public LobbyMatchContext {
public:
    explicit MatchPort(Lobby &lobby) : m_lobby(lobby) { }
    Link &link() override { return m_lobby.m_link; }
    LocalFiles &files() override { return m_lobby.m_files; }
    Dialogs &dialogs() override { return m_lobby.m_dialogs; }
    Timers &timers() override { return m_lobby.m_timers; }
    const Identity &identity() const override { return m_lobby.m_identity; }
    const RoomState &room() const override { return m_lobby.m_room; }
    const wire::RoomLayout &layout() const override { return m_lobby.m_layout; }
    const LobbySettings &settings() const override { return m_lobby.m_settings; }
    // This overload has no range check, so callers must pass a table from 1 to the layout's count.
    TableRow &row(int table) override { return m_lobby.m_tables[size_t(table - 1)]; }
    const TableRow &row(int table) const override { return m_lobby.table(table); }
    void tableChanged(int table) override { emit m_lobby.tableChanged(table); }
    int ownTable() const override { return m_lobby.m_ownTable; }
    void setOwnTable(int table) override { m_lobby.m_ownTable = table; }
    bool pointerBusy() const override { return m_lobby.m_pointerBusy; }
    void setPointerBusy(bool busy) override { m_lobby.setPointerBusy(busy); }
    bool leaving() const override { return m_lobby.m_busy || m_lobby.m_left; }
    QString ownDisplay() const override { return m_lobby.ownDisplay(); }
    bool pairSeated() const override { return m_lobby.pairSeated(); }
    void stopTick() override { m_lobby.m_tick->stop(); }
    void hideTalk() override { m_lobby.m_talk->hidePanel(); }
    void reload() override
    {
        // The flag is set before the signal so that tick and handleLine stop reading lines for
        // this lobby.
        m_lobby.m_reloading = true;
        emit m_lobby.reloadRequested();
    }
    void matchChanged() override { emit m_lobby.matchChanged(); }
    void boardSizeChanged(int size) override { emit m_lobby.boardSizeChanged(size); }
    void applicationArrived() override { emit m_lobby.applicationArrived(); }
    void openMatchConditions(const MatchSetup &setup) override { emit m_lobby.openMatchConditions(setup); }
    void openGame(const AgreedGame &game) override { emit m_lobby.openGame(game); }

private:
    Lobby &m_lobby;
};

namespace {

// A whole number written in a fixed-width field, rounded; nothing when the
// field holds no number.
std::optional<int> fieldNumber(QStringView field)
{
    bool ok = false;
    // For example, " 1234.6 " gives 1235. An empty or non-numeric field, infinity, or a magnitude
    // above 1e9 gives nothing, which keeps lround inside int range.
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    return int(std::lround(v));
}

} // namespace

Lobby::Lobby(Link &link, LocalFiles &files, Timers &timers, Dialogs &dialogs, Identity &identity, RoomState &room,
    LobbySettings settings, QObject *parent)
    : QObject(parent), m_link(link), m_files(files), m_timers(timers), m_dialogs(dialogs), m_identity(identity),
      m_room(room), m_settings(std::move(settings)),
      m_layout(wire::LayoutOfRoom(room.roomCode, m_settings.clubRoomCaption)),
      m_talkPort(std::make_unique<TalkPort>(*this)), m_talk(std::make_unique<LobbyTalk>(*m_talkPort)),
      m_watchPort(std::make_unique<WatchPort>(*this)), m_watch(std::make_unique<LobbyWatch>(*m_watchPort)),
      m_pairPort(std::make_unique<PairPort>(*this)), m_pair(std::make_unique<LobbyPair>(*m_pairPort)),
      m_matchPort(std::make_unique<MatchPort>(*this)), m_match(std::make_unique<LobbyMatch>(*m_matchPort))
{
    m_link.setCurrentWindow(Window::Lobby);
    m_link.dropPartialLine(); // a half-received line of the previous window is dropped
    m_link.setPairGame(false); // a pair game formed or watched ends with the lobby's load

    // One row per table of the layout, each stamped with its number from 1.
    m_tables.resize(size_t(m_layout.tables));
    for (int t = 1; t <= m_layout.tables; ++t)
        m_tables[size_t(t - 1)].number = t;

    // The score panel starts from the stored identity until an OwnScore message replaces it.
    m_score.points = QString::number(m_identity.points) + u'点';
    m_score.rank = QString::number(m_identity.rankNo) + u'位';
    m_score.grade = m_identity.gradeText;
    m_talk->loadPhrases();

    // There are three timers: the main tick, the one-second leave delay and the reconnect step.
    // Each handler stops its own timer first and restarts it only when it should run again.
    m_tick = m_timers.create(kTickMs);
    m_tick->onTick = [this] { tick(); };
    m_leaveTimer = m_timers.create(1000);
    m_leaveTimer->onTick = [this] { leaveTimerTick(); };
    m_reconnectTimer = m_timers.create(kReconnectTickMs);
    m_reconnectTimer->onTick = [this] { reconnectTick(); };

    // Sets the counter texts from the empty tables and entrants before any batch arrives.
    endOfBatch();
}

Lobby::~Lobby() = default;

void Lobby::handle(const lobbymsg::Talk &m)
{
    m_talk->handle(m);
}

void Lobby::handle(const lobbymsg::TalkEnd &m)
{
    m_talk->handle(m);
}

void Lobby::activate()
{
    m_files.remove(files::ResultsByOpponent);
    m_files.remove(files::OwnGraph);

    // Only tournament and league rooms ask for the member's results.
    if (m_layout.isTournamentOrLeague())
        m_link.sendMessage(wire::OwnResultsRequestLine(m_identity.userId));

    // The profile's first line goes out once. The marker file is written even when no profile
    // exists, so later activations skip this block.
    if (!m_files.exists(files::ProfileSent)) {
        if (const auto profile = m_files.readAll(files::Profile)) {
            const QString firstLine = profile->section(u'\n', 0, 0).remove(u'\r');
            m_link.sendMessage(wire::ProfileLine(firstLine));
        }
        m_files.writeText(files::ProfileSent, QStringLiteral("profilsndsumi"));
        phrases::CreateMissingDefaults(m_files);
    }

    // Back from watching while waiting, the own table stays.
    if (!m_watch->takeReturning())
        m_ownTable = 0;

    // This is shown at most once, because the flag stays set in the room state. The member becomes
    // watch-only. The tournament notice applies to tournament rooms that are not leagues.
    if (!m_room.resultsOnlyNoticeShown) {
        if (m_room.tournamentResultsOnly && m_layout.isTournamentOrLeague() && !m_layout.isLeague()) {
            m_dialogs.inform(lobbytext::kNoTournament);
            m_identity.watchOnly = true;
            m_room.resultsOnlyNoticeShown = true;
        } else if (m_room.leagueResultsOnly && m_layout.isLeague()) {
            m_dialogs.inform(lobbytext::kNoLeague);
            m_identity.watchOnly = true;
            m_room.resultsOnlyNoticeShown = true;
        }
    }

    // On the first activation after a login, the ID saved by an AccountNotice room-ID message is
    // sent for deletion, and its file is removed first so this happens once.
    if (m_identity.justLoggedIn) {
        m_identity.justLoggedIn = false;
        const QString &file = m_layout.isRanking() ? files::RatingIdNotice : files::GradeIdNotice;
        const QString temporary = m_files.readText(file).trimmed();
        m_files.remove(file);
        if (!temporary.isEmpty())
            m_link.sendMessage(wire::DeleteTempIdLine(temporary));
    }

    // Resetting the count delays the next keep-alive by a full kKeepAliveTicks.
    m_tickCount = 0;
    m_tick->start();
}

bool Lobby::tickRunning() const { return m_tick->isActive(); }

void Lobby::assumeOwnTable(int table, WaitState state)
{
    // Table lines for the own table are ignored from now on, because waiting/applying paints that
    // row.
    m_ownTable = table;
    m_match->assumeWaitState(state);
}

QString Lobby::ownDisplay() const
{
    return wire::SenderField(m_identity.handleName, m_identity.gradeText);
}

void Lobby::setPointerBusy(bool busy)
{
    // The signal fires only when the pointer flag changes, and it carries that flag ORed with
    // leaving.
    if (m_pointerBusy == busy)
        return;
    m_pointerBusy = busy;
    emit busyChanged(busy || m_busy);
}

QString Lobby::tableToolTip(int t) const
{
    if (t < 1 || t > m_layout.tables)
        return {};
    const TableRow &row = table(t);
    if (row.state == TableState::Playing && row.noWatch)
        return lobbytext::kNoWatching;
    if (row.state == TableState::Reviewing)
        return lobbytext::kReviewNotBuiltYet;
    return {};
}

void Lobby::openWishPanel()
{
    if (waitingButtonsShown() && !m_busy && !m_left)
        m_match->openWishPanel();
}

void Lobby::release()
{
    // Nothing happens while leaving or while a pair consent is pending. A member seated at a pair
    // table is released there, and anyone else through waiting/applying.
    if (!releaseShown() || m_busy || m_left || pairConsentPending())
        return;
    if (pairSeated())
        m_pair->release();
    else
        m_match->release();
}

void Lobby::clickTable(int t)
{
    // Clicks are ignored while leaving, while the pointer is busy or while an application is being
    // answered. The row's state then decides between waiting, applying and watching.
    if (t < 1 || t > m_layout.tables || m_busy || m_left || m_pointerBusy || m_match->answering())
        return;
    const TableRow &row = table(t);
    if (row.state == TableState::Vacant)
        m_match->clickVacant(t);
    else if (row.offersGame())
        m_match->apply(t);
    else if (row.state == TableState::Playing)
        watchTable(t);
    // Reviews are entered from a window not built yet (see tableToolTip).
}

void Lobby::tick()
{
    // The timer is stopped for the whole tick. Paths that return without start leave the lobby
    // idle until something restarts it.
    m_tick->stop();
    m_pair->countReaction();
    // The counter goes back to 0 on the keep-alive tick, so it never grows past kKeepAliveTicks.
    // Pair reactions are still counted on that tick.
    if (++m_tickCount % kKeepAliveTicks == 0) {
        // The keep-alive replaces this tick's poll.
        m_tickCount = 0;
        m_link.sendMessage(kKeepAlive);
        m_tick->start();
        return;
    }
    if (m_pair->checks())
        return; // the game window takes over
    // A table entry to send takes this tick's place.
    if (m_watch->sendEntry() || m_match->sendTableEntry()) {
        m_tick->start();
        return;
    }

    // This records that handleLine stopped the batch; the link holds the rest of the lines, in
    // order, for the next poll.
    bool interrupted = false;
    m_link.poll([&](const QString &line) {
        if (handleLine(line))
            return true;
        interrupted = true;
        return false;
    });
    if (m_busy || m_left)
        return; // leaving: the tick stays stopped
    if (applyState() == ApplyState::Granted) {
        m_match->handOverApplication(); // the tick stays stopped
        return;
    }
    if (m_reloading)
        return; // the lobby is loaded afresh: this one reads no more
    if (m_watch->textComplete()) {
        openWatchingNow(); // the tick stays stopped
        return;
    }
    // An interrupted batch may carry a recognised application. If startAnswering takes it, the
    // tick continues without the end-of-batch updates.
    if (interrupted && m_match->startAnswering()) {
        m_tick->start();
        return;
    }
    // A consent reply to send takes the end of the batch; the lists and
    // counters wait while an application is being answered.
    if (!m_link.recvIncomplete() && !m_pair->sendReply() && application() == Application::None)
        endOfBatch();
    m_tick->start();
}

bool Lobby::handleLine(const QString &line)
{
    // Order matters: text being collected for a watch is claimed first, then pair-table lines, and
    // only the rest are recognised as lobby messages.
    if (m_watch->collect(line))
        return true;
    // A pair line stops the batch only when it made the lobby leave or reload.
    if (m_pair->handleLine(line))
        return !m_left && !m_reloading;
    const lobbymsg::Context context{&m_layout, m_identity.userId, m_settings.exemptStaffId, m_room.chatRefusal};
    const lobbymsg::Message message = lobbymsg::Recognize(line, context);
    std::visit([this](const auto &m) { handle(m); }, message);
    // Returns false once an application is recognised or granted, or once the lobby has left or is
    // reloading. Later lines then wait in the link rather than being handled now.
    return application() != Application::Recognised && applyState() != ApplyState::Granted && !m_left && !m_reloading;
}

void Lobby::handle(const lobbymsg::TableLine &m)
{
    if (m.table == m_ownTable)
        return; // the member's own row is painted by waiting and applying
    TableRow &row = m_tables[size_t(m.table - 1)];
    // The row is copied before the change so that tableChanged fires only when something actually
    // differs.
    const TableRow before = row;
    const TableLineContext context{isWaiting(), m_layout.isRanking(), m_layout.isGeneral() && !m_settings.wideScreen};
    ApplyTableLine(row, m, context);
    if (!(row == before))
        emit tableChanged(m.table);
}

void Lobby::handle(const lobbymsg::Decision &m)
{
    // Decisions, channel grants and errors, applications and relays all belong to
    // waiting/applying.
    m_match->handle(m);
}

void Lobby::handle(const lobbymsg::ChannelGrant &m)
{
    m_match->handle(m);
}

void Lobby::handle(const lobbymsg::ChannelError &m)
{
    m_match->handle(m);
}

void Lobby::handle(const lobbymsg::Application &m)
{
    m_match->handle(m);
}

void Lobby::handle(const lobbymsg::TableRelay &m)
{
    m_match->handle(m);
}

void Lobby::handle(const lobbymsg::EntrantList &m)
{
    m_entrants.replaceAll(m.entrants);
    emit entrantsChanged();
}

void Lobby::handle(const lobbymsg::EntrantArrived &m)
{
    m_entrants.arrive(m);
    emit entrantsChanged();
}

void Lobby::handle(const lobbymsg::EntrantLeft &m)
{
    // A member who was not listed raises no signal.
    if (m_entrants.leave(m.userId))
        emit entrantsChanged();
}

void Lobby::handle(const lobbymsg::AccountNotice &m)
{
    using Kind = lobbymsg::AccountNotice::Kind;
    // A duplicate login and a sign-on-again leave without the lobby-out line. A restriction and a
    // deleted ID use leaveRoom's default farewell.
    switch (m.kind) {
    case Kind::Restricted:
        m_dialogs.inform(lobbytext::kRestricted);
        leaveRoom();
        return;
    case Kind::RankingRoomId:
    case Kind::GeneralRoomId:
        // The new ID replaces the member's and is saved in the room's notice file. After the next
        // login, activate sends the saved ID for deletion as a temporary one.
        m_identity.userId = m.userId;
        m_files.writeText(m.kind == Kind::RankingRoomId ? files::RatingIdNotice : files::GradeIdNotice, m.userId);
        emit identityChanged();
        return;
    case Kind::DuplicateLogin:
        // The server closes this connection: the member goes back to the
        // room panel rather than staying in a room he is not in.
        m_dialogs.inform(lobbytext::kDuplicateLogin);
        leaveRoom(Farewell::None);
        return;
    case Kind::IdDeleted:
        m_dialogs.inform(lobbytext::kIdDeleted);
        leaveRoom();
        return;
    case Kind::SignOnAgain:
        m_dialogs.inform(lobbytext::kSignOnAgain);
        leaveRoom(Farewell::None);
        return;
    }
}

void Lobby::handle(const lobbymsg::OwnScore &m)
{
    // Without a score, the stored record text is shown again.
    if (!m.hasScore) {
        showRecord(m_identity.recordText);
        return;
    }
    OwnNameAndGrade split = SplitOwnDisplayName(m.displayName);
    // The refusal mark before a name is not part of it.
    if (split.name.startsWith(u'\\'))
        split.name.remove(0, 1);
    // The name is saved only if it fits in 12 CP932 bytes, for example six double-byte characters.
    if (cp932::byteLength(split.name) <= 12)
        m_files.writeText(files::HandleName, split.name);
    if (!split.grade.isEmpty())
        m_identity.gradeText = split.grade;

    // A field with no number keeps the previous points, but the panel text is still refreshed from
    // them.
    if (const auto points = fieldNumber(m.pointsText)) {
        m_identity.points = *points;
        m_files.setPoints(*points);
    }
    m_score.points = QString::number(m_identity.points) + u'点';
    m_score.grade = m_identity.gradeText;
    m_files.setGradeText(m_identity.gradeText);

    if (const auto rank = fieldNumber(m.rankText)) {
        m_identity.rankNo = *rank;
        m_files.setRankNo(*rank);
    }
    m_score.rank = QString::number(m_identity.rankNo) + u'位';
    m_identity.recordText = m.recordText;
    m_files.setRecordText(m.recordText);

    showRecord(m.recordText);

    // From here on the member is named with his grade and ranked by place.
    m_identity.handleName = split.name + m_identity.gradeText;
    // For example, rankNo 7 makes gradeText "7位", while handleName keeps the grade that came in
    // the message.
    m_identity.gradeText = QString::number(m_identity.rankNo) + u'位';
    emit identityChanged();
}

void Lobby::showRecord(const QString &recordText)
{
    const RecordFields record = RecordFields::parse(recordText);
    const QString notice = CorrectionNotice(record.notice, m_files.readText(files::JidoMiss),
                                            m_files.readText(files::JidoGood));
    if (!notice.isEmpty())
        m_dialogs.inform(notice);
    // A record count of 10 or more brings a warning and makes the member watch-only.
    if (record.count >= 10) {
        m_dialogs.inform(lobbytext::kManipulation);
        m_identity.watchOnly = true;
    }
    // The score panel is made visible from the first record shown onward.
    m_score.record = QString::number(record.wins) + u'勝' + QString::number(record.losses) + u'敗';
    m_score.rate = WinRateText(record.wins, record.losses);
    m_score.visible = true;
    emit scoreChanged();
}

void Lobby::endOfBatch()
{
    int seated = 0;
    m_waitingNames.clear();
    for (const TableRow &row : m_tables) {
        // Each table adds one for each player label and one for each spectator. The waiting list
        // stops at 200 names.
        seated += (row.firstLabel.isEmpty() ? 0 : 1) + (row.secondLabel.isEmpty() ? 0 : 1) + row.spectatorCount();
        if (row.state == TableState::Waiting && m_waitingNames.size() < 200)
            m_waitingNames.append(WaitingListName(row.firstLabel));
    }
    // The entrants other than the member himself.
    m_otherEntrants.clear();
    for (const Entrants::Item &i : m_entrants.items())
        if (i.entrant.userId != m_identity.userId)
            m_otherEntrants.append(i.entrant);

    const QString seatedText = QStringLiteral("着席中：") + QString::number(seated) + u'人';
    // The outside count includes the member himself, unlike m_otherEntrants.
    const QString outsideText = QStringLiteral("着席外：") + QString::number(m_entrants.size()) + u'人';
    // The signal fires only when either text changes.
    if (seatedText != m_seatedText || outsideText != m_outsideText) {
        m_seatedText = seatedText;
        m_outsideText = outsideText;
        emit countersChanged();
    }
}

void Lobby::sendLobbyOut()
{
    m_link.sendMessage(wire::LobbyOutLine(m_identity.userId));
}

void Lobby::leaveRoom(Farewell farewell)
{
    // A second call while leaving or after leaving does nothing.
    if (m_busy || m_left)
        return;
    if (pairReactionRunning() && farewell == Farewell::LobbyOut)
        return; // the partner's answer is awaited
    if (farewell == Farewell::LobbyOut)
        sendLobbyOut();
    // The room flags reset at once. The tick stops, so no lines are handled during the one-second
    // wait before the close.
    m_room.inRankingRoom = false;
    m_room.inFreeRoom = false;
    m_room.tournamentClass = 0;
    m_busy = true;
    emit busyChanged(true);
    m_tick->stop();
    m_leaveTimer->start(); // one second later the connection closes
}

void Lobby::leaveTimerTick()
{
    m_leaveTimer->stop();
    m_link.closeServer();
    // m_left is set before m_busy clears, so leaving() stays true throughout.
    m_room.returning = true;
    m_left = true;
    m_busy = false;
    emit busyChanged(false);
    emit leftRoom();
}

bool Lobby::requestClose()
{
    // Returns whether the window may close. Closing is refused while leaving, while a pair
    // reaction runs or while release is shown. Otherwise the lobby leaves at once, without
    // leaveRoom's one-second delay or its room-flag reset.
    if (m_left)
        return true;
    if (m_busy)
        return false; // already leaving
    if (pairReactionRunning()) {
        m_dialogs.inform(lobbytext::kWaitForReaction);
        return false;
    }
    if (releaseShown()) {
        m_dialogs.inform(lobbytext::kReleaseFirst);
        return false;
    }
    sendLobbyOut();
    m_tick->stop();
    m_link.closeServer();
    m_left = true;
    emit leftRoom();
    return true;
}

void Lobby::programEnding()
{
    if (m_left)
        return;
    // Unlike requestClose this never refuses. A member seated at a pair table is released instead
    // of sending the lobby-out line.
    if (pairSeated()) {
        // A seated member is released first, as with "解 除".
        m_pair->releaseAtProgramEnd();
    } else {
        sendLobbyOut();
    }
    m_tick->stop();
    m_link.closeServer();
    m_left = true;
}

void Lobby::reconnect()
{
    // The first reconnect tick connects, and later ticks look for the greeting. The busy state
    // holds off clicks and leaving meanwhile.
    m_tick->stop();
    m_link.closeServer();
    m_reconnectCount = 0;
    m_busy = true;
    emit busyChanged(true);
    m_reconnectTimer->start();
}

void Lobby::reconnectTick()
{
    m_reconnectTimer->stop();
    ++m_reconnectCount;
    // Tick 1 only connects. From tick 2, a greeting sends the room login and asks for a reload.
    // With no greeting by tick kReconnectGiveUpTicks, the lobby shows the message and closes the
    // connection.
    if (m_reconnectCount == 1) {
        m_link.connectServer();
        m_reconnectTimer->start();
        return;
    }
    Transport &transport = m_link.transport();
    if (transport.bytesAvailable() > 0) {
        QByteArray bytes;
        // Bytes read without the greeting are discarded.
        if (transport.readAll(bytes) && cp932::decode(bytes).contains(QStringView(wire::kGreeting))) {
            QString name = m_identity.handleName;
            // A trailing backslash on the login name tells the server the member refuses talk.
            if (m_room.chatRefusal)
                name += u'\\';
            m_link.sendMessage(wire::RoomLoginLine(m_room.roomCode, m_identity.userId, name, m_identity.gradeText));
            m_busy = false;
            emit busyChanged(false);
            emit reloadRequested();
            return;
        }
    }
    // After giving up, busy is cleared, but the tick stays stopped and the lobby is left idle.
    if (m_reconnectCount >= kReconnectGiveUpTicks) {
        m_busy = false;
        emit busyChanged(false);
        m_dialogs.inform(lobbytext::kCannotConnect);
        m_link.closeServer();
        return;
    }
    m_reconnectTimer->start();
}

} // namespace kobanza
