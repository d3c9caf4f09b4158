/*
 * Holds the outcome of a game as the window shows it and builds the result text that its end lines
 * carry. set records the shown win flag, mark, kind and text. settle turns a win or loss, a kind
 * code and an extra point adjustment into tournament fields or a rated ranking report, by way of
 * reportFor, and keeps the text as the last report. Building a rated report also stores it in the
 * local files, so each reportFor call on a rated game stores a result.
 */
#include "game/game_result.h"

#include "board/go_board.h"
#include "game/game_window.h"
#include "game/ranking_result.h"
#include "ports/clock.h"
#include "rules/club.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"
#include "wire/rooms.h"
#include "wire/tournament_fields.h"

namespace kobanza {

GameResult::GameResult(
    LocalFiles &files, const Clock &clock, const GameSetup &setup, const GoBoard &board, StoneColour ownColour)
    : m_files(files), m_clock(clock), m_setup(setup), m_board(board), m_ownColour(ownColour)
{ }

void GameResult::set(bool won, const QString &kind, const QString &text)
{
    m_won = won;
    // The mark follows the win flag alone, whatever kind and text are given.
    m_mark = won ? QStringLiteral("○") : QStringLiteral("×");
    m_kind = kind;
    m_text = text;
}

bool GameResult::rated() const
{
    return rules::IsRatedGame(wire::IsRankingRoom(m_setup.roomCode), m_setup.casual, m_board.moveNumber());
}

int GameResult::adjustment() const
{
    return rules::PointsAdjustment(
        m_ownColour == StoneColour::Black, rules::IsFiftyMinuteTime(m_setup.time.toStdString()), m_setup.ownPoints);
}

wire::ResultReport GameResult::fields(bool won, const QString &kindCode) const
{
    wire::ResultReport r;
    r.won = won;
    const QDate today = m_clock.now().date();
    // Only the last two digits of the year are kept.
    r.year = today.year() % 100;
    r.month = today.month();
    r.day = today.day();
    // QDate counts Monday as 1 and Sunday as 7; % 7 + 1 maps Sunday 7 to 1, Monday 1 to 2 and
    // Saturday 6 to 7.
    r.weekday = today.dayOfWeek() % 7 + 1; // 1 = Sunday
    r.handicap = wire::ReportHandicap(m_setup.ownCode);
    // Only the first two characters of the komi are sent.
    r.komi = m_setup.komi.left(2);
    r.kind = kindCode;
    r.opponent = wire::SenderField(m_setup.opponentName, m_setup.opponentGrade);
    return r;
}

QString GameResult::reportFor(bool won, const QString &kindCode, int extraAdjustment)
{
    // Tournament games of more than ten moves carry the tournament fields.
    if (m_setup.tournamentClass > 0 && rules::CountsAsPlayed(m_board.moveNumber()))
        return wire::TournamentFieldsText(fields(won, kindCode));
    // The tournament test comes first, so a tournament game that counts gets fields without points
    // and is not stored; an unrated game gets an empty string.
    if (!rated())
        return {};
    // E.g. adjustment 2 with extraAdjustment -1 gives 1, which PointsMoved turns into the points
    // for this win or loss.
    const int adj = adjustment() + extraAdjustment;
    wire::ResultReport r = fields(won, kindCode);
    r.points = rules::PointsMoved(won, adj);
    const QString text = wire::ResultReportText(r);
    // Stored here too: the history, the own points and the last opponent.
    StoreRankingResult(m_files, text, won, r.points, m_setup.opponentName);
    return text;
}

const QString &GameResult::settle(bool won, const QString &kindCode, int extraAdjustment)
{
    // Kept even when empty, which replaces any earlier report.
    m_lastReport = reportFor(won, kindCode, extraAdjustment);
    return m_lastReport;
}

} // namespace kobanza
