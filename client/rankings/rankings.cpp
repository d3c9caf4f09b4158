/*
 * Drives the rankings window's model. The constructor calls the link's dropPartialLine() and makes
 * the one-second timer; open() resets the table and starts that timer. Each tick() sends a
 * keep-alive every 240 ticks and passes polled link lines to handleLine(), where a ranking answer
 * of this window's kind becomes the entry table through build() and a profile reply fills the
 * profile panel. Paging, search and the name menu only move the 1-based indexes m_pageStart,
 * m_searchHit, m_ownIndex and m_menuEntry over m_entries and emit signals for the view. back()
 * stops the timer, announces the user to the lobby once, and emits closed().
 */
#include "rankings/rankings.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "members/head_to_head.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/grades.h"
#include "wire/lobby_lines.h"
#include "wire/rankings.h"
#include "wire/rooms.h"

namespace kobanza {

namespace {

// Year 0 gives the default span. A positive year is appended as its number followed by 年. Only the
// games ranking's default span depends on whether the room is the general room.
QString titleOf(RankingMode mode, bool generalRoom, int year)
{
    switch (mode) {
    case RankingMode::DanPoints:
        return QStringLiteral("段位者点数ランキング");
    case RankingMode::KyuPoints:
        return QStringLiteral("級位者点数ランキング");
    case RankingMode::WinRate:
        return year > 0 ? QStringLiteral("勝率ランキング（") + QString::number(year) + QStringLiteral("年）")
                        : QStringLiteral("勝率ランキング（From 2003/1）");
    case RankingMode::Games:
        if (year > 0)
            return QStringLiteral("局数ランキング（") + QString::number(year) + QStringLiteral("年）");
        return generalRoom ? QStringLiteral("局数ランキング（From 2006/1）") : QStringLiteral("局数ランキング（From 2003/1）");
    }
    // Reached only for a value outside the four enumerators, and gives an empty title.
    return {};
}

// The dan and kyu windows ask for the same points ranking on the wire; build() splits that list
// between them.
wire::RankingKind kindOf(RankingMode mode)
{
    switch (mode) {
    case RankingMode::WinRate:
        return wire::RankingKind::WinRate;
    case RankingMode::Games:
        return wire::RankingKind::Games;
    default:
        return wire::RankingKind::Points;
    }
}

// The first blank, half- or full-width, taken out.
QString withoutFirstBlank(QString text)
{
    const qsizetype half = text.indexOf(u' ');
    const qsizetype full = text.indexOf(u'　');
    const qsizetype at = half < 0 ? full : (full < 0 ? half : std::min(half, full));
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

// The label doubles as the tie key in build(). Padding lines the labels up: games to width 5,
// points to 4, or 5 when negative, so 2430 gives "2430点" and -12 gives "  -12点".
QString scoreLabel(RankingMode mode, const wire::RankingEntry &e)
{
    switch (mode) {
    case RankingMode::WinRate:
        return wire::WinRateText(e.thousandths) + u'(' + QString::number(e.wins) + u'勝' + QString::number(e.losses)
               + QStringLiteral("敗)");
    case RankingMode::Games:
        return QString::number(e.games).rightJustified(5) + u'局';
    default:
        return QString::number(e.points).rightJustified(e.points < 0 ? 5 : 4) + u'点';
    }
}

} // namespace

Rankings::Rankings(Ports ports, Identity &identity, RoomState &room, RankingMode mode, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_identity(identity)
    , m_room(room)
    , m_mode(mode)
    , m_title(titleOf(mode, wire::IsGeneralRoom(room.roomCode), 0))
{
    m_ports.link.dropPartialLine();
    m_tick = m_ports.timers.create(kTickMs);
    // The handler is bound here, but open() is what starts the timer.
    m_tick->onTick = [this] { tick(); };
}

Rankings::~Rankings() = default;

void Rankings::open()
{
    // The shown year starts at the clock's year, and previousYear() counts back from it.
    m_year = m_ports.clock.now().date().year();
    m_tickCount = 0;
    clearTable();
    // The lobby sent the request already; busy stays on until handleLine() gets its answer.
    setBusy(true);
    m_tick->start();
}

bool Rankings::tickRunning() const { return m_tick->isActive(); }

void Rankings::setBusy(bool busy)
{
    // Emits only on a real change, so repeated calls leave the cursor alone.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void Rankings::clearTable()
{
    m_entries.clear();
    // All indexes are 1-based positions into m_entries, so they go back to 0 ("none") together
    // with the entries.
    m_ownIndex = 0;
    m_pageStart = 0;
    m_searchHit = 0;
    m_menuEntry = 0;
    emit tableChanged();
}

// ---------------------------------------------------------------- ticks

void Rankings::tick()
{
    // At 1000 ms per tick, the keep-alive goes out every 240 seconds, and the count restarts from
    // 0.
    if (++m_tickCount >= kKeepAliveTicks) {
        m_tickCount = 0;
        m_ports.link.sendMessage(kKeepAlive);
    }
    // The callback returns true for every line; handleLine() itself skips lines that do not
    // concern this window.
    m_ports.link.poll([this](const QString &line) {
        handleLine(line);
        return true;
    });
    // The countdown runs only while armed. Because polling comes first, an answer arriving on the
    // same tick disarms it in handleLine() before it can reach 0; otherwise reaching 0 ends the
    // hourglass and shows the no-data notice.
    if (m_yearWait > 0 && --m_yearWait == 0) {
        setBusy(false);
        m_ports.dialogs.inform(kNoYearData);
    }
}

void Rankings::handleLine(const QString &line)
{
    if (const auto answer = wire::ParseRankingAnswer(line)) {
        // The dan and kyu windows both accept any points answer.
        if (answer->kind != kindOf(m_mode))
            return; // an answer for another window
        // Disarmed before build(), so tick() cannot show the no-data notice after the answer came.
        m_yearWait = 0;
        build(answer->entries);
        setBusy(false);
        return;
    }
    if (const auto profile = wire::ParseProfileReply(line)) {
        // Head-to-head results may follow the profile after "/VF".
        QString text = *profile;
        // "abc/VFxyz" is cut to "abc".
        if (const qsizetype vf = text.indexOf(QStringLiteral("/VF")); vf >= 0)
            text.truncate(vf);
        m_profile.profile = Profile::fromAnswer(text);
        m_profile.visible = true;
        setBusy(false);
        emit profileChanged();
    }
}

void Rankings::build(const QList<wire::RankingEntry> &all)
{
    // At most kMaxEntries are kept; mid() also copes with a shorter list.
    QList<wire::RankingEntry> entries = all.mid(0, kMaxEntries);
    // The first entry below kDanFloor is the split. The dan window keeps the entries before it,
    // and the kyu window keeps that entry and all after it; with no entry below the floor, the kyu
    // window gets none.
    if (m_mode == RankingMode::DanPoints || m_mode == RankingMode::KyuPoints) {
        qsizetype cut = entries.size();
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].points < kDanFloor) {
                cut = i;
                break;
            }
        entries = m_mode == RankingMode::DanPoints ? entries.mid(0, cut) : entries.mid(cut);
    }
    m_entries.clear();
    m_ownIndex = 0;
    m_searchHit = 0;
    m_menuEntry = 0;
    QString previousScore;
    QString previousRank;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const wire::RankingEntry &w = entries[i];
        Entry e;
        e.scoreLabel = scoreLabel(m_mode, w);
        // Equal scores share the rank of the first of them.
        e.rankLabel = e.scoreLabel == previousScore ? previousRank
                                                    : QString::number(i + 1).rightJustified(4) + u'位';
        previousScore = e.scoreLabel;
        previousRank = e.rankLabel;
        e.userId = w.userId;
        e.display = w.display;
        // search() compares against this: the name without its grade, cut before the first '('.
        QString plain = SplitNameAndGrade(w.display).name;
        if (const qsizetype bracket = plain.indexOf(u'('); bracket >= 0)
            plain.truncate(bracket);
        e.plainHandle = plain;
        // Only the first entry carrying the user's id counts.
        if (m_ownIndex == 0 && w.userId == m_identity.userId)
            m_ownIndex = int(i + 1);
        m_entries.append(e);
    }
    // The table opens on the page holding the user's own entry, and otherwise on the first page.
    // Own index 95 gives (94/90)*90 = 90, the second page.
    m_pageStart = m_ownIndex > 0 ? (m_ownIndex - 1) / kPageSize * kPageSize : 0;
    emit tableChanged();
}

// Always exactly kPageSize rows. Rows past the last entry keep empty text and kOtherRow. A row
// that is both the search hit and the own entry takes the hit colour.
QList<Rankings::Row> Rankings::pageRows() const
{
    QList<Row> rows;
    for (int i = 0; i < kPageSize; ++i) {
        const int index = m_pageStart + i + 1;
        Row row;
        if (index <= m_entries.size()) {
            const Entry &e = m_entries[index - 1];
            row.rank = e.rankLabel;
            row.score = e.scoreLabel;
            row.name = e.display;
            if (index == m_searchHit)
                row.colour = kHitRow;
            else if (index == m_ownIndex)
                row.colour = kOwnRow;
        }
        rows.append(row);
    }
    return rows;
}

// ---------------------------------------------------------------- paging and search

void Rankings::nextPage()
{
    // With 90 entries and pageStart 0, 90 >= 90 stops the move, so a page never starts past the
    // last entry.
    if (m_pageStart + kPageSize >= m_entries.size())
        return; // the last page is shown
    m_pageStart += kPageSize;
    // The chosen menu entry belonged to a row of the old page.
    m_menuEntry = 0;
    emit tableChanged();
}

void Rankings::previousPage()
{
    if (m_pageStart == 0)
        return;
    m_pageStart = std::max(0, m_pageStart - kPageSize);
    m_menuEntry = 0;
    emit tableChanged();
}

void Rankings::showPageOf(int index)
{
    // index is 1-based, so hit 181 gives (180/90)*90 = 180, the third page.
    m_pageStart = (index - 1) / kPageSize * kPageSize;
    emit tableChanged();
}

void Rankings::showSearch()
{
    m_searchShown = true;
    emit searchChanged();
}

void Rankings::closeSearch()
{
    m_searchShown = false;
    emit searchChanged();
}

void Rankings::search(const QString &typed)
{
    const QString text = withoutFirstBlank(typed.trimmed());
    int hit = 0;
    if (!text.isEmpty()) {
        // The whole handle first, then the first handle that holds the text.
        for (int i = 0; i < m_entries.size() && hit == 0; ++i)
            if (withoutFirstBlank(m_entries[i].plainHandle) == text)
                hit = i + 1;
        // An exact match anywhere in the table beats a partial match earlier in it.
        for (int i = 0; i < m_entries.size() && hit == 0; ++i)
            if (withoutFirstBlank(m_entries[i].plainHandle).contains(text))
                hit = i + 1;
    }
    m_searchHit = hit;
    // A miss also clears the previous highlight. Typed brackets, half- or full-width, get the hint
    // to leave them out, since the plain handles are cut at '('.
    if (hit == 0) {
        emit tableChanged();
        m_ports.dialogs.inform(typed.contains(u'(') || typed.contains(u'（') ? kNoBrackets : kNotFound);
        return;
    }
    showPageOf(hit);
}

// ---------------------------------------------------------------- years

void Rankings::thisYear()
{
    // Ignored while a year answer is awaited, so only one year request is pending at a time.
    if (!yearButtonsShown() || m_yearWait > 0)
        return;
    m_year = m_ports.clock.now().date().year();
    requestYear();
}

void Rankings::previousYear()
{
    if (!yearButtonsShown() || m_yearWait > 0)
        return;
    // No lower bound is checked; the server's answer or the no-data notice ends the request.
    --m_year;
    requestYear();
}

void Rankings::requestYear()
{
    clearTable();
    m_title = titleOf(m_mode, wire::IsGeneralRoom(m_room.roomCode), m_year);
    emit titleChanged();
    // The current year goes as the this-year span with year 0; any other year goes as its number.
    const bool current = m_year == m_ports.clock.now().date().year();
    wire::RankingRequest request{kindOf(m_mode),
                                 current ? wire::RankingRequest::Span::ThisYear : wire::RankingRequest::Span::Year,
                                 current ? 0 : m_year};
    m_ports.link.sendMessage(wire::RankingRequestLine(request));
    setBusy(true);
    // Arms the countdown that tick() turns into the no-data notice after kYearWaitTicks ticks
    // without an answer.
    m_yearWait = kYearWaitTicks;
}

// ---------------------------------------------------------------- the menu on a name

void Rankings::chooseRow(int row)
{
    // row is 0-based on the page and index is 1-based in the table. Row 5 on the last page of 93
    // entries (pageStart 90) gives index 96, past 93, so no entry is chosen.
    const int index = m_pageStart + row + 1;
    m_menuEntry = row >= 0 && row < kPageSize && index <= m_entries.size() ? index : 0;
}

void Rankings::menuProfile()
{
    if (m_menuEntry == 0)
        return;
    const Entry &e = m_entries[m_menuEntry - 1];
    m_profile.caption = e.display;
    m_ports.link.sendMessage(wire::ProfileRequestLine(e.userId, m_mode == RankingMode::WinRate));
    m_menuEntry = 0;
    // Busy lasts until handleLine() parses the profile reply.
    setBusy(true);
}

void Rankings::menuHeadToHead()
{
    if (m_menuEntry == 0)
        return;
    const Entry &e = m_entries[m_menuEntry - 1];
    // Read from the local points history by plain handle rather than user id; nothing is sent to
    // the server, so busy is not set.
    m_headToHead = HeadToHead::from(m_ports.files.readText(files::PointsHistory), e.plainHandle).lines;
    m_headToHeadShown = true;
    m_menuEntry = 0;
    emit headToHeadChanged();
}

void Rankings::menuClose()
{
    m_menuEntry = 0;
}

void Rankings::closeProfile()
{
    m_profile.visible = false;
    emit profileChanged();
}

void Rankings::closeHeadToHead()
{
    m_headToHeadShown = false;
    emit headToHeadChanged();
}

// ---------------------------------------------------------------- back

void Rankings::back()
{
    // back() can come from both "戻る" and the close box, so the arrival line is sent only once.
    if (m_closed)
        return;
    m_closed = true;
    m_tick->stop();
    QString name = m_identity.handleName;
    // A chat refusal shows as a trailing backslash on the name.
    if (m_room.chatRefusal)
        name += u'\\';
    QString tail = m_identity.gradeText;
    // In a ranking room, the rank number from the local files replaces the grade; when none is
    // stored, the last known rankNo is used.
    if (wire::IsRankingRoom(m_room.roomCode)) {
        if (const auto rank = m_ports.files.rankNo())
            m_identity.rankNo = *rank;
        tail = QString::number(m_identity.rankNo) + u'位';
    }
    wire::Entrant me;
    me.userId = m_identity.userId;
    // For example, handle "ab" ranked 12th gives "ab 12位".
    me.name = name + u' ' + tail;
    m_ports.link.sendMessage(wire::EntrantArrivedLine(me));
    emit closed();
}

} // namespace kobanza
