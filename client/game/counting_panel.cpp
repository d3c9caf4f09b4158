/*
 * Builds a panel of a word-wrapped guide label above a boxed frame that holds a red warning label,
 * a label for the result lines, a label for the opponent's verdict and two buttons, and hides it
 * at first. Each call to render() keeps the given Counting pointer, rebuilds the stored board and
 * overlay from the count's cells and marks, and copies the count's texts and button states into
 * the widgets. Every label whose text is empty is hidden. The buttons forward clicks to whichever
 * Counting the last render() stored, and do nothing once that was null.
 */
#include "game/counting_panel.h"

#include "game/counting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kobanza {

namespace {
// Sets the object name and hands the same pointer back, so a widget can be created, named and
// stored in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

CountingPanel::CountingPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pickeisan"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_guide = named(new QLabel(this), "lblkeisanannai");
    m_guide->setWordWrap(true);
    layout->addWidget(m_guide);

    m_panel = named(new QFrame(this), "frakeisan");
    m_panel->setFrameShape(QFrame::Box);
    auto *inner = new QVBoxLayout(m_panel);
    m_red = named(new QLabel(m_panel), "lblkeisanchuui");
    m_red->setWordWrap(true);
    m_red->setStyleSheet(QStringLiteral("color: rgb(220, 0, 0);"));
    m_lines = named(new QLabel(m_panel), "lblkeisan");
    m_lines->setWordWrap(true);
    // The table is never squeezed below its lines.
    m_lines->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_opponent = named(new QLabel(m_panel), "lblaitekeisan");
    inner->addWidget(m_red);
    inner->addWidget(m_lines);
    inner->addWidget(m_opponent);
    auto *buttons = new QHBoxLayout;
    m_manual = named(new QPushButton(QStringLiteral("手計算"), m_panel), "cmdtekeisan");
    m_ok = named(new QPushButton(QStringLiteral("ＯＫ"), m_panel), "cmdkeisanok");
    buttons->addWidget(m_manual);
    buttons->addWidget(m_ok);
    inner->addLayout(buttons);
    layout->addWidget(m_panel);
    // The lambdas read m_counting when the click arrives, not when they are connected, so they
    // follow the latest render().
    connect(m_manual, &QPushButton::clicked, this, [this] {
        if (m_counting)
            m_counting->pressManual();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_counting)
            m_counting->pressOk();
    });
    // The panel stays hidden until a render() with a count and open set to true shows it.
    hide();
}

void CountingPanel::render(Counting *counting, bool open)
{
    // Stored before the null check, so a null count also makes showsCount() false and leaves both
    // buttons inert.
    m_counting = counting;
    if (!counting) {
        hide();
        return;
    }
    const Counting &c = *counting;
    const int n = c.size();
    // The board is reset only when the size changes, but it is cleared on every call, so stones
    // from an earlier render never linger.
    if (m_board.size() != n)
        m_board.reset(n);
    m_board.clear();
    m_overlay.clear();
    // Board points are 1-based, so a 19-line count visits x and y from 1 to 19.
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) {
            const BoardPoint p{x, y};
            const int cellCode = c.cell(p);
            if (cellCode == cell::Black)
                m_board.setStone(p, StoneColour::Black);
            else if (cellCode == cell::White)
                m_board.setStone(p, StoneColour::White);
            // Each point carries at most one mark, and Mark::None leaves the overlay untouched.
            switch (c.mark(p)) {
            case Counting::Mark::BlackTerritory:
                m_overlay.setTerritory(p, BoardOverlay::Territory::Black);
                break;
            case Counting::Mark::WhiteTerritory:
                m_overlay.setTerritory(p, BoardOverlay::Territory::White);
                break;
            case Counting::Mark::Dead:
                m_overlay.setDead(p, true);
                break;
            case Counting::Mark::Selected:
                m_overlay.setSelected(p);
                break;
            case Counting::Mark::None:
                break;
            }
        }
    }

    m_guide->setText(c.guide());
    m_guide->setVisible(!c.guide().isEmpty());
    m_panel->setVisible(c.panelVisible());
    m_red->setText(c.redText());
    m_red->setVisible(!c.redText().isEmpty());
    m_lines->setText(c.panelLines().join(u'\n'));
    m_lines->setVisible(!c.panelLines().isEmpty());
    // The height is measured at the label's width but never below 300 px: before layout gives the
    // label a width of, say, 120, the wrapped text is measured at 300.
    m_lines->setMinimumHeight(m_lines->heightForWidth(std::max(m_lines->width(), 300)));
    m_opponent->setText(c.opponentVerdictText());
    m_opponent->setVisible(!c.opponentVerdictText().isEmpty());
    m_manual->setText(c.manualCaption());
    m_manual->setEnabled(c.stage() != Counting::Stage::Sent);
    m_ok->setVisible(c.okVisible());
    m_ok->setEnabled(c.okEnabled());
    // Even with open set, the widget hides when the frame is hidden and the guide is empty.
    setVisible(open && (c.panelVisible() || !c.guide().isEmpty()));
}

} // namespace kobanza
