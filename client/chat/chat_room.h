#pragma once

#include "members/profile.h"
#include "members/talk_history.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace kobanza {

class Dialogs;
class Link;
class Timer;
class Timers;
struct Identity;
struct RoomState;
namespace wire {
struct Talk;
struct TalkEnd;
} // namespace wire

// The chat room ("談話室"): a room without tables where members talk with
// everyone present, or privately with one of them. The login line has gone
// out when it opens; it polls the link once a second.
//
// Members are told apart by their whole user ID; names are only shown.
class ChatRoom : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    // Members who left the list lately, kept to find who asks for a talk.
    static constexpr int kMaxDeparted = 100;

    static inline const QString kTitle = QStringLiteral("チャットルーム");
    static inline const QString kHeading = QStringLiteral("Kobanza談話室");
    static inline const QString kEntrantsHeading = QStringLiteral("入室者");
    static inline const QString kInstruction = QStringLiteral(
        "下の下段ボックスに会話文を打ち込んで「送信」をクリックしてください。上段ボックスには会話のやり取りが表示されます。");
    static inline const QString kTalkRequest = QStringLiteral("さんから会話の申し込みがあります。");
    static inline const QString kPartnerClosed = QStringLiteral("相手の方が会話を閉じました。");
    static inline const QString kPressLeave = QStringLiteral("「退室」ボタンを押してください。");
    static inline const QString kNoTalkWithoutId =
        QStringLiteral("会員ＩＤをお持ちでない方は会話できません。");
    static inline const QString kPartnerUnknown =
        QStringLiteral("会話の相手が入室者の中に見つかりません。「会話終了」を押してください。");
    static inline const QStringList kHelpLines = {
        QStringLiteral("この室では基本的には入室者との全員会話になります。"),
        QStringLiteral("個人と会話したい場合、入室者の名前をクリック、出て来たサブメニューから会話をクリックしてください。この際会話内容は他の人には漏れません。"),
        QStringLiteral("個人会話になると両者の名前は入室者リストから消えます。"),
        QStringLiteral("個人会話が終ったら必ず「会話終了」ボタンを押してください。これを押さない限り個人会話が続きます。"),
    };

    struct Entrant {
        QString userId;  // 8 characters
        QString display; // name, blank, grade

        QString entry() const { return userId + display; }
        bool operator==(const Entrant &) const = default;
    };

    ChatRoom(Link &link, Timers &timers, Dialogs &dialogs, Identity &identity, RoomState &room,
             QObject *parent = nullptr);
    ~ChatRoom() override;

    // Starts polling.
    void activate();

    // --- what the window shows ---
    const QList<Entrant> &entrants() const { return m_entrants; }
    QStringList entrantLines() const; // the visible list
    QString talkPartner() const { return m_partner; }
    bool talkEndShown() const { return m_talkEndShown; }  // "会話終了"
    // The conversation box: oldest line first in the history, newest on top
    // in the box and in its text (every line followed by "\n").
    const TalkHistory &conversation() const { return m_conversation; }
    QString conversationText() const { return m_conversation.text(true); }
    QString input() const { return m_input; }
    void setInput(const QString &text) { m_input = text; }
    bool busy() const { return m_busy; }            // hourglass: leaving
    bool waitingProfile() const { return m_waitingProfile; }
    bool helpShown() const { return m_helpShown; }
    const ProfilePanel &profilePanel() const { return m_profile; }
    // The row the menu was opened on (-1 none) and whether it offers "会話".
    int menuRow() const { return m_menuRow; }
    bool menuOffersTalk() const;

    // --- actions ---
    void sendLine();               // "送  信" or Enter in the input box
    void chooseEntrant(int row);   // left click on the list: the menu opens
    void menuTalk();               // "会話"
    void menuProfile();            // "自己紹介"
    void menuClose();              // "閉じる"
    void endTalk();                // "会話終了"
    void leave();                  // "退 室"
    bool requestClose();           // the close box: true when the window may close
    void showHelp();               // "説 明"
    void hideHelp();
    void closeProfile();           // the profile panel's "閉じる"

    // --- ticks ---
    void tick();
    void handleLine(const QString &line);
    bool tickRunning() const;

signals:
    void entrantsChanged();
    // A line came into the conversation box, as shown.
    void conversationAdded(const QString &line);
    // The input box changed (emptied after a line, or for a private talk).
    void inputChanged();
    void talkStateChanged();
    void busyChanged(bool busy);
    void menuChanged();
    void profileChanged();
    void helpChanged();
    // The member left: close this window and show the start window.
    void leftRoom();

private:
    void setEntrants(QList<Entrant> entrants);
    // The lines of the room, each recognised by the wire's parser.
    void arrive(const QString &userId, const QString &name);
    void depart(const QString &userId);
    void talkReceived(const wire::Talk &talk);
    void talkEnded(const wire::TalkEnd &end);
    void insertLine(const QString &text);
    void sendLobbyIn();
    void sendLobbyOut();
    void leaveTimerTick();
    bool hasOwnId() const;
    // The ID of the member named `name` (the name part of a display text),
    // among those present or lately departed; empty when unknown.
    QString idOfName(const QString &name) const;

    Link &m_link;
    Timers &m_timers;
    Dialogs &m_dialogs;
    Identity &m_identity;
    RoomState &m_room;

    std::unique_ptr<Timer> m_tick;
    std::unique_ptr<Timer> m_leaveTimer;
    QList<Entrant> m_entrants;
    QList<Entrant> m_departed; // newest first
    QString m_partner;
    bool m_talkEndShown = false;
    TalkHistory m_conversation;
    QString m_input;
    bool m_busy = false;
    bool m_left = false;
    bool m_waitingProfile = false;
    bool m_helpShown = false;
    int m_menuRow = -1;
    ProfilePanel m_profile;
};

} // namespace kobanza
