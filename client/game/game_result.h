#pragma once

#include "wire/point_code.h"

#include <QString>

namespace kobanza {

class Clock;
class GoBoard;
class LocalFiles;
struct GameSetup;
namespace wire {
struct ResultReport;
} // namespace wire

// The result of a game as the window and the record show it, and the
// result fields its end lines carry: the result report of a rated ranking
// game (stored in the local files too) or the tournament fields.
class GameResult {
public:
    GameResult(
        LocalFiles &files, const Clock &clock, const GameSetup &setup, const GoBoard &board, StoneColour ownColour);

    void set(bool won, const QString &kind, const QString &text);
    bool won() const { return m_won; }
    QString text() const { return m_text; }
    QString mark() const { return m_mark; } // "○" or "×"
    QString kind() const { return m_kind; }

    // What the end lines carried after the user ID; empty before the end
    // and in games that carry nothing.
    QString lastReport() const { return m_lastReport; }
    void setLastReport(const QString &report) { m_lastReport = report; }
    // The result fields for this end (a rated ranking game's result is
    // stored here too), kept as the last report.
    const QString &settle(bool won, const QString &kindCode, int extraAdjustment = 0);
    // The same without keeping them: a game broken off here.
    QString reportFor(bool won, const QString &kindCode, int extraAdjustment = 0);

    bool rated() const; // ranking room, not casual, more than ten moves
    // The points a win gains over ten (a loss costs ten minus it).
    int adjustment() const;

private:
    wire::ResultReport fields(bool won, const QString &kindCode) const;

    LocalFiles &m_files;
    const Clock &m_clock;
    const GameSetup &m_setup;
    const GoBoard &m_board;
    StoneColour m_ownColour;
    bool m_won = false;
    QString m_text, m_mark, m_kind, m_lastReport;
};

} // namespace kobanza
