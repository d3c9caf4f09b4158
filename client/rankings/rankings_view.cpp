/*
 * Builds the rankings window's widgets over a Rankings model and keeps them in step with it.
 * Buttons, the search field, the name menu and the close box call the model, and the model's
 * signals repaint the table, title, panels and cursor. Each of the 90 name labels has this widget
 * as its event filter, so a left click on a name opens the menu for that row. The view holds the
 * model by reference, so the model must outlive it.
 */
#include "rankings/rankings_view.h"

#include "members/profile_panel_view.h"
#include "rankings/rankings.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kobanza {

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template<typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

void paint(QLabel *label, const Rankings::Rgb &c)
{
    // The colour goes through a style sheet, and the padding keeps text off the cell edge.
    label->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); padding: 0 3px;").arg(c.r).arg(c.g).arg(c.b));
}

} // namespace

RankingsView::RankingsView(Rankings &rankings, QWidget *parent)
    : QWidget(parent)
    , m_rankings(rankings)
{
    setObjectName(QStringLiteral("frmranking"));
    setWindowTitle(m_rankings.title());
    m_title = named(new QLabel(m_rankings.title(), this), QStringLiteral("lbltitle"));
    QFont big = m_title->font();
    // The title is bold and one and a half times the default size.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_title->setFont(big);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    const QFont mono = QFont(QStringLiteral("monospace"));
    for (int i = 0; i < Rankings::kPageSize; ++i) {
        const int column = i / 30 * 4;
        const int line = i % 30;
        const QString n = QString::number(i);
        auto *rank = named(new QLabel(this), QStringLiteral("lbljuni") + n);
        auto *score = named(new QLabel(this), QStringLiteral("lbltensuu") + n);
        auto *name = named(new QLabel(this), QStringLiteral("lblname") + n);
        rank->setFont(mono);
        score->setFont(mono);
        name->setCursor(Qt::PointingHandCursor);
        // eventFilter() maps a pressed label back to its row through m_name.
        name->installEventFilter(this);
        grid->addWidget(rank, line, column);
        grid->addWidget(score, line, column + 1);
        grid->addWidget(name, line, column + 2);
        // Only the name columns stretch, so rank and score stay narrow.
        grid->setColumnStretch(column + 2, 1);
        if (column > 0)
            grid->setColumnMinimumWidth(column - 1, 8);
        // The three lists keep page order, so index i in each is row i of pageRows().
        m_rank.append(rank);
        m_score.append(score);
        m_name.append(name);
    }

    auto *next = named(new QPushButton(QStringLiteral("次順位"), this), QStringLiteral("cmdnext"));
    auto *previous = named(new QPushButton(QStringLiteral("前順位"), this), QStringLiteral("cmdback"));
    auto *search = named(new QPushButton(QStringLiteral("検索"), this), QStringLiteral("cmdkensaku"));
    auto *thisYear = named(new QPushButton(QStringLiteral("本年ﾃﾞｰﾀ"), this), QStringLiteral("cmdhonnen"));
    auto *lastYear = named(new QPushButton(QStringLiteral("前年ﾃﾞｰﾀ"), this), QStringLiteral("cmdzennen"));
    auto *back = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdmodoru"));
    // The year buttons are created in every mode but are visible only in the win-rate and games
    // windows.
    thisYear->setVisible(m_rankings.yearButtonsShown());
    lastYear->setVisible(m_rankings.yearButtonsShown());
    connect(next, &QPushButton::clicked, this, [this] { m_rankings.nextPage(); });
    connect(previous, &QPushButton::clicked, this, [this] { m_rankings.previousPage(); });
    connect(search, &QPushButton::clicked, this, [this] { m_rankings.showSearch(); });
    connect(thisYear, &QPushButton::clicked, this, [this] { m_rankings.thisYear(); });
    connect(lastYear, &QPushButton::clicked, this, [this] { m_rankings.previousYear(); });
    connect(back, &QPushButton::clicked, this, [this] { m_rankings.back(); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {previous, next, search, thisYear, lastYear})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(back);

    // The search panel.
    m_searchPanel = named(new QWidget(this), QStringLiteral("picsearch"));
    auto *prompt = new QLabel(Rankings::kSearchPrompt, m_searchPanel);
    m_searchText = named(new QLineEdit(m_searchPanel), QStringLiteral("txtsearch"));
    m_searchText->setAccessibleName(QStringLiteral("ハンドル名"));
    auto *find = named(new QPushButton(QStringLiteral("検索"), m_searchPanel), QStringLiteral("cmdsearch"));
    auto *closeSearch = named(new QPushButton(QStringLiteral("閉じる"), m_searchPanel), QStringLiteral("cmdsearchtojiru"));
    // The button and Return both search the current text; the model handles empty text and misses.
    connect(find, &QPushButton::clicked, this, [this] { m_rankings.search(m_searchText->text()); });
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] { m_rankings.search(m_searchText->text()); });
    connect(closeSearch, &QPushButton::clicked, this, [this] { m_rankings.closeSearch(); });
    auto *searchLayout = new QHBoxLayout(m_searchPanel);
    searchLayout->addWidget(prompt);
    searchLayout->addWidget(m_searchText, 1);
    searchLayout->addWidget(find);
    searchLayout->addWidget(closeSearch);

    m_profile = new ProfilePanelView(this);
    connect(m_profile, &ProfilePanelView::closeClicked, this, [this] { m_rankings.closeProfile(); });

    m_headToHeadPanel = named(new QWidget(this), QStringLiteral("pictaisenseiseki"));
    m_headToHead = named(new QPlainTextEdit(m_headToHeadPanel), QStringLiteral("txttaisenseiseki"));
    m_headToHead->setReadOnly(true);
    m_headToHead->setAccessibleName(QStringLiteral("対戦成績"));
    auto *closeH2h = named(new QPushButton(QStringLiteral("閉じる"), m_headToHeadPanel), QStringLiteral("cmdtaisentojiru"));
    connect(closeH2h, &QPushButton::clicked, this, [this] { m_rankings.closeHeadToHead(); });
    auto *h2hLayout = new QVBoxLayout(m_headToHeadPanel);
    h2hLayout->addWidget(m_headToHead);
    h2hLayout->addWidget(closeH2h, 0, Qt::AlignRight);

    auto *panels = new QHBoxLayout;
    panels->addWidget(m_profile, 1);
    panels->addWidget(m_headToHeadPanel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(m_searchPanel);
    layout->addLayout(panels);

    // Each signal repaints only its own part. busyChanged sets the hourglass cursor on the whole
    // window while the model waits.
    connect(&m_rankings, &Rankings::tableChanged, this, &RankingsView::showTable);
    connect(&m_rankings, &Rankings::titleChanged, this, [this] {
        m_title->setText(m_rankings.title());
        setWindowTitle(m_rankings.title());
    });
    connect(&m_rankings, &Rankings::searchChanged, this, [this] { m_searchPanel->setVisible(m_rankings.searchShown()); });
    connect(&m_rankings, &Rankings::profileChanged, this, [this] { m_profile->show(m_rankings.profilePanel()); });
    connect(&m_rankings, &Rankings::headToHeadChanged, this, [this] {
        m_headToHeadPanel->setVisible(m_rankings.headToHeadShown());
        m_headToHead->setPlainText(m_rankings.headToHeadText());
    });
    connect(&m_rankings, &Rankings::busyChanged, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    });

    // The signals report only later changes, so the starting state is set here. The search and
    // head-to-head panels start hidden.
    m_searchPanel->setVisible(false);
    m_headToHeadPanel->setVisible(false);
    m_profile->show(m_rankings.profilePanel());
    showTable();
}

void RankingsView::showTable()
{
    const QList<Rankings::Row> rows = m_rankings.pageRows();
    // The loop stops at the shorter of the two lists. Every cell is rewritten and recoloured, so
    // the previous page's text and highlight colours are replaced.
    for (int i = 0; i < rows.size() && i < m_name.size(); ++i) {
        m_rank[i]->setText(rows[i].rank);
        m_score[i]->setText(rows[i].score);
        m_name[i]->setText(rows[i].name);
        for (QLabel *l : {m_rank[i], m_score[i], m_name[i]})
            paint(l, rows[i].colour);
    }
}

bool RankingsView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // indexOf() gives -1 for anything that is not a name label. Those objects, and presses
        // other than the left button, pass on to QWidget.
        const int row = int(m_name.indexOf(static_cast<QLabel *>(watched)));
        if (row >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            nameClicked(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RankingsView::nameClicked(int row)
{
    // The model decides whether the row holds an entry; an empty row opens no menu.
    m_rankings.chooseRow(row);
    if (m_rankings.menuEntry() == 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuname"));
    QAction *h2h = menu.addAction(QStringLiteral("対戦成績"));
    QAction *profile = menu.addAction(QStringLiteral("自己紹介"));
    menu.addAction(QStringLiteral("閉じる"));
    // exec() blocks until a choice is made. Dismissing the menu and choosing "閉じる" both end in
    // menuClose().
    QAction *chosen = menu.exec(QCursor::pos());
    if (chosen == h2h)
        m_rankings.menuHeadToHead();
    else if (chosen == profile)
        m_rankings.menuProfile();
    else
        m_rankings.menuClose();
}

void RankingsView::closeEvent(QCloseEvent *event)
{
    // The close box goes through back() like "戻る", and back() acts only once.
    m_rankings.back();
    event->accept();
}

} // namespace kobanza
