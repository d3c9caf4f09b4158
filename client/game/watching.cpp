/*
 * Runs the watching window for a game at another table. A timer polls the link, and each line is
 * sorted into room news, table conditions, count verdicts or the players' relayed game lines.
 * Moves are stored in m_moves as seen from black's side and checked on a replayed board. They are
 * then redrawn into m_shown for the chosen side, up to the move the watcher has stepped back to.
 * It also keeps the players, conditions, clocks, review stones, watchers, talk with one player,
 * notes and panels, and it leaves for the lobby by sending a line and emitting toLobby.
 */
#include "game/watching.h"

#include "board/handicap.h"
#include "board/move_speech.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "game/position_engine.h"
#include "link/link.h"
#include "members/phrases.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "ports/sound.h"
#include "ports/timers.h"
#include "records/game_records.h"
#include "records/record_file.h"
#include "records/sgf_writer.h"
#include "wire/client_lines.h"
#include "wire/count_lines.h"
#include "wire/game_copy.h"
#include "wire/game_lines.h"
#include "wire/grades.h"
#include "wire/match_codes.h"
#include "wire/member_results.h"
#include "wire/negotiation.h"
#include "wire/rooms.h"
#include "wire/table_status.h"
#include "wire/table_text.h"
#include "wire/watch_lines.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSaveFile>

namespace kobanza {

Q_LOGGING_CATEGORY(lcWatch, "kobanza.watching")

namespace {

using wire::GameCommand;
using wire::GameLine;

const QString kContinues = QStringLiteral("対局者が続けて対局します。");
const QString kStopped = QStringLiteral("対局が中止しました。");
const QString kCounted = QStringLiteral("対局が終了しました。");
const QString kAdjourned = QStringLiteral("対局が打ち掛けとなりました。");
const QString kReviewBegins = QStringLiteral("対局者が検討モードに入りました。検討の場面が出てきます。");
const QString kReviewEnds =
    QStringLiteral("対局者が検討モードを終了しましたので、討開始前の対局画面に戻ります。");
const QString kReviewOver = QStringLiteral("検討モード終了です。");
const QString kReviewStone = QStringLiteral("検討モードです。");
const QString kPostReviewPlayers = QStringLiteral(
    "対局者が局後検討に入りました。参加する場合、一旦観戦から出て「検討中」ボタンをクリックしてください。");
const QString kPostReviewElsewhere =
    QStringLiteral("対局者が局後検討に入りました。一旦出て検討中チャンネルをクリックすれば検討に参加できます。");
const QString kPostReviewClosed = QStringLiteral("対局者が局後検討に入りましたが、これには参加できません。");
const QString kHelp = QStringLiteral(
    "観戦中の対局が表示されます。「＜」を押している間、一手ずつ戻ります。「＞」で現在の局面に戻ります。"
    "「黒側観戦」「白側観戦」で盤の向きを変えられます。「チャット」で、観戦者との会話を受け付けている対局者と"
    "会話できます。「終了」で観戦をやめてロビーに戻ります。");

// The first character of a move entry in the game text.
bool isTag(QChar c)
{
    return c == u'$' || c == u'\\' || c == u'?';
}

// True only for exactly four ASCII digits: "0304" passes, while "034" and "03a4" do not.
bool fourDigits(QStringView t)
{
    if (t.size() != 4)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The name of a sender field without its grade ("ケン 3段" -> "ケン").
QString withoutGrade(const QString &display)
{
    // The text is cut at the last blank; with no blank, or a blank only at the start, the name is
    // kept whole.
    const qsizetype blank = display.lastIndexOf(u' ');
    return blank > 0 ? display.left(blank) : display;
}

// Index into the two-sided arrays, where 0 is black and 1 is white.
int sideIndex(StoneColour c) { return c == StoneColour::Black ? 0 : 1; }

} // namespace

Watching::Watching(Ports ports, WatchSetup setup, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_setup(std::move(setup))
    , m_shown(IsBoardSize(m_setup.boardSize) ? m_setup.boardSize : 19)
{
    if (!IsBoardSize(m_setup.boardSize))
        m_setup.boardSize = 19;
    // Starts from the setup; conditions whose time field ends in 1 can switch it on later.
    m_sameDirection = m_setup.sameDirection;
    // tick advances the clocks by one second on every second tick.
    m_timer = m_ports.timers.create(kTickMs);
    m_timer->onTick = [this] { tick(); };
    // The watcher list is split at semicolons, and blank or repeated names are dropped.
    for (const QString &w : m_setup.watchersText.split(u';', Qt::SkipEmptyParts))
        if (!w.trimmed().isEmpty() && !m_watchers.contains(w.trimmed()))
            m_watchers.append(w.trimmed());
    // The member and waiting lists start from the lobby's copies, and room lines keep them up to
    // date.
    m_members = m_setup.members;
    m_waiting = m_setup.waiting;
    m_phrases = phrases::Load(m_ports.files, files::WatchingPhrases);
}

Watching::~Watching() = default;

void Watching::start()
{
    // The link is told this window is current before the first poll hands it any lines.
    m_ports.link.setCurrentWindow(Window::Watching);
    // The game so far is rebuilt before the timer starts, so the first tick already sees it.
    rebuildFromText(m_setup.gameText);
    m_timer->start();
    emit changed();
}

// ---------------------------------------------------------------- the game so far

void Watching::rebuildFromText(const QString &text)
{
    // The club's copy, with the moves relayed while the lobby collected it.
    if (const auto copy = wire::ParseGameCopy(text + u'@')) {
        readPanels(copy->panels);
        readConditions(copy->conditions);
        // Entries whose point does not fit the board are logged and skipped; the rest still pass
        // through addMove's checks of turn and legality.
        for (const wire::CopyEntry &e : copy->entries) {
            if (const auto m = e.move(m_setup.boardSize))
                addMove(e.colour, *m);
            else
                qCDebug(lcWatch) << "a move of the game copy that is off the board:" << e.code;
        }
        redraw();
        return;
    }
    // Read entry by entry: entries of four characters or fewer, an entry
    // equal to the one before it, and entries that are no move are no
    // part of the game.
    QString previous;
    // A leading "GSS" is dropped before the text is split at colons.
    const QStringView body = QStringView(text).startsWith(u"GSS") ? QStringView(text).sliced(3) : QStringView(text);
    for (const QString &entry : body.toString().split(u':')) {
        if (entry.size() <= 4 || entry == previous)
            continue;
        previous = entry;
        // Panel and condition entries are tried first, and only an entry that is neither is read
        // as a move.
        if (readPanels(entry) || readConditions(entry))
            continue;
        // A move entry is a tag character, a colour letter at index 1 and a four-digit point code
        // at indexes 2..5; any characters after these six are ignored.
        if (entry.size() >= 6 && isTag(entry[0]) && fourDigits(QStringView(entry).sliced(2, 4))) {
            const auto colour = ColourFromLetter(entry[1]);
            if (!colour)
                continue;
            const auto m = DecodePointCode(QStringView(entry).sliced(2, 4), *colour, m_setup.boardSize);
            if (m)
                addMove(*colour, *m);
            else
                qCDebug(lcWatch) << "a move of the game text that is off the board:" << entry;
        }
    }
    redraw();
}

bool Watching::readPanels(QStringView entry)
{
    // A panel starts with 黒 or 白 followed by a full-width colon.
    const auto prefixAt = [&](qsizetype i) {
        return i + 1 < entry.size() && (entry[i] == u'黒' || entry[i] == u'白') && entry[i + 1] == u'：';
    };
    if (!prefixAt(0))
        return false;
    // The search starts at 2 so the first prefix is not found again; a second prefix splits the
    // entry in two, so "黒：A白：B" gives "黒：A" and "白：B".
    qsizetype second = -1;
    for (qsizetype i = 2; i < entry.size(); ++i)
        if (prefixAt(i)) {
            second = i;
            break;
        }
    learnPanel(second < 0 ? entry : entry.left(second));
    if (second >= 0)
        learnPanel(entry.sliced(second));
    return true;
}

void Watching::learnPanel(QStringView panel)
{
    // Anything other than 黒 at the start is read as white, and the two-character prefix is dropped
    // from the name.
    const StoneColour c = panel[0] == u'黒' ? StoneColour::Black : StoneColour::White;
    learnPlayer(panel.sliced(2).toString(), c);
}

bool Watching::readConditions(QStringView entry)
{
    // handicap text, komi code (3), time field (1 or 2), time-over code (2)
    qsizetype end = entry.indexOf(u')');
    // The handicap text ends at ')', failing that at '先', failing that at '局'.
    if (end < 0)
        end = entry.indexOf(u'先');
    if (end < 0)
        end = entry.indexOf(u'局');
    if (end < 0)
        return false;
    const QStringView rest = entry.sliced(end + 1);
    // The rest must hold 6 or 7 characters: a three-character komi code, a time field of one or
    // two characters, and a two-character time-over code.
    if (rest.size() < 6 || rest.size() > 7)
        return false;
    // The time field is rest.sliced(3, size - 5): characters 3 and 4 of a seven-character rest, or
    // character 3 alone of a six-character one.
    return takeConditions(
        entry.left(end + 1), rest.left(3), rest.sliced(3, rest.size() - 5), rest.sliced(rest.size() - 2));
}

void Watching::readOpeningReport(const wire::OpeningReport &report)
{
    // Both players' panels and the conditions come from the opening report.
    learnPanel(report.opponentPanel);
    learnPanel(report.ownPanel);
    takeConditions(report.handicap, report.komi, report.time, report.timeOver);
}

bool Watching::takeConditions(QStringView handicap, QStringView komi, QStringView time, QStringView timeOver)
{
    const auto h = HandicapFromText(handicap.toString());
    // Handicap, komi and time-over are checked before anything is stored.
    if (!h || !wire::codes::IsKomiCode(komi) || !wire::codes::IsTimeOverCode(timeOver))
        return false;
    m_handicapText = handicap.toString();
    m_handicap.stones = h->stones;
    m_handicap.thirdOnFarCorner = true; // black's side
    m_komi = komi.toString();
    m_timeOver = timeOver.toString();
    // With both boards drawn alike the time field is the minutes plus one.
    bool numeric = false;
    const int value = time.toInt(&numeric);
    // "31" means 30 minutes; any result below 10, as from "1", is stored as "00".
    if (numeric && time.endsWith(u'1')) {
        m_sameDirection = true;
        const int minutes = value - 1;
        m_time = minutes >= 10 ? QString::number(minutes) : QStringLiteral("00");
    } else if (wire::codes::IsTimeCode(time)) {
        // Otherwise the field must be one of the club's time codes, and it is kept as it is.
        m_time = time.toString();
    } else {
        return false;
    }
    // NH and 00 start both clocks at zero; any other code is minutes, so "30" gives 1800 seconds a
    // side.
    const int seconds = (m_time == u"NH" || m_time == u"00") ? 0 : m_time.toInt() * 60;
    m_remaining = {seconds, seconds};
    m_moveSeconds = {0, 0};
    return true;
}

void Watching::learnPlayer(const QString &display, StoneColour colour)
{
    const int i = sideIndex(colour);
    // An empty name, or the name this colour already holds, changes nothing.
    if (display.isEmpty() || m_display[i] == display)
        return;
    // The same member cannot hold both colours.
    if (m_display[1 - i] == display)
        m_display[1 - i].clear();
    // Whatever pair seat the name has, the panel name is stored first, so whoSent finds the player
    // directly.
    m_display[i] = display;
    // In pair go the panel's player names his pair's colour.
    if (const int seat = pairSeatOf(display); seat >= 0)
        m_blackPair = colour == StoneColour::Black ? seat % 2 : 1 - seat % 2;
}

// Returns the seat 0..3 of a pair player, or -1. Seats of one parity form a pair, which
// m_blackPair records: a seat-2 player learned as white sets it to 1 - 0 = 1, which makes seats 1
// and 3 black.
int Watching::pairSeatOf(const QString &display) const
{
    if (display.isEmpty())
        return -1;
    for (int seat = 0; seat < 4; ++seat)
        if (m_setup.pairPlayers[size_t(seat)] == display)
            return seat;
    return -1;
}

// ---------------------------------------------------------------- orientation and moves

BoardPoint Watching::toBlackSide(BoardPoint p, StoneColour sender) const
{
    // Opposite boards: a player's codes are written for the other player's board.
    if (m_sameDirection || sender == StoneColour::White)
        return p;
    return TurnedPoint(p, m_setup.boardSize);
}

BoardPoint Watching::toShown(BoardPoint p) const
{
    // Stored moves are on black's side; the white-side view turns every point.
    return m_side == Side::Black ? p : TurnedPoint(p, m_setup.boardSize);
}

bool Watching::addMove(StoneColour sender, const Move &received)
{
    Move m = received;
    if (!m.isPass())
        m.point = toBlackSide(m.point, sender);
    // A move of the colour that moved last is out of turn: a line sent
    // again after a lost acknowledgement, or a damaged one.
    if (!m_moves.isEmpty() && m_moves.constLast().colour == m.colour) {
        qCDebug(lcWatch) << "a move out of turn or sent again";
        return false;
    }
    if (!m.isPass()) {
        // Each move is checked on a board replayed from scratch with the handicap, so a point that
        // is taken or off the board is refused; passes skip this check.
        GoBoard live(m_setup.boardSize);
        live.replay(m_moves, m_handicap);
        if (!live.play(m)) {
            qCDebug(lcWatch) << "a move on an occupied point or off the board";
            return false;
        }
    }
    // The per-move seconds of the side now to move start again from zero.
    m_moves.append(m);
    m_moveSeconds[sideIndex(Opponent(m.colour))] = 0;
    return true;
}

void Watching::redraw()
{
    // A verdict belongs to the board it was made on, so it is dropped before the board is redrawn.
    dropVerdict();
    // m_shownCount of -1 means the live position, and a larger count is capped: 50 shown with 45
    // moves draws 45.
    const int count = m_shownCount >= 0 ? std::min<int>(m_shownCount, int(m_moves.size())) : int(m_moves.size());
    QList<Move> shown;
    shown.reserve(count);
    for (int i = 0; i < count; ++i) {
        Move m = m_moves[i];
        if (!m.isPass())
            m.point = toShown(m.point);
        shown.append(m);
    }
    Handicap h = m_handicap;
    // The handicap stones follow the shown side just as the moves do.
    h.thirdOnFarCorner = m_side == Side::Black;
    m_shown.reset(m_setup.boardSize);
    m_shown.replay(shown, h);
}

// ---------------------------------------------------------------- shown state

QString Watching::caption() const { return QStringLiteral("観戦"); }

// Panel names as learned, grade included; empty until a panel or move reveals them.
QString Watching::blackName() const { return m_display[0]; }
QString Watching::whiteName() const { return m_display[1]; }

QString Watching::blackCaptures() const
{
    // The white stones black has taken are shown on black's side.
    return QStringLiteral("アゲハマ：") + QString::number(m_shown.captured(StoneColour::White));
}

QString Watching::whiteCaptures() const
{
    return QStringLiteral("アゲハマ：") + QString::number(m_shown.captured(StoneColour::Black));
}

// A time code of 00 hides the clocks; NH shows per-move seconds and considerations instead.
bool Watching::clocksShown() const { return m_time != u"00"; }
bool Watching::considerationsShown() const { return m_time == u"NH"; }

QString Watching::clockText(int i) const
{
    // Per-move seconds are shown under NH, or under time-over code CC once the main time is used
    // up; otherwise the remaining time is shown, so 125 seconds reads 残り時間：2分5秒, and under a
    // minute only the seconds appear.
    const bool perMove = m_time == u"NH" || (m_remaining[i] <= 0 && m_timeOver == u"CC");
    if (perMove)
        return QStringLiteral("消費時間：") + QString::number(m_moveSeconds[i]) + QStringLiteral("秒");
    const int s = std::max(m_remaining[i], 0);
    QString text = QStringLiteral("残り時間：");
    if (s >= 60)
        text += QString::number(s / 60) + QStringLiteral("分");
    return text + QString::number(s % 60) + QStringLiteral("秒");
}

QString Watching::blackClock() const { return clockText(0); }
QString Watching::whiteClock() const { return clockText(1); }

QString Watching::blackConsideration() const
{
    // Ten considerations per side: 7 used shows 3 left, and 10 or more used shows none.
    const int left = 10 - m_considerations[0];
    return left > 0 ? QStringLiteral("残り考慮時間：") + QString::number(left) + QStringLiteral("回")
                    : QStringLiteral("残り考慮時間：なし");
}

QString Watching::whiteConsideration() const
{
    const int left = 10 - m_considerations[1];
    return left > 0 ? QStringLiteral("残り考慮時間：") + QString::number(left) + QStringLiteral("回")
                    : QStringLiteral("残り考慮時間：なし");
}

QStringList Watching::conditionLines() const
{
    // An empty handicap text is shown as 互先.
    return {QStringLiteral("手合い：") + (m_handicapText.isEmpty() ? QStringLiteral("互先") : m_handicapText),
            wire::codes::KomiText(m_komi), wire::codes::TimeText(m_time)};
}

QString Watching::moveNumberText() const
{
    // The count stepped back to, or all moves when live, as in "<45>".
    const int n = m_shownCount >= 0 ? m_shownCount : int(m_moves.size());
    return u'<' + QString::number(n) + u'>';
}

QString Watching::positionSpeech() const
{
    // The last shown move is turned to the shown side before it is spoken.
    const int n = m_shownCount >= 0 ? std::min<int>(m_shownCount, int(m_moves.size())) : int(m_moves.size());
    std::optional<Move> last;
    if (n > 0) {
        last = m_moves[n - 1];
        if (!last->isPass())
            last->point = toShown(last->point);
    }
    return PositionSpeech(n, last, m_setup.boardSize);
}

QStringList Watching::memberNames() const
{
    QStringList out;
    for (const wire::Entrant &e : m_members)
        out.append(e.name);
    return out;
}

QString Watching::memberCountText() const
{
    return QStringLiteral("入室者：") + QString::number(m_members.size()) + u'人';
}

QStringList Watching::waitingNames() const { return m_waiting.values(); }

QString Watching::waitingCountText() const
{
    return QStringLiteral("対局待：") + QString::number(m_waiting.size()) + u'人';
}

QString Watching::watcherCountText() const
{
    return QStringLiteral("観戦者：") + QString::number(m_watchers.size()) + u'人';
}

QStringList Watching::talkPlayers() const
{
    return {QStringLiteral("黒：") + withoutGrade(m_display[0]), QStringLiteral("白：") + withoutGrade(m_display[1])};
}

QString Watching::colourWord(StoneColour c) const
{
    return c == StoneColour::Black ? QStringLiteral("黒") : QStringLiteral("白");
}

// ---------------------------------------------------------------- the tick

void Watching::tick()
{
    // Ticks are counted so that the clocks move only on every second one.
    ++m_ticks;
    // While the back button is held, each tick steps one more move back.
    if (m_backHeld)
        stepBack();
    // The callback answers false once a line has made the window leave.
    m_ports.link.poll([this](const QString &line) {
        handleLine(line);
        return !m_leaving;
    });
    // After leaving, neither the clocks nor the view change again.
    if (m_leaving)
        return;
    // The clock of the player to move runs once a second.
    if (m_ticks % 2 == 0 && !m_over && !m_review && clocksShown()) {
        // With no moves yet, white moves first in a handicap game and black otherwise.
        const StoneColour toMove = m_moves.isEmpty()
                                       ? (m_handicap.stones > 0 ? StoneColour::White : StoneColour::Black)
                                       : Opponent(m_moves.constLast().colour);
        const int i = sideIndex(toMove);
        // Under NH, or once the remaining time reaches zero, the per-move seconds count up
        // instead.
        if (m_time != u"NH" && m_remaining[i] > 0)
            --m_remaining[i];
        else
            ++m_moveSeconds[i];
    }
    emit changed();
}

Watching::Who Watching::whoSent(const QString &sender) const
{
    // A sender is matched first against the full panel names, then by pair seat.
    if (!sender.isEmpty() && sender == m_display[0])
        return Who::Black;
    if (!sender.isEmpty() && sender == m_display[1])
        return Who::White;
    // Pair go: the partners move for their pair's colour.
    if (const int seat = pairSeatOf(sender); seat >= 0 && m_blackPair >= 0)
        return seat % 2 == m_blackPair ? Who::Black : Who::White;
    return Who::Other;
}

bool Watching::handleLine(const QString &line)
{
    if (m_leaving)
        return false;
    // A line the relay cannot split, a table status line, or any line starting with '/' belongs to
    // the room, not to a player.
    const auto relayed = wire::SplitRelayed(line);
    const bool serverLine = !relayed || wire::IsTableStatusShape(line) || line.startsWith(u'/');
    if (serverLine) {
        onRoomLine(line);
        return true;
    }
    // Each recognised kind of table text goes to its own handler; any other kind counts as not
    // handled.
    const auto acted = wire::Overloaded{[&](const wire::Conditions &said) { return onConditions(said, line); },
        [&](const wire::count::CountLine &said) { return onCountLine(said); },
        [&](const GameLine &said) { return onRelayedGameLine(relayed->sender, said); },
        [](const auto &) { return false; }};
    if (std::visit(acted, wire::RecogniseTableText(relayed->text)))
        return true;
    qCDebug(lcWatch) << "not a game line:" << line;
    return false;
}

// An application at the watcher's own table, or a new game at the watched
// one: the lobby takes over.
bool Watching::onConditions(const wire::Conditions &conditions, const QString &line)
{
    // A line that changes the conditions is not handled here.
    if (conditions.change)
        return false;
    if (m_ports.sound)
        m_ports.sound->play(QStringLiteral("対局.wav"));
    // The timer stops before the dialogs, so no tick runs while they are open.
    m_timer->stop();
    m_ports.dialogs.inform(kPlayerArrived);
    if (m_ports.dialogs.askYesNo(kAskSave))
        saveRecord();
    // The lobby receives the line only when the member is waiting at his own table; otherwise it
    // receives an empty string.
    leave(QStringLiteral("*"), m_setup.whileWaiting ? line : QString());
    return true;
}

bool Watching::onCountLine(const wire::count::CountLine &line)
{
    // Only the verdict line is handled. A won verdict ends the game once; a later one is still
    // taken but changes nothing.
    if (line.kind != wire::count::CountLine::Kind::Verdict)
        return false;
    if (line.verdict.won && !m_over)
        endGame(kCounted + line.verdict.resultText, line.verdict.resultText);
    return true;
}

bool Watching::onRelayedGameLine(const QString &sender, const GameLine &line)
{
    // The opening report tells the players and the conditions.
    if (line.command == GameCommand::OpeningReport) {
        // The view is redrawn at once, since the conditions can move the handicap stones or change
        // the boards' direction.
        readOpeningReport(line.opening);
        redraw();
        emit changed();
        return true;
    }
    // Senders are matched by panel name, then by pair seat.
    Who who = whoSent(sender);
    if (who == Who::Other && (line.command == GameCommand::Move || line.command == GameCommand::MoveAgain)
        && line.colour) {
        // Only the table's two players move; their names come with the table.
        const QString name = withoutGrade(sender);
        if (name == m_setup.firstName || name == m_setup.secondName) {
            learnPlayer(sender, *line.colour);
            who = whoSent(sender);
        }
    }
    onGameLine(who, sender, line);
    // Talk changes the talk box alone (talkAdded); the tick redraws the rest.
    if (line.command != GameCommand::Talk && line.command != GameCommand::WatcherTalk
        && line.command != GameCommand::WatcherChat)
        emit changed();
    return true;
}

void Watching::onRoomLine(const QString &line)
{
    // A waiting status lists its channel under the name, with a leading '#' dropped; any other
    // status removes that channel from the waiting list.
    if (const auto fields = wire::ParseTableStatus(line)) {
        const int channel = fields->channel;
        if (fields->kind == wire::TableStatusFields::Kind::Waiting)
            m_waiting.insert(channel, WaitingListName(fields->field2.startsWith(u'#') ? fields->field2.mid(1)
                                                                                      : fields->field2));
        else
            m_waiting.remove(channel);
        emit changed();
        return;
    }
    if (const auto list = wire::ParseEntrantList(line)) {
        // A full list replaces the members and leaves out the watcher himself.
        m_members.clear();
        for (const wire::Entrant &e : list->entrants)
            if (e.userId != m_setup.ownId)
                m_members.append(e);
        emit changed();
        return;
    }
    if (const auto arrived = wire::ParseEntrantArrived(line)) {
        const wire::Entrant &e = arrived->entrant;
        // An arrival who is already listed, or who is the watcher himself, is not added again.
        bool known = e.userId == m_setup.ownId;
        for (const wire::Entrant &m : m_members)
            known = known || m.userId == e.userId;
        if (!known)
            m_members.append(e);
        emit changed();
        return;
    }
    if (const auto left = wire::ParseEntrantLeft(line)) {
        // Only the first entry with that user id is removed.
        for (qsizetype i = 0; i < m_members.size(); ++i)
            if (m_members[i].userId == left->userId) {
                m_members.removeAt(i);
                break;
            }
        emit changed();
        return;
    }
    if (const auto names = wire::ParseWatchersLine(line)) {
        // The table's watchers, when they come after the window opened.
        for (const QString &name : *names)
            if (!m_watchers.contains(name))
                m_watchers.append(name);
        emit changed();
        return;
    }
    // Any other line is tried as the reply to a profile or results request.
    onPanelReply(line);
}

// The answer to the watcher's question about a player: his profile or
// his results; false for any other line.
bool Watching::onPanelReply(const QString &line)
{
    if (const auto profile = wire::ParseProfileReply(line)) {
        if (m_profileAsked.isEmpty())
            return true; // an answer nobody here asked for
        // The caption is the panel name the request was made for, which is kept until the reply
        // arrives.
        m_profile.visible = true;
        m_profile.caption = m_profileAsked;
        m_profile.profile = Profile::fromAnswer(*profile);
        m_profileAsked.clear();
        emit changed();
        return true;
    }
    if (line.startsWith(QStringLiteral("/seiseki"))) {
        const auto results = wire::ParseResultsReply(line);
        if (m_resultsAsked.isEmpty() || !results)
            return true; // not asked for here, or malformed
        m_results = ResultsPanel::shown(m_resultsAsked, *results);
        m_resultsAsked.clear();
        emit changed();
        return true;
    }
    return false;
}

// Sorts a player's game line into play, game end, review and table groups; any command not listed
// here is ignored.
void Watching::onGameLine(Who who, const QString &sender, const GameLine &line)
{
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain:
    case GameCommand::Pass:
    case GameCommand::Ack:
    case GameCommand::Think:
        onPlay(who, sender, line);
        return;
    case GameCommand::Resign:
    case GameCommand::TimeOver:
    case GameCommand::AnotherYes:
    case GameCommand::StopAccepted:
    case GameCommand::AdjournAccepted:
    case GameCommand::UndoAccepted:
        onGameEnd(who, line);
        return;
    case GameCommand::ReviewAccepted:
    case GameCommand::ReviewEnd:
    case GameCommand::ReviewStone:
    case GameCommand::Erase:
    case GameCommand::PostReviewOk:
        onReview(who, line);
        return;
    case GameCommand::ChannelIn:
    case GameCommand::ChannelOut:
    case GameCommand::ChatOk:
    case GameCommand::ChatAllowed:
    case GameCommand::ChatNo:
    case GameCommand::WatcherTalk:
    case GameCommand::WatcherChat:
        onTable(who, sender, line);
        return;
    default:
        return;
    }
}

// Moves, passes, the clocks' acknowledgements and considerations.
void Watching::onPlay(Who who, const QString &sender, const GameLine &line)
{
    // Only the players' lines affect moves and clocks.
    if (who == Who::Other)
        return;
    const StoneColour colour = colourOf(who);
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain: {
        // A move must carry the colour of the player who sent it.
        if (!line.colour || *line.colour != colour)
            return;
        const auto m = DecodePointCode(line.code, colour, m_setup.boardSize);
        if (!m || !addMove(colour, *m))
            return;
        // In pair go, the note names the partner who played the move.
        if (pairSeatOf(sender) >= 0)
            note(withoutGrade(sender) + QStringLiteral("さんの打った手です。"));
        break;
    }
    case GameCommand::Pass:
        // Passes are ignored once the game is over.
        if (m_over)
            return;
        if (addMove(colour, Move::pass(colour)))
            note(colourWord(colour) + QStringLiteral("対局者がパスしました。"));
        break;
    case GameCommand::Ack:
        readClock(colour, line);
        return;
    case GameCommand::Think:
        noteConsideration(colour, line.number);
        return;
    default:
        return;
    }
    // While the watcher is stepped back, the board stays where he is; the new move appears when he
    // returns to live.
    if (m_shownCount < 0)
        redraw();
}

void Watching::readClock(StoneColour colour, const GameLine &line)
{
    // A clock line without a kind carries no time.
    if (line.clockKind.isNull())
        return;
    // Under NH the number is the considerations used, kept within 0..10. A 'U' line gives the time
    // left and any other kind the time used, so with "30" minutes, 600 seconds used leaves 1200.
    if (m_time == u"NH")
        m_considerations[sideIndex(colour)] = qBound(0, line.number, 10);
    else if (line.clockKind == u'U')
        m_remaining[sideIndex(colour)] = line.number;
    else
        m_remaining[sideIndex(colour)] = (m_time == u"00" ? 0 : m_time.toInt() * 60) - line.number;
}

void Watching::noteConsideration(StoneColour colour, int number)
{
    // A number above 10 continues a consideration: 13 records 3 used and puts 引き続き in front of the
    // note.
    const bool continued = number > 10;
    const int n = continued ? number - 10 : number;
    m_considerations[sideIndex(colour)] = n;
    // Entering a consideration restarts that side's per-move seconds.
    m_moveSeconds[sideIndex(colour)] = 0;
    QString text = colourWord(colour) + QStringLiteral("対局者が");
    if (n >= 10)
        text += QStringLiteral("最後の考慮時間に入りました。残り考慮時間はありません。");
    else
        text += wire::codes::FullWidth(n) + QStringLiteral("回目の考慮時間に入りました。残り考慮時間は")
            + wire::codes::FullWidth(10 - n) + QStringLiteral("回です。");
    note(continued ? QStringLiteral("引き続き") + text : text);
}

// The end of a game (or of some of its moves), and the next game.
void Watching::onGameEnd(Who who, const GameLine &line)
{
    // Resignation and time-over are taken from anyone at the table as long as they name a colour;
    // the other commands are taken only from a player.
    const bool player = who != Who::Other;
    switch (line.command) {
    case GameCommand::Resign: {
        if (m_over || !line.colour)
            return;
        const StoneColour loser = *line.colour;
        // The note counts every move played, so a resignation after 120 moves reads 120手で….
        endGame(QString::number(m_moves.size()) + QStringLiteral("手で") + colourWord(loser)
                    + QStringLiteral("が投了しました。"),
                colourWord(Opponent(loser)) + QStringLiteral("中押し勝ち。"));
        return;
    }
    case GameCommand::TimeOver: {
        if (m_over || !line.colour)
            return;
        const StoneColour loser = *line.colour;
        const QString n = QString::number(m_moves.size());
        endGame(n + QStringLiteral("手で") + colourWord(loser) + QStringLiteral("の時間が切れました。"),
                n + QStringLiteral("手まで") + colourWord(Opponent(loser)) + QStringLiteral("時間切れ勝ち。"));
        return;
    }
    case GameCommand::AnotherYes:
        if (player)
            startAnotherGame();
        return;
    case GameCommand::StopAccepted:
        if (player && !m_over)
            endGame(kStopped);
        return;
    case GameCommand::AdjournAccepted:
        if (player && !m_over)
            endGame(kAdjourned);
        return;
    case GameCommand::UndoAccepted:
        // A take-back needs a positive count and a game still in progress.
        if (player && !m_over && line.number > 0)
            takeBack(line.number);
        return;
    default:
        return;
    }
}

void Watching::startAnotherGame()
{
    note(kContinues);
    m_moves.clear();
    m_shownCount = -1;
    m_over = false;
    m_result.clear();
    m_review = false;
    // An even game changes colours; the new opening report tells the rest.
    if (m_handicap.stones == 0)
        std::swap(m_display[0], m_display[1]);
    // The clocks restart at the full time as in takeConditions; the handicap and komi stay until
    // the new opening report arrives.
    const int seconds = (m_time == u"NH" || m_time == u"00") ? 0 : m_time.toInt() * 60;
    m_remaining = {seconds, seconds};
    m_moveSeconds = {0, 0};
    m_considerations = {0, 0};
    redraw();
}

// The players' review after (or in) the game.
void Watching::onReview(Who who, const GameLine &line)
{
    if (line.command == GameCommand::PostReviewOk) {
        // A note is made whoever sends the line; which note depends on the sender and on
        // othersMayJoin.
        if (who != Who::Other)
            note(kPostReviewPlayers);
        else
            note(line.othersMayJoin ? kPostReviewElsewhere : kPostReviewClosed);
        return;
    }
    if (who == Who::Other)
        return;
    const StoneColour colour = colourOf(who);
    switch (line.command) {
    case GameCommand::ReviewAccepted:
        if (m_review)
            return;
        m_review = true;
        note(kReviewBegins);
        return;
    case GameCommand::ReviewEnd:
        if (!m_review)
            return;
        m_review = false;
        note(kReviewEnds);
        note(kReviewOver);
        // The moves are cut back to the number the review ended at, and a number out of range
        // keeps them all; the redraw also removes the review stones.
        if (line.number >= 0 && line.number < m_moves.size())
            m_moves.resize(line.number);
        redraw();
        return;
    case GameCommand::ReviewStone: {
        if (!m_review || !line.colour)
            return;
        const auto m = DecodePointCode(line.code, *line.colour, m_setup.boardSize);
        if (!m || m->isPass())
            return;
        // Review stones are written for the other player's board like moves.
        dropVerdict();
        // The stone goes on the shown board only and not into m_moves, so the next redraw clears
        // it.
        m_shown.placeReview(toShown(toBlackSide(m->point, colour)), m->colour);
        note(kReviewStone);
        return;
    }
    case GameCommand::Erase: {
        if (!m_review)
            return;
        // On boards up to 19, codes over 2000 lose the 2000; the rest reads as x*100+y, so 2304
        // gives point (3,4).
        int code = line.number;
        if (code > 2000 && m_setup.boardSize <= 19)
            code -= 2000;
        const BoardPoint p{code / 100, code % 100};
        // Points off the board are ignored.
        if (p.isOn(m_setup.boardSize)) {
            dropVerdict();
            m_shown.erase(toShown(toBlackSide(p, colour)));
        }
        return;
    }
    default:
        return;
    }
}

// Who comes and goes at the table, and who talks with watchers.
void Watching::onTable(Who who, const QString &sender, const GameLine &line)
{
    const bool player = who != Who::Other;
    const StoneColour colour = colourOf(who);
    switch (line.command) {
    // An arriving watcher is listed unless he is this member, who is recognised by his name and
    // grade as a sender field.
    case GameCommand::ChannelIn:
        if (!player && sender != wire::SenderField(m_setup.ownName, m_setup.ownGrade) && !m_watchers.contains(sender))
            m_watchers.append(sender);
        return;
    case GameCommand::ChannelOut:
        if (player) {
            note(colourWord(colour) + QStringLiteral("対局者が退席しました。"));
        } else {
            m_watchers.removeAll(sender);
            note(withoutGrade(sender) + QStringLiteral("さんが退席しました。"));
        }
        return;
    case GameCommand::ChatOk:
    case GameCommand::ChatAllowed:
        // ChatOk and ChatAllowed both mark that player as willing to talk with watchers.
        if (player)
            m_allows[sideIndex(colour)] = true;
        return;
    case GameCommand::ChatNo:
        if (!player)
            return;
        m_allows[sideIndex(colour)] = false;
        // A refusal from a player clears his permission and is noted.
        note(kTalkRefused);
        return;
    case GameCommand::WatcherTalk:
    case GameCommand::WatcherChat:
        // A player's line to this watcher.
        if (player && (line.name == m_setup.ownName || line.name == wire::SenderField(m_setup.ownName, m_setup.ownGrade))) {
            // The talk box opens for the first such line; later lines reach only talkAdded.
            addTalk(withoutGrade(sender), line.text);
            if (!m_talkShown) {
                m_talkShown = true;
                emit changed();
            }
        }
        return;
    default:
        return;
    }
}

void Watching::takeBack(int n)
{
    note(QStringLiteral("対局者が") + QString::number(n) + QStringLiteral("手手戻しをします。"));
    // The count never goes below zero, so 5 back from 3 moves leaves none; a stepped-back view
    // past the new end is pulled back to it.
    m_moves.resize(std::max<qsizetype>(0, m_moves.size() - n));
    if (m_shownCount > m_moves.size())
        m_shownCount = int(m_moves.size());
    redraw();
}

void Watching::endGame(const QString &infoText, const QString &result)
{
    m_over = true;
    m_review = false;
    // An empty result leaves m_result as it was.
    if (!result.isEmpty())
        m_result = result;
    note(infoText);
}

void Watching::note(const QString &text)
{
    // Notes are only collected here; the view reads them from m_info.
    m_info.append(text);
}

void Watching::addTalk(const QString &who, const QString &text)
{
    // The view gets the line as the talk history formatted it.
    emit talkAdded(m_talk.add(who, text));
}

// ---------------------------------------------------------------- the watcher's controls

void Watching::pressBack()
{
    // One step is taken at once on press, then one per tick until the button is released.
    m_backHeld = true;
    stepBack();
}

void Watching::releaseBack()
{
    m_backHeld = false;
}

void Watching::stepBack(int count)
{
    // Steps from the shown count, or from the end when live: with 45 moves live, stepBack(10)
    // shows 35.
    const int at = m_shownCount >= 0 ? m_shownCount : int(m_moves.size());
    if (at <= 0 || count <= 0)
        return;
    m_shownCount = std::max(at - count, 0);
    redraw();
    emit changed();
}

void Watching::stepForward(int count)
{
    // Does nothing while the view is live.
    if (m_shownCount < 0 || count <= 0)
        return;
    // Reaching or passing the last move returns to live: at 40 of 45 moves, stepForward(10) goes
    // live rather than holding a fixed count.
    if (m_shownCount + count >= m_moves.size()) {
        returnToLive();
        return;
    }
    m_shownCount += count;
    redraw();
    emit changed();
}

void Watching::showStart()
{
    // Steps back over everything shown, down to the empty board with its handicap.
    stepBack(m_shownCount >= 0 ? m_shownCount : int(m_moves.size()));
}

bool Watching::pressKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        stepBack();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        stepForward();
        return true;
    case Qt::Key_PageUp:
        stepBack(10);
        return true;
    case Qt::Key_PageDown:
        stepForward(10);
        return true;
    case Qt::Key_Home:
        showStart();
        return true;
    case Qt::Key_End:
        returnToLive();
        return true;
    case Qt::Key_Escape:
        return closePanel();
    default:
        return false;
    }
}

bool Watching::closePanel()
{
    // Each Esc closes one thing, in order: the profile, the results, the talk, then the verdict;
    // it returns false when none is open.
    if (m_profile.visible)
        closeProfile();
    else if (m_results.visible)
        closeResults();
    else if (m_talkShown)
        closeTalk();
    else if (m_verdict)
        toggleVerdict();
    else
        return false;
    return true;
}

PositionEngine *Watching::engine()
{
    // The engine is looked up on first use, when the first verdict is asked for.
    return m_engine.found();
}

void Watching::toggleVerdict()
{
    if (m_verdict) {
        dropVerdict();
    } else {
        // The verdict covers the board exactly as shown, including any step back and any turn,
        // with the game's komi.
        m_verdict = JudgePosition(engine(), m_shown, m_komi);
        // The overlay is cleared first, so marks from an earlier verdict do not remain.
        m_verdictOverlay.clear();
        m_verdict->fillOverlay(m_verdictOverlay);
    }
    emit changed();
}

void Watching::dropVerdict()
{
    m_verdict.reset();
}

void Watching::returnToLive()
{
    // A held back button is released too, so later ticks stop stepping back.
    m_backHeld = false;
    if (m_shownCount < 0)
        return;
    m_shownCount = -1;
    redraw();
    // The note is made only when the view had been stepped back.
    note(kCaught);
    emit changed();
}

void Watching::toggleNumbers()
{
    m_numbers = !m_numbers;
    emit changed();
}

void Watching::setSide(Side side)
{
    if (side == m_side)
        return;
    m_side = side;
    redraw();
    emit changed();
}

void Watching::openTalk()
{
    m_talkShown = true;
    emit changed();
}

void Watching::closeTalk()
{
    m_talkShown = false;
    emit changed();
}

void Watching::choosePartner(Side player)
{
    // Asking needs the player's panel name; the partner is that name without its grade, and the
    // request is sent at once.
    const QString display = m_display[player == Side::Black ? 0 : 1];
    if (display.isEmpty())
        return;
    m_partner = withoutGrade(display);
    m_partnerColour = player == Side::Black ? StoneColour::Black : StoneColour::White;
    m_ports.link.sendMessage(wire::ChatAskLine(m_partner));
    emit changed();
}

void Watching::sendTalk(const QString &text)
{
    const QString line = wire::OneLine(text);
    // Nothing is sent before a partner is chosen, or when the text is blank.
    if (line.trimmed().isEmpty() || m_partner.isEmpty())
        return;
    m_ports.link.sendMessage(wire::WatcherChatLine(m_partner, line));
    addTalk(m_setup.ownName, line);
}

QString Watching::phrase(int index) const
{
    // An index out of range gives an empty phrase.
    return index >= 0 && index < m_phrases.size() ? m_phrases[index] : QString();
}

QString Watching::playerId(Side player) const
{
    // Ids exist only for the table's two named players, matched by name without grade; anyone else
    // gives an empty id, and no request is sent.
    const QString name = withoutGrade(m_display[player == Side::Black ? 0 : 1]);
    if (!name.isEmpty() && name == m_setup.firstName)
        return m_setup.firstId;
    if (!name.isEmpty() && name == m_setup.secondName)
        return m_setup.secondId;
    return {};
}

void Watching::requestProfile(Side player)
{
    const QString id = playerId(player);
    if (id.isEmpty())
        return;
    // The panel name is remembered so the reply can be captioned and a reply nobody asked for can
    // be ignored.
    m_profileAsked = m_display[player == Side::Black ? 0 : 1];
    m_ports.link.sendMessage(wire::ProfileRequestLine(id));
}

void Watching::closeProfile()
{
    m_profile.visible = false;
    emit changed();
}

void Watching::requestResults(Side player)
{
    const QString id = playerId(player);
    if (id.isEmpty())
        return;
    m_resultsAsked = m_display[player == Side::Black ? 0 : 1];
    m_ports.link.sendMessage(wire::ResultsRequestLine(id));
}

void Watching::closeResults()
{
    m_results.visible = false;
    emit changed();
}

void Watching::showHelp()
{
    m_ports.dialogs.inform(kHelp);
}

void Watching::saveRecord()
{
    OwnRecord r;
    const QDate today = m_ports.clock.now().date();
    const QString date = RecordDateText(today);
    r.firstLine = date + BoardSizeMark(m_setup.boardSize);
    // The label stops before the first '(' after the prefix, so "黒：A(3段)" gives "黒：A".
    const auto label = [](const QString &prefix, const QString &display) {
        const QString name = prefix + display;
        const qsizetype paren = name.indexOf(u'(');
        return paren > 0 ? name.left(paren) : name;
    };
    r.secondLine = label(QStringLiteral("黒："), m_display[0]);
    r.thirdLine = label(QStringLiteral("白："), m_display[1]);
    r.handicapText = m_handicapText.isEmpty() ? QStringLiteral("互先") : m_handicapText;
    r.komiCode = m_komi;
    for (const Move &m : m_moves)
        r.entries.append(MoveEntry(m));
    // A game that is not over, or has no result, is saved with kSavedUnfinished.
    r.result = m_over && !m_result.isEmpty() ? m_result : kSavedUnfinished;

    // The record-format file decides: "kbf", which is also the default passed in, saves in the own
    // format; anything else asks for an SGF path.
    const bool ownFormat = m_ports.files.readText(files::RecordFormat, QStringLiteral("kbf")).trimmed() == u"kbf";
    if (ownFormat) {
        const RecordSave s = SaveWatchedRecord(m_ports.files, r, date, m_display[0], m_display[1], m_setup.boardSize);
        if (!s.message.isEmpty())
            m_ports.dialogs.inform(s.message);
        return;
    }
    const QString path = m_ports.dialogs.askSaveFileName(QStringLiteral("棋譜保存"), QStringLiteral("kansen.sgf"),
                                                         QStringLiteral("SGF (*.sgf)"));
    // A cancelled file dialog saves nothing.
    if (path.isEmpty())
        return;
    SgfRecord sgf = SgfFromOwnRecord(r, m_setup.boardSize);
    // The moves are black's already; so is the handicap, whichever player's
    // text ("３子局(S)") announced it.
    sgf.handicap = m_handicap;
    sgf.timeCode = m_time;
    sgf.timeOverCode = m_timeOver;
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SgfBytes(sgf)) < 0 || !file.commit()) {
        m_ports.dialogs.inform(QStringLiteral("棋譜を保存できませんでした。") + file.errorString());
        return;
    }
    m_ports.dialogs.inform(QStringLiteral("保存しました。"));
}

void Watching::leave(const QString &channelOutSuffix, const QString &pending)
{
    // m_leaving is set first so that handleLine and the poll callback stop at once.
    m_leaving = true;
    m_timer->stop();
    // A member who waits at his own table meanwhile leaves only the
    // watched one: his waiting stands.
    if (m_setup.whileWaiting)
        m_ports.link.sendMessage(wire::ExitWatchingLine());
    else
        m_ports.link.sendMessage(wire::ChannelOutLine(channelOutSuffix));
    // The link is told there is no current window before the lobby takes over.
    m_ports.link.setCurrentWindow(Window::None);
    emit toLobby(pending);
}

void Watching::finish()
{
    if (m_leaving)
        return;
    // The timer pauses while the save question is open and restarts only if it was running.
    const bool running = m_timer->isActive();
    m_timer->stop();
    if (m_ports.dialogs.askYesNo(kAskSave))
        saveRecord();
    if (running)
        m_timer->start();
    // After a finished ranking game the club counts the watcher out with "%".
    leave(m_over && wire::IsRankingRoom(m_setup.roomCode) ? QStringLiteral("%") : QStringLiteral("*"));
}

// Closing always goes through finish and is always allowed; after the window has left, finish does
// nothing more.
bool Watching::requestClose()
{
    finish();
    return true;
}

} // namespace kobanza
