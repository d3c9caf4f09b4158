/*
 * Builds the match-conditions form from the controller it owns: radio groups for handicap, stones,
 * time and time-over, a panel for the opponent's change, a panel for decided conditions, a status
 * label and the send and cancel buttons. Each control calls exactly one controller method and
 * keeps no state of its own. Every changed signal runs render, which rereads all visibility,
 * checks and texts from the controller.
 */
#include "game/match_conditions_view.h"

#include "game/match_conditions.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {

using H = MatchConditions::Handicap;

// Sets the object name from Latin-1 and returns the same widget, so creation and naming fit in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The table order is the button order; buttons are stored by the enum's integer value, and
// Handicap::None has no button.
const struct { H handicap; const char16_t *caption; const char *name; } kHandicaps[] = {
    {H::Computer, u"手合いはｺﾝﾋﾟｭｰﾀが決定", "optteaikomp"},
    {H::Nigiri, u"にぎり", "optnigiri"},
    {H::Black, u"自分が黒", "optjibunkuro"},
    {H::White, u"自分が白", "optjibunsiro"},
    {H::IPlace, u"自分が置く", "optjibunoku"},
    {H::TheyPlace, u"相手が置く", "optaiteoku"},
};

// All seven codes get buttons; timeShown later decides which are visible.
const struct { const char *code; const char16_t *caption; const char *name; } kTimes[] = {
    {"00", u"制限なし", "optjikan00"}, {"10", u"１０分", "optjikan10"}, {"20", u"２０分", "optjikan20"},
    {"30", u"３０分", "optjikan30"},   {"40", u"４０分", "optjikan40"}, {"50", u"５０分", "optjikan50"},
    {"NH", u"NHK方式", "optjikannhk"},
};

} // namespace

MatchConditionsView::MatchConditionsView(std::unique_ptr<MatchConditions> controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("frmjouken"));
    setWindowTitle(MatchConditions::kCaption);
    // The lambdas below hold this reference; it stays valid because the view owns the controller,
    // and using this as the connection context drops the connections with the view.
    MatchConditions &c = *m_controller;

    auto *layout = new QVBoxLayout(this);
    m_heading = named(new QLabel(this), "lblmidasi");
    layout->addWidget(m_heading);

    m_choices = named(new QFrame(this), "picjouken");
    auto *choices = new QVBoxLayout(m_choices);
    auto *handicapBox = named(new QGroupBox(QStringLiteral("手合い"), m_choices), "fraTeai");
    m_handicapGroup = handicapBox;
    auto *handicapLayout = new QVBoxLayout(handicapBox);
    for (const auto &h : kHandicaps) {
        auto *b = named(new QRadioButton(QString::fromUtf16(h.caption), handicapBox), h.name);
        m_handicaps[int(h.handicap)] = b;
        handicapLayout->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [&c, h = h.handicap] { c.chooseHandicap(h); });
    }
    choices->addWidget(handicapBox);

    auto *stoneBox = named(new QGroupBox(QStringLiteral("置石の数"), m_choices), "fraOkiisi");
    m_stoneGroup = stoneBox;
    auto *stoneLayout = new QHBoxLayout(stoneBox);
    static const char *const stoneNames[] = {"optoki2", "optoki3", "optoki4", "optoki5",
                                             "optoki6", "optoki7", "optoki8", "optoki9"};
    for (int n = 2; n <= 9; ++n) {
        // 0xFF10 + n is the Unicode full-width digit for n, so n = 3 gives the caption ３子; names
        // come from stoneNames[n - 2].
        auto *b = named(new QRadioButton(QString(QChar(char16_t(0xFF10 + n))) + u'子', stoneBox), stoneNames[n - 2]);
        m_stones[n] = b;
        stoneLayout->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [&c, n] { c.chooseStones(n); });
    }
    choices->addWidget(stoneBox);

    auto *timeBox = named(new QGroupBox(QStringLiteral("持ち時間"), m_choices), "fraJikan");
    auto *timeLayout = new QHBoxLayout(timeBox);
    for (const auto &t : kTimes) {
        const QString code = QString::fromLatin1(t.code);
        auto *b = named(new QRadioButton(QString::fromUtf16(t.caption), timeBox), t.name);
        m_times[code] = b;
        timeLayout->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [&c, code] { c.chooseTime(code); });
    }
    choices->addWidget(timeBox);

    auto *overBox = named(new QGroupBox(QStringLiteral("時間切れ措置"), m_choices), "fraJikangire");
    m_timeOverGroup = overBox;
    auto *overLayout = new QHBoxLayout(overBox);
    // Buttons are stored by code, the key render compares with the controller's time-over.
    const struct { const char *code; const char16_t *caption; const char *name; } overs[] = {
        {"BB", u"即負け終了", "optsokumake"}, {"CC", u"秒読み（３０秒）", "optbyouyomi"}};
    for (const auto &o : overs) {
        const QString code = QString::fromLatin1(o.code);
        auto *b = named(new QRadioButton(QString::fromUtf16(o.caption), overBox), o.name);
        m_timeOvers[code] = b;
        overLayout->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [&c, code] { c.chooseTimeOver(code); });
    }
    choices->addWidget(overBox);
    layout->addWidget(m_choices);

    m_counter = named(new QFrame(this), "picteian");
    auto *counter = new QVBoxLayout(m_counter);
    // Three labels, the most counterLines can hold.
    for (int i = 0; i < 3; ++i) {
        m_counterLines[i] = new QLabel(m_counter);
        m_counterLines[i]->setObjectName(QStringLiteral("lblteian%1").arg(i + 1));
        counter->addWidget(m_counterLines[i]);
    }
    auto *answers = new QHBoxLayout;
    auto *ok = named(new QPushButton(QStringLiteral("ＯＫ"), m_counter), "cmdok");
    auto *no = named(new QPushButton(QStringLiteral("ＮＯ"), m_counter), "cmdno");
    answers->addWidget(ok);
    answers->addWidget(no);
    counter->addLayout(answers);
    connect(ok, &QPushButton::clicked, this, [&c] { c.acceptChange(); });
    connect(no, &QPushButton::clicked, this, [&c] { c.refuseChange(); });
    layout->addWidget(m_counter);

    m_decided = named(new QFrame(this), "picconteai");
    auto *decided = new QVBoxLayout(m_decided);
    m_decidedHeading = named(new QLabel(m_decided), "lblconmidasi");
    m_decidedHandicap = named(new QLabel(m_decided), "lblconteai");
    m_decidedKomi = named(new QLabel(m_decided), "lblconkomi");
    decided->addWidget(m_decidedHeading);
    decided->addWidget(m_decidedHandicap);
    decided->addWidget(m_decidedKomi);
    layout->addWidget(m_decided);

    m_status = named(new QLabel(this), "lbljoutai");
    layout->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    m_send = named(new QPushButton(QStringLiteral("送信"), this), "cmdsousin");
    auto *cancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdcancel");
    buttons->addWidget(m_send);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_send, &QPushButton::clicked, this, [&c] { c.send(); });
    connect(cancel, &QPushButton::clicked, this, [&c] { c.cancel(); });

    // Connected before the first render, so the initial state and every later change are drawn.
    connect(&c, &MatchConditions::changed, this, &MatchConditionsView::render);
    render();
}

MatchConditionsView::~MatchConditionsView() = default;

void MatchConditionsView::render()
{
    const MatchConditions &c = *m_controller;
    m_heading->setText(c.heading());
    m_status->setText(c.statusText());

    m_choices->setVisible(c.choicesShown());
    m_send->setVisible(c.choicesShown());
    m_handicapGroup->setVisible(c.handicapGroupShown());
    m_stoneGroup->setVisible(c.placingShown());
    m_timeOverGroup->setVisible(c.timeOverShown());
    for (auto &[h, b] : m_handicaps) {
        // The computer option follows computerShown, the placing options placingShown, and the
        // others are always visible.
        const bool shown = H(h) == H::Computer ? c.computerShown()
                           : (H(h) == H::IPlace || H(h) == H::TheyPlace) ? c.placingShown()
                                                                         : true;
        b->setVisible(shown);
        // Auto-exclusive buttons cannot be unchecked while checked, so exclusivity is lifted
        // around setChecked; with Handicap::None every button ends unchecked.
        b->setAutoExclusive(false);
        b->setChecked(c.handicap() == H(h));
        b->setAutoExclusive(true);
    }
    for (auto &[n, b] : m_stones) {
        b->setVisible(c.stoneShown(n));
        b->setAutoExclusive(false);
        b->setChecked(c.stones() == n);
        b->setAutoExclusive(true);
    }
    for (auto &[code, b] : m_times) {
        b->setVisible(c.timeShown(code));
        b->setAutoExclusive(false);
        b->setChecked(c.time() == code);
        b->setAutoExclusive(true);
    }
    for (auto &[code, b] : m_timeOvers) {
        // Time-over buttons are disabled rather than hidden when the time has no time-over.
        b->setEnabled(c.timeOverEnabled());
        b->setAutoExclusive(false);
        b->setChecked(c.timeOver() == code);
        b->setAutoExclusive(true);
    }

    m_counter->setVisible(c.counterPanelShown());
    const QStringList lines = c.counterLines();
    for (int i = 0; i < 3; ++i) {
        // Labels beyond the list's length are cleared and hidden.
        m_counterLines[i]->setText(i < lines.size() ? lines[i] : QString());
        m_counterLines[i]->setVisible(i < lines.size());
    }

    m_decided->setVisible(c.decidedShown());
    // Texts are set even while the panel is hidden, so they are current when it appears.
    m_decidedHeading->setText(c.decidedHeading());
    m_decidedHandicap->setText(c.decidedHandicap());
    m_decidedKomi->setText(c.decidedKomi());
}

void MatchConditionsView::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open until the controller is Closed.
    if (m_controller->requestClose())
        event->accept();
    else
        event->ignore();
}

} // namespace kobanza
