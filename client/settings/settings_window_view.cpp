/*
 * Builds the settings window's widgets and keeps them in step with a SettingsWindow controller.
 * The constructor creates every group, wires each widget's user signal to one controller call,
 * then connects the controller's changed signal to update(). update() reads the controller's View
 * and writes it back into the widgets through the show* helpers, with m_updating raised so that
 * echoed signals are not sent back. Closing goes through closeEvent, which asks the controller
 * whether the window may be left.
 */
#include "settings/settings_window_view.h"

#include "board/board_renderer.h"
#include "board/window_background.h"
#include "board/go_board.h"
#include "settings/settings_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kobanza {

namespace {
using Address = SettingsWindow::Address;
using Target = SettingsWindow::Target;
using Stones = SettingsWindow::Stones;

// Gives a widget its object name and, when one is passed, an accessible name; an empty accessible
// string leaves the accessible name unset. The same pointer is returned so creation, naming and
// assignment fit in one expression.
template <typename W>
W *named(W *w, const char *name, const QString &accessible = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
    return w;
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    return named(new QPushButton(caption, parent), name);
}

// A raised, self-filling panel frame; the address box, colour editor, pattern chooser, adjourned
// list and phrase panel all use it.
QFrame *panel(const char *name, QWidget *parent)
{
    auto *f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    return f;
}

QColor toColor(const Rgb &c) { return QColor(c.r, c.g, c.b); }

// Writes the check state only when it differs, so update() leaves buttons that already match
// alone.
void setChecked(QAbstractButton *b, bool on)
{
    if (b->isChecked() != on)
        b->setChecked(on);
}

// Only replaces text that differs. QLineEdit::setText moves the cursor to the end, so rewriting
// unchanged text on every update would disturb typing. setText never emits textEdited, so it
// cannot loop back to the controller.
void setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

// A patch of plain colour.
QPixmap colourPatch(const Rgb &c, QSize size)
{
    QPixmap p(size);
    p.fill(toColor(c));
    return p;
}

// Pattern 0 means no pattern and gives a plain patch of the colour. Any other number is tiled with
// BackgroundPicture, and the colour is then unused. The fillRect covers the whole pixmap, so its
// uninitialised pixels never show.
QPixmap backgroundPreview(int pattern, const Rgb &colour, QSize size)
{
    if (pattern == 0)
        return colourPatch(colour, size);
    QPixmap p(size);
    QPainter painter(&p);
    painter.fillRect(p.rect(), QBrush(BackgroundPicture(pattern)));
    return p;
}

// Pattern 2 gives Wood2; every other number, 1 included, gives Wood1.
QPixmap boardPatternPreview(int pattern, QSize size)
{
    return QPixmap::fromImage(BoardSurfacePicture(
        size, pattern == 2 ? BoardAppearance::Pattern::Wood2 : BoardAppearance::Pattern::Wood1));
}
} // namespace

// Each group below follows the same scheme: create the widgets, lay them out, then connect their
// user-only signals (textEdited, clicked, activated) to the controller. The controller then owns
// the state and reports back through changed.
SettingsWindowView::SettingsWindowView(SettingsWindow &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmsettei"));
    setWindowTitle(SettingsWindow::kTitle);

    // --- account data ---
    auto *account = named(new QGroupBox(QStringLiteral("会員情報"), this), "fraaccount");
    auto *accountForm = new QFormLayout(account);
    m_id = named(new QLineEdit(account), "txtid", QStringLiteral("ユーザＩＤ"));
    m_id->setMaxLength(8);
    m_password = named(new QLineEdit(account), "txtpw", QStringLiteral("パスワード"));
    m_password->setEchoMode(QLineEdit::Password);
    m_name = named(new QLineEdit(account), "txtname", QStringLiteral("ハンドル名"));
    m_name->setReadOnly(true);
    m_grade = named(new QLineEdit(account), "txtdan", QStringLiteral("段　級　位"));
    m_grade->setReadOnly(true);
    m_gradeEntry = named(new QComboBox(account), "cmbdanentry", QStringLiteral("段　級　位"));
    m_gradeEntry->addItems(SettingsWindow::gradeChoices());
    // Starts with nothing chosen; update() at the end of the constructor selects the controller's
    // grade choice.
    m_gradeEntry->setCurrentIndex(-1);
    auto *gradeRow = new QHBoxLayout;
    gradeRow->addWidget(m_grade);
    gradeRow->addWidget(m_gradeEntry);
    m_drive = named(new QLineEdit(account), "txtfdd", QStringLiteral("外部ﾒﾓﾘｰ"));
    m_drive->setMaxLength(3);
    accountForm->addRow(QStringLiteral("ユーザＩＤ"), m_id);
    accountForm->addRow(QStringLiteral("パスワード"), m_password);
    accountForm->addRow(QStringLiteral("ハンドル名"), m_name);
    accountForm->addRow(QStringLiteral("段　級　位"), gradeRow);
    accountForm->addRow(QStringLiteral("外部ﾒﾓﾘｰ"), m_drive);
    connect(m_id, &QLineEdit::textEdited, this, [this](const QString &t) { m_settings.setUserId(t); });
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString &t) { m_settings.setPassword(t); });
    connect(m_drive, &QLineEdit::textEdited, this, [this](const QString &t) { m_settings.setExternalDrive(t); });
    // activated fires only on a user choice, not on setCurrentIndex from showIdentity, so showing
    // the grade never re-chooses it.
    connect(m_gradeEntry, &QComboBox::activated, this, [this](int i) { m_settings.chooseGrade(i); });

    // --- support settings and the address box ---
    auto *support = named(new QGroupBox(QStringLiteral("その他"), this), "frasonota");
    auto *supportLayout = new QGridLayout(support);
    m_chatRefusal = named(new QCheckBox(QStringLiteral("会話拒否"), support), "chkchatkyohi");
    m_guide = named(new QCheckBox(QStringLiteral("説明表示"), support), "chksetumei");
    m_urgent = named(new QCheckBox(QStringLiteral("急告表示"), support), "chkchghonsoft");
    m_roomKey = named(new QCheckBox(QStringLiteral("ルームキー"), support), "chkroom");
    m_managementServer = named(new QCheckBox(QStringLiteral("管理ｻｰﾊﾞｰ変更"), support), "chkkurl");
    m_gameServer = named(new QCheckBox(QStringLiteral("対局ｻｰﾊﾞｰ変更"), support), "chkturl");
    supportLayout->addWidget(m_chatRefusal, 0, 0);
    supportLayout->addWidget(m_guide, 0, 1);
    supportLayout->addWidget(m_urgent, 0, 2);
    supportLayout->addWidget(m_roomKey, 1, 0);
    supportLayout->addWidget(m_managementServer, 1, 1);
    supportLayout->addWidget(m_gameServer, 1, 2);
    connect(m_chatRefusal, &QCheckBox::clicked, this, [this](bool on) { m_settings.setChatRefusal(on); });
    connect(m_guide, &QCheckBox::clicked, this, [this](bool on) { m_settings.setGuideAgain(on); });
    connect(m_urgent, &QCheckBox::clicked, this, [this](bool on) { m_settings.setUrgentAgain(on); });
    // All three address boxes call tickAddress with their own Address. The View holds a single
    // address, and showAddress ticks only the box matching it, so ticking one box unticks the
    // others. which is copied by an init-capture because structured bindings cannot be captured
    // directly before C++20.
    for (const auto &[box, which] : {std::pair{m_gameServer, Address::GameServer},
                                     std::pair{m_managementServer, Address::ManagementServer},
                                     std::pair{m_roomKey, Address::RoomKey}})
        connect(box, &QCheckBox::clicked, this, [this, which = which](bool on) { m_settings.tickAddress(which, on); });

    // Shared editor for whichever address is ticked; showAddress fills its label and text and
    // hides it when no address is chosen.
    m_addressBox = panel("fraurl", support);
    auto *addressLayout = new QHBoxLayout(m_addressBox);
    m_addressLabel = new QLabel(m_addressBox);
    m_address = named(new QLineEdit(m_addressBox), "txturl");
    m_portLabel = new QLabel(QStringLiteral("ポート番号"), m_addressBox);
    m_port = named(new QLineEdit(m_addressBox), "txtport", QStringLiteral("ポート番号"));
    // Five characters is enough for any port up to 65535.
    m_port->setMaxLength(5);
    m_port->setFixedWidth(70);
    auto *addressOk = button(QStringLiteral("ＯＫ"), "cmdurlok", m_addressBox);
    m_addressDelete = button(QStringLiteral("削除"), "cmdurlsakujo", m_addressBox);
    addressLayout->addWidget(m_addressLabel);
    addressLayout->addWidget(m_address, 1);
    addressLayout->addWidget(m_portLabel);
    addressLayout->addWidget(m_port);
    addressLayout->addWidget(addressOk);
    addressLayout->addWidget(m_addressDelete);
    supportLayout->addWidget(m_addressBox, 2, 0, 1, 3);
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString &t) { m_settings.setAddressText(t); });
    connect(m_port, &QLineEdit::textEdited, this, [this](const QString &t) { m_settings.setPortText(t); });
    connect(addressOk, &QPushButton::clicked, this, [this] { m_settings.addressOk(); });
    connect(m_addressDelete, &QPushButton::clicked, this, [this] { m_settings.addressDelete(); });

    // --- board and background ---
    auto *looks = named(new QGroupBox(QStringLiteral("碁盤・背景"), this), "fragoban");
    auto *looksLayout = new QGridLayout(looks);
    m_boardPattern = named(new QCheckBox(QStringLiteral("模様"), looks), "chkgmoyou", QStringLiteral("碁盤 模様"));
    m_boardColour = named(new QCheckBox(QStringLiteral("色"), looks), "chkgiro", QStringLiteral("碁盤 色"));
    m_backgroundPattern = named(new QCheckBox(QStringLiteral("模様"), looks), "chkhmoyou", QStringLiteral("背景 模様"));
    m_backgroundColour = named(new QCheckBox(QStringLiteral("色"), looks), "chkhiro", QStringLiteral("背景 色"));
    m_boardPreview = named(new QLabel(looks), "picgoban");
    m_backgroundPreview = named(new QLabel(looks), "pichaikei");
    m_backgroundPreview->setFixedSize(150, 150);
    m_backgroundPreview->setFrameShape(QFrame::Box);
    looksLayout->addWidget(new QLabel(QStringLiteral("碁盤"), looks), 0, 0);
    looksLayout->addWidget(m_boardPattern, 0, 1);
    looksLayout->addWidget(m_boardColour, 0, 2);
    looksLayout->addWidget(m_boardPreview, 1, 0, 1, 3);
    looksLayout->addWidget(new QLabel(QStringLiteral("背景"), looks), 0, 3);
    looksLayout->addWidget(m_backgroundPattern, 0, 4);
    looksLayout->addWidget(m_backgroundColour, 0, 5);
    looksLayout->addWidget(m_backgroundPreview, 1, 3, 1, 3, Qt::AlignTop);
    // Ticking a pattern or colour box only tells the controller which target and kind was asked
    // for. Whether the colour editor or the pattern chooser opens is decided by the View and shown
    // by update().
    connect(m_boardPattern, &QCheckBox::clicked, this, [this](bool on) { m_settings.tickPattern(Target::Board, on); });
    connect(m_boardColour, &QCheckBox::clicked, this, [this](bool on) { m_settings.tickColour(Target::Board, on); });
    connect(m_backgroundPattern, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.tickPattern(Target::Background, on); });
    connect(m_backgroundColour, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.tickColour(Target::Background, on); });

    // The colour editor: three bars with their numbers and a patch.
    m_colourEditor = panel("fracolor", looks);
    auto *colourLayout = new QGridLayout(m_colourEditor);
    m_colourCaption = new QLabel(m_colourEditor);
    colourLayout->addWidget(m_colourCaption, 0, 0, 1, 3);
    // These three arrays are indexed together by component. Index 0, 1 and 2 are red, green and
    // blue, which matches parts[] in showColourEditor and the index passed to setColourComponent.
    const char *barNames[] = {"hsbred", "hsbgreen", "hsbblue"};
    const char *numberNames[] = {"txtred", "txtgreen", "txtblue"};
    const QString barCaptions[] = {QStringLiteral("赤"), QStringLiteral("緑"), QStringLiteral("青")};
    for (int i = 0; i < 3; ++i) {
        m_bars[i] = named(new QScrollBar(Qt::Horizontal, m_colourEditor), barNames[i], barCaptions[i]);
        // 0–255 matches one Rgb component, so a bar value is passed on unchanged.
        m_bars[i]->setRange(0, 255);
        m_bars[i]->setMinimumWidth(200);
        m_numbers[i] = named(new QLineEdit(m_colourEditor), numberNames[i], barCaptions[i]);
        // The numbers only mirror the bars; edits happen on the bars.
        m_numbers[i]->setReadOnly(true);
        m_numbers[i]->setFixedWidth(48);
        colourLayout->addWidget(new QLabel(barCaptions[i], m_colourEditor), i + 1, 0);
        colourLayout->addWidget(m_bars[i], i + 1, 1);
        colourLayout->addWidget(m_numbers[i], i + 1, 2);
        // QScrollBar emits valueChanged for programmatic setValue too, and showColourEditor sets
        // every bar on each update. The m_updating guard drops those echoes. Without it, showing a
        // colour would write it back to the controller and could re-enter update().
        connect(m_bars[i], &QScrollBar::valueChanged, this, [this, i](int v) {
            if (!m_updating)
                m_settings.setColourComponent(i, v);
        });
    }
    m_colourPatch = named(new QLabel(m_colourEditor), "piccolor");
    m_colourPatch->setFixedSize(90, 90);
    m_colourPatch->setFrameShape(QFrame::Box);
    colourLayout->addWidget(m_colourPatch, 1, 3, 3, 1);
    auto *colourSave = button(QStringLiteral("保存"), "cmdcolorhozon", m_colourEditor);
    auto *colourBack = button(QStringLiteral("戻る"), "cmdcolormodoru", m_colourEditor);
    colourLayout->addWidget(colourSave, 4, 1, Qt::AlignRight);
    colourLayout->addWidget(colourBack, 4, 2, 1, 2);
    connect(colourSave, &QPushButton::clicked, this, [this] { m_settings.saveColour(); });
    connect(colourBack, &QPushButton::clicked, this, [this] { m_settings.colourBack(); });
    looksLayout->addWidget(m_colourEditor, 2, 0, 1, 6);

    // The pattern chooser: two pictures to click.
    m_patternChooser = panel("framoyou", looks);
    auto *patternLayout = new QGridLayout(m_patternChooser);
    m_patternCaption = new QLabel(m_patternChooser);
    patternLayout->addWidget(m_patternCaption, 0, 0, 1, 2);
    const char *patternNames[] = {"picmoyou1", "picmoyou2"};
    // Pattern buttons are numbered from 1 because 0 stands for a plain colour (see
    // backgroundPreview). Button i therefore chooses pattern i + 1, and showPatternChooser checks
    // it when chosenPattern equals i + 1.
    for (int i = 0; i < 2; ++i) {
        m_patterns[i] = named(new QPushButton(m_patternChooser), patternNames[i],
                              QStringLiteral("模様") + QString::number(i + 1));
        m_patterns[i]->setCheckable(true);
        // The 152×112 button leaves a 6-pixel margin around the 140×100 icon on each side.
        m_patterns[i]->setIconSize(QSize(140, 100));
        m_patterns[i]->setFixedSize(152, 112);
        patternLayout->addWidget(m_patterns[i], 1, i);
        connect(m_patterns[i], &QPushButton::clicked, this, [this, i] { m_settings.choosePattern(i + 1); });
    }
    auto *patternSave = button(QStringLiteral("保存"), "cmdmoyouhozon", m_patternChooser);
    auto *patternBack = button(QStringLiteral("戻る"), "cmdmoyoumodoru", m_patternChooser);
    patternLayout->addWidget(patternSave, 2, 0, Qt::AlignRight);
    patternLayout->addWidget(patternBack, 2, 1, Qt::AlignLeft);
    connect(patternSave, &QPushButton::clicked, this, [this] { m_settings.savePattern(); });
    connect(patternBack, &QPushButton::clicked, this, [this] { m_settings.patternBack(); });
    looksLayout->addWidget(m_patternChooser, 3, 0, 1, 6);

    // --- stones, size, records, clock, direction ---
    auto *play = named(new QGroupBox(QStringLiteral("対局"), this), "fratakyoku");
    auto *playLayout = new QFormLayout(play);
    // Packs widgets into one form-row widget with no margins and a trailing stretch, so the
    // buttons stay left-aligned.
    auto row = [play](std::initializer_list<QWidget *> widgets) {
        auto *w = new QWidget(play);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget *x : widgets)
            l->addWidget(x);
        l->addStretch(1);
        return w;
    };
    auto *stoneGroup = new QButtonGroup(this);
    const QString stoneCaptions[] = {QStringLiteral("標準"), QStringLiteral("蛤"), QStringLiteral("単色")};
    const char *stoneNames[] = {"optgoisinn", "optgoisirr", "optgoisicolor"};
    // Button i sends Stones(i), and update() checks m_stones[int(v.stones)]. The caption order
    // must therefore follow the Stones enum order, or the wrong button is sent and ticked.
    for (int i = 0; i < 3; ++i) {
        m_stones[i] = named(new QRadioButton(stoneCaptions[i], play), stoneNames[i]);
        stoneGroup->addButton(m_stones[i]);
        connect(m_stones[i], &QRadioButton::clicked, this, [this, i] { m_settings.setStones(Stones(i)); });
    }
    playLayout->addRow(QStringLiteral("碁石"), row({m_stones[0], m_stones[1], m_stones[2]}));
    m_sizeNormal = named(new QCheckBox(QStringLiteral("普通"), play), "chksizen", QStringLiteral("サイズ 普通"));
    m_sizeLarge = named(new QCheckBox(QStringLiteral("大"), play), "chksizel", QStringLiteral("サイズ 大"));
    playLayout->addRow(QStringLiteral("サイズ"), row({m_sizeNormal, m_sizeLarge}));
    // The size and record-format pairs are plain checkboxes, not exclusive buttons, so a click can
    // untick the box that was already ticked. Calling update() rewrites both boxes of the pair
    // from the controller, leaving exactly one ticked.
    connect(m_sizeNormal, &QCheckBox::clicked, this, [this] { m_settings.setLargeBoard(false); update(); });
    connect(m_sizeLarge, &QCheckBox::clicked, this, [this] { m_settings.setLargeBoard(true); update(); });
    m_kbf = named(new QCheckBox(QStringLiteral("Kobanza形式"), play), "chkdokuji");
    m_sgf = named(new QCheckBox(QStringLiteral("ＳＧＦ形式"), play), "chksgf");
    playLayout->addRow(QStringLiteral("棋譜形式"), row({m_kbf, m_sgf}));
    connect(m_kbf, &QCheckBox::clicked, this, [this] { m_settings.setSgfRecords(false); update(); });
    connect(m_sgf, &QCheckBox::clicked, this, [this] { m_settings.setSgfRecords(true); update(); });
    auto *clockGroup = new QButtonGroup(this);
    m_clockAuto = named(new QRadioButton(QStringLiteral("自動"), play), "optosijidou", QStringLiteral("時計押し 自動"));
    m_clockManual = named(new QRadioButton(QStringLiteral("手動"), play), "optosishudou", QStringLiteral("時計押し 手動"));
    clockGroup->addButton(m_clockAuto);
    clockGroup->addButton(m_clockManual);
    playLayout->addRow(QStringLiteral("時計押し"), row({m_clockAuto, m_clockManual}));
    connect(m_clockAuto, &QRadioButton::clicked, this, [this] { m_settings.setManualClock(false); });
    connect(m_clockManual, &QRadioButton::clicked, this, [this] { m_settings.setManualClock(true); update(); });
    auto *directionGroup = new QButtonGroup(this);
    m_opposite = named(new QRadioButton(QStringLiteral("逆方向"), play), "optgyakhoukou", QStringLiteral("碁盤方向 逆方向"));
    m_same = named(new QRadioButton(QStringLiteral("同方向"), play), "optdouhoukou", QStringLiteral("碁盤方向 同方向"));
    directionGroup->addButton(m_opposite);
    directionGroup->addButton(m_same);
    playLayout->addRow(QStringLiteral("碁盤方向"), row({m_opposite, m_same}));
    connect(m_opposite, &QRadioButton::clicked, this, [this] { m_settings.setSameDirection(false); });
    connect(m_same, &QRadioButton::clicked, this, [this] { m_settings.setSameDirection(true); update(); });

    // --- adjourned records, phrases, profile, back ---
    m_adjourned = button(QStringLiteral("打掛棋譜削除"), "cmdutikakesakujo", this);
    // The view filters this button's own events; eventFilter takes right presses before the button
    // sees them.
    m_adjourned->installEventFilter(this); // the right button clears a pending game
    auto *phrases = button(QStringLiteral("会話登録"), "cmdkaiwatouroku", this);
    auto *profile = button(QStringLiteral("自己紹介"), "cmdjikoshoukai", this);
    auto *back = button(QStringLiteral("戻  る"), "cmdmodoru", this);
    connect(m_adjourned, &QPushButton::clicked, this, [this] { m_settings.showAdjourned(); });
    connect(phrases, &QPushButton::clicked, this, [this] { m_settings.showPhrasePanel(); });
    connect(profile, &QPushButton::clicked, this, [this] { m_settings.openProfile(); });
    // close() runs closeEvent, so this button is held back the same way as the window's own close
    // control.
    connect(back, &QPushButton::clicked, this, [this] { close(); });

    m_adjournedBox = panel("frautikake", this);
    auto *adjournedLayout = new QVBoxLayout(m_adjournedBox);
    m_adjournedList = named(new QListWidget(m_adjournedBox), "lstutikake", QStringLiteral("打掛棋譜"));
    auto *adjournedDelete = button(QStringLiteral("削除"), "cmdutikakedel", m_adjournedBox);
    auto *adjournedOk = button(QStringLiteral("ＯＫ"), "cmdutikakeok", m_adjournedBox);
    auto *adjournedButtons = new QHBoxLayout;
    adjournedButtons->addStretch(1);
    adjournedButtons->addWidget(adjournedDelete);
    adjournedButtons->addWidget(adjournedOk);
    adjournedLayout->addWidget(m_adjournedList);
    adjournedLayout->addLayout(adjournedButtons);
    connect(adjournedDelete, &QPushButton::clicked, this,
            [this] { m_settings.deleteAdjourned(m_adjournedList->currentRow()); });
    connect(adjournedOk, &QPushButton::clicked, this, [this] { m_settings.closeAdjourned(); });

    m_phrasePanel = panel("frakaiwa", this);
    auto *phraseLayout = new QHBoxLayout(m_phrasePanel);
    const char *phraseNames[] = {"cmdtaikyokukaiwa", "cmdlobykaiwa", "cmdkansenkaiwa"};
    const PhraseRegistration::List lists[] = {PhraseRegistration::List::Game, PhraseRegistration::List::Lobby,
                                              PhraseRegistration::List::Watching};
    for (int i = 0; i < 3; ++i) {
        auto *b = button(PhraseRegistration::listCaption(lists[i]), phraseNames[i], m_phrasePanel);
        phraseLayout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, list = lists[i]] { m_settings.openPhrases(list); });
    }
    auto *phraseClose = button(QStringLiteral("閉じる"), "cmdkaiwatojiru", m_phrasePanel);
    phraseLayout->addWidget(phraseClose);
    connect(phraseClose, &QPushButton::clicked, this, [this] { m_settings.closePhrasePanel(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_adjourned);
    buttons->addWidget(phrases);
    buttons->addWidget(profile);
    buttons->addStretch(1);
    buttons->addWidget(back);

    // The left column holds account, play and the two pop-up panels; the right column holds board
    // looks and the other settings. Both columns get equal stretch.
    auto *left = new QVBoxLayout;
    left->addWidget(account);
    left->addWidget(play);
    left->addWidget(m_adjournedBox);
    left->addWidget(m_phrasePanel);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(looks);
    right->addWidget(support);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // Every change reported by the controller redraws the whole window. The direct update() call
    // fills the widgets before the first change arrives.
    connect(&m_settings, &SettingsWindow::changed, this, &SettingsWindowView::update);
    update();
}

// Rebuilds the window from the controller's View. m_updating stays true throughout, so signals
// caused by these writes (so far only the bars' valueChanged checks it) are not forwarded. The
// widget writes never emit the user-only signals the other widgets are wired to.
void SettingsWindowView::update()
{
    m_updating = true;
    const SettingsWindow::View &v = m_settings.view();
    showIdentity();
    showAddress();
    showAppearance();
    showColourEditor();
    showPatternChooser();
    // The stone buttons share an exclusive QButtonGroup, so checking one unchecks the other two.
    // The same holds for the clock and direction pairs.
    setChecked(m_stones[int(v.stones)], true);
    setChecked(m_sizeNormal, !v.largeBoard);
    setChecked(m_sizeLarge, v.largeBoard);
    setChecked(m_kbf, !v.sgfRecords);
    setChecked(m_sgf, v.sgfRecords);
    setChecked(v.manualClock ? m_clockManual : m_clockAuto, true);
    setChecked(v.sameDirection ? m_same : m_opposite, true);
    showAdjournedList();
    m_phrasePanel->setVisible(v.phrasePanel);
    // Applies the chosen background colour and pattern to this window itself, not just to its
    // preview.
    ApplyWindowBackground(this, WindowBackground{v.backgroundColour, v.backgroundPattern});
    m_updating = false;
}

void SettingsWindowView::showIdentity()
{
    const SettingsWindow::View &v = m_settings.view();
    setText(m_id, v.userId);
    setText(m_password, v.password);
    setText(m_name, v.handleName);
    setText(m_grade, v.gradeText);
    // The grade is shown either as read-only text or as the entry combo, never both; v.gradeEntry
    // picks which.
    m_grade->setVisible(!v.gradeEntry);
    m_gradeEntry->setVisible(v.gradeEntry);
    // The compare keeps the combo untouched when its index already matches; a gradeChoice of -1
    // shows it blank.
    if (m_gradeEntry->currentIndex() != v.gradeChoice)
        m_gradeEntry->setCurrentIndex(v.gradeChoice);
    setText(m_drive, v.externalDrive);
    setChecked(m_chatRefusal, v.chatRefusal);
    setChecked(m_guide, v.guideAgain);
    setChecked(m_urgent, v.urgentAgain);
}

void SettingsWindowView::showAddress()
{
    const SettingsWindow::View &v = m_settings.view();
    setChecked(m_gameServer, v.address == Address::GameServer);
    setChecked(m_managementServer, v.address == Address::ManagementServer);
    setChecked(m_roomKey, v.address == Address::RoomKey);
    // Address::None hides the whole editor. The port field and the delete button appear only for
    // the game server, so the other two addresses offer just the text and OK.
    m_addressBox->setVisible(v.address != Address::None);
    m_addressLabel->setText(v.addressLabel);
    m_address->setAccessibleName(v.addressLabel);
    setText(m_address, v.addressText);
    setText(m_port, v.portText);
    const bool gameServer = v.address == Address::GameServer;
    m_portLabel->setVisible(gameServer);
    m_port->setVisible(gameServer);
    m_addressDelete->setVisible(gameServer);
}

void SettingsWindowView::showAppearance()
{
    const SettingsWindow::View &v = m_settings.view();
    setChecked(m_boardPattern, v.boardPatternTicked);
    setChecked(m_boardColour, v.boardColourTicked);
    setChecked(m_backgroundPattern, v.backgroundPatternTicked);
    setChecked(m_backgroundColour, v.backgroundColourTicked);
    drawBoardPreview();
    // The background preview is rebuilt on each update, from the same pattern and colour that
    // update() applies to the window.
    m_backgroundPreview->setPixmap(
        backgroundPreview(v.backgroundPattern, v.backgroundColour, m_backgroundPreview->size()));
}

void SettingsWindowView::showColourEditor()
{
    const SettingsWindow::View &v = m_settings.view();
    m_colourEditor->setVisible(v.colourEditor);
    // Any target other than Board gets the background caption.
    m_colourCaption->setText(v.colourTarget == Target::Board ? QStringLiteral("碁盤の色") : QStringLiteral("背景の色"));
    const int parts[] = {v.editedColour.r, v.editedColour.g, v.editedColour.b};
    for (int i = 0; i < 3; ++i) {
        // QScrollBar::setValue emits only on a real change, and the update() guard drops those
        // emissions.
        m_bars[i]->setValue(parts[i]);
        setText(m_numbers[i], QString::number(parts[i]));
    }
    // The patch shows the colour being edited, not the saved one.
    m_colourPatch->setPixmap(colourPatch(v.editedColour, m_colourPatch->size()));
}

void SettingsWindowView::showPatternChooser()
{
    const SettingsWindow::View &v = m_settings.view();
    m_patternChooser->setVisible(v.patternChooser);
    // The same two buttons serve both targets. Their icons are redrawn on each update, either as
    // the two board woods or as the two background patterns. The background icons do not use
    // v.backgroundColour, because backgroundPreview ignores the colour for non-zero patterns.
    const bool boardPatterns = v.patternTarget == Target::Board;
    m_patternCaption->setText(boardPatterns ? QStringLiteral("碁盤の模様") : QStringLiteral("背景の模様"));
    for (int i = 0; i < 2; ++i) {
        const QSize size = m_patterns[i]->iconSize();
        m_patterns[i]->setIcon(boardPatterns ? boardPatternPreview(i + 1, size)
                                             : backgroundPreview(i + 1, v.backgroundColour, size));
        // Both buttons are checkable but not grouped. This line alone makes sure only the chosen
        // pattern shows as pressed; with a chosenPattern of 0, neither is pressed.
        setChecked(m_patterns[i], v.chosenPattern == i + 1);
    }
}

void SettingsWindowView::showAdjournedList()
{
    const SettingsWindow::View &v = m_settings.view();
    m_adjournedBox->setVisible(v.adjournedList);
    // Refills the list only when its texts differ from the View. clear() drops the current row, so
    // refilling on every update would lose the user's selection before a delete.
    QStringList shown;
    for (int i = 0; i < m_adjournedList->count(); ++i)
        shown.append(m_adjournedList->item(i)->text());
    if (shown != v.adjournedEntries) {
        m_adjournedList->clear();
        m_adjournedList->addItems(v.adjournedEntries);
    }
}

// Draws a fixed sample position so the chosen board colour, pattern and stone style can be judged
// together.
void SettingsWindowView::drawBoardPreview()
{
    const SettingsWindow::View &v = m_settings.view();
    BoardAppearance appearance;
    appearance.boardColour = v.boardColour;
    // Casts v.boardPattern straight to the enum, so the View's numbers must follow
    // BoardAppearance::Pattern's values.
    appearance.pattern = BoardAppearance::Pattern(v.boardPattern);
    // Colour stones are drawn flat and Shell stones as shells; any other value, Standard included,
    // gets the shaded style.
    appearance.stones = v.stones == Stones::Colour  ? BoardAppearance::StoneStyle::Flat
                        : v.stones == Stones::Shell ? BoardAppearance::StoneStyle::Shell
                                                    : BoardAppearance::StoneStyle::Shaded;
    BoardRenderer renderer;
    renderer.setAppearance(appearance);
    renderer.setGeometry(ScaledBoardGeometry(9, 17));
    renderer.setDevicePixelRatio(devicePixelRatioF());
    GoBoard board(9);
    // Five stones on the 9×9 board give both colours at several points of the sample.
    const std::pair<BoardPoint, StoneColour> stones[] = {
        {{3, 3}, StoneColour::Black}, {{7, 7}, StoneColour::White}, {{7, 3}, StoneColour::Black},
        {{3, 7}, StoneColour::White}, {{5, 5}, StoneColour::Black}};
    for (const auto &[p, c] : stones)
        board.placeReview(p, c);
    // The image is allocated in device pixels and tagged with the ratio, so it shows at the
    // renderer's logical size and stays sharp on high-density screens.
    QImage image(renderer.size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.paint(painter, board, nullptr, false);
    painter.end();
    m_boardPreview->setPixmap(QPixmap::fromImage(image));
}

// Only a right-button press on the adjourned-records button is taken. Returning true eats it, so
// no click follows and showAdjourned is not called. All other events go on to QWidget.
bool SettingsWindowView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_adjourned && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        m_settings.clearPendingGame();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// m_leaving is set once back() has agreed, so any later close event is accepted without calling
// back() a second time. When back() returns false the event is ignored and the window stays open.
void SettingsWindowView::closeEvent(QCloseEvent *event)
{
    // Leaving writes the account data; a refused ID or password keeps the window.
    if (m_leaving || m_settings.back()) {
        m_leaving = true;
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace kobanza
