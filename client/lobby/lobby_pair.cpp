// The general room's two pair-go tables: seats, the partner's consent, the
// status lines of channels 81 and 82, and the start of a four-player game.
#include "lobby/lobby_pair.h"
#include "lobby/lobby_texts.h"

#include "link/link.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/program_state.h"
#include "wire/grades.h"
#include "wire/negotiation.h"
#include "wire/pair_lines.h"

#include <cmath>

namespace kobanza {

namespace pairs = wire::pair;

namespace {

// A seat label's name and grade, split at its last blank.
NameAndGrade splitAtLastBlank(const QString &label)
{
    const qsizetype blank = label.lastIndexOf(u' ');
    if (blank < 0)
        return {label, {}};
    // The name keeps any inner blanks and only the last word becomes the grade, so "Ann Lee 3段"
    // gives name "Ann Lee" and grade "3段"; a label without a blank is all name with an empty
    // grade.
    return {label.left(blank), label.mid(blank + 1)};
}

} // namespace

// ---------------------------------------------------------------- the model

QString PairTable::statusText() const
{
    switch (status) {
    case Status::Vacant:
        return QStringLiteral("空席");
    case Status::Gathering:
        return QStringLiteral("募集中");
    case Status::Playing:
        return QStringLiteral("対局中");
    case Status::Processing:
        return QStringLiteral("処理中");
    }
    // Reached only for a status value outside the four named ones; the view then shows an empty
    // text.
    return {};
}

// An empty label is an empty seat; allSeated and noneSeated read the labels, not the ids.
bool PairTable::allSeated() const
{
    for (const QString &l : labels)
        if (l.isEmpty())
            return false;
    return true;
}

bool PairTable::noneSeated() const
{
    for (const QString &l : labels)
        if (!l.isEmpty())
            return false;
    return true;
}

int PairGradeNumber(const QString &label)
{
    const QString grade = SplitNameAndGrade(label).grade;
    if (const auto ordinal = GradeOrdinal(grade))
        return *ordinal;
    // A label whose grade yields no ordinal falls back to 30 if it contains "師範" anywhere and to
    // 20 otherwise.
    return label.contains(u"師範") ? 30 : 20;
}

PairStart DecidePairStart(const std::array<QString, 4> &labels, int ownSeat, QDate today)
{
    int g[4];
    for (int i = 0; i < 4; ++i)
        g[i] = PairGradeNumber(labels[size_t(i)]);
    PairStart s;
    // Seats 0 and 2 (a and c) form one pair and seats 1 and 3 (b and d) the other; for ordinals
    // 10, 16, 12, 16 the difference is 11 − 16 = −5.
    s.difference = (g[0] + g[2]) / 2.0 - (g[1] + g[3]) / 2.0;
    // The absolute difference is rounded half up and capped at 9: 2.5 gives 3, 4.4 gives 4, 12
    // gives 9.
    s.handicap = std::min(9, int(std::fabs(s.difference) + 0.5));
    const bool firstPair = ownSeat % 2 == 0; // seats a and c
    const QString n = QString::number(s.handicap);

    // The codes and texts of pair a/c; pair b/d mirrors them.
    QString acCode, bdCode, acText, bdText;
    // Only an exactly equal average gives an even game with komi "K65"; the colour then follows
    // the day's parity, and an invalid date (no clock) makes pair a/c white.
    if (s.difference == 0) {
        s.komi = QStringLiteral("K65");
        const bool acBlack = today.isValid() && today.day() % 2 == 0;
        acCode = acBlack ? QStringLiteral("KK") : QStringLiteral("SS");
        bdCode = acBlack ? QStringLiteral("SS") : QStringLiteral("KK");
        const QString black = QStringLiteral("握ってあなた方が黒です。");
        const QString white = QStringLiteral("握ってあなた方が白です。");
        acText = acBlack ? black : white;
        bdText = acBlack ? white : black;
    } else {
        s.komi = QStringLiteral("K00");
        // A handicap of 1 only names the colour; from 2 on the text names the stones the weaker
        // pair places.
        const QString blackText = s.handicap == 1 ? QStringLiteral("あなた方が黒です。")
                                                  : QStringLiteral("あなた方が") + n + QStringLiteral("子置きです。");
        const QString whiteText = s.handicap == 1 ? QStringLiteral("あなた方が白です。")
                                                  : QStringLiteral("相手方が") + n + QStringLiteral("子置きです。");
        // A negative difference gives pair a/c the 'K' code and the black text, pair b/d the 'S'
        // code; with handicap 5 that is "K5" against "S5".
        const bool acWeaker = s.difference < 0;
        acCode = (acWeaker ? u'K' : u'S') + n;
        bdCode = (acWeaker ? u'S' : u'K') + n;
        acText = acWeaker ? blackText : whiteText;
        bdText = acWeaker ? whiteText : blackText;
    }
    // Each side's codes, text and tags are picked by the member's own pair, so both pairs compute
    // mirrored results from the same labels.
    s.ownCode = firstPair ? acCode : bdCode;
    s.opponentCode = firstPair ? bdCode : acCode;
    s.colourText = firstPair ? acText : bdText;
    s.ownTag = firstPair ? u'$' : u'\\';
    s.opponentTag = firstPair ? u'\\' : u'$';
    return s;
}

// ---------------------------------------------------------------- the tables' part

LobbyPair::LobbyPair(LobbyPairContext &context) : m_context(context)
{
    // Tables are numbered 1..kTables while stored at index number − 1.
    for (int t = 1; t <= kTables; ++t)
        m_tables[size_t(t - 1)].number = t;
}

const PairTable &LobbyPair::table(int table) const
{
    // Out-of-range numbers are clamped to the first or last table rather than rejected.
    return m_tables[size_t(std::clamp(table, 1, kTables) - 1)];
}

// Unlike table(), this does not clamp: callers must pass 1..kTables.
void LobbyPair::setTable(int table, const PairTable &value)
{
    PairTable &t = m_tables[size_t(table - 1)];
    // An unchanged table sends no pairTableChanged, so repeated status lines do not redraw.
    if (t == value)
        return;
    t = value;
    m_context.pairTableChanged(table);
}

void LobbyPair::clickSeat(int table, int seat)
{
    // Pair tables exist only in the general room; seats run 0..3.
    if (!m_context.generalRoom() || table < 1 || table > kTables || seat < 0 || seat > 3)
        return;
    // A nonzero reaction means a consent request to the partner is still unanswered.
    if (seated() || m_state.reaction != 0 || m_context.leaving())
        return; // one seat at a time
    if (m_context.busyAtATable())
        return; // busy at an ordinary table
    const PairTable t = this->table(table);
    if (!t.labels[size_t(seat)].isEmpty())
        return; // a taken seat: its member's menu is the view's
    // The table and seat are remembered before the member is seated, so the partner's answer and
    // the reaction timeout can find them.
    m_state.table = table;
    m_state.seat = seat;
    m_context.link().sendMessage(pairs::EnterLine(table, m_context.ownDisplay()));
    // Partners sit opposite: seats 0 and 2, seats 1 and 3.
    const int partner = (seat + 2) % 4;
    if (!t.labels[size_t(partner)].isEmpty()) {
        // The seat shows once the partner agrees.
        m_context.dialogs().inform(lobbytext::kPairAskingPartner);
        // The reaction count starts at 1 and is raised by countReaction each tick until checks
        // gives up at kReactionTicks.
        m_state.reaction = 1;
        m_context.link().sendMessage(pairs::ConsentRequestLine({pairs::SeatLetter(partner), m_context.ownDisplay()}));
        m_context.matchChanged();
        return;
    }
    takeSeat();
}

// The seat is written into the local table at once instead of waiting for the club's lines;
// applyStatus later keeps it while the club has not caught up.
void LobbyPair::takeSeat()
{
    const QString own = m_context.ownDisplay();
    const QString &userId = m_context.identity().userId;
    const QChar letter = pairs::SeatLetter(m_state.seat);
    m_context.link().sendMessage(pairs::PairAddLine({letter, m_state.table, userId, own}));
    PairTable t = table(m_state.table);
    t.labels[size_t(m_state.seat)] = own;
    t.ids[size_t(m_state.seat)] = userId;
    t.blue = false; // the own seat shows red as soon as it is taken
    // Four filled seats leave the status as it was, and checks then starts the game.
    if (!t.allSeated())
        t.status = PairTable::Status::Gathering;
    m_state.seated = true;
    setTable(m_state.table, t);
    m_context.matchChanged();
}

void LobbyPair::release()
{
    // A consent request from another seat blocks leaving until that request is settled;
    // releaseAtProgramEnd clears the flag to force it.
    if (!seated() || m_state.consentPending)
        return;
    const QChar letter = pairs::SeatLetter(m_state.seat);
    m_context.link().sendMessage(pairs::PairDelLine({letter, m_state.table, m_context.identity().userId, {}}));
    PairTable t = table(m_state.table);
    t.labels[size_t(m_state.seat)].clear();
    t.ids[size_t(m_state.seat)].clear();
    if (t.noneSeated())
        t.status = PairTable::Status::Vacant;
    // clearSeat keeps m_state.table, and the table to redraw is taken from t.number.
    clearSeat();
    setTable(t.number, t);
    m_context.matchChanged();
}

void LobbyPair::releaseAtProgramEnd()
{
    m_state.consentPending = false;
    release();
}

// Only the seat, the seated flag and the reaction are reset; the table number and any pending
// reply stay.
void LobbyPair::clearSeat()
{
    m_state.seated = false;
    m_state.seat = -1;
    m_state.reaction = 0;
}

void LobbyPair::watch(int table)
{
    if (!m_context.generalRoom() || table < 1 || table > kTables)
        return;
    // Only a table in play can be watched, and not while seated or waiting for consent.
    if (this->table(table).status != PairTable::Status::Playing || seated() || m_state.reaction != 0)
        return;
    if (m_context.busyAtATable())
        return;
    // The order matters to the club: the pair flag and watch mode first, then the entry line, the
    // lobby leave and the spectator seat line.
    m_context.link().setPairGame(true);
    m_context.enterPairWatch();
    m_state.watchTable = table;
    PairTable t = this->table(table);
    t.watching = true;
    setTable(table, t);
    const QString own = m_context.ownDisplay();
    m_context.link().sendMessage(pairs::EnterLine(table, own));
    m_context.sendLobbyOut();
    m_context.link().sendMessage(
        pairs::PairAddLine({QChar(pairs::kSpectatorSeat), table, m_context.identity().userId, own}));
}

bool LobbyPair::handleLine(const QString &line)
{
    if (!m_context.generalRoom())
        return false;
    // Seat and status lines are tried before relayed consent lines; true means the line was
    // consumed.
    return handleSeatLine(line) || handleConsentLine(line);
}

// The club's own lines: the seat lines and the tables' status lines.
bool LobbyPair::handleSeatLine(const QString &line)
{
    if (line.startsWith(QStringView(pairs::kPairAdd))) {
        if (const auto seat = pairs::ParsePairAdd(line)) {
            PairTable t = table(seat->table);
            // Any seat line wakes a vacant table, even one whose seat letter is unknown.
            if (t.status == PairTable::Status::Vacant)
                t.status = PairTable::Status::Gathering;
            if (const int i = pairs::SeatIndex(seat->seat); i >= 0) {
                t.labels[size_t(i)] = seat->display;
                t.ids[size_t(i)] = seat->userId;
                t.blue = false;
            }
            setTable(seat->table, t);
        }
        // A line with the add prefix is consumed even when it fails to parse, so it reaches no
        // other handler.
        return true;
    }
    if (line.startsWith(QStringView(pairs::kPairDel))) {
        // A removal with an unknown seat letter is consumed without changing anything.
        if (const auto seat = pairs::ParsePairDel(line); seat && pairs::SeatIndex(seat->seat) >= 0) {
            PairTable t = table(seat->table);
            t.labels[size_t(pairs::SeatIndex(seat->seat))].clear();
            t.ids[size_t(pairs::SeatIndex(seat->seat))].clear();
            if (t.noneSeated())
                t.status = PairTable::Status::Vacant;
            setTable(seat->table, t);
        }
        return true;
    }
    if (const auto status = pairs::ParseTableStatus(line)) {
        applyStatus(*status);
        return true;
    }
    return false;
}

// A member's consent lines, relayed by the club with his name before them.
bool LobbyPair::handleConsentLine(const QString &line)
{
    const auto relayed = wire::SplitRelayed(line);
    if (!relayed || relayed->sender.isEmpty())
        return false;
    const QString &text = relayed->text;
    const bool pairKeyword = text.startsWith(QStringView(pairs::kWithdrawal))
                             || text.startsWith(QStringView(pairs::kConsentRequest))
                             || text.startsWith(QStringView(pairs::kConsentGiven))
                             || text.startsWith(QStringView(pairs::kConsentRefused));
    // Relayed lines without one of the four pair keywords are left for the lobby's other handlers.
    if (!pairKeyword)
        return false;
    // The club echoes the member's own lines; they are consumed so they are not taken for the
    // partner's.
    if (relayed->sender == m_context.ownDisplay())
        return true; // the member's own line
    // A withdrawal is remembered for sendReply and also ends any pending consent.
    if (pairs::IsWithdrawal(text)) {
        m_state.partnerLeft = true;
        m_state.consentPending = false;
    } else if (const auto request = pairs::ParseConsentRequest(text)) {
        consentRequested(*request);
    } else if (const auto answer = pairs::ParseConsentAnswer(text)) {
        consentAnswered(*answer);
    }
    return true;
}

void LobbyPair::applyStatus(const wire::pair::TableStatusFields &fields)
{
    using State = wire::pair::TableStatus::State;
    PairTable t = table(fields.table);
    for (int i = 0; i < 4; ++i) {
        t.labels[size_t(i)] = fields.seats[size_t(i)].display;
        t.ids[size_t(i)] = fields.seats[size_t(i)].userId;
    }
    t.moves = fields.moves;
    // A zero spectator count shows as an empty cell.
    t.spectators = fields.spectators > 0 ? QString::number(fields.spectators) : QString();
    // Playing and processing turn the table blue, gathering turns it red, and a vacant table keeps
    // its colour.
    switch (fields.state) {
    case State::Playing:
        t.status = PairTable::Status::Playing;
        t.blue = true;
        break;
    case State::Processing:
        t.status = PairTable::Status::Processing;
        t.blue = true;
        break;
    case State::Vacant:
        t.status = PairTable::Status::Vacant;
        break;
    case State::Gathering:
        t.status = PairTable::Status::Gathering;
        t.blue = false;
        break;
    }
    // The member's own seat stays his while the club catches up; taken by
    // another member, it was never his (the club refused it).
    bool lost = false;
    // The status line replaced all four seats above, so the own seat is restored here from the
    // member's own state.
    if (seated() && fields.table == m_state.table) {
        const QString &userId = m_context.identity().userId;
        const QString &holder = t.ids[size_t(m_state.seat)];
        if (holder.isEmpty()) {
            t.labels[size_t(m_state.seat)] = m_context.ownDisplay();
            t.ids[size_t(m_state.seat)] = userId;
        } else if (holder != userId) {
            clearSeat();
            lost = true;
        }
    }
    setTable(fields.table, t);
    if (lost)
        m_context.matchChanged();
}

void LobbyPair::consentRequested(const wire::pair::ConsentRequest &request)
{
    // Any request marks consent pending, which blocks release; it is cleared just below only when
    // the request names the member's own seat.
    m_state.consentPending = true;
    m_state.requesterSeat = request.seat;
    if (!seated() || request.seat != pairs::SeatLetter(m_state.seat))
        return;
    m_state.consentPending = false;
    // A withdrawal seen before this request belongs to an earlier one.
    m_state.partnerLeft = false;
    // The tick stops during the modal question; when the lobby is leaving it is not restarted.
    m_context.stopTick(); // the question is modal
    const bool yes = m_context.dialogs().askYesNo(request.requester + lobbytext::kPairConsentQuestion);
    if (m_context.leaving())
        return;
    // A refusal is sent at once, while a yes waits for sendReply, which skips one batch so that a
    // withdrawal arriving first can still cancel it.
    if (!yes)
        m_context.link().sendMessage(pairs::ConsentAnswerLine({false, request.seat}));
    else
        m_state.reply = Reply::Answered;
    m_context.startTick();
}

void LobbyPair::consentAnswered(const wire::pair::ConsentAnswer &answer)
{
    // Every answer ends a pending consent, but only one naming the member's partner's seat while
    // the member waits settles his own request.
    m_state.consentPending = false;
    // The answer is the member's when it names his partner's seat.
    if (m_state.reaction == 0 || m_state.seat < 0 || answer.seat != pairs::PartnerSeat(pairs::SeatLetter(m_state.seat)))
        return;
    m_state.reaction = 0;
    // A given consent seats the member through takeSeat; a refusal withdraws the entry line and
    // frees the seat.
    if (answer.given) {
        m_context.dialogs().inform(lobbytext::kPairConsentGiven);
        takeSeat();
        return;
    }
    m_context.dialogs().inform(lobbytext::kPairConsentRefused);
    m_context.link().sendMessage(pairs::WithdrawalLine());
    clearSeat();
    m_context.matchChanged();
}

bool LobbyPair::sendReply()
{
    // Called each tick: Answered becomes BatchSkipped and the tick ends; on the next call the yes
    // is sent, or the seat is released if the partner withdrew meanwhile.
    if (m_state.reply == Reply::Answered) {
        m_state.reply = Reply::BatchSkipped; // one batch is skipped to let a withdrawal arrive
        return true;
    }
    if (m_state.reply != Reply::BatchSkipped)
        return false;
    // The partner withdrew during the skipped batch, so no consent is sent and the member's own
    // seat is given up.
    if (m_state.partnerLeft) {
        m_state.partnerLeft = false;
        m_state.reply = Reply::None;
        m_context.dialogs().inform(lobbytext::kPairPartnerGone);
        release();
        return true;
    }
    // Sent keeps later calls from answering again until a new question sets Answered.
    m_state.reply = Reply::Sent;
    m_context.link().sendMessage(pairs::ConsentAnswerLine({true, m_state.requesterSeat}));
    return true;
}

// Counts only while a consent request is outstanding.
void LobbyPair::countReaction()
{
    if (m_state.reaction != 0)
        ++m_state.reaction;
}

bool LobbyPair::checks()
{
    // With the count starting at 1, the member gives up after kReactionTicks − 1 raises without an
    // answer, withdraws and is unseated.
    if (m_state.seat >= 0 && m_state.reaction >= kReactionTicks) {
        m_state.reaction = 0;
        m_context.dialogs().inform(lobbytext::kPairNoReaction);
        m_context.link().sendMessage(pairs::WithdrawalLine());
        clearSeat();
        m_context.matchChanged();
        return false;
    }
    // A full table starts the game; true tells the caller the lobby is being left.
    if (seated() && table(m_state.table).allSeated()) {
        startGame();
        return true;
    }
    return false;
}

void LobbyPair::startGame()
{
    // Without a clock the date is invalid, so an even game makes pair a/c white.
    m_context.link().setPairGame(true);
    const PairTable &t = table(m_state.table);
    const QDate today = m_clock ? m_clock->now().date() : QDate();
    const PairStart start = DecidePairStart(t.labels, m_state.seat, today);

    AgreedGame game;
    game.ownCode = start.ownCode;
    game.opponentCode = start.opponentCode;
    game.komi = start.komi;
    game.time = QStringLiteral("00");
    game.timeOver = QStringLiteral("BB");
    game.ownTag = start.ownTag;
    game.opponentTag = start.opponentTag;
    // The opponent is the other pair's first seat in seat order.
    const int opponent = m_state.seat % 2 == 0 ? 1 : 0;
    game.opponentId = t.ids[size_t(opponent)];
    const NameAndGrade split = splitAtLastBlank(t.labels[size_t(opponent)]);
    game.opponentName = split.name;
    game.opponentGrade = split.grade;
    game.pairSeat = pairs::SeatLetter(m_state.seat);
    // All four seats' names and grades go along so the game can show the whole table.
    for (int i = 0; i < 4; ++i) {
        const NameAndGrade seat = splitAtLastBlank(t.labels[size_t(i)]);
        game.pairNames[size_t(i)] = seat.name;
        game.pairGrades[size_t(i)] = seat.grade;
    }
    // The game is stored before the free room is entered and the game opens.
    m_game = game;
    m_context.dialogs().inform(start.colourText + lobbytext::kPairGameStarts);
    m_context.enterFreeRoom();
    m_context.openGame(game);
}

} // namespace kobanza
