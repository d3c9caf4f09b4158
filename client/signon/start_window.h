#pragma once

#include "session/hand_over.h"
#include "session/client_settings.h"
#include "session/program_state.h"
#include "signon/screen_layout.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kobanza {

class Clock;
class CredentialStore;
class Desktop;
class Dialogs;
class Link;
class LocalFiles;
class PendingGameEntry;
class RoomChecks;
class RoomLogin;
class SignOn;
class Timer;
class Timers;
class Upgrader;
class UpgradeOffer;
class WebFetch;

// The start window: start-up checks, the member's ID and password, the
// notice file, the member data, the local fallback, the room choice and
// the way into a room (greeting and login line).
//
// The view (StartWindowView) draws the state below and forwards clicks.
// This controller runs the panels and hands each single question to its
// own part: the start-up files (start_files.h), who the member is and the
// web poll (SignOn), what the notice keeps and whether its urgent text
// shows (notice.h), whether a newer version is taken (UpgradeOffer), what
// member data confirmed by the club change (member_data_store.h), a game
// left unfinished on disk (PendingGameEntry), whether a room may be
// entered (RoomChecks), and the way into it (RoomLogin).
class StartWindow : public QObject {
    Q_OBJECT
public:
    static inline const QString kVersionLabel = QStringLiteral("VER N2.52");
    static inline const QString kTitle = QStringLiteral("開始画面");
    static inline const QString kTitleLabel = QStringLiteral("Kobanza通信対局");
    static inline const QString kNotBuiltYet = QStringLiteral("この画面はまだ用意されていません。");

    struct Ports {
        Link &link;
        WebFetch &web;
        LocalFiles &files;
        Timers &timers;
        Dialogs &dialogs;
        Clock &clock;
        Desktop &desktop;
        CredentialStore &credentials;
        Upgrader *upgrader = nullptr; // optional: without it no upgrade is offered
    };
    struct State {
        Identity &identity;
        RoomState &room;
        NoticeValues &notice;
    };

    StartWindow(Ports ports, State state, ClientSettings settings, ScreenMetrics screen,
                bool reloadedByRoomPanel = false);
    ~StartWindow() override;

    // --- what the view shows ---
    struct View {
        bool startControls = true;
        bool idPanel = false;
        bool noticesPanel = false;
        bool urgentPanel = false;
        bool urgentHeading = true;  // blinks while the urgent panel shows
        bool guidePanel = false;
        bool roomPanel = false;
        bool downloadPanel = false;
        bool busy = false;          // the hourglass: a request is running
        QString statusText;
        QString idPanelText;
        QString noticesText;
        QString urgentText;
        bool urgentSuppressed = false; // state of chkkyuukoku
        QString guideText;
        QString downloadText;
        int downloadPercent = 0;
        QString clubCaption;
        QString clubDescription;
        QString tournamentCaption;
        QString tournamentDescription;
        bool focusIdBox = false;    // the view puts the focus on the ID box once
        // Windows of this build behind the start window's buttons: a button
        // whose window is not built yet is disabled, with kNotBuiltYet.
        bool settingsBuilt = true;
        bool recordsBuilt = true;
        bool chatRoomBuilt = true;
        int background[3] = {230, 210, 190}; // the background colour file
    };
    const View &view() const { return m_view; }
    const ScreenLayout &layout() const { return m_layout; }

    static QString rankingDescription();
    static QString generalDescription();
    static QString chatDescription();
    static QString defaultClubDescription();
    static QString defaultClubCaption();

    // --- life cycle ---
    // Program start (once per load of the window). False when the program must end.
    bool load();
    // Each time the window comes to the front.
    void activate();

    // --- controls ---
    void startClicked();                                        // cmdkaisi
    void sendClicked(const QString &id, const QString &password); // cmdsousin
    void idBackClicked();                                       // cmdidentrymodoru
    void nextClicked();                                         // cmdtaikyoku
    void noticesEndClicked();                                   // cmdsetudan
    void guideSeenToggled(bool checked);                        // chkhyouji
    void guideCloseClicked();                                   // cmdsetumeitojiru
    void urgentSuppressToggled(bool checked);                   // chkkyuukoku
    void urgentOkClicked();                                     // cmdkyuukokuok
    void endClicked();                                          // cmdend
    void settingsClicked();                                     // cmdsettei
    void editorClicked();                                       // cmdkifsak
    void recordsClicked();                                      // cmdkifkentou
    void manualClicked();                                       // lbltensak
    void softOperationClicked();                                // lblsoftoperation
    void rankingClicked();                                      // cmdranking
    void generalClicked();                                      // cmdippan
    void tournamentClicked();                                   // cmdtaikai
    void clubClicked();                                         // cmddoukoukai
    void chatClicked();                                         // cmdchatroom
    void roomEndClicked();                                      // cmdrsetudan

    // --- seen by tests ---
    bool webPollActive() const;
    bool greetingActive() const;
    int webPollTicks() const;

signals:
    void changed();
    void quitRequested();
    // A fresh load of the start window; `byRoomPanel` keeps the refused-members file.
    void reloadRequested(bool byRoomPanel);
    // The login line went out: the room (lobby or chat room) takes over.
    void roomEntered(const QString &roomCode);
    // The login line went out for a game continued from the club's copy.
    void gameContinued(const kobanza::AgreedGame &game);
    void settingsRequested();
    void editorRequested();
    void recordWindowRequested();

private:
    void makeSignOn();
    void makeUpgradeOffer();
    void handleNotice(const QString &body);
    void handleMemberData(const QString &body);
    void showNoticesPanel();
    void afterNotices();
    void localFallback();
    void showRoomPanel();
    void fillRoomTexts();
    bool versionCheck(std::function<void()> then);
    void blinkTick();
    void setBusy(bool busy);
    void notify() { emit changed(); }
    QString webBase() const;

    Ports m_ports;
    State m_state;
    ClientSettings m_settings;
    ScreenMetrics m_screen;
    ScreenLayout m_layout;
    View m_view;
    bool m_reloadedByRoomPanel = false;

    std::unique_ptr<SignOn> m_signOn;
    std::unique_ptr<Timer> m_blink;
    std::unique_ptr<Timer> m_delayedClose;
    std::unique_ptr<RoomChecks> m_rooms;
    std::unique_ptr<RoomLogin> m_login;
    std::unique_ptr<UpgradeOffer> m_upgrade;
    std::unique_ptr<PendingGameEntry> m_pendingGame;
    bool m_newOrChangedId = false;  // the member data are fetched for a new member or a changed ID
};

} // namespace kobanza
