/*
 * Fetches the club's notice and member data through the web port, and confirms an ID typed by the
 * member. Each request restarts one timer, which calls pollTick every kPollMs. While m_verifying
 * is set, pollTick passes the answer to the ID check. Otherwise it passes the body to onNotice or
 * onMemberData, chosen by the link's current window, which is set before polling. A typed ID and
 * password are written to disk only in onVerified, which then asks for the notice from the stored
 * web base.
 */
#include "signon/sign_on.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports/dialogs.h"
#include "ports/timers.h"
#include "session/credentials.h"
#include "signon/member_data.h"
#include "signon/notice.h"

#include <QUrl>

namespace kobanza {

namespace {
const QString kNoticePath = QStringLiteral("play/Information.dat");
} // namespace

SignOn::SignOn(Ports ports, Identity &identity, QString webHome)
    : m_ports(ports)
    , m_identity(identity)
    , m_webHome(std::move(webHome))
{
    // The timer is created idle. pollNotice and requestMemberData start it, and it runs until
    // stopPoll.
    m_poll = m_ports.timers.create(kPollMs);
    m_poll->onTick = [this] { pollTick(); };
}

SignOn::~SignOn() = default;

QString SignOn::webBase() const
{
    const QString base = m_ports.files.readText(files::WebBase).trimmed();
    // A file that holds no web address falls back to the home address.
    return IsWebBaseUrl(base) ? base : m_webHome;
}

bool SignOn::pollActive() const { return m_poll->isActive(); }

void SignOn::stopPoll() { m_poll->stop(); }

void SignOn::pollNotice()
{
    m_ports.link.setCurrentWindow(Window::StartNotice);
    m_poll->start();
}

// --- the ID -----------------------------------------------------------------

bool SignOn::loadStoredId()
{
    m_identity.userId = m_ports.files.readText(files::UserId).trimmed();
    // A password from the store replaces the identity's password only when the store has one. A
    // stored password shorter than four characters stops the start.
    if (const auto password = m_ports.credentials.loadPassword()) {
        m_identity.userPassword = *password;
        if (m_identity.userPassword.size() < 4) {
            m_ports.dialogs.inform(QStringLiteral("パスワードの文字数を４文字以上にしてください。"));
            return false;
        }
    }
    return true;
}

void SignOn::send(const QString &idText, const QString &passwordText)
{
    LocalFiles &f = m_ports.files;
    Identity &id = m_identity;
    const QString userId = idText.trimmed();
    // The ID check needs both values. The web base file is repaired first, so that webBase()
    // returns a usable address.
    if (!userId.isEmpty() && !passwordText.isEmpty()) {
        id.userId = userId;
        id.userPassword = passwordText;
        if (!IsWebBaseUrl(f.readText(files::WebBase).trimmed()))
            f.writeText(files::WebBase, m_webHome);
        id.webBase = webBase();
        requestMemberData(true);
        return;
    }
    // Entry without ID and password: watching, or play in the general room.
    if (!f.exists(files::HandleName)) {
        m_ports.dialogs.inform(QStringLiteral("ユーザＩＤ及びパスワードの入力がありませんので使用できません。"));
        return;
    }
    id.handleName = f.readText(files::HandleName).trimmed();
    // With a grade on file, the member may play in the general room after consenting. Without one,
    // the member watches everywhere.
    if (f.gradeText()) {
        if (!m_ports.dialogs.askYesNo(QStringLiteral("ユーザＩＤ及びパスワードの入力がありませんので、ランキング対局では観戦のみの機能となります。一般対局では対局も可能です。よろしいですか。")))
            return;
    } else {
        m_ports.dialogs.inform(QStringLiteral("ユーザＩＤ及びパスワードの入力がありませんので、どの対局室でも観戦のみの機能となります。"));
        id.watchOnlyEverywhere = true;
    }
    id.watchOnly = true;
    id.enteredWithoutId = true;
    id.userId.clear();
    id.userPassword.clear();
    // The notice comes from the home address. pollNotice sets the window so that pollTick hands
    // the body to onNotice.
    requestNotice(true);
    pollNotice();
}

// --- requests and the web poll ---------------------------------------------

void SignOn::requestNotice(bool fromHome)
{
    const QString base = fromHome ? m_webHome : webBase();
    m_ports.web.clearMarks();
    m_ports.web.fetchUrl(base + kNoticePath);
    // The give-up count restarts here, so the minute is counted from this request.
    m_pollTicks = 0;
}

QString SignOn::memberUrl() const
{
    // Percent-encoding stops characters such as & or = in the ID or password from breaking the
    // query.
    auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return webBase() + QStringLiteral("cgibin/") + kManagerCgi + QStringLiteral("?UserID=") + enc(m_identity.userId)
        + QStringLiteral("&Password=") + enc(m_identity.userPassword);
}

void SignOn::requestMemberData(bool verify)
{
    m_verifying = verify;
    onBusy(true);
    m_ports.web.clearMarks();
    m_ports.web.fetchUrl(memberUrl());
    m_pollTicks = 0;
    // A check leaves the current window alone, because m_verifying decides where the answer goes.
    if (!verify)
        m_ports.link.setCurrentWindow(Window::StartMemberData);
    m_poll->start();
}

void SignOn::pollTick()
{
    WebFetch &web = m_ports.web;
    ++m_pollTicks;
    // A failed check forgets the typed ID. With no ID left, the start ends offline; otherwise
    // onFallback uses the data on disk.
    if (web.failed()) {
        web.clearFailure();
        if (m_verifying) {
            // The ID was not confirmed: nothing of it is kept.
            m_verifying = false;
            m_identity.userId.clear();
            m_identity.userPassword.clear();
            onIdPanelClosed();
        }
        if (m_identity.userId.isEmpty()) {
            stopPoll();
            onBusy(false);
            m_ports.dialogs.inform(QStringLiteral("インターネットに接続出来ていません。"));
            return;
        }
        // The poll is not stopped here; the fallback handler does that.
        onFallback();
        return;
    }
    if (web.completion() == WebFetch::Completion::Once) {
        web.clearCompletion();
        web.readFetchedBody();
        const QString body = web.body();
        if (m_verifying) {
            onBusy(false);
            // Only a member line confirms the ID: an error page or a page
            // from a captive portal must not store a password as confirmed.
            if (body.contains(QStringLiteral("not found")) || !ParseMemberData(body)) {
                stopPoll();
                onIdPanelClosed();
                m_ports.dialogs.inform(QStringLiteral("ユーザＩＤ又はパスワードが確認できません。もう一度入力を確かめて下さい。"));
                return;
            }
            onVerified();
            return;
        }
        // An answer that arrives while any other window is current is read and dropped.
        if (m_ports.link.currentWindow() == Window::StartNotice)
            onNotice(body);
        else if (m_ports.link.currentWindow() == Window::StartMemberData)
            onMemberData(body);
        return;
    }
    // At 100 ms a tick, 600 ticks is a minute. The fallback runs even for an entry without an ID.
    if (m_pollTicks >= kPollGiveUpTicks)
        onFallback();
}

void SignOn::onVerified()
{
    onIdPanelClosed();
    m_ports.dialogs.inform(QStringLiteral("ユーザＩＤ、パスワードが確認されました。"));
    // The ID and password are stored only now, after the club has confirmed them and before the
    // notice is requested.
    m_ports.files.writeText(files::UserId, m_identity.userId);
    m_ports.credentials.savePassword(m_identity.userPassword);
    m_verifying = false;
    m_identity.justLoggedIn = true;
    m_ports.link.setCurrentWindow(Window::StartNotice);
    onBusy(true);
    requestNotice(false);
}

} // namespace kobanza
