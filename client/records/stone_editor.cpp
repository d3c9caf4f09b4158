/*
 * Drives the free arrangement board. Clicks place, recolour or take back the latest stone, and
 * menu choices start the board over at a size or from handicap stones. The save panel writes the
 * arrangement either in the club's own record format or as SGF. Each state change ends in
 * changed(). m_next holds the colour to place: it goes back to black whenever the board starts
 * over, and to white after handicap stones.
 */
#include "records/stone_editor.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "records/sgf_save.h"
#include "records/sgf_writer.h"
#include "ports/dialogs.h"

namespace kobanza {

const QString StoneEditor::kExplanation = QStringLiteral(
    "このコーナーは自由に石を打ったり棋譜を作成するコーナーです。\n"
    "石はマウスをクリックすると同じ位置でも黒、白交互に表示されます。右クリックすると消えます。\n"
    "「棋譜保存」ボタンをクリックすると並べた棋譜が保存されます。\n"
    "「盤面印刷」ボタンをクリックすると盤面がそのまま印刷されます。また棋譜保存して棋譜検討のコーナでも印刷できます。\n"
    "このコーナーで作成した棋譜は棋譜検討のコーナーの「作成棋譜」で再現出来ます。");

const QStringList StoneEditor::kKomiChoices = {
    QStringLiteral("なし"),     QStringLiteral("黒６目半"), QStringLiteral("黒５目半"), QStringLiteral("黒４目半"),
    QStringLiteral("黒３目半"), QStringLiteral("黒２目半"), QStringLiteral("黒１目半"), QStringLiteral("黒半目"),
    QStringLiteral("白半目"),   QStringLiteral("白１目半"), QStringLiteral("白２目半"), QStringLiteral("白３目半"),
    QStringLiteral("白４目半"), QStringLiteral("白５目半"), QStringLiteral("白６目半"),
};

namespace {
const QString kSaveFailed = QStringLiteral("棋譜を保存できませんでした。保存先のフォルダーを確認してください。");
const QString k21NeedsScreen = QStringLiteral("画面解像度が１０２４×７６８以上になっていないと２１路盤は表示できません。");

struct HandicapItem {
    const char16_t *item;
    Handicap handicap;
};
// handicapItems and handicapChosen both match these texts, in this order. Only the two three-stone
// items differ in their second field.
const HandicapItem kHandicapItems[] = {
    {u"２子", {2, true}}, {u"３子：黒", {3, true}}, {u"３子：白", {3, false}}, {u"４子", {4, true}},
    {u"５子", {5, true}}, {u"６子", {6, true}},     {u"７子", {7, true}},      {u"８子", {8, true}},
    {u"９子", {9, true}},
};
} // namespace

StoneEditor::StoneEditor(Ports ports, int screenClass, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_screenClass(screenClass)
{
}

void StoneEditor::load()
{
    m_appearance = LoadBoardAppearance(m_ports.files);
    m_board.reset(19);
    m_next = StoneColour::Black;
    const QString index = files::ArrangedRecordsFolder + u'/' + files::RecordIndex;
    // The arranged-records folder is created when its index file is missing.
    if (!m_ports.files.exists(index))
        m_ports.files.makeFolder(files::ArrangedRecordsFolder);
    emit changed();
}

QStringList StoneEditor::handicapItems() const
{
    // Items keep the table's order and are filtered by the counts this board size allows.
    const QList<int> choices = HandicapChoices(m_board.size());
    QStringList items;
    for (const HandicapItem &h : kHandicapItems)
        if (choices.contains(h.handicap.stones))
            items.append(QString::fromUtf16(h.item));
    return items;
}

QSize StoneEditor::windowSize() const
{
    // Screen classes above 3 get the larger window.
    return m_screenClass > 3 ? QSize(900, 760) : QSize(830, 720);
}

void StoneEditor::rebuild(const QList<Move> &moves)
{
    // The board is replayed from its current handicap, so taking back moves keeps the handicap
    // stones.
    const Handicap h = m_board.handicap();
    m_board.replay(moves, h);
}

void StoneEditor::leftClick(BoardPoint p)
{
    if (!p.isOn(m_board.size()))
        return;
    // The moves are copied before the board changes, so a failed recolour can restore them.
    const QList<Move> moves = m_board.moves();
    // A stone that would stand without a liberty and take nothing is not
    // placed: the record would hold a move that leaves no stone.
    auto placeable = [this, p] { return m_board.testOwnMove(p, m_next) != GoBoard::Verdict::Forbidden; };
    if (m_board.cell(p) == cell::Empty) {
        if (!placeable())
            return;
        m_board.play(Move::stone(m_next, p));
    } else if (!moves.isEmpty() && !moves.last().isPass() && moves.last().point == p) {
        // The latest stone takes the colour to place: the move is played
        // again in that colour, so its captures follow the new colour.
        QList<Move> earlier = moves;
        earlier.removeLast();
        rebuild(earlier);
        // If the new colour cannot stand there, the full move list is replayed and nothing
        // changes.
        if (!placeable()) {
            rebuild(moves);
            return;
        }
        m_board.play(Move::stone(m_next, p));
    } else {
        return; // an earlier stone: the record could not say so
    }
    // The colour flips after each placement, so clicking the latest stone again alternates it: a
    // black stone at p leaves white to place, and the next click at p replays it as white.
    m_next = Opponent(m_next);
    emit stonePlaced();
    emit changed();
}

void StoneEditor::rightClick(BoardPoint p)
{
    const QList<Move> &moves = m_board.moves();
    // Only the latest stone can be removed, since the record cannot drop a move from its middle.
    if (moves.isEmpty() || moves.last().isPass() || moves.last().point != p)
        return;
    QList<Move> earlier = moves;
    earlier.removeLast();
    rebuild(earlier);
    // The colour to place goes back one turn, to the removed stone's colour.
    m_next = Opponent(m_next);
    emit changed();
}

void StoneEditor::handicapChosen(const QString &item)
{
    for (const HandicapItem &h : kHandicapItems) {
        if (item != QString::fromUtf16(h.item))
            continue;
        // A handicap not offered for the current size is ignored.
        if (!HandicapChoices(m_board.size()).contains(h.handicap.stones))
            return;
        // The handicap stones stand before the first move: the arrangement
        // starts again from them, white to play.
        m_board.replay({}, h.handicap);
        m_next = StoneColour::White;
        emit changed();
        return;
    }
}

void StoneEditor::clearClicked()
{
    m_board.reset(m_board.size());
    m_next = StoneColour::Black;
    emit changed();
}

void StoneEditor::sizeChosen(int lines)
{
    if (!IsBoardSize(lines))
        return;
    // 21 lines need a screen class above 2; the board stays as it was.
    if (lines == 21 && m_screenClass <= 2) {
        m_ports.dialogs.inform(k21NeedsScreen);
        return;
    }
    m_board.reset(lines);
    m_next = StoneColour::Black;
    emit changed();
}

void StoneEditor::showNumbersChosen(bool on)
{
    m_numbers = on;
    emit changed();
}

void StoneEditor::stampMarksChosen(bool on)
{
    m_stampMarks = on;
    emit changed();
}

void StoneEditor::saveClicked()
{
    m_savePanel = true;
    emit changed();
}

QStringList StoneEditor::recordEntries() const
{
    QStringList entries;
    for (const Move &m : m_board.moves())
        entries.append(RecordMoveEntry(m, m_board.size()));
    return entries;
}

void StoneEditor::saveConfirmed(const CreatedRecordFields &fields)
{
    // Writes the club's own format, with the handicap as text and each move as a record entry.
    const CreatedRecordSave saved =
        SaveCreatedRecord(m_ports.files, fields, m_board.size(), handicapText(), recordEntries());
    if (!saved.saved) {
        // The panel stays open with what was typed, so nothing is lost.
        m_ports.dialogs.inform(kSaveFailed);
        return;
    }
    m_lastSaved = saved.fileName;
    m_ports.dialogs.inform(QStringLiteral("保存終了しました。"));
    m_savePanel = false;
    emit changed();
}

void StoneEditor::sgfConfirmed(const CreatedRecordFields &fields)
{
    const int size = m_board.size();
    // Names, date and result come from the typed fields through the own-format record. The moves
    // and handicap are then taken from the board, so no move is lost to an entry that cannot be
    // parsed back.
    SgfRecord sgf = SgfFromOwnRecord(CreatedRecord(fields, size, handicapText(), recordEntries()), size);
    // The board's own moves and handicap, exactly as placed.
    sgf.moves = m_board.moves();
    sgf.handicap = m_board.handicap();
    const SgfSave saved = SaveSgfAs(m_ports.dialogs, sgf);
    // A cancelled dialog shows no message and leaves the panel open.
    if (saved.cancelled)
        return;
    m_ports.dialogs.inform(saved.saved ? QStringLiteral("保存終了しました。") : saved.error);
    if (saved.saved) {
        // After a failed write the panel stays open, as it does in saveConfirmed.
        m_savePanel = false;
        emit changed();
    }
}

void StoneEditor::savePanelClosed()
{
    m_savePanel = false;
    emit changed();
}

void StoneEditor::explanationClicked()
{
    m_explanation = true;
    emit changed();
}

void StoneEditor::explanationClosed()
{
    m_explanation = false;
    emit changed();
}

void StoneEditor::backClicked()
{
    emit closeRequested();
}

} // namespace kobanza
