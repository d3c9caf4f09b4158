/*
 * Counts a finished game. begin copies the final board and the prisoners. pressCount has the
 * position engine judge each point, and pressOk first shows the tally and then, on a second press,
 * sends the verdict to the club. When the engine cannot decide or fails, or the player disputes
 * its marks, pressManual switches to marking by hand: pressPoint removes dead stones and fills
 * neutral points, and ScanTerritory derives territory from the edited board. m_start holds the
 * board as counting began and every recount restarts from it, while m_tally gathers the territory
 * and prisoners that decide the outcome. The opponent's verdict may arrive before or after ours;
 * when both claim the same result, the disagreement notice shows at whichever of the two comes
 * second.
 */
#include "game/counting.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "game/position_engine.h"
#include "game/ranking_result.h"
#include "link/link.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "rules/club.h"
#include "wire/game_lines.h"
#include "wire/tournament_fields.h"

namespace kobanza {

namespace {
// Territory marks written into the scanned cells; finishManual tells them from stones and empty
// points by these values.
constexpr int kBlackMark = 5;
constexpr int kWhiteMark = 4;

const QString kPressCount = QStringLiteral("「計算」をクリックしてください。");
const QString kUndecided = QStringLiteral(
    "自動計算出来ません。手計算で計算して下さい。手計算をクリックしあとは画面の指示通り操作して下さい。");
const QString kEngineError = QStringLiteral("計算エラーにより自動計算出来ません。手計算で計算して下さい。"
                                            "手計算をクリックしあとは画面の指示通り操作して下さい。");
const QString kCheckMarks =
    QStringLiteral("死石に×印、地の箇所に■印及び□印が正しくついているかよく確認してください。");
const QString kCheckMarksMore = QStringLiteral(
    "良ければＯＫを、×印や■、□印が間違ったつき方をしいれば手計算をクリックしてください。"
    "マークが正しいのに故意に手計算すると罰則が付く場合があります。");
const QString kAgreeRanking = QStringLiteral(
    "納得したらもう一度ＯＫをクリックしてください。不審があれば「手計算」を押して手計算出来ますが、"
    "マークが正しいのに手計算すると罰則が付くことがあります。");
const QString kAgreeOther = QStringLiteral("もう一度ＯＫをクリックしてください。");
const QString kManualStart = QStringLiteral(
    "盤面の死石を白黒両方共マウスで２回クリックして除去してください。また地に関係ない空地があれば黒か白で"
    "埋めてください。黒、白は同じ位置でマウスを交互にクリックすると変わります。"
    "出来上がったら「結果表示」をクリックしてください。");
const QString kManualCheck = QStringLiteral("死石が完全に取り除かれたか、また地に関係ない空地は黒か白で埋められたか"
                                            "よく確認し、良ければ「結果表示」をクリックして下さい。");
const QString kManualAgain =
    QStringLiteral("良ければ「ＯＫ」を、やり直す場合もう一度「手計算」をクリックしてください。");
const QString kDisagree = QStringLiteral("双方の計算結果が一致しません。対局結果はクラブで確認されます。");

// Translates a board cell code into the engine's numbering: 1 black, 2 white, 0 for anything else.
int engineColour(int cellCode)
{
    return cellCode == cell::Black ? 1 : cellCode == cell::White ? 2 : 0;
}

QString row(const QString &label, int black, int white)
{
    return label + QStringLiteral("%1   %2").arg(black, 3).arg(white, 3);
}

// The mark a stone of this cell code spreads in the scan.
int markOf(int stone)
{
    return stone == cell::Black ? kBlackMark : kWhiteMark;
}
int otherMark(int stone)
{
    return stone == cell::Black ? kWhiteMark : kBlackMark;
}
bool isStone(int c)
{
    return c == cell::Black || c == cell::White;
}

wire::ResultReport reportFields(bool won, int points, const QDate &date, const CountingSetup &s, const QString &kind)
{
    wire::ResultReport r;
    r.won = won;
    r.points = points;
    // The year keeps only its last two digits.
    r.year = date.year() % 100;
    r.month = date.month();
    r.day = date.day();
    // Qt's dayOfWeek runs Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1, Monday 2 and
    // Saturday 7.
    r.weekday = date.dayOfWeek() % 7 + 1; // Sunday 1
    r.handicap = wire::ReportHandicap(s.handicapCode);
    // Only the first two characters of the komi code go out, so "K00" becomes "K0".
    r.komi = s.komiCode.left(2);
    r.kind = kind;
    r.opponent = s.opponentDisplayName;
    return r;
}

QString reportText(bool won, int points, const QDate &date, const CountingSetup &s, const QString &kind)
{
    return wire::ResultReportText(reportFields(won, points, date, s, kind));
}
// The cells of a board of n lines, by point.
struct Cells {
    QVector<int> &cells;
    int n;
    int &at(int x, int y) { return cells[(y - 1) * n + (x - 1)]; }
    // The first stone met scanning the column from y = 1 down, or 0 if the column holds none.
    int topmost(int x)
    {
        for (int y = 1; y <= n; ++y)
            if (isStone(at(x, y)))
                return at(x, y);
        return 0;
    }
};

// Columns: empty runs between stones of one colour (or an edge) take its
// mark. Answers the first and last columns holding a stone (0 for none).
std::pair<int, int> markColumns(Cells &b)
{
    int firstColumn = 0, lastColumn = 0;
    for (int x = 1; x <= b.n; ++x) {
        int last = 0, from = 1;
        for (int y = 1; y <= b.n; ++y) {
            const int c = b.at(x, y);
            if (!isStone(c))
                continue;
            // A gap above the first stone, or between two stones of one colour, takes that
            // colour's mark; a gap between black and white stays empty. In a 5-line column with
            // black at 2 and white at 4, point 1 gets the black mark, 3 stays empty and 5 gets the
            // white mark below.
            if (last == 0 || last == c)
                for (int k = from; k < y; ++k)
                    if (!isStone(b.at(x, k)))
                        b.at(x, k) = markOf(c);
            last = c;
            from = y + 1;
        }
        // The run below the last stone takes its colour; only columns holding a stone widen the
        // first-to-last column range.
        if (last != 0) {
            for (int k = from; k <= b.n; ++k)
                b.at(x, k) = markOf(last);
            if (firstColumn == 0)
                firstColumn = x;
            lastColumn = x;
        }
    }
    return {firstColumn, lastColumn};
}

// Rows: marks that meet the other colour are cleared.
void clearRows(Cells &b)
{
    for (int y = 1; y <= b.n; ++y) {
        int last = 0, from = 1;
        for (int x = 1; x <= b.n; ++x) {
            const int c = b.at(x, y);
            if (!isStone(c))
                continue;
            // A gap between two stones of different colours is cleared, and so is any mark of the
            // colour opposite to the stone that closes the run; the leading gap (last == 0) is
            // judged by the first stone alone.
            for (int k = from; k < x; ++k)
                if (!isStone(b.at(k, y)) && ((last != 0 && last != c) || b.at(k, y) == otherMark(c)))
                    b.at(k, y) = 0;
            last = c;
            from = x + 1;
        }
        // After the last stone of the row, marks of the other colour are cleared; the row pass
        // only ever clears, it never adds a mark.
        if (last != 0)
            for (int k = from; k <= b.n; ++k)
                if (b.at(k, y) == otherMark(last))
                    b.at(k, y) = 0;
    }
}

} // namespace

void ScanTerritory(QVector<int> &cells, int n)
{
    Cells b{cells, n};
    // Columns mark first and rows only clear, so a point keeps its mark only when no run of its
    // row is bounded by a stone of the other colour. When no column holds a stone, firstColumn is
    // 0, the outer fill is skipped and nothing is marked.
    const auto [firstColumn, lastColumn] = markColumns(b);
    // Columns beyond the outermost stones take the mark of that column's topmost stone.
    if (firstColumn != 0) {
        const int left = b.topmost(firstColumn), right = b.topmost(lastColumn);
        for (int x = 1; x < firstColumn; ++x)
            for (int y = 1; y <= n; ++y)
                b.at(x, y) = markOf(left);
        for (int x = lastColumn + 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y)
                b.at(x, y) = markOf(right);
    }
    clearRows(b);
}

Counting::Counting(Link &link, Dialogs &dialogs, LocalFiles &files, const Clock &clock, PositionEngine *engine,
                   CountingSetup setup, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_dialogs(dialogs)
    , m_files(files)
    , m_clock(clock)
    , m_engine(engine)
    , m_setup(std::move(setup))
{
}

void Counting::begin(const GoBoard &board)
{
    // m_start is the position that the engine's count and every restart of counting by hand begin
    // from; m_cells is the copy that marking by hand edits.
    m_size = board.size();
    m_start.fill(0, m_size * m_size);
    for (int y = 1; y <= m_size; ++y)
        for (int x = 1; x <= m_size; ++x)
            m_start[index({x, y})] = board.cell({x, y});
    m_cells = m_start;
    m_marks.fill(Mark::None, m_size * m_size);
    // Prisoners: the stones each side has taken.
    m_startBlackPrisoners = board.captured(StoneColour::White);
    m_startWhitePrisoners = board.captured(StoneColour::Black);
    // Territory starts at zero and prisoners at what the board recorded; applyJudgement and
    // finishManual add to these.
    m_tally = {0, 0, m_startBlackPrisoners, m_startWhitePrisoners};
    m_begun = true;
    m_countVisible = true;
    m_guide = kPressCount;
    emit changed();
}

int Counting::cell(BoardPoint p) const
{
    // Before begin, m_cells is empty, so every point reads as empty instead of indexing into an
    // empty vector.
    return p.isOn(m_size) && !m_cells.isEmpty() ? m_cells[index(p)] : cell::Empty;
}

Counting::Mark Counting::mark(BoardPoint p) const
{
    // While marking by hand, the selected point shows as Selected whatever mark it holds.
    if (m_selected && *m_selected == p)
        return Mark::Selected;
    return p.isOn(m_size) && !m_marks.isEmpty() ? m_marks[index(p)] : Mark::None;
}

QString Counting::manualCaption() const
{
    return m_marking ? QStringLiteral("結果表示") : QStringLiteral("手計算");
}

QString Counting::resultText() const
{
    return m_outcome ? m_outcome->textFor(m_setup.own == StoneColour::Black) : QString();
}

void Counting::recordProvisionalDefault()
{
    // Until a verdict replaces it, an unsent count stands as a loss in the
    // file of unreported results only; the history gets the real result.
    const QString record =
        reportText(false, 30, m_clock.now().date(), m_setup, wire::resultkind::NotAccepted);
    // The record is a loss of 30 points of the not-accepted kind, dated today; sendVerdict removes
    // both files.
    m_files.writeText(files::UnreportedResult, record);
    m_files.writeText(files::UnreportedResultName, m_setup.ownDisplayName);
}

void Counting::removeProvisionalDefault()
{
    m_files.remove(files::UnreportedResult);
    m_files.remove(files::UnreportedResultName);
}

void Counting::pressCount()
{
    // The count runs once: only after begin, only while Waiting, and never after an earlier press.
    if (!m_begun || m_countPressed || m_stage != Stage::Waiting)
        return;
    m_countPressed = true;
    // In rated games the provisional loss is written before the judgement is known.
    if (m_setup.rated)
        recordProvisionalDefault();
    m_countVisible = false;
    QVector<int> colours(m_start.size());
    for (int i = 0; i < m_start.size(); ++i)
        colours[i] = engineColour(m_start[i]);
    const EngineJudgement j = m_engine ? m_engine->judge(m_size, colours) : EngineJudgement{};
    // Only a result of 0 applies the engine's statuses; any other result goes to counting by hand.
    if (j.result == 0)
        applyJudgement(j.status);
    else
        failAutomatic(j.result);
    emit changed();
}

void Counting::applyJudgement(const QVector<int> &status)
{
    // Status 1 and 2 are empty points of black and white territory; 3 or 6 on a stone marks it
    // dead; other values leave the point unmarked. A dead black stone, for example, adds one to
    // white territory and one to white prisoners.
    for (int i = 0; i < status.size(); ++i) {
        const int s = status[i];
        if (s == 1) {
            m_marks[i] = Mark::BlackTerritory;
            ++m_tally.blackTerritory;
        } else if (s == 2) {
            m_marks[i] = Mark::WhiteTerritory;
            ++m_tally.whiteTerritory;
        } else if ((s == 3 || s == 6) && isStone(m_start[i])) {
            // A dead stone counts twice: a point of territory and a prisoner.
            m_marks[i] = Mark::Dead;
            if (m_start[i] == cell::Black) {
                ++m_tally.whiteTerritory;
                ++m_tally.whitePrisoners;
            } else {
                ++m_tally.blackTerritory;
                ++m_tally.blackPrisoners;
            }
        }
    }
    // In stage Marked the next OK press shows the result.
    m_stage = Stage::Marked;
    m_panelVisible = true;
    m_okVisible = true;
    m_okEnabled = true;
    m_redText = kCheckMarks;
    m_panelLines = {QString(), kCheckMarksMore};
    m_guide.clear();
}

void Counting::failAutomatic(int result)
{
    // Undecided regions (1) and every failure, also an engine that did not
    // run (-1), go to counting by hand: a provisional loss is never left.
    m_autoFailed = true;
    // Result 1 means undecided regions; every other result shares the engine-error wording and
    // line.
    const bool undecided = result == 1;
    m_dialogs.inform(undecided ? kUndecided : kEngineError);
    m_link.sendMessage(undecided ? wire::count::CannotCountLine() : wire::count::CountFailedLine());
    m_panelVisible = true;
    // OK stays hidden, so the only way on is the manual button, which m_autoFailed unlocks.
    m_okVisible = false;
    m_guide.clear();
    m_redText.clear();
    m_panelLines = {undecided ? kUndecided : kEngineError};
}

void Counting::pressOk()
{
    if (!m_okVisible || !m_okEnabled)
        return;
    // OK is pressed twice: in Marked it shows the result, in Shown it sends the verdict. In Sent,
    // m_okEnabled is false and the guard above stops the press.
    if (m_stage == Stage::Marked)
        showResult();
    else if (m_stage == Stage::Shown)
        sendVerdict();
    emit changed();
}

void Counting::showResult()
{
    m_outcome = wire::count::Decide(m_tally, m_setup.komiCode);
    const auto &o = *m_outcome;
    // Black's win is compared with the own colour: playing white with blackWins false gives m_won
    // true.
    m_won = o.blackWins == (m_setup.own == StoneColour::Black);
    m_redText.clear();
    // The last line is the request to agree; finishManual overwrites it through last(), so it must
    // stay last.
    m_panelLines = {QStringLiteral(" 　　 ［黒］［白］"),
                    row(QStringLiteral("地　： "), m_tally.blackTerritory, m_tally.whiteTerritory),
                    row(QStringLiteral("ハマ： "), m_tally.blackPrisoners, m_tally.whitePrisoners),
                    row(QStringLiteral("コミ： "), o.komi.black, o.komi.white),
                    row(QStringLiteral("合計： "), o.blackTotal, o.whiteTotal),
                    o.line,
                    m_setup.rankingRoom ? kAgreeRanking : kAgreeOther};
    m_stage = Stage::Shown;
}

void Counting::sendVerdict()
{
    removeProvisionalDefault();
    QString report;
    // Tournament games send their fields with 0 points; rated games compute the points moved and
    // also store the result locally; other games send an empty report.
    if (m_setup.tournamentFields) {
        report = wire::TournamentFieldsText(reportFields(m_won, 0, m_clock.now().date(), m_setup, m_outcome->kindCode));
    } else if (m_setup.rated) {
        const int adjustment = rules::PointsAdjustment(m_setup.own == StoneColour::Black,
            rules::IsFiftyMinuteTime(m_setup.timeCode.toStdString()), m_setup.ownPoints);
        const int points = rules::PointsMoved(m_won, adjustment);
        report = reportText(m_won, points, m_clock.now().date(), m_setup, m_outcome->kindCode);
        StoreRankingResult(m_files, report, m_won, points, m_setup.opponentName);
    }
    m_report = report;
    m_link.sendMessage(m_won ? wire::count::WinByCountLine(m_setup.ownId, report, resultText())
                             : wire::count::LossByCountLine(m_setup.ownId, report));
    m_stage = Stage::Sent;
    m_okEnabled = false;
    // If the opponent's verdict came first and claims the same result, the notice shows now;
    // onVerdict covers the other order.
    if (m_opponentWon && *m_opponentWon == m_won)
        m_dialogs.inform(kDisagree);
    emit verdictSent(m_won);
}

void Counting::pressManual()
{
    // Counting by hand is refused before begin, after the verdict, and while the count button is
    // unpressed, unless the engine has already failed.
    if (!m_begun || m_stage == Stage::Sent || (!m_countPressed && m_stage == Stage::Waiting && !m_autoFailed))
        return;
    if (m_marking)
        finishManual();
    else
        startManual();
    emit changed();
}

void Counting::startManual()
{
    // Each manual count starts again from m_start and the recorded prisoners, discarding the
    // engine's marks and earlier edits; the stage is left as it was until showResult sets Shown.
    m_won = false;
    m_outcome.reset();
    m_cells = m_start;
    m_marks.fill(Mark::None, m_size * m_size);
    m_selected.reset();
    m_tally = {0, 0, m_startBlackPrisoners, m_startWhitePrisoners};
    m_marking = true;
    m_okVisible = false;
    m_redText.clear();
    m_panelLines.clear();
    m_guide = kManualStart;
}

void Counting::pressPoint(BoardPoint p, bool left)
{
    if (!m_marking || !p.isOn(m_size))
        return;
    int &c = m_cells[index(p)];
    // With a point selected, a left press empties the pressed point and any press drops the
    // selection, so two left presses on the same stone remove it.
    if (m_selected) {
        if (left) {
            c = cell::Empty;
            m_guide = kManualCheck;
        }
        m_selected.reset();
    } else if (isStone(c)) {
        m_selected = p;
    } else if (left) {
        c = m_nextFillBlack ? cell::Black : cell::White;
        m_nextFillBlack = !m_nextFillBlack;
    }
    emit changed();
}

void Counting::finishManual()
{
    m_marking = false;
    m_selected.reset();
    // The scan works on a copy, so m_cells keeps the stones the player left, which the prisoner
    // check below compares with m_start.
    QVector<int> scanned = m_cells;
    ScanTerritory(scanned, m_size);
    // The tally restarts from the recorded prisoners, so repeated counts by hand do not add up.
    m_tally = {0, 0, m_startBlackPrisoners, m_startWhitePrisoners};
    for (int i = 0; i < scanned.size(); ++i) {
        m_marks[i] = Mark::None;
        if (scanned[i] == kBlackMark) {
            m_marks[i] = Mark::BlackTerritory;
            ++m_tally.blackTerritory;
        } else if (scanned[i] == kWhiteMark) {
            m_marks[i] = Mark::WhiteTerritory;
            ++m_tally.whiteTerritory;
        }
        // A stone of the final position taken off as dead is a prisoner too.
        if (isStone(m_start[i]) && m_cells[i] != m_start[i]) {
            if (m_start[i] == cell::Black)
                ++m_tally.whitePrisoners;
            else
                ++m_tally.blackPrisoners;
        }
    }
    showResult();
    // By hand the result is followed by its own line, not the request to agree.
    m_panelLines.last() = kManualAgain;
    m_okVisible = true;
    m_okEnabled = true;
    m_guide.clear();
    // The hand-count line is sent only in rated games where the engine's marks were offered and
    // the player counted by hand anyway.
    if (m_setup.rated && !m_autoFailed && m_countPressed)
        m_link.sendMessage(wire::count::HandCountLine(resultText()));
}

bool Counting::handleMessage(const QString &message)
{
    const auto verdict = wire::count::ParseVerdict(message);
    // A message that does not parse as a verdict is not handled here and returns false.
    return verdict && onVerdict(*verdict);
}

bool Counting::onVerdict(const wire::count::Verdict &verdict)
{
    // Our own verdict coming back is not the opponent's and is left unhandled.
    if (verdict.userId == m_setup.ownId)
        return false;
    // A later verdict of the opponent replaces an earlier one.
    m_opponentWon = verdict.won;
    m_opponentText =
        verdict.won ? QStringLiteral("相手の計算：") + verdict.resultText : QStringLiteral("相手の計算：相手の負け");
    // Both claim the win, or both the loss: the club decides.
    if (m_stage == Stage::Sent && *m_opponentWon == m_won)
        m_dialogs.inform(kDisagree);
    emit changed();
    return true;
}

} // namespace kobanza
