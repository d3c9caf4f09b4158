/*
 * Drives the start window. It owns the sign-on, the room checks, the room login, the pending-game
 * entry and the upgrade offer, wires their callbacks into m_view, and calls notify() after each
 * change so the view redraws. The order is load, then activate, then the start button: a stored ID
 * polls the notice at once, while otherwise the ID panel's send checks the ID first. The notice
 * can pass through the urgent panel, the version offer and the notices panel. "次へ" or the urgent
 * OK then fetches member data, and either storing it or localFallback ends at the room panel.
 */
#include "signon/start_window.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports/clock.h"
#include "ports/desktop.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "wire/grades.h"
#include "signon/member_data.h"
#include "signon/member_data_store.h"
#include "signon/notice.h"
#include "signon/pending_game_entry.h"
#include "signon/room_checks.h"
#include "signon/room_login.h"
#include "signon/room_rules.h"
#include "signon/sign_on.h"
#include "signon/start_files.h"
#include "signon/upgrade_offer.h"

#include <QPointer>
#include <algorithm>

namespace kobanza {

namespace {
// The half-period of the urgent heading's blink.
constexpr int kBlinkMs = 700;
// The wait before closing the server connection on a start that found the CloseSocketLater mark.
constexpr int kDelayedCloseMs = 2000;

const char16_t kIdPanelText[] = u"ユーザＩＤ、パスワードを入力して「送信」ボタンをクリックしてください。"
                                u"入力しないで「送信」すると、観戦は可能ですが対局はできません。";
const char16_t kGuideText[] =
    u"対局を始めるに当たって以下のことを確認ください。\n"
    u"・ユーザＩＤとパスワードは「開  始」をクリックすると入力できます。入力しないと観戦のみとなります。\n"
    u"・対局室を選ぶとロビーに入ります。ロビーでは対局の相手を待つか、待っている方に申し込みます。\n"
    u"・碁盤の色、背景、石の種類などは「設　　定」で変えられます。\n"
    u"・対局中の回線の切断は打継ぎで再開できます。途中で終了すると負けとなることがあります。";

QString text(const char16_t *t) { return QString::fromUtf16(t); }
} // namespace

QString StartWindow::rankingDescription()
{
    return QStringLiteral("勝敗結果は一部の条件を除いてランキング点数に反映されます。手合いはコンピュータが決定、時間切れは即負けです。");
}
QString StartWindow::generalDescription()
{
    return QStringLiteral("勝敗結果が点数に反映されない自由対局室です。手合いや持ち時間、碁盤ｻｲｽﾞ等も自由に設定できます。"
                          "指導を目的とした局後の検討手直し機能や更にはペア碁の機能も付いています。");
}
QString StartWindow::chatDescription()
{
    return QStringLiteral("対局とは関係なく会員同志自由に会話をし、コミュニケーションを図る部屋です。");
}
QString StartWindow::defaultClubDescription()
{
    return QStringLiteral("個人で対局室を開くことが出来る対局室です。名称も自由に変えられます。入室制限の機能も付いています。"
                          "この対局室ご利用希望の方は事務局までご連絡ください。");
}
QString StartWindow::defaultClubCaption() { return QStringLiteral("同好会対局室"); }

StartWindow::StartWindow(Ports ports, State state, ClientSettings settings, ScreenMetrics screen, bool reloadedByRoomPanel)
    : m_ports(ports)
    , m_state(state)
    , m_settings(std::move(settings))
    , m_screen(screen)
    , m_layout(ComputeScreenLayout(screen))
    , m_reloadedByRoomPanel(reloadedByRoomPanel)
{
    makeSignOn();
    m_blink = m_ports.timers.create(kBlinkMs);
    m_blink->onTick = [this] { blinkTick(); };
    m_rooms = std::make_unique<RoomChecks>(RoomChecks::Ports{m_ports.files, m_ports.dialogs, m_ports.clock},
                                           m_state.identity, m_state.room, m_state.notice);
    m_login = std::make_unique<RoomLogin>(
        RoomLogin::Ports{m_ports.link, m_ports.files, m_ports.timers, m_ports.dialogs, m_ports.clock},
        m_state.identity, m_state.room, m_state.notice, m_settings.nonMemberPassword);
    m_login->onBusy = [this](bool busy) { setBusy(busy); };
    m_login->onEntered = [this](const QString &roomCode) { emit roomEntered(roomCode); };
    m_login->onContinue = [this](const PendingGame &game) { emit gameContinued(ContinuedGame(game)); };
    // PendingGameEntry keeps references to the room checks and the login, so both must be made
    // before it.
    m_pendingGame = std::make_unique<PendingGameEntry>(PendingGameEntry::Ports{m_ports.files, m_ports.link, m_ports.dialogs},
                                                       *m_rooms, *m_login);
    makeUpgradeOffer();
    m_delayedClose = m_ports.timers.create(kDelayedCloseMs);
    // The timer stops itself, so the server is closed once per start.
    m_delayedClose->onTick = [this] {
        m_delayedClose->stop();
        m_ports.link.closeServer();
    };
    // The next start window may be made before this one is gone.
    m_ports.web.onStatusText = [self = QPointer<StartWindow>(this)](const QString &t) {
        if (!self)
            return;
        self->m_view.statusText = t;
        self->notify();
    };
    // The texts are filled again after each notice and before the room panel opens.
    fillRoomTexts();
}

StartWindow::~StartWindow() = default;

// The sign-on answers into the panels.
void StartWindow::makeSignOn()
{
    m_signOn = std::make_unique<SignOn>(
        SignOn::Ports{m_ports.link, m_ports.web, m_ports.files, m_ports.timers, m_ports.dialogs, m_ports.credentials},
        m_state.identity, m_settings.webHome);
    m_signOn->onBusy = [this](bool busy) { setBusy(busy); };
    m_signOn->onIdPanelClosed = [this] {
        m_view.idPanel = false;
        notify();
    };
    m_signOn->onNotice = [this](const QString &body) { handleNotice(body); };
    m_signOn->onMemberData = [this](const QString &body) { handleMemberData(body); };
    m_signOn->onFallback = [this] { localFallback(); };
}

// The download panel of the upgrade.
void StartWindow::makeUpgradeOffer()
{
    m_upgrade = std::make_unique<UpgradeOffer>(m_ports.dialogs, m_ports.upgrader, m_settings.webHome);
    m_upgrade->onDownloadStarted = [this] {
        setBusy(true);
        m_signOn->stopPoll();
        m_view.downloadPanel = true;
        m_view.downloadText = UpgradeOffer::kDownloadText;
        m_view.downloadPercent = 0;
        notify();
    };
    m_upgrade->onProgress = [this](int percent) {
        m_view.downloadPercent = percent;
        notify();
    };
    m_upgrade->onDownloadEnded = [this] {
        m_view.downloadPanel = false;
        setBusy(false);
    };
    m_upgrade->onQuit = [this] { emit quitRequested(); };
}

bool StartWindow::webPollActive() const { return m_signOn->pollActive(); }
int StartWindow::webPollTicks() const { return m_signOn->pollTicks(); }
bool StartWindow::greetingActive() const { return m_login->active(); }

QString StartWindow::webBase() const { return m_signOn->webBase(); }

// --- program start ---------------------------------------------------------

bool StartWindow::load()
{
    LocalFiles &f = m_ports.files;
    // A missing user ID file means a first run. The new-member mark is set if absent, and the
    // first-run files are seeded before the repairs made at every start.
    if (!f.exists(files::UserId)) {
        if (!f.exists(files::NewMember))
            f.mark(files::NewMember, false);
        PrepareFirstRun(f, m_ports.clock.now().date(), m_settings.webHome);
    }

    const QDate today = m_ports.clock.now().date();
    RestoreStartDefaults(f, today, m_settings.webHome);
    m_state.room.chatRefusal = f.readText(files::ChatRefusal).trimmed() == QStringLiteral("1");
    // Each of the three background components is clamped to 0..255, with the current value as the
    // default.
    for (int i = 0; i < 3; ++i)
        m_view.background[i] = std::clamp(f.readInt(files::BackgroundColour, m_view.background[i], i), 0, 255);
    m_state.identity.webBase = webBase();

    // Watch-only is set by a room's checks or by the lobby for one visit;
    // only the entry without an ID keeps it.
    m_state.identity.watchOnly = m_state.identity.enteredWithoutId;
    // Back from a room the window is only activated again: the sign-on stands.
    if (m_state.room.returning) {
        notify();
        return true;
    }
    // Login flags.
    m_state.room.roomCode.clear();
    m_state.room.inRankingRoom = false;
    m_state.room.inFreeRoom = false;
    m_state.room.tournamentClass = 0;
    m_state.room.spareInUse = false;
    m_state.room.tournamentBoard = 19;
    m_state.identity.watchOnly = false;
    m_state.identity.enteredWithoutId = false;
    m_ports.link.clearSendBroken();
    notify();
    return true;
}

void StartWindow::activate()
{
    LocalFiles &f = m_ports.files;
    // A colour depth of eight bits or fewer stops activation before any panel is shown.
    if (m_screen.colourDepth <= 8) {
        m_ports.dialogs.inform(QStringLiteral("画面が２５６色設定になっていますので、このままでは使えません。True ColorかHigh Colorに設定してください。"));
        return;
    }
    // Back from a room, the flow goes straight to "次へ". `returning` is cleared only afterwards,
    // because nextClicked reads it to skip the member-data fetch.
    if (m_state.room.returning) {
        m_view.startControls = false;
        nextClicked();
        m_state.room.returning = false;
        return;
    }
    // The refusers file survives only a reload made by the room panel.
    if (!m_reloadedByRoomPanel)
        f.remove(files::Refusers);
    // Class 1, or class 2 narrower than 1024, gets a warning, but the start goes on.
    if (m_layout.screenClass < 3 && !m_layout.wideEnough)
        m_ports.dialogs.inform(QStringLiteral("画面サイズは１０２４×７６８以上にしてお使いください。"));
    if (!f.exists(files::StartGuideSeen)) {
        m_view.guideText = text(kGuideText);
        m_view.guidePanel = true;
    }
    if (f.exists(files::CloseSocketLater)) {
        f.remove(files::CloseSocketLater);
        m_delayedClose->start();
    }
    notify();
}

// --- start button and the ID panel -----------------------------------------

void StartWindow::startClicked()
{
    LocalFiles &f = m_ports.files;
    // Each mark file needs its partner file. With the partner, the mark is removed; without it,
    // the start stops after the message.
    if (f.exists(files::UnreportedResultName)) {
        if (!f.exists(files::UnreportedResult)) {
            m_ports.dialogs.inform(QStringLiteral("ファイル操作をされた可能性がありますので、事務局までご連絡ください。"));
            return;
        }
        f.remove(files::UnreportedResultName);
    }
    if (f.exists(files::AbandonedGameCredentials)) {
        if (!f.exists(files::PendingGame)) {
            m_ports.dialogs.inform(QStringLiteral("前の対局でファイル操作の可能性がありますので、事務局までご連絡ください。"));
            return;
        }
        f.remove(files::AbandonedGameCredentials);
    }
    // The two checks above run even while busy; only what follows waits for the hourglass.
    if (m_view.busy)
        return;
    // When PendingGameEntry takes over, the rest of the start is skipped.
    if (f.exists(files::PendingGame) && m_pendingGame->handle())
        return;
    // Font sizes are normalised to 15 or 12 twips per pixel: no refusal here.
    if (f.exists(files::UserId)) {
        if (!m_signOn->loadStoredId())
            return;
        setBusy(true);
        // The notice comes from the stored web base, and the status line is cleared for the new
        // fetch.
        m_signOn->requestNotice(false);
        m_view.statusText.clear();
        m_signOn->pollNotice();
        notify();
        return;
    }
    m_view.idPanelText = text(kIdPanelText);
    m_view.idPanel = true;
    m_view.focusIdBox = true;
    notify();
    // Focus is asked for during one notify only, so later redraws do not pull it back to the ID
    // box.
    m_view.focusIdBox = false;
}

void StartWindow::sendClicked(const QString &idText, const QString &passwordText)
{
    // A send while a request is running is ignored.
    if (m_view.busy)
        return;
    m_signOn->send(idText, passwordText);
}

void StartWindow::idBackClicked()
{
    m_view.idPanel = false;
    notify();
}

// --- the notice --------------------------------------------------------------

void StartWindow::handleNotice(const QString &body)
{
    m_view.idPanel = false;
    const ParsedNotice parsed = ParseNotice(body);
    StoreNotice(parsed, m_ports.files);
    NoticeValues &n = m_state.notice;
    n = parsed.values;
    // A port of zero or less in the notice falls back to the stored port, which reads as 0 when
    // missing.
    if (n.serverPort > 0)
        m_ports.link.setServerPort(n.serverPort);
    else
        m_ports.link.setServerPort(m_ports.files.readInt(files::ServerPort, 0, 0));
    setBusy(false);
    fillRoomTexts();

    LocalFiles &f = m_ports.files;
    // Without an urgent notice, the version offer comes first, and the notices panel follows only
    // when there is notice text.
    if (!n.hasUrgent) {
        versionCheck([this] {
            if (m_state.notice.hasNoticeText)
                showNoticesPanel();
        });
        notify();
        return;
    }
    m_view.startControls = false;
    m_signOn->stopPoll();
    m_view.urgentText = n.urgentText;
    // Whether the panel shows is UrgentNoticeToShow's decision. The checkbox reflects the
    // suppression file on its own.
    const bool show = UrgentNoticeToShow(n.urgentText, f);
    m_view.urgentSuppressed = f.exists(files::UrgentNoticeSeen);
    if (show) {
        m_view.urgentPanel = true;
        m_view.urgentHeading = true;
        m_blink->start();
        notify();
        return;
    }
    // The same urgent notice, suppressed: go on as after its "ＯＫ".
    notify();
    // A suppressed urgent notice goes on as if its OK had been pressed.
    urgentOkClicked();
}

void StartWindow::showNoticesPanel()
{
    // Notice text is appended after a newline to whatever the panel already holds.
    m_view.noticesText += u'\n' + m_state.notice.noticeText;
    m_view.startControls = false;
    m_view.urgentPanel = false;
    m_view.noticesPanel = true;
    m_signOn->stopPoll();
    notify();
}

bool StartWindow::versionCheck(std::function<void()> then)
{
    return m_upgrade->offer(m_state.notice, kVersionLabel, std::move(then));
}

void StartWindow::blinkTick()
{
    m_view.urgentHeading = !m_view.urgentHeading;
    notify();
}

void StartWindow::urgentSuppressToggled(bool checked)
{
    // The presence of the file is the suppression mark.
    if (checked)
        m_ports.files.writeText(files::UrgentNoticeSeen, QStringLiteral("1"));
    else
        m_ports.files.remove(files::UrgentNoticeSeen);
    m_view.urgentSuppressed = checked;
    notify();
}

void StartWindow::urgentOkClicked()
{
    m_blink->stop();
    // Once the blinking stops, the heading is left visible.
    m_view.urgentHeading = true;
    // After the version offer, notice text leads to the notices panel; without it, the member data
    // are fetched directly.
    versionCheck([this] {
        if (m_state.notice.hasNoticeText) {
            showNoticesPanel();
            return;
        }
        m_view.urgentPanel = false;
        m_ports.link.setCurrentWindow(Window::StartMemberData);
        m_signOn->requestMemberData(false);
        notify();
    });
}

// --- "次  へ" and the member data ------------------------------------------------

void StartWindow::nextClicked()
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_state.identity;
    QString handle = f.readText(files::HandleName).trimmed();
    id.handleName = handle;
    // Only the part before '(' is measured. In CP932 a full-width character takes two bytes, so
    // six of them fit in 12 bytes and seven are refused.
    if (const qsizetype paren = handle.indexOf(u'('); paren >= 0)
        handle = handle.left(paren);
    if (cp932::byteLength(handle) > 12) {
        m_ports.dialogs.inform(QStringLiteral("ハンドル名が規定の長さを超えていますので、変更してください。"));
        return;
    }
    fillRoomTexts();
    // The member data are fetched for a new member, after an ID change, and
    // at every start of a member with an ID: the club's game server admits a
    // member only after a recent member check.
    const bool member = !id.userId.isEmpty() && id.userId != Identity::kNonMemberId;
    // Nothing is fetched when returning from a room or when watching only; the room panel opens at
    // once instead.
    if (!m_state.room.returning && !id.watchOnly
        && (f.exists(files::NewMember) || f.exists(files::IdChanged) || member)) {
        // The flag is kept for StoreMemberData. The ID-change mark is used up here, while the
        // new-member mark stays.
        m_newOrChangedId = f.exists(files::NewMember) || f.exists(files::IdChanged);
        f.remove(files::IdChanged);
        m_ports.link.setCurrentWindow(Window::StartMemberData);
        m_signOn->requestMemberData(false);
        notify();
        return;
    }
    showRoomPanel();
}

void StartWindow::noticesEndClicked()
{
    emit reloadRequested(false);
}

void StartWindow::handleMemberData(const QString &body)
{
    const Identity &id = m_state.identity;
    // "not found" counts only when an ID or a password was given; otherwise the body is parsed as
    // usual.
    if (body.contains(QStringLiteral("not found")) && (!id.userId.isEmpty() || !id.userPassword.isEmpty())) {
        m_signOn->stopPoll();
        setBusy(false);
        m_ports.dialogs.inform(QStringLiteral("ユーザＩＤ及びパスワードを確かめて下さい。"));
        return;
    }
    if (body.contains(QStringLiteral("unusable"))) {
        m_signOn->stopPoll();
        setBusy(false);
        m_ports.dialogs.inform(QStringLiteral("送信した名前は既に使われていますので、別の名前にして下さい。"));
        return;
    }
    const auto data = ParseMemberData(body);
    if (!data) {
        localFallback(); // malformed member data: nothing of it is taken
        return;
    }
    // Every outcome except Malformed stops the poll and the hourglass here. Malformed goes to
    // localFallback, which does both.
    switch (StoreMemberData(*data, m_ports.files, m_state.identity, m_ports.dialogs, m_newOrChangedId)) {
    case MemberDataStored::Stored:
        m_signOn->stopPoll();
        setBusy(false);
        showRoomPanel();
        return;
    case MemberDataStored::Malformed:
        localFallback();
        return;
    case MemberDataStored::HandleRefused:
        m_signOn->stopPoll();
        setBusy(false);
        m_ports.dialogs.inform(QStringLiteral("ハンドル名にシステムで禁止している文字や記号が使われていますので、変更してください。記号は使わないでください。"));
        return;
    case MemberDataStored::NoPoints:
        m_signOn->stopPoll();
        setBusy(false);
        m_ports.dialogs.inform(QStringLiteral("点数が読みこまれませんでしたので、「設定」をクリックし、段級を入力して「保存」をクリックしてください。"));
        // The mark records that a grade must be entered.
        m_ports.files.writeText(files::AskGrade, QStringLiteral("1"));
        return;
    }
}

void StartWindow::localFallback()
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_state.identity;
    m_signOn->stopPoll();
    setBusy(false);
    const auto points = f.points();
    // Without points, only a watch-only member goes on. Any other member must enter a grade first
    // and stays on this window.
    if (!points && !id.watchOnly) {
        m_ports.dialogs.inform(QStringLiteral("点数が読みこまれませんでしたので、「設定」をクリックし、段級を入力して「保存」をクリックしてください。"));
        f.writeText(files::AskGrade, QStringLiteral("1"));
        notify();
        return;
    }
    if (points) {
        id.points = *points;
        id.gradeText = GradeOfPoints(id.points);
    }
    if (f.exists(files::HandleName))
        id.handleName = f.readText(files::HandleName).trimmed();
    if (const auto rank = f.rankNo())
        id.rankNo = *rank;
    // A stored port is used only when it lies in 1..65535.
    if (const auto port = f.readInt(files::ServerPort); port && *port >= 1 && *port <= 65535)
        m_ports.link.setServerPort(*port);
    showRoomPanel();
}

void StartWindow::fillRoomTexts()
{
    const LocalFiles &f = m_ports.files;
    m_view.clubCaption = defaultClubCaption();
    m_view.clubDescription = defaultClubDescription();
    const QStringList club = f.readValues(files::ClubRoom);
    // The first value replaces the caption only when it is non-empty. A second value replaces the
    // description even when it is empty.
    if (club.size() >= 1 && !club[0].isEmpty())
        m_view.clubCaption = club[0];
    if (club.size() >= 2)
        m_view.clubDescription = club[1];
    const room::TournamentTexts t = room::TournamentDescription(m_state.notice);
    m_view.tournamentCaption = t.caption;
    m_view.tournamentDescription = t.description;
}

void StartWindow::showRoomPanel()
{
    fillRoomTexts();
    m_view.startControls = false;
    m_view.noticesPanel = false;
    m_view.urgentPanel = false;
    m_view.idPanel = false;
    m_view.roomPanel = true;
    // Clearing the current window stops later web answers from reaching the notice or member-data
    // handlers.
    m_ports.link.setCurrentWindow(Window::None);
    notify();
}

// --- small controls ------------------------------------------------------------

void StartWindow::guideSeenToggled(bool checked)
{
    // Unchecking the box leaves an existing mark in place.
    if (checked)
        m_ports.files.writeText(files::StartGuideSeen, QStringLiteral("1"));
}

void StartWindow::guideCloseClicked()
{
    m_view.guidePanel = false;
    notify();
    if (m_screen.colourDepth <= 8)
        m_ports.dialogs.inform(QStringLiteral("画面が２５６色設定になっていますので、このままでは使えません。画面の設定を行いTrue ColorかHigh Colorに設定してください。"));
}

void StartWindow::endClicked()
{
    emit quitRequested();
}

void StartWindow::settingsClicked()
{
    // The click is ignored until the settings window has been built.
    if (!m_view.settingsBuilt)
        return;
    emit settingsRequested();
}

void StartWindow::editorClicked()
{
    // The editor and the record window accept only the "kbf" format.
    if (m_ports.files.readText(files::RecordFormat).trimmed() != QStringLiteral("kbf")) {
        m_ports.dialogs.inform(QStringLiteral("SGF形式では本機能は使用出来ません。"));
        return;
    }
    emit editorRequested();
}

void StartWindow::recordsClicked()
{
    if (m_ports.files.readText(files::RecordFormat).trimmed() != QStringLiteral("kbf")) {
        m_ports.dialogs.inform(QStringLiteral("独自形式の棋譜のみが対象となります。"));
        return;
    }
    if (!m_view.recordsBuilt)
        return;
    emit recordWindowRequested();
}

void StartWindow::manualClicked()
{
    // Both pages are opened relative to the current web base.
    m_ports.desktop.openUrl(webBase() + QStringLiteral("play/manual.exe"));
}

void StartWindow::softOperationClicked()
{
    m_ports.desktop.openUrl(webBase() + QStringLiteral("play/SoftOperation.html"));
}

void StartWindow::setBusy(bool busy)
{
    // The hourglass state is part of m_view, so each change is redrawn at once.
    m_view.busy = busy;
    notify();
}

} // namespace kobanza
