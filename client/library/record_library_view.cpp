/*
 * Builds the record library's window and mirrors the controller into it. The constructor builds
 * the source panel, the list panel and the "棋譜選択" menu, and wires each button and menu item to one
 * controller call. The view keeps no state of its own. Whenever the controller emits changed, sync
 * reads visibility, lines, selection and menu flags back from it. A replay request opens a review
 * window, and dropped local files are handed to the controller as SGF files.
 */
#include "library/record_library_view.h"

#include "library/record_library.h"
#include "review/record_review.h"
#include "review/record_review_view.h"

#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// Every widget gets an object name so that it can be found by name, for example in tests.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QAction *item(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}
} // namespace

RecordLibraryView::RecordLibraryView(RecordLibrary &c, QWidget *parent) : QMainWindow(parent), m_controller(c)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(RecordLibrary::kTitle);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);

    // The sources.
    m_sources = new QWidget(central);
    m_sources->setObjectName(QStringLiteral("pickifsel"));
    {
        auto *outer = new QVBoxLayout(m_sources);
        auto *g = new QGridLayout;
        g->setSpacing(16);
        outer->addStretch();
        auto *centred = new QHBoxLayout;
        centred->addStretch();
        centred->addLayout(g);
        centred->addStretch();
        outer->addLayout(centred);
        outer->addStretch();
        const struct {
            const char *name;
            QString text;
            RecordSource source;
        } sources[] = {{"cmdutikif", QStringLiteral("対戦棋譜"), RecordSource::Own},
            {"cmdkankif", QStringLiteral("観戦棋譜"), RecordSource::Watched},
            {"cmdsakkif", QStringLiteral("作成棋譜"), RecordSource::Created},
            {"cmdtaikaikif", QStringLiteral("大会棋譜"), RecordSource::Tournament},
            {"cmdextkif", QStringLiteral("HD保存棋譜"), RecordSource::HardDisk},
            {"cmdfmkif", QStringLiteral("FM保存棋譜"), RecordSource::Removable}};
        // Six sources fill a three-column grid by index: index 4 (HD保存棋譜) lands at row 1, column
        // 1. Row 2 holds SGF at column 0 and 終了 at column 2.
        int i = 0;
        for (const auto &s : sources) {
            auto *b = button(m_sources, s.name, s.text);
            b->setMinimumSize(180, 48);
            // The source is captured by value, because the array is gone once the constructor
            // returns.
            connect(b, &QPushButton::clicked, this, [&c, source = s.source] { c.sourceClicked(source); });
            g->addWidget(b, i / 3, i % 3);
            ++i;
        }
        // A game record of any other program.
        auto *sgf = button(m_sources, "cmdsgfkif", QStringLiteral("SGFファイル"));
        sgf->setMinimumSize(180, 48);
        connect(sgf, &QPushButton::clicked, this, [&c] { c.sgfClicked(); });
        g->addWidget(sgf, 2, 0);
        auto *end = button(m_sources, "cmdend", QStringLiteral("終了"));
        end->setMinimumSize(180, 48);
        connect(end, &QPushButton::clicked, this, [&c] { c.endClicked(); });
        g->addWidget(end, 2, 2);
    }
    layout->addWidget(m_sources, 1);

    // The list with its buttons and search boxes.
    m_listPanel = new QWidget(central);
    m_listPanel->setObjectName(QStringLiteral("piclist"));
    {
        auto *v = new QVBoxLayout(m_listPanel);
        v->setContentsMargins(0, 0, 0, 0);
        auto *row = new QHBoxLayout;
        m_previous = button(m_listPanel, "cmdzensenkyoku", QStringLiteral("前千局"));
        m_deleteAll = button(m_listPanel, "cmdzensakujo", QStringLiteral("全削除"));
        auto *sort = button(m_listPanel, "cmdsort", QStringLiteral("並べ替え"));
        m_sort = sort;
        auto *back = button(m_listPanel, "cmdmodoru", QStringLiteral("戻る"));
        auto *sortMenu = new QMenu(sort);
        sortMenu->setObjectName(QStringLiteral("mnusort"));
        const struct {
            const char *name;
            QString text;
            RecordSort sort;
        } sorts[] = {{"mnusortnew", QStringLiteral("新しい順"), RecordSort::Newest},
            {"mnusortdate", QStringLiteral("日付順"), RecordSort::Date},
            {"mnusortaite", QStringLiteral("相手順"), RecordSort::Opponent},
            {"mnusortkekka", QStringLiteral("勝敗順"), RecordSort::Result}};
        for (const auto &s : sorts)
            connect(item(sortMenu, s.name, s.text), &QAction::triggered, this,
                [&c, order = s.sort] { c.sortChosen(order); });
        sort->setMenu(sortMenu);
        connect(m_previous, &QPushButton::clicked, this, [&c] { c.previousThousandClicked(); });
        connect(m_deleteAll, &QPushButton::clicked, this, [&c] { c.deleteAllClicked(); });
        connect(back, &QPushButton::clicked, this, [&c] { c.backClicked(); });
        row->addWidget(m_previous);
        row->addWidget(m_deleteAll);
        row->addWidget(sort);
        row->addStretch();
        row->addWidget(back);
        v->addLayout(row);

        m_search = new QWidget(m_listPanel);
        m_search->setObjectName(QStringLiteral("picsearch"));
        auto *search = new QHBoxLayout(m_search);
        search->setContentsMargins(0, 0, 0, 0);
        auto labelled = [&](const QString &text, QWidget *w) {
            auto *l = new QLabel(text, m_search);
            l->setBuddy(w);
            w->setAccessibleName(text);
            search->addWidget(l);
            search->addWidget(w);
        };
        m_opponent = new QLineEdit(m_search);
        m_opponent->setObjectName(QStringLiteral("txtaite"));
        labelled(QStringLiteral("相手"), m_opponent);
        m_date = new QLineEdit(m_search);
        m_date->setObjectName(QStringLiteral("txthiduke"));
        m_date->setPlaceholderText(QStringLiteral("2004年3月"));
        labelled(QStringLiteral("日付"), m_date);
        m_mark = new QComboBox(m_search);
        m_mark->setObjectName(QStringLiteral("cmbkekka"));
        m_mark->addItems({QStringLiteral("全部"), QStringLiteral("○"), QStringLiteral("×")});
        labelled(QStringLiteral("勝敗"), m_mark);
        auto *find = button(m_search, "cmdkensaku", QStringLiteral("検索"));
        connect(find, &QPushButton::clicked, this, [this] {
            RecordQuery q;
            q.opponent = m_opponent->text();
            q.date = m_date->text();
            // Index 0 (全部) sends an empty mark; otherwise the chosen ○ or × text is sent.
            q.mark = m_mark->currentIndex() == 0 ? QString() : m_mark->currentText();
            m_controller.searchRequested(q);
        });
        search->addWidget(find);
        search->addStretch();
        v->addWidget(m_search);

        m_list = new QListWidget(m_listPanel);
        m_list->setObjectName(QStringLiteral("lstkif"));
        m_list->setAccessibleName(QStringLiteral("棋譜一覧"));
        // Several lines can be picked with Shift or Ctrl. Only itemClicked reports the selection,
        // so a selection made with the keyboard alone reaches the controller only on the next
        // click.
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        connect(m_list, &QListWidget::itemClicked, this, [this] {
            QList<int> rows;
            for (const QModelIndex &i : m_list->selectionModel()->selectedRows())
                rows.append(i.row());
            // The rows are sorted ascending, so the controller's first selected row is the topmost
            // line, which 表示 and 対戦棋譜 act on.
            std::sort(rows.begin(), rows.end());
            m_controller.linesSelected(rows);
        });
        v->addWidget(m_list, 1);
    }
    layout->addWidget(m_listPanel, 1);

    // "棋譜選択" on the selected lines.
    m_menu = new QMenu(QStringLiteral("棋譜選択"), this);
    m_menu->setObjectName(QStringLiteral("mnukifsel"));
    m_show = item(m_menu, "mnuhyouji", QStringLiteral("表示"));
    m_delete = item(m_menu, "mnusakujo", QStringLiteral("削除"));
    m_mail = item(m_menu, "mnumail", QStringLiteral("メール"));
    m_toRemovable = item(m_menu, "mnufmhozon", QStringLiteral("FMに保存"));
    m_toHardDisk = item(m_menu, "mnuhdhozon", QStringLiteral("HDに保存"));
    m_opponentSearch = item(m_menu, "mnutaisenkif", QStringLiteral("対戦棋譜"));
    QAction *close = item(m_menu, "mnutojiru", QStringLiteral("閉じる"));
    connect(m_show, &QAction::triggered, this, [&c] { c.showChosen(); });
    connect(m_delete, &QAction::triggered, this, [&c] { c.deleteChosen(); });
    connect(m_mail, &QAction::triggered, this, [&c] { c.mailChosen(); });
    connect(m_toRemovable, &QAction::triggered, this, [&c] { c.copyToRemovableChosen(); });
    connect(m_toHardDisk, &QAction::triggered, this, [&c] { c.copyToHardDiskChosen(); });
    connect(m_opponentSearch, &QAction::triggered, this, [&c] { c.opponentChosen(); });
    connect(close, &QAction::triggered, this, [&c] { c.menuClosed(); });
    // A menu closed without a choice: the choice, when there is one,
    // arrives after the menu hides.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_controller.menuVisible())
                m_controller.menuClosed();
        });
    });

    connect(&c, &RecordLibrary::changed, this, &RecordLibraryView::sync);
    connect(&c, &RecordLibrary::replayRequested, this, &RecordLibraryView::openReplay);
    setAcceptDrops(true);
    sync();
}

// Pulls every piece of visible state from the controller. It runs once at construction and after
// each changed signal.
void RecordLibraryView::sync()
{
    const RecordLibrary &c = m_controller;
    m_sources->setVisible(c.selectionPanelVisible());
    m_listPanel->setVisible(!c.selectionPanelVisible());
    m_previous->setVisible(c.previousThousandVisible());
    m_deleteAll->setVisible(c.deleteAllAvailable());
    m_sort->setVisible(c.searchAvailable());
    m_search->setVisible(c.searchAvailable());
    const QStringList lines = c.lines();
    QStringList now;
    for (int i = 0; i < m_list->count(); ++i)
        now.append(m_list->item(i)->text());
    // The list is rebuilt only when its texts differ. Rebuilding an unchanged list would throw
    // away the selection the user just made.
    if (now != lines) {
        m_list->clear();
        m_list->addItems(lines);
    }
    if (c.selectedRows().isEmpty())
        m_list->clearSelection();
    const RecordLibrary::Menu &m = c.menu();
    // 削除 follows the same test as deleteChosen: shown while the flag is set, or whenever the
    // club's list is shown.
    m_delete->setVisible(m.remove || c.source() == RecordSource::Tournament);
    m_mail->setVisible(m.mail);
    m_toRemovable->setVisible(m.toRemovable);
    m_toHardDisk->setVisible(m.toHardDisk);
    m_opponentSearch->setVisible(m.opponent);
    // The menu pops up at the mouse pointer when the controller wants it and it is not yet open,
    // and is hidden when the controller has closed it.
    if (c.menuVisible() && !m_menu->isVisible())
        m_menu->popup(QCursor::pos());
    else if (!c.menuVisible() && m_menu->isVisible())
        m_menu->hide();
}

void RecordLibraryView::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted here; whether a file can be read is decided only on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void RecordLibraryView::dropEvent(QDropEvent *event)
{
    // Each local file among the dropped URLs is opened in turn, so several files open several
    // reviews. URLs that are not local files are skipped.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_controller.openSgfFile(url.toLocalFile());
    event->acceptProposedAction();
}

void RecordLibraryView::openReplay(const RecordReplaySetup &setup)
{
    // The review is parented to its window, and the window deletes itself on close, so closing the
    // review window frees both.
    auto *review = new RecordReview(m_controller.reviewPorts(), setup);
    auto *view = new RecordReviewView(*review, m_controller.appearance(), this);
    review->setParent(view);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->resize(900, 640);
    view->show();
}

} // namespace kobanza
