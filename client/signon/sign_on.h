#pragma once

#include "session/program_state.h"

#include <QString>
#include <functional>
#include <memory>

namespace kobanza {

class CredentialStore;
class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;
class WebFetch;

// Who the member is: the ID and password on file or typed into the ID
// panel, their check with the club's member script, and the web poll that
// waits for the notice and the member data. What those answers mean for
// the panels is the start window's; this part only fetches and confirms.
class SignOn {
public:
    struct Ports {
        Link &link;
        WebFetch &web;
        LocalFiles &files;
        Timers &timers;
        Dialogs &dialogs;
        CredentialStore &credentials;
    };

    static inline const QString kManagerCgi = QStringLiteral("Manager.cgi");
    static constexpr int kPollMs = 100;
    static constexpr int kPollGiveUpTicks = 600; // a minute without an answer

    SignOn(Ports ports, Identity &identity, QString webHome);
    ~SignOn();

    // The club's web address on file, or the home address when the file
    // holds none.
    QString webBase() const;

    // The start button with an ID on file: takes the stored ID and
    // password. False (with the message shown) when the stored password is
    // too short to be sent.
    bool loadStoredId();
    // "送信" of the ID panel: an ID and a password are checked with the
    // club; neither enters without an ID (watching, or play in the general
    // room), after the member's consent.
    void send(const QString &idText, const QString &passwordText);

    // The notice from the club's web address (or the home address).
    void requestNotice(bool fromHome);
    // The member data; with `verify` the answer confirms a typed ID.
    void requestMemberData(bool verify);
    // Polls for the notice that requestNotice asked for.
    void pollNotice();
    void stopPoll();
    bool pollActive() const;
    int pollTicks() const { return m_pollTicks; }

    // The hourglass of the start window.
    std::function<void(bool busy)> onBusy;
    // The ID panel goes.
    std::function<void()> onIdPanelClosed;
    // The fetched notice, and the fetched member data (not for a check).
    std::function<void(const QString &body)> onNotice;
    std::function<void(const QString &body)> onMemberData;
    // No usable answer from the club for a member with an ID: the data on
    // disk are used.
    std::function<void()> onFallback;

private:
    void pollTick();
    void onVerified();
    QString memberUrl() const;

    Ports m_ports;
    Identity &m_identity;
    QString m_webHome;
    std::unique_ptr<Timer> m_poll;
    int m_pollTicks = 0;
    bool m_verifying = false;
};

} // namespace kobanza
