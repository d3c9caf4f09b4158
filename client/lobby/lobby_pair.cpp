// The general room's two pair-go tables: seats, the partner's consent, the
// status lines of channels 81 and 82, and the start of a four-player game.
#include "lobby/lobby.h"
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
    return {};
}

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
    return label.contains(u"師範") ? 30 : 20;
}

PairStart DecidePairStart(const std::array<QString, 4> &labels, int ownSeat, QDate today)
{
    int g[4];
    for (int i = 0; i < 4; ++i)
        g[i] = PairGradeNumber(labels[size_t(i)]);
    PairStart s;
    s.difference = (g[0] + g[2]) / 2.0 - (g[1] + g[3]) / 2.0;
    s.handicap = std::min(9, int(std::fabs(s.difference) + 0.5));
    const bool firstPair = ownSeat % 2 == 0; // seats a and c
    const QString n = QString::number(s.handicap);

    // The codes and texts of pair a/c; pair b/d mirrors them.
    QString acCode, bdCode, acText, bdText;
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
        const QString blackText = s.handicap == 1 ? QStringLiteral("あなた方が黒です。")
                                                  : QStringLiteral("あなた方が") + n + QStringLiteral("子置きです。");
        const QString whiteText = s.handicap == 1 ? QStringLiteral("あなた方が白です。")
                                                  : QStringLiteral("相手方が") + n + QStringLiteral("子置きです。");
        const bool acWeaker = s.difference < 0;
        acCode = (acWeaker ? u'K' : u'S') + n;
        bdCode = (acWeaker ? u'S' : u'K') + n;
        acText = acWeaker ? blackText : whiteText;
        bdText = acWeaker ? whiteText : blackText;
    }
    s.ownCode = firstPair ? acCode : bdCode;
    s.opponentCode = firstPair ? bdCode : acCode;
    s.colourText = firstPair ? acText : bdText;
    s.ownTag = firstPair ? u'$' : u'\\';
    s.opponentTag = firstPair ? u'\\' : u'$';
    return s;
}

// ---------------------------------------------------------------- the lobby's part

void Lobby::setClock(const Clock *clock)
{
    m_clock = clock;
}

const PairTable &Lobby::pairTable(int table) const
{
    return m_pairTables[size_t(std::clamp(table, 1, kPairTables) - 1)];
}

void Lobby::setPairTable(int table, const PairTable &value)
{
    PairTable &t = m_pairTables[size_t(table - 1)];
    if (t == value)
        return;
    t = value;
    emit pairTableChanged(table);
}

void Lobby::clickPairSeat(int table, int seat)
{
    if (!generalRoomExtras() || table < 1 || table > kPairTables || seat < 0 || seat > 3)
        return;
    if (pairSeated() || m_pair.reaction != 0 || m_busy || m_left)
        return; // one seat at a time
    if (m_waitState != WaitState::Idle || m_applyState != ApplyState::Idle || isEnteringWatch())
        return; // busy at an ordinary table
    PairTable t = pairTable(table);
    if (!t.labels[size_t(seat)].isEmpty())
        return; // a taken seat: its member's menu is the view's
    m_pair.table = table;
    m_pair.seat = seat;
    m_link.sendMessage(pairs::EnterLine(table, ownDisplay()));
    const int partner = (seat + 2) % 4;
    if (!t.labels[size_t(partner)].isEmpty()) {
        // The seat shows once the partner agrees.
        m_dialogs.inform(lobbytext::kPairAskingPartner);
        m_pair.reaction = 1;
        m_link.sendMessage(pairs::ConsentRequestLine({pairs::SeatLetter(partner), ownDisplay()}));
        emit matchChanged();
        return;
    }
    takePairSeat();
}

void Lobby::takePairSeat()
{
    const QChar letter = pairs::SeatLetter(m_pair.seat);
    m_link.sendMessage(pairs::PairAddLine({letter, m_pair.table, m_identity.userId, ownDisplay()}));
    PairTable t = pairTable(m_pair.table);
    t.labels[size_t(m_pair.seat)] = ownDisplay();
    t.ids[size_t(m_pair.seat)] = m_identity.userId;
    t.blue = false; // the own seat shows red as soon as it is taken
    if (!t.allSeated())
        t.status = PairTable::Status::Gathering;
    m_pair.seated = true;
    setPairTable(m_pair.table, t);
    emit matchChanged();
}

void Lobby::releasePairSeat()
{
    if (!pairSeated() || m_pair.consentPending)
        return;
    const QChar letter = pairs::SeatLetter(m_pair.seat);
    m_link.sendMessage(pairs::PairDelLine({letter, m_pair.table, m_identity.userId, {}}));
    PairTable t = pairTable(m_pair.table);
    t.labels[size_t(m_pair.seat)].clear();
    t.ids[size_t(m_pair.seat)].clear();
    if (t.noneSeated())
        t.status = PairTable::Status::Vacant;
    clearPairSeat();
    setPairTable(t.number, t);
    emit matchChanged();
}

void Lobby::clearPairSeat()
{
    m_pair.seated = false;
    m_pair.seat = -1;
    m_pair.reaction = 0;
}

void Lobby::watchPairTable(int table)
{
    if (!generalRoomExtras() || table < 1 || table > kPairTables)
        return;
    if (pairTable(table).status != PairTable::Status::Playing || pairSeated() || m_pair.reaction != 0)
        return;
    if (m_waitState != WaitState::Idle || m_applyState != ApplyState::Idle || isEnteringWatch())
        return;
    m_link.setPairGame(true);
    m_watch->enterPairGame();
    m_pair.watchTable = table;
    PairTable t = pairTable(table);
    t.watching = true;
    setPairTable(table, t);
    m_link.sendMessage(pairs::EnterLine(table, ownDisplay()));
    sendLobbyOut();
    m_link.sendMessage(pairs::PairAddLine({QChar(pairs::kSpectatorSeat), table, m_identity.userId, ownDisplay()}));
}

bool Lobby::handlePairLine(const QString &line)
{
    if (!generalRoomExtras())
        return false;
    // The club's own lines: the seat lines and the tables' status lines.
    if (line.startsWith(QStringView(pairs::kPairAdd))) {
        if (const auto seat = pairs::ParsePairAdd(line)) {
            PairTable t = pairTable(seat->table);
            if (t.status == PairTable::Status::Vacant)
                t.status = PairTable::Status::Gathering;
            if (const int i = pairs::SeatIndex(seat->seat); i >= 0) {
                t.labels[size_t(i)] = seat->display;
                t.ids[size_t(i)] = seat->userId;
                t.blue = false;
            }
            setPairTable(seat->table, t);
        }
        return true;
    }
    if (line.startsWith(QStringView(pairs::kPairDel))) {
        if (const auto seat = pairs::ParsePairDel(line); seat && pairs::SeatIndex(seat->seat) >= 0) {
            PairTable t = pairTable(seat->table);
            t.labels[size_t(pairs::SeatIndex(seat->seat))].clear();
            t.ids[size_t(pairs::SeatIndex(seat->seat))].clear();
            if (t.noneSeated())
                t.status = PairTable::Status::Vacant;
            setPairTable(seat->table, t);
        }
        return true;
    }
    if (const auto status = pairs::ParseTableStatus(line)) {
        applyPairStatus(*status);
        return true;
    }
    // A member's consent lines, relayed by the club with his name before them.
    const auto relayed = wire::SplitRelayed(line);
    if (!relayed || relayed->sender.isEmpty())
        return false;
    const QString &text = relayed->text;
    const bool pairKeyword = text.startsWith(QStringView(pairs::kWithdrawal))
                             || text.startsWith(QStringView(pairs::kConsentRequest))
                             || text.startsWith(QStringView(pairs::kConsentGiven))
                             || text.startsWith(QStringView(pairs::kConsentRefused));
    if (!pairKeyword)
        return false;
    if (relayed->sender == ownDisplay())
        return true; // the member's own line
    if (pairs::IsWithdrawal(text)) {
        m_pair.partnerLeft = true;
        m_pair.consentPending = false;
    } else if (const auto request = pairs::ParseConsentRequest(text)) {
        consentRequested(*request);
    } else if (const auto answer = pairs::ParseConsentAnswer(text)) {
        consentAnswered(*answer);
    }
    return true;
}

void Lobby::applyPairStatus(const wire::pair::TableStatusFields &fields)
{
    using State = wire::pair::TableStatus::State;
    PairTable t = pairTable(fields.table);
    for (int i = 0; i < 4; ++i) {
        t.labels[size_t(i)] = fields.seats[size_t(i)].display;
        t.ids[size_t(i)] = fields.seats[size_t(i)].userId;
    }
    t.moves = fields.moves;
    t.spectators = fields.spectators > 0 ? QString::number(fields.spectators) : QString();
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
    if (pairSeated() && fields.table == m_pair.table) {
        const QString &holder = t.ids[size_t(m_pair.seat)];
        if (holder.isEmpty()) {
            t.labels[size_t(m_pair.seat)] = ownDisplay();
            t.ids[size_t(m_pair.seat)] = m_identity.userId;
        } else if (holder != m_identity.userId) {
            clearPairSeat();
            lost = true;
        }
    }
    setPairTable(fields.table, t);
    if (lost)
        emit matchChanged();
}

void Lobby::consentRequested(const wire::pair::ConsentRequest &request)
{
    m_pair.consentPending = true;
    m_pair.requesterSeat = request.seat;
    if (!pairSeated() || request.seat != pairs::SeatLetter(m_pair.seat))
        return;
    m_pair.consentPending = false;
    // A withdrawal seen before this request belongs to an earlier one.
    m_pair.partnerLeft = false;
    m_tick->stop(); // the question is modal
    const bool yes = m_dialogs.askYesNo(request.requester + lobbytext::kPairConsentQuestion);
    if (m_left || m_busy)
        return;
    if (!yes)
        m_link.sendMessage(pairs::ConsentAnswerLine({false, request.seat}));
    else
        m_pair.replyPending = 1;
    m_tick->start();
}

void Lobby::consentAnswered(const wire::pair::ConsentAnswer &answer)
{
    m_pair.consentPending = false;
    // The answer is the member's when it names his partner's seat.
    if (m_pair.reaction == 0 || m_pair.seat < 0 || answer.seat != pairs::PartnerSeat(pairs::SeatLetter(m_pair.seat)))
        return;
    m_pair.reaction = 0;
    if (answer.given) {
        m_dialogs.inform(lobbytext::kPairConsentGiven);
        takePairSeat();
        return;
    }
    m_dialogs.inform(lobbytext::kPairConsentRefused);
    m_link.sendMessage(pairs::WithdrawalLine());
    clearPairSeat();
    emit matchChanged();
}

bool Lobby::sendPairReply()
{
    if (m_pair.replyPending == 1) {
        m_pair.replyPending = 2; // one batch is skipped to let a withdrawal arrive
        return true;
    }
    if (m_pair.replyPending != 2)
        return false;
    if (m_pair.partnerLeft) {
        m_pair.partnerLeft = false;
        m_pair.replyPending = 0;
        m_dialogs.inform(lobbytext::kPairPartnerGone);
        releasePairSeat();
        return true;
    }
    m_pair.replyPending = 3;
    m_link.sendMessage(pairs::ConsentAnswerLine({true, m_pair.requesterSeat}));
    return true;
}

bool Lobby::pairChecks()
{
    if (m_pair.seat >= 0 && m_pair.reaction >= kPairReactionTicks) {
        m_pair.reaction = 0;
        m_dialogs.inform(lobbytext::kPairNoReaction);
        m_link.sendMessage(pairs::WithdrawalLine());
        clearPairSeat();
        emit matchChanged();
        return false;
    }
    if (pairSeated() && pairTable(m_pair.table).allSeated()) {
        startPairGame();
        return true;
    }
    return false;
}

void Lobby::startPairGame()
{
    m_link.setPairGame(true);
    const PairTable &t = pairTable(m_pair.table);
    const QDate today = m_clock ? m_clock->now().date() : QDate();
    const PairStart start = DecidePairStart(t.labels, m_pair.seat, today);

    AgreedGame game;
    game.ownCode = start.ownCode;
    game.opponentCode = start.opponentCode;
    game.komi = start.komi;
    game.time = QStringLiteral("00");
    game.timeOver = QStringLiteral("BB");
    game.ownTag = start.ownTag;
    game.opponentTag = start.opponentTag;
    // The opponent is the other pair's first seat in seat order.
    const int opponent = m_pair.seat % 2 == 0 ? 1 : 0;
    game.opponentId = t.ids[size_t(opponent)];
    const NameAndGrade split = SplitAtLastBlank(t.labels[size_t(opponent)]);
    game.opponentName = split.name;
    game.opponentGrade = split.grade;
    game.pairSeat = pairs::SeatLetter(m_pair.seat);
    for (int i = 0; i < 4; ++i) {
        const NameAndGrade seat = SplitAtLastBlank(t.labels[size_t(i)]);
        game.pairNames[size_t(i)] = seat.name;
        game.pairGrades[size_t(i)] = seat.grade;
    }
    m_pairGame = game;
    m_dialogs.inform(start.colourText + lobbytext::kPairGameStarts);
    m_room.inFreeRoom = true;
    emit openGame(game);
}

NameAndGrade Lobby::SplitAtLastBlank(const QString &label)
{
    const qsizetype blank = label.lastIndexOf(u' ');
    if (blank < 0)
        return {label, {}};
    return {label.left(blank), label.mid(blank + 1)};
}

} // namespace kobanza
