/*
 * Builds the clock panel as a two-row grid, the opponent above and the member below, each row with
 * a time field and a consideration field, plus an optional time-over label laid over the board
 * area. The constructor connects the own time button to pressing the clock and the clock's changed
 * signal to render. render copies visibility and texts from the GameClock, so the panel keeps no
 * clock state of its own. A small event filter keeps the time-over label centred whenever the
 * board area is resized or shown.
 */
#include "game/game_clock_view.h"

#include "game/game_clock.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kobanza {

namespace {

// Sets the object name and returns the same widget, so a widget can be created, named and stored
// in one expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Keeps the time-over box centred over the board as the board resizes.
class CentreOver final : public QObject {
public:
    CentreOver(QWidget *box, QWidget *area)
        : QObject(box), m_box(box)
    {
        area->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            centre(static_cast<QWidget *>(watched));
        // Returning false lets the area still handle its own resize and show events.
        return false;
    }
    void centre(QWidget *area)
    {
        // adjustSize comes first so the size reflects the current text; e.g. an area of 400x300
        // and a box of 200x60 put the box at (100, 120).
        m_box->adjustSize();
        m_box->move((area->width() - m_box->width()) / 2, (area->height() - m_box->height()) / 2);
    }

private:
    QWidget *m_box;
};

} // namespace

GameClockView::GameClockView(GameClock &clock, QWidget *boardArea, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("pictokei"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_opponentTime = named(new QLabel(this), "lblaitetime");
    m_opponentConsideration = named(new QLabel(this), "lblaitekouryo");
    m_ownTime = named(new QPushButton(this), "cmdjibuntime");
    m_ownTime->setFlat(true);
    m_ownTime->setAccessibleName(QStringLiteral("自分の時計"));
    m_ownConsideration = named(new QLabel(this), "lbljibunkouryo");
    grid->addWidget(new QLabel(QStringLiteral("相手"), this), 0, 0);
    grid->addWidget(m_opponentTime, 0, 1);
    grid->addWidget(m_opponentConsideration, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("自分"), this), 1, 0);
    grid->addWidget(m_ownTime, 1, 1);
    grid->addWidget(m_ownConsideration, 1, 2);
    grid->setColumnStretch(1, 1);

    if (boardArea) {
        m_timeOverBox = named(new QLabel(GameClock::kTimeOverBox, boardArea), "lbljikangire");
        m_timeOverBox->setStyleSheet(QStringLiteral(
            "QLabel { background: rgb(255, 0, 0); color: white; font-size: 28pt; font-weight: bold; padding: 16px; }"));
        m_timeOverBox->setAttribute(Qt::WA_TransparentForMouseEvents); // a board click hides it
        auto *centre = new CentreOver(m_timeOverBox, boardArea);
        // Centred once now, because the filter acts only on later Resize or Show events of the
        // area.
        centre->centre(boardArea);
        // Hidden at first; render shows it when the clock asks for it.
        m_timeOverBox->hide();
    }

    connect(m_ownTime, &QPushButton::clicked, this, [this] { m_clock.pressOwnClock(); });
    connect(&m_clock, &GameClock::changed, this, &GameClockView::render);
    // The first render fills the faces before the clock emits any changed signal.
    render();
}

void GameClockView::render()
{
    const bool times = m_clock.timesShown();
    m_opponentTime->setVisible(times);
    m_ownTime->setVisible(times);
    m_opponentTime->setText(m_clock.opponentTimeText());
    m_ownTime->setText(m_clock.ownTimeText());
    const bool nhk = m_clock.considerationsShown();
    m_opponentConsideration->setVisible(nhk);
    m_ownConsideration->setVisible(nhk);
    m_opponentConsideration->setText(m_clock.opponentConsiderationText());
    m_ownConsideration->setText(m_clock.ownConsiderationText());
    if (m_timeOverBox) {
        m_timeOverBox->setVisible(m_clock.timeOverBoxShown());
        // Raised so that board children created after the box do not cover it.
        if (m_timeOverBox->isVisible())
            m_timeOverBox->raise();
    }
}

} // namespace kobanza
