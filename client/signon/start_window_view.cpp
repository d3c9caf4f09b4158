/*
 * Builds the start window's widgets and keeps them in step with the StartWindow controller. The
 * constructor creates one framed panel per stage, wires every button, check box and link straight
 * to the matching controller method, and then listens for the controller's changed signal. Each
 * change runs refresh, which reads the controller's View struct and copies visibility, texts,
 * enabled states and the wait cursor onto the widgets. The view keeps no state of its own besides
 * the quitting flag. Showing the window calls activate, and closing it calls endClicked.
 */
#include "signon/start_window_view.h"

#include "signon/start_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kobanza {

namespace {
// Makes a label that looks like a hyperlink and runs action when the link is used by mouse or
// keyboard; the href is only a placeholder and is never followed.
QLabel *linkLabel(QWidget *parent, const QString &name, const QString &text, const std::function<void()> &action)
{
    // The text is HTML-escaped before it goes into the anchor, so characters such as < or & in a
    // caption show as written instead of being read as markup.
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // action is captured by value because callers pass a temporary lambda, which would be gone by
    // the time the link is activated.
    QObject::connect(l, &QLabel::linkActivated, l, [action](const QString &) { action(); });
    return l;
}
} // namespace

StartWindowView::StartWindowView(StartWindow &c, QWidget *parent)
    : QMainWindow(parent)
    , m_controller(c)
{
    setObjectName(QStringLiteral("frmkaisi"));
    setWindowTitle(StartWindow::kTitle);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    // This must come before any panel() call, since panel() parents each frame to centralWidget().
    setCentralWidget(central);

    auto *title = label(central, QStringLiteral("lbltitle"), StartWindow::kTitleLabel);
    QFont big = title->font();
    // The title is twice the default point size times the layout's fontFactor: a 9-point default
    // with a factor of 1.0 gives 18 points.
    big.setPointSizeF(big.pointSizeF() * 2.0 * c.layout().fontFactor);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_version = label(central, QStringLiteral("lblversion"), StartWindow::kVersionLabel);
    m_version->setAlignment(Qt::AlignRight);
    layout->addWidget(m_version);

    // Start controls.
    m_start = panel(QStringLiteral("frmstart"));
    {
        auto *g = new QGridLayout(m_start);
        auto *start = button(m_start, QStringLiteral("cmdkaisi"), QStringLiteral("開  始"));
        auto *end = button(m_start, QStringLiteral("cmdend"), QStringLiteral("終  了"));
        auto *settings = button(m_start, QStringLiteral("cmdsettei"), QStringLiteral("設　　定"));
        auto *editor = button(m_start, QStringLiteral("cmdkifsak"), QStringLiteral("石ならべ"));
        auto *records = button(m_start, QStringLiteral("cmdkifkentou"), QStringLiteral("棋譜検討"));
        g->addWidget(start, 0, 0);
        g->addWidget(end, 0, 1);
        g->addWidget(settings, 1, 0);
        g->addWidget(editor, 1, 1);
        g->addWidget(records, 1, 2);
        g->addWidget(linkLabel(m_start, QStringLiteral("lbltensak"), QStringLiteral("ﾏﾆｭｱﾙのﾀﾞｳﾝﾛｰﾄﾞ"), [&c] { c.manualClicked(); }), 2, 0);
        g->addWidget(linkLabel(m_start, QStringLiteral("lblsoftoperation"), QStringLiteral("ｿﾌﾄ使用上の注意"), [&c] { c.softOperationClicked(); }), 2, 1);
        connect(start, &QPushButton::clicked, this, [&c] { c.startClicked(); });
        connect(end, &QPushButton::clicked, this, [&c] { c.endClicked(); });
        // Only settings and records are kept as members, because refresh enables or disables them
        // by the View's settingsBuilt and recordsBuilt flags.
        m_settings = settings;
        m_records = records;
        connect(settings, &QPushButton::clicked, this, [&c] { c.settingsClicked(); });
        connect(editor, &QPushButton::clicked, this, [&c] { c.editorClicked(); });
        connect(records, &QPushButton::clicked, this, [&c] { c.recordsClicked(); });
    }
    layout->addWidget(m_start);

    // ID and password.
    m_idPanel = panel(QStringLiteral("frmidentry"));
    {
        auto *g = new QGridLayout(m_idPanel);
        m_idText = label(m_idPanel, QStringLiteral("lblidentry"), QString());
        m_idText->setWordWrap(true);
        m_idBox = new QLineEdit(m_idPanel);
        m_idBox->setObjectName(QStringLiteral("txtuserid"));
        // The ID takes up to 8 characters and the password up to 64; the line edits cut off longer
        // input before the controller sees it.
        m_idBox->setMaxLength(8);
        m_passwordBox = new QLineEdit(m_idPanel);
        m_passwordBox->setObjectName(QStringLiteral("txtpassword"));
        m_passwordBox->setEchoMode(QLineEdit::Password);
        m_passwordBox->setMaxLength(64);
        auto *send = button(m_idPanel, QStringLiteral("cmdsousin"), QStringLiteral("送信"));
        auto *back = button(m_idPanel, QStringLiteral("cmdidentrymodoru"), QStringLiteral("戻る"));
        g->addWidget(m_idText, 0, 0, 1, 3);
        g->addWidget(label(m_idPanel, QStringLiteral("lbluserid"), QStringLiteral("ユーザＩＤ")), 1, 0);
        g->addWidget(m_idBox, 1, 1);
        g->addWidget(label(m_idPanel, QStringLiteral("lblpassword"), QStringLiteral("パスワード")), 2, 0);
        g->addWidget(m_passwordBox, 2, 1);
        g->addWidget(send, 3, 1);
        g->addWidget(back, 3, 2);
        // The password is read and the box cleared before the controller is called, so it does not
        // stay in the widget whatever the controller does next; the ID box keeps its text.
        connect(send, &QPushButton::clicked, this, [this] {
            const QString password = m_passwordBox->text();
            m_passwordBox->clear();
            m_controller.sendClicked(m_idBox->text(), password);
        });
        connect(back, &QPushButton::clicked, this, [&c] { c.idBackClicked(); });
    }
    layout->addWidget(m_idPanel);

    // Beginner's guide.
    m_guide = panel(QStringLiteral("frmsetumei"));
    {
        auto *v = new QVBoxLayout(m_guide);
        m_guideText = label(m_guide, QStringLiteral("lblsetumei"), QString());
        m_guideText->setWordWrap(true);
        auto *check = new QCheckBox(QStringLiteral("次回以降この表示は出さない"), m_guide);
        check->setObjectName(QStringLiteral("chkhyouji"));
        auto *close = button(m_guide, QStringLiteral("cmdsetumeitojiru"), QStringLiteral("閉じる"));
        v->addWidget(m_guideText);
        v->addWidget(check);
        v->addWidget(close);
        // This check box uses toggled, which also fires on programmatic changes; refresh never
        // sets this box, so only the member's clicks reach guideSeenToggled.
        connect(check, &QCheckBox::toggled, this, [&c](bool on) { c.guideSeenToggled(on); });
        connect(close, &QPushButton::clicked, this, [&c] { c.guideCloseClicked(); });
    }
    layout->addWidget(m_guide);

    // Urgent notice.
    m_urgent = panel(QStringLiteral("frmkyuukoku"));
    {
        auto *v = new QVBoxLayout(m_urgent);
        m_urgentHeading = label(m_urgent, QStringLiteral("lblkyuukoku"), QStringLiteral("急告！"));
        QFont f = m_urgentHeading->font();
        f.setPointSizeF(f.pointSizeF() * 1.6);
        f.setBold(true);
        m_urgentHeading->setFont(f);
        m_urgentHeading->setStyleSheet(QStringLiteral("color: rgb(200,0,0)"));
        m_urgentText = label(m_urgent, QStringLiteral("lblkyuukokutext"), QString());
        m_urgentText->setWordWrap(true);
        m_urgentCheck = new QCheckBox(QStringLiteral("次回以降この表示を出さない。"), m_urgent);
        m_urgentCheck->setObjectName(QStringLiteral("chkkyuukoku"));
        auto *ok = button(m_urgent, QStringLiteral("cmdkyuukokuok"), QStringLiteral("ＯＫ"));
        v->addWidget(m_urgentHeading);
        v->addWidget(m_urgentText);
        v->addWidget(m_urgentCheck);
        v->addWidget(ok);
        // clicked rather than toggled: refresh sets this box from urgentSuppressed on every
        // change, and clicked fires only on a user's action, so that setChecked does not call back
        // into the controller.
        connect(m_urgentCheck, &QCheckBox::clicked, this, [&c](bool on) { c.urgentSuppressToggled(on); });
        connect(ok, &QPushButton::clicked, this, [&c] { c.urgentOkClicked(); });
    }
    layout->addWidget(m_urgent);

    // Notices.
    m_notices = panel(QStringLiteral("frmosirase"));
    {
        auto *v = new QVBoxLayout(m_notices);
        m_noticeBox = new QTextEdit(m_notices);
        m_noticeBox->setObjectName(QStringLiteral("txtosirase"));
        m_noticeBox->setReadOnly(true);
        auto *row = new QHBoxLayout;
        auto *next = button(m_notices, QStringLiteral("cmdtaikyoku"), QStringLiteral("次  へ"));
        auto *end = button(m_notices, QStringLiteral("cmdsetudan"), QStringLiteral("終  了"));
        row->addStretch();
        row->addWidget(next);
        row->addWidget(end);
        v->addWidget(m_noticeBox);
        v->addLayout(row);
        connect(next, &QPushButton::clicked, this, [&c] { c.nextClicked(); });
        connect(end, &QPushButton::clicked, this, [&c] { c.noticesEndClicked(); });
    }
    // Stretch factor 1 gives the notices panel the spare height while it shows.
    layout->addWidget(m_notices, 1);

    // Room choice.
    m_rooms = panel(QStringLiteral("frmroom"));
    {
        auto *g = new QGridLayout(m_rooms);
        int row = 0;
        // The room buttons keep the controller itself, never a capture of
        // this constructor's frame.
        StartWindow *controller = &m_controller;
        // Adds one room row: a button of at least 180×56 in column 0 and its word-wrapped
        // description in column 1, then moves row down. The label's name is the button's with
        // "cmd" replaced by "lbl", so cmdranking gives lblranking. The button and label come back
        // as a pair so callers can keep the ones refresh rewrites.
        auto addRoom = [&](const QString &name, const QString &caption, const QString &text, void (StartWindow::*slot)()) {
            auto *b = button(m_rooms, name, caption);
            b->setMinimumSize(180, 56);
            auto *l = label(m_rooms, QStringLiteral("lbl") + name.mid(3), text);
            l->setWordWrap(true);
            g->addWidget(b, row, 0);
            g->addWidget(l, row, 1);
            ++row;
            // slot is a member-function pointer, so the same lambda shape serves every room
            // button.
            connect(b, &QPushButton::clicked, this, [controller, slot] { (controller->*slot)(); });
            return std::pair{b, l};
        };
        addRoom(QStringLiteral("cmdranking"), QStringLiteral("ﾗﾝｷﾝｸﾞ対局室"), StartWindow::rankingDescription(), &StartWindow::rankingClicked);
        addRoom(QStringLiteral("cmdippan"), QStringLiteral("一般対局室"), StartWindow::generalDescription(), &StartWindow::generalClicked);
        // The tournament caption starts empty; refresh fills both caption and description from the
        // View.
        std::tie(m_tournament, m_tournamentText) = addRoom(QStringLiteral("cmdtaikai"), QStringLiteral("大会対局室"), QString(), &StartWindow::tournamentClicked);
        std::tie(m_club, m_clubText) = addRoom(QStringLiteral("cmddoukoukai"), StartWindow::defaultClubCaption(), StartWindow::defaultClubDescription(), &StartWindow::clubClicked);
        m_chatRoom = addRoom(QStringLiteral("cmdchatroom"), QStringLiteral("談話室"), StartWindow::chatDescription(),
                             &StartWindow::chatClicked).first;
        // The room panel's end button goes in the row after the last room, right-aligned in the
        // description column.
        auto *end = button(m_rooms, QStringLiteral("cmdrsetudan"), QStringLiteral("終  了"));
        g->addWidget(end, row, 1, Qt::AlignRight);
        g->setColumnStretch(1, 1);
        connect(end, &QPushButton::clicked, this, [&c] { c.roomEndClicked(); });
    }
    layout->addWidget(m_rooms);

    // Upgrade download.
    m_download = panel(QStringLiteral("frmdownload"));
    {
        auto *v = new QVBoxLayout(m_download);
        m_downloadText = label(m_download, QStringLiteral("lbldownload"), QString());
        m_downloadText->setWordWrap(true);
        m_progress = new QProgressBar(m_download);
        m_progress->setObjectName(QStringLiteral("prgdownload"));
        // The range 0–100 matches View::downloadPercent.
        m_progress->setRange(0, 100);
        v->addWidget(m_downloadText);
        v->addWidget(m_progress);
    }
    layout->addWidget(m_download);
    // The trailing stretch keeps the visible panels packed at the top when none of them takes the
    // spare height.
    layout->addStretch();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("stbjoutai"));
    // Stretch 1 lets the status label fill the width of the status bar.
    statusBar()->addWidget(m_status, 1);

    // Every changed signal redraws the whole window; the refresh call below draws the starting
    // state before any signal arrives.
    connect(&c, &StartWindow::changed, this, &StartWindowView::refresh);
    resize(1000, 720);
    refresh();
}

QWidget *StartWindowView::panel(const QString &name)
{
    auto *w = new QFrame(centralWidget());
    w->setObjectName(name);
    w->setFrameShape(QFrame::StyledPanel);
    return w;
}

QPushButton *StartWindowView::button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel *StartWindowView::label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

void StartWindowView::refresh()
{
    // Every field is copied on each call rather than tracking what changed; only the notice box is
    // guarded against a needless reset.
    const StartWindow::View &v = m_controller.view();
    m_start->setVisible(v.startControls);
    m_idPanel->setVisible(v.idPanel);
    m_idText->setText(v.idPanelText);
    m_notices->setVisible(v.noticesPanel);
    // Compared first because setPlainText replaces the whole document, which would lose the
    // member's scroll position and selection on every unrelated refresh.
    if (m_noticeBox->toPlainText() != v.noticesText)
        m_noticeBox->setPlainText(v.noticesText);
    m_urgent->setVisible(v.urgentPanel);
    // The controller blinks the heading by flipping urgentHeading; when false the label is emptied
    // rather than hidden, so the panel's layout does not jump.
    m_urgentHeading->setText(v.urgentHeading ? QStringLiteral("急告！") : QString());
    m_urgentText->setText(v.urgentText);
    m_urgentCheck->setChecked(v.urgentSuppressed);
    m_guide->setVisible(v.guidePanel);
    m_guideText->setText(v.guideText);
    m_rooms->setVisible(v.roomPanel);
    m_tournament->setText(v.tournamentCaption);
    m_tournamentText->setText(v.tournamentDescription);
    m_club->setText(v.clubCaption);
    m_clubText->setText(v.clubDescription);
    // A button whose window is not built is disabled and gets kNotBuiltYet as its tooltip; a built
    // one gets an empty tooltip, which removes any earlier one.
    for (const auto &[button, built] : {std::pair{m_settings, v.settingsBuilt}, std::pair{m_records, v.recordsBuilt},
                                        std::pair{m_chatRoom, v.chatRoomBuilt}}) {
        button->setEnabled(built);
        button->setToolTip(built ? QString() : StartWindow::kNotBuiltYet);
    }
    m_download->setVisible(v.downloadPanel);
    m_downloadText->setText(v.downloadText);
    m_progress->setValue(v.downloadPercent);
    m_status->setText(v.statusText);
    // The wait cursor covers the whole main window while a request runs.
    if (v.busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // Focus goes to the ID box on each refresh while focusIdBox stays set.
    if (v.focusIdBox)
        m_idBox->setFocus();
}

// Calls activate after the base handling each time the program itself shows the window.
void StartWindowView::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) // not when only restored from the task bar
        m_controller.activate();
}

void StartWindowView::closeEvent(QCloseEvent *event)
{
    // Closing the start window by the user ends the program.
    if (!m_quitting) {
        // Set before endClicked so that only the first close calls the controller; any later close
        // event is just accepted.
        m_quitting = true;
        m_controller.endClicked();
    }
    // The event is accepted in every case, so the window always closes.
    event->accept();
}

} // namespace kobanza
