// The game window's record: saved at the end of a game in the format the
// member chose (the own numbered records or SGF), and "SGF保存" at any
// time after the game.

#include "files/file_names.h"
#include "files/local_files.h"
#include "game/game_result.h"
#include "game/game_window.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "records/game_records.h"
#include "records/sgf_save.h"
#include "records/sgf_writer.h"
#include "wire/game_lines.h"

namespace kobanza {

namespace {
const QString kSgfSaved = QStringLiteral("保存終了しました。");
} // namespace

OwnRecord GameWindow::ownRecord() const
{
    OwnRecord r;
    r.firstLine = RecordDateText(m_ports.clock.now().date()) + BoardSizeMark(m_setup.boardSize);
    r.secondLine = wire::PanelText(Opponent(m_ownColour), m_setup.opponentName, m_setup.opponentGrade);
    r.thirdLine = wire::PanelText(m_ownColour, m_setup.ownName, m_setup.ownGrade);
    r.handicapText = HandicapText(m_board.handicap());
    r.komiCode = m_setup.komi;
    for (const Move &m : m_board.moves())
        r.entries.append(MoveEntry(m));
    r.result = m_result->text();
    return r;
}

SgfRecord GameWindow::sgfRecord() const
{
    SgfRecord s;
    s.boardSize = m_setup.boardSize;
    s.date = m_ports.clock.now().date();
    s.place = SgfPlace(m_setup.roomCode, m_setup.boardSize);
    const bool black = m_ownColour == StoneColour::Black;
    // In the ranking room the names carry the grades and the grades are
    // the places ("山田三段", "2位"): SGF wants the name and the grade.
    QString ownName, ownGrade, opponentName, opponentGrade;
    SplitNameAndClubGrade(m_setup.ownName, m_setup.ownGrade, &ownName, &ownGrade);
    SplitNameAndClubGrade(m_setup.opponentName, m_setup.opponentGrade, &opponentName, &opponentGrade);
    s.blackName = black ? ownName : opponentName;
    s.blackGrade = black ? ownGrade : opponentGrade;
    s.whiteName = black ? opponentName : ownName;
    s.whiteGrade = black ? opponentGrade : ownGrade;
    s.komiCode = m_setup.komi;
    s.timeCode = m_setup.time;
    s.timeOverCode = m_setup.timeOver;
    s.handicap = m_board.handicap();
    s.resultText = m_result->text();
    s.moves = m_board.moves();
    // The white player's board is turned when each side sees it from his
    // own side; the file holds it as black sees it.
    if (!black && m_setup.orientation == Orientation::Opposite)
        TurnToBlacksSide(&s);
    return s;
}

void GameWindow::saveRecord()
{
    const bool forReview = m_savingForReview;
    m_savingForReview = false;
    if (!forReview && !ownRecordFormat()) {
        exportSgf();
        return;
    }
    GameIndexFields index;
    index.dateText = RecordDateText(m_ports.clock.now().date());
    index.opponentText = wire::PanelText(Opponent(m_ownColour), m_setup.opponentName, m_setup.opponentGrade);
    index.handicapText = HandicapText(m_board.handicap());
    index.mark = m_result->mark();
    index.kind = m_result->kind();
    index.boardSize = m_setup.boardSize;
    const RecordSave saved = SaveGameRecord(m_ports.files, ownRecord(), index);
    if (saved.saved)
        m_savedRecord = saved.fileName;
    if (!saved.saved || !forReview)
        m_ports.dialogs.inform(saved.message);
}

void GameWindow::exportSgf()
{
    const SgfSave saved = SaveSgfAs(m_ports.dialogs, sgfRecord());
    if (saved.cancelled)
        return;
    m_ports.dialogs.inform(saved.saved ? kSgfSaved : saved.error);
}

} // namespace kobanza
