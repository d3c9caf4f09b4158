/*
 * Runs two clocks for one game: the member's own, counted by a one-second Timer whose ticks go
 * through ownTick() to a handler chosen by the current Period, and a copy of the opponent's that
 * gameTick() moves on every second call. The constructor picks the System from the time code. The
 * turn, acknowledgement, review, counting and stop calls set the flags that ownClockMayRun() and
 * opponentRunning() test, so a tick counts only while they allow it. Changes emit changed(),
 * spoken and written announcements go out through Sound, turnText and notice, and the two values
 * are written to the clock file that restoreSaved() reads back.
 */
#include "game/game_clock.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "ports/sound.h"
#include "ports/timers.h"
#include "rules/club.h"
#include "wire/match_codes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClock, "kobanza.clock")

namespace kobanza {

namespace {

using wire::codes::FullWidth;

// Announcements of the main time running down, in the turn box and by sound.
struct Announcement {
    int remaining;
    const char16_t *text;
    const char16_t *sound;
};
// Matched by equality on each main tick, so each announcement fires once, at exactly 300, 180 or
// 60 seconds left.
constexpr Announcement kAnnouncements[] = {
    {300, u"残り時間５分です。", u"残り５分.wav"},
    {180, u"残り時間３分です。", u"残り３分.wav"},
    {60, u"残り時間１分です。", u"残り１分.wav"},
};

// The last seconds of a period are counted down by "6.wav".."9.wav".
QString countdownSound(int secondsLeft)
{
    // For example, a byo-yomi tick at second 27 passes 30 - 27 = 3 and plays "7.wav".
    return QString::number(10 - secondsLeft) + QStringLiteral(".wav");
}

// With 3 periods used this gives "残り考慮時間：7回". At zero or fewer left it gives "なし", and the
// member's own label has a trailing space.
QString remainingConsiderations(int used, bool ownLabel)
{
    const int left = GameClock::kConsiderations - used;
    if (left <= 0)
        return ownLabel ? QStringLiteral("残り考慮時間：なし ") : QStringLiteral("残り考慮時間：なし");
    return QStringLiteral("残り考慮時間：") + QString::number(left) + QStringLiteral("回");
}

} // namespace

GameClock::GameClock(Timers &timers, Sound &sound, LocalFiles &files, ClockSetup setup, QObject *parent)
    : QObject(parent)
    , m_sound(sound)
    , m_files(files)
    , m_setup(std::move(setup))
    , m_timer(timers.create(kTickMs))
{
    // "NH" starts in the NHK normal period. Any other valid time code except "00" becomes main
    // time in seconds ("30" gives 1800). Anything else means no limit, and only codes other than
    // "00" are logged.
    if (m_setup.time == u"NH") {
        m_system = System::Nhk;
        m_period = Period::NhkNormal;
    } else if (wire::codes::IsTimeCode(m_setup.time) && m_setup.time != u"00") {
        m_system = System::MainTime;
        m_mainTime = m_setup.time.toInt() * 60;
    } else {
        if (m_setup.time != u"00")
            qCDebug(lcClock) << "unknown time code, no limit:" << m_setup.time;
        m_system = System::NoLimit;
    }
    m_ownRemaining = m_mainTime;
    // In NHK the copy counts the opponent's move seconds up from 0; with main time it counts his
    // remaining time down from the full amount.
    m_opponentValue = m_system == System::Nhk ? 0 : m_mainTime;
    m_timer->onTick = [this] { ownTick(); };
}

GameClock::~GameClock() = default;

// --- turns and messages ---

void GameClock::ownTurnStarted()
{
    m_myTurn = true;
    m_awaitingAck = false;
    m_moveSeconds = 0;
    // A consideration period ends with the move, so each new turn starts in the normal per-move
    // seconds.
    if (m_period == Period::NhkConsideration)
        m_period = Period::NhkNormal;
    if (m_system != System::NoLimit && !m_stopped)
        m_timer->start();
    emit changed();
}

void GameClock::ownMoveSent()
{
    m_myTurn = false;
    m_awaitingAck = true;
    m_halfTick = false;
    // In manual press mode the own timer keeps running after the move until pressOwnClock() stops
    // it.
    if (!m_setup.manualPress)
        m_timer->stop();
    emit changed();
}

void GameClock::opponentTurnStarted()
{
    m_myTurn = false;
    m_awaitingAck = false;
    m_halfTick = false;
    if (!m_setup.manualPress)
        m_timer->stop();
    emit changed();
}

bool GameClock::acknowledged(QChar letter, int value)
{
    if (letter != u'T' && letter != u'U')
        return false;
    switch (m_system) {
    case System::NoLimit:
        if (value < 0)
            return false;
        break;
    case System::MainTime:
        if (value < 0 || value > m_mainTime)
            return false;
        // 'T' carries time consumed and 'U' time remaining: with 1800 s of main time, "T" 600 sets
        // the copy to 1200.
        m_opponentValue = letter == u'T' ? m_mainTime - value : value;
        break;
    case System::Nhk:
        // A 'U' in NHK is accepted without a range check and only restarts the copy at zero.
        if (letter == u'T') {
            if (value < 0 || value > kConsiderations)
                return false;
            m_opponentConsiderations = value;
            save();
        }
        m_opponentValue = 0;
        break;
    }
    // Any accepted value releases a held copy and restarts its half-tick and save counting.
    m_awaitingAck = false;
    m_opponentHeld = false;
    m_halfTick = false;
    m_opponentSeconds = 0;
    emit changed();
    return true;
}

bool GameClock::opponentThink(int count)
{
    // Counts 11..20 mean a period that follows one that ran out: 13 becomes the third period, and
    // the text is prefixed with "引き続き".
    if (m_system != System::Nhk || count < 1 || count > 2 * kConsiderations)
        return false;
    const bool continued = count > kConsiderations;
    const int n = continued ? count - kConsiderations : count;
    m_opponentConsiderations = n;
    save();
    m_opponentValue = 0;
    m_halfTick = false;
    // The period number uses full-width digits: n = 3 reads "３回目" and "残り考慮時間は７回です。".
    QString text = n == kConsiderations
                       ? QStringLiteral("相手の方が最後の考慮時間に入りました。残り考慮時間はありません。")
                       : QStringLiteral("相手の方が") + FullWidth(n) + QStringLiteral("回目の考慮時間に入りました。残り考慮時間は")
                             + FullWidth(kConsiderations - n) + QStringLiteral("回です。");
    if (continued)
        text.prepend(QStringLiteral("引き続き"));
    emit notice(text);
    emit changed();
    return true;
}

bool GameClock::pressOwnClock()
{
    // Works only in manual mode, outside the member's turn and while the timer runs, that is,
    // after his move was sent.
    if (!m_setup.manualPress || m_myTurn || !m_timer->isActive())
        return false;
    m_timer->stop();
    emit changed();
    return true;
}

void GameClock::setReviewMode(bool on)
{
    m_reviewMode = on;
    emit changed();
}

void GameClock::setCountingOpen(bool open)
{
    m_countingOpen = open;
    emit changed();
}

void GameClock::stopOpponentCopy()
{
    m_opponentHeld = true;
    emit changed();
}

void GameClock::stop()
{
    m_stopped = true;
    m_timer->stop();
    emit changed();
}

void GameClock::resume()
{
    // Once either side's time ran out, the clocks stay stopped.
    if (m_period == Period::Over || m_opponentOver)
        return;
    m_stopped = false;
    if (m_myTurn && m_system != System::NoLimit)
        m_timer->start();
    emit changed();
}

void GameClock::restore(int opponentValue, int ownRemaining)
{
    // NHK values are consideration counts, clamped to 0..10.
    if (m_system == System::Nhk) {
        // Each side's own count: the periods he used are not given back.
        m_considerations = std::clamp(ownRemaining, 0, kConsiderations);
        m_opponentConsiderations = std::clamp(opponentValue, 0, kConsiderations);
        emit changed();
        return;
    }
    if (m_system != System::MainTime)
        return;
    m_ownRemaining = std::clamp(ownRemaining, 0, m_mainTime);
    m_ownConsumed = m_mainTime - m_ownRemaining;
    // The opponent value is capped only from above: a negative value is kept, because
    // opponentTimeText() shows it as his byo-yomi seconds.
    m_opponentValue = std::min(opponentValue, m_mainTime);
    // A restored zero in a casual byo-yomi game goes straight into byo-yomi and keeps showing move
    // seconds.
    if (m_ownRemaining == 0 && m_period == Period::Main && !m_setup.rankingGame && m_setup.timeOver == u"CC") {
        m_period = Period::ByoYomi;
        m_byoYomiUsed = true;
    }
    emit changed();
}

bool GameClock::restoreSaved()
{
    const std::optional<int> opponent = m_files.readInt(files::ClockState, 0);
    const std::optional<int> own = m_files.readInt(files::ClockState, 1);
    if (m_system == System::Nhk) {
        // restore() runs only after both numbers pass these checks, so a damaged file changes
        // nothing.
        if (!opponent || !own || *own < 0 || *own > kConsiderations || *opponent < 0 || *opponent > kConsiderations) {
            qCDebug(lcClock) << "consideration counts missing or out of range";
            return false;
        }
        restore(*opponent, *own);
        return true;
    }
    // Own time must lie in 0..main time. The opponent's copy may go as low as minus the main time,
    // which covers his byo-yomi seconds.
    if (!opponent || !own || *own < 0 || *own > m_mainTime || *opponent > m_mainTime
        || *opponent < -m_mainTime) {
        qCDebug(lcClock) << "clock file missing or out of range";
        return false;
    }
    restore(*opponent, *own);
    return true;
}

void GameClock::hideTimeOverBox()
{
    if (!m_timeOverBox)
        return;
    m_timeOverBox = false;
    emit changed();
}

GameClock::Value GameClock::acknowledgement() const
{
    if (m_system == System::Nhk)
        return {u'T', m_considerations};
    if (m_setup.resumed)
        return {u'U', m_ownRemaining};
    return {u'T', m_ownConsumed};
}

// --- the own clock ---

bool GameClock::ownClockMayRun() const
{
    return !m_stopped && m_period != Period::Over && !m_reviewMode && !m_countingOpen
           && (m_myTurn || m_setup.manualPress);
}

void GameClock::ownTick()
{
    // The timer may keep firing during review, counting or a stop, and those ticks consume no
    // time.
    if (!ownClockMayRun())
        return;
    switch (m_period) {
    case Period::Main:
        mainTick();
        break;
    case Period::ByoYomi:
        byoYomiTick();
        break;
    case Period::NhkNormal:
    case Period::NhkConsideration:
        nhkTick();
        break;
    case Period::Over:
        break;
    }
}

void GameClock::mainTick()
{
    --m_ownRemaining;
    ++m_ownConsumed;
    // Writes the clock file on every fifth main-time tick.
    if (++m_ownSeconds % kOwnSaveEvery == 0)
        save();
    for (const Announcement &a : kAnnouncements) {
        if (m_ownRemaining == a.remaining) {
            emit turnText(QString::fromUtf16(a.text));
            m_sound.play(QString::fromUtf16(a.sound));
        }
    }
    if (m_ownRemaining <= 0) {
        m_ownRemaining = 0;
        // A ranking game, or any code other than "CC", loses at zero. Otherwise byo-yomi starts
        // with the move seconds at zero.
        if (m_setup.rankingGame || m_setup.timeOver != u"CC") {
            ownOver();
            return;
        }
        m_period = Period::ByoYomi;
        m_byoYomiUsed = true;
        m_moveSeconds = 0;
        emit notice(kByoYomiBegins);
    }
    emit changed();
}

void GameClock::byoYomiTick()
{
    // Time runs out when the move seconds reach 30. Sounds play at 10, 20 and 25, and the
    // countdown files play at seconds 26 to 29.
    const int s = ++m_moveSeconds;
    if (s >= kByoYomiSeconds) {
        ownOver();
        return;
    }
    if (s == 10 || s == 20 || s == 25)
        m_sound.play(QString::number(s) + QStringLiteral("秒.wav"));
    else if (s > 25)
        m_sound.play(countdownSound(kByoYomiSeconds - s));
    emit changed();
}

void GameClock::nhkTick()
{
    const int s = ++m_moveSeconds;
    // allUsed means all ten periods are gone. Only then does the normal period count down aloud,
    // and its end is then a time over.
    const bool allUsed = m_considerations >= kConsiderations;
    if (m_period == Period::NhkNormal) {
        if (s >= kNhkMoveSeconds) {
            if (allUsed)
                ownOver();
            else
                startConsideration(false);
            return;
        }
        if (s == 10 || s == 20 || s == 25)
            m_sound.play(QString::number(s) + QStringLiteral("秒.wav"));
        else if (s > 25 && allUsed)
            m_sound.play(countdownSound(kNhkMoveSeconds - s));
    } else {
        if (s >= kConsiderationSeconds) {
            // The tenth consideration minute is the last: its end is the end of the time.
            if (allUsed)
                ownOver();
            else
                startConsideration(true);
            return;
        }
        // In a consideration minute, sounds play at 30, 50 and 55 seconds, and seconds 56..59 play
        // "6.wav".."9.wav".
        if (s == 30 || s == 50 || s == 55)
            m_sound.play(QString::number(s) + QStringLiteral("秒.wav"));
        else if (s > 55)
            m_sound.play(countdownSound(kConsiderationSeconds - s));
    }
    emit changed();
}

void GameClock::startConsideration(bool continued)
{
    const int n = ++m_considerations;
    m_moveSeconds = 0;
    m_period = Period::NhkConsideration;
    const bool last = n >= kConsiderations;
    // The sound name uses half-width digits: "これより3回.wav", or "引き続き最後.wav" for the tenth period
    // after a run-out.
    const QString count = last ? QStringLiteral("最後") : QString::number(n) + QStringLiteral("回");
    emit turnText(last ? QStringLiteral("考慮時間　最後") : QStringLiteral("考慮時間　") + FullWidth(n) + QStringLiteral("回目"));
    m_sound.play((continued ? QStringLiteral("引き続き") : QStringLiteral("これより")) + count + QStringLiteral(".wav"));
    // Adding 10 for a continued period matches how opponentThink() decodes the count.
    emit considerationStarted(continued ? n + kConsiderations : n);
    save();
    emit changed();
}

void GameClock::ownOver()
{
    m_period = Period::Over;
    // Setting stopped makes resume() and ownClockMayRun() refuse afterwards. changed() goes out
    // before ownTimeOver.
    m_stopped = true;
    m_timer->stop();
    m_timeOverBox = true;
    m_sound.play(kTimeOverSound);
    emit changed();
    emit ownTimeOver();
}

void GameClock::save()
{
    // The opponent's value is written first and the own value second, matching indexes 0 and 1
    // read by restoreSaved().
    if (m_system == System::NoLimit)
        return;
    const bool nhk = m_system == System::Nhk;
    const int opponent = nhk ? m_opponentConsiderations : m_opponentValue;
    const int own = nhk ? m_considerations : m_ownRemaining;
    if (!m_files.writeValues(files::ClockState, {QString::number(opponent), QString::number(own)}))
        qCDebug(lcClock) << "clock file not written";
}

// --- the opponent's copy ---

bool GameClock::ownRunning() const
{
    return m_timer->isActive() && ownClockMayRun();
}

bool GameClock::opponentRunning() const
{
    // The copy runs only during the opponent's turn after his acknowledgement, and never while
    // held, stopped, in review, counting, or after he lost on time.
    return m_system != System::NoLimit && !m_myTurn && !m_awaitingAck && !m_stopped && !m_reviewMode
           && !m_countingOpen && !m_opponentHeld && !m_opponentOver;
}

void GameClock::gameTick()
{
    if (!opponentRunning()) {
        m_halfTick = false;
        return;
    }
    // Only every second 500 ms tick advances the copy, giving one second per second. The flag is
    // cleared while the copy is idle, so a new run starts on a full second.
    m_halfTick = !m_halfTick;
    if (!m_halfTick)
        advanceOpponent();
}

void GameClock::advanceOpponent()
{
    // In NHK the copy counts up the seconds of the opponent's move and is never saved from here.
    if (m_system == System::Nhk) {
        ++m_opponentValue;
        emit changed();
        return;
    }
    --m_opponentValue;
    if (++m_opponentSeconds % kOpponentSaveEvery == 0)
        save();
    // At -20 in a rated game the member wins: both clocks stop and the own timer is halted too.
    if (m_setup.rated && m_opponentValue <= kSilentLimit) {
        m_opponentOver = true;
        m_stopped = true;
        m_timer->stop();
        emit notice(kOpponentSilent);
        emit changed();
        emit opponentSilent();
        return;
    }
    emit changed();
}

// --- texts ---

QString GameClock::timeText(int seconds, bool consumed) const
{
    // Consumed time is shown as plain seconds. Remaining time is clamped at 0 and split, so 125
    // reads "残り時間：2分5秒" and 45 reads "残り時間：45秒".
    if (consumed)
        return QStringLiteral("消費時間：") + QString::number(seconds) + QStringLiteral("秒");
    seconds = std::max(seconds, 0);
    QString text = QStringLiteral("残り時間：");
    if (seconds >= 60)
        text += QString::number(seconds / 60) + QStringLiteral("分");
    return text + QString::number(seconds % 60) + QStringLiteral("秒");
}

QString GameClock::pressText(int seconds) const
{
    seconds = std::max(seconds, 0);
    // Zero-padded minutes and seconds: 125 gives "02:05".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QChar(u'0')).arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString GameClock::ownTimeText() const
{
    switch (m_system) {
    case System::NoLimit:
        return {};
    case System::Nhk:
        return timeText(m_moveSeconds, true);
    case System::MainTime:
        break;
    }
    // Once byo-yomi has been reached, the face keeps showing move seconds, even after a restore.
    if (m_period == Period::ByoYomi || m_byoYomiUsed)
        return timeText(m_moveSeconds, true);
    if (m_setup.manualPress)
        return pressText(m_ownRemaining);
    if (m_setup.ownInstructor)
        return timeText(m_ownConsumed, true);
    return timeText(m_ownRemaining, false);
}

QString GameClock::opponentTimeText() const
{
    switch (m_system) {
    case System::NoLimit:
        return {};
    case System::Nhk:
        return timeText(m_opponentValue, true);
    case System::MainTime:
        break;
    }
    // Below zero with byo-yomi, the copy counts the seconds of his move.
    if (m_opponentValue < 0 && m_setup.timeOver == u"CC" && !m_setup.rankingGame)
        return timeText(-m_opponentValue, true);
    if (m_setup.manualPress)
        return pressText(m_opponentValue);
    // A negative copy counts as zero here, so the consumed time never exceeds the main time.
    if (m_setup.opponentInstructor)
        return timeText(m_mainTime - std::max(m_opponentValue, 0), true);
    return timeText(m_opponentValue, false);
}

QString GameClock::ownConsiderationText() const
{
    return m_system == System::Nhk ? remainingConsiderations(m_considerations, true) : QString();
}

QString GameClock::opponentConsiderationText() const
{
    return m_system == System::Nhk ? remainingConsiderations(m_opponentConsiderations, false) : QString();
}

QString GameClock::ConditionText(QStringView time, QStringView timeOver, bool tournament)
{
    if (time == u"NH")
        return QStringLiteral("持時間:NHK方式");
    if (!wire::codes::IsTimeCode(time) || time == u"00")
        return {};
    // Minutes use full-width digits. In tournament mode only the byo-yomi note uses half-width
    // digits.
    QString text = QStringLiteral("持時間:") + FullWidth(time.toInt()) + QStringLiteral("分");
    if (timeOver == u"CC")
        text += tournament ? QStringLiteral("(秒読30秒)") : QStringLiteral("(秒読３０秒)");
    return text;
}

QString GameClock::LossText(QChar ownColour)
{
    // Only 'K' reads as black; any other colour reads as white.
    return ownColour == u'K' ? QStringLiteral("黒時間切れ負け。") : QStringLiteral("白時間切れ負け。");
}

QString GameClock::WinText(QChar ownColour)
{
    return ownColour == u'K' ? QStringLiteral("黒時間切れ勝ち。") : QStringLiteral("白時間切れ勝ち。");
}

int GameClock::TimeOverPenalty(QStringView time)
{
    return rules::TimeOverPenalty(rules::IsFiftyMinuteTime(time.toString().toStdString()));
}

} // namespace kobanza
