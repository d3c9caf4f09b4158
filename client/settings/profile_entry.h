#pragma once

#include "members/profile.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kobanza {

class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;
class WebFetch;
struct Identity;

// The profile entry window ("自己紹介"): the member edits his six items,
// "登  録" stores them in the profile file and registers them with the
// club's web server (the lobby sends them to the game server the next
// time it opens).
class ProfileEntry : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static inline const QString kTitle = QStringLiteral("自己紹介");
    static inline const QString kHeading = QStringLiteral(
        "次の自己紹介欄はご自分で自由に編集（入力および削除）できます。変更した場合は「登録」をクリックしてください。");
    static inline const QString kRegistered = QStringLiteral("サーバの会員情報を更新しました。");
    static inline const QString kNotRegistered = QStringLiteral(
        "サーバの会員情報を更新できませんでした。自己紹介はこのパソコンには保存してあります。後でもう一度「登録」をクリックしてください。");
    static inline const QString kResidenceHint = QStringLiteral("（○○県××市）");
    static inline const QString kHistoryHint = QStringLiteral("（○○年）");

    struct Ports {
        WebFetch &web;
        Link &link;
        LocalFiles &files;
        Timers &timers;
        Dialogs &dialogs;
    };

    ProfileEntry(Ports ports, const Identity &identity, QObject *parent = nullptr);
    ~ProfileEntry() override;

    // Fills the boxes from the profile file.
    void load();

    const Profile &profile() const { return m_profile; }
    void setItem(int item, const QString &text);
    bool busy() const { return m_busy; }

    // The registration address: every value percent-encoded.
    QString registrationUrl() const;

    void registerProfile(); // "登  録"
    void back();            // "戻  る"
    void tick();

signals:
    void busyChanged(bool busy);
    // The window closes.
    void closed();

private:
    void finish(bool registered);

    Ports m_ports;
    const Identity &m_identity;
    Profile m_profile;
    std::unique_ptr<Timer> m_tick;
    bool m_busy = false;
};

} // namespace kobanza
