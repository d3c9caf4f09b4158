/*
 * Shows a RecordReplay in a dialog: the record's header lines and result, a BoardWidget drawing
 * the replay's own board, four step buttons and a position label. The buttons only call the
 * replay; its changed signal runs sync, which rewrites the position text and repaints, so the view
 * never moves the board itself.
 */
#include "library/record_replay_view.h"

#include "board/board_appearance.h"
#include "board/board_widget.h"
#include "library/record_replay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace kobanza {

RecordReplayView::RecordReplayView(RecordReplay &replay, const BoardAppearance &appearance, QWidget *parent)
    : QDialog(parent), m_replay(replay)
{
    setObjectName(QStringLiteral("frmsaigen"));
    setWindowTitle(QStringLiteral("棋譜再現"));
    auto *layout = new QVBoxLayout(this);
    const OwnRecord &r = replay.record();
    auto *players = new QLabel(r.firstLine + u'\n' + r.secondLine + QStringLiteral("　") + r.thirdLine
            + QStringLiteral("　") + r.handicapText + u'\n' + r.result,
        this);
    players->setObjectName(QStringLiteral("lbltaikyokusha"));
    layout->addWidget(players);
    m_board = new BoardWidget(this);
    m_board->setObjectName(QStringLiteral("picgoban"));
    m_board->setAppearance(appearance);
    // The widget keeps a pointer to the replay's board, and m_replay is a reference, so the replay
    // must outlive this dialog.
    m_board->setBoard(&replay.board());
    m_board->setMinimumSize(420, 420);
    layout->addWidget(m_board, 1);
    auto *row = new QHBoxLayout;
    // The steps by name (a pointer to a member function captured in the
    // slot was misread under AddressSanitizer).
    const struct {
        const char *name;
        QString text;
        std::function<void()> step;
    } steps[] = {{"cmdsaisho", QStringLiteral("最初"), [this] { m_replay.first(); }},
        {"cmdmodosu", QStringLiteral("戻す"), [this] { m_replay.back(); }},
        {"cmdsusumu", QStringLiteral("進む"), [this] { m_replay.forward(); }},
        {"cmdsaigo", QStringLiteral("最後"), [this] { m_replay.last(); }}};
    for (const auto &s : steps) {
        auto *b = new QPushButton(s.text, this);
        b->setObjectName(QString::fromLatin1(s.name));
        // Each lambda captures this and goes through m_replay, so a click steps the replay this
        // dialog was built with.
        connect(b, &QPushButton::clicked, this, s.step);
        row->addWidget(b);
    }
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("lbltesuu"));
    row->addWidget(m_position);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdtojiru"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    layout->addLayout(row);
    connect(&replay, &RecordReplay::changed, this, &RecordReplayView::sync);
    // The replay reached position 0 in its own constructor, before this connection existed, so the
    // first text and paint happen here.
    sync();
}

void RecordReplayView::sync()
{
    m_position->setText(m_replay.positionText());
    m_board->update();
}

} // namespace kobanza
