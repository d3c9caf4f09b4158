#pragma once

#include "members/profile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace kobanza {

namespace wire {
struct RankingEntry;
}

class Clock;
class Dialogs;
class Link;
class LocalFiles;
class Timer;
class Timers;
struct Identity;
struct RoomState;

enum class RankingMode { DanPoints, KyuPoints, WinRate, Games };

// The rankings window: one of the club's rankings in pages of 90 entries,
// with paging, a search by handle, the year requests of the win-rate and
// games rankings, and a menu on each name. The lobby has sent its request
// before the window opens; the window polls the link once a second.
class Rankings : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kPageSize = 90;
    static constexpr int kMaxEntries = 4000;
    static constexpr int kKeepAliveTicks = 240;
    static constexpr int kYearWaitTicks = 10;
    static constexpr int kDanFloor = 2360; // the lower end of 初段

    static inline const QString kKeepAlive = QStringLiteral("rank");
    static inline const QString kSearchPrompt = QStringLiteral("下記にハンドル名を入力して「検索」を押してください。");
    static inline const QString kNoBrackets = QStringLiteral("括弧は抜いてください。");
    static inline const QString kNotFound = QStringLiteral("該当のハンドル名が見つかりません。");
    static inline const QString kNoYearData = QStringLiteral("年データがありません。");

    struct Rgb {
        int r = 0, g = 0, b = 0;
        bool operator==(const Rgb &) const = default;
    };
    static constexpr Rgb kOwnRow{200, 120, 200};
    static constexpr Rgb kOtherRow{220, 220, 170};
    static constexpr Rgb kHitRow{240, 240, 140};

    struct Entry {
        QString rankLabel;   // "   1位"
        QString scoreLabel;  // "2430点", "0.667(12勝6敗)", "  123局"
        QString display;     // name and grade
        QString userId;
        QString plainHandle; // for searching
    };
    struct Row {
        QString rank, score, name;
        Rgb colour = kOtherRow;
    };

    struct Ports {
        Link &link;
        Timers &timers;
        Dialogs &dialogs;
        Clock &clock;
        const LocalFiles &files;
    };

    Rankings(Ports ports, Identity &identity, RoomState &room, RankingMode mode, QObject *parent = nullptr);
    ~Rankings() override;

    // Hourglass, empty table, polling.
    void open();

    RankingMode mode() const { return m_mode; }
    QString title() const { return m_title; }
    bool busy() const { return m_busy; }
    bool yearButtonsShown() const { return m_mode == RankingMode::WinRate || m_mode == RankingMode::Games; }
    const QList<Entry> &entries() const { return m_entries; }
    int entryCount() const { return int(m_entries.size()); }
    int ownIndex() const { return m_ownIndex; }     // 1-based; 0 when absent
    int pageStart() const { return m_pageStart; }   // entries pageStart()+1 .. +90 are shown
    int searchHit() const { return m_searchHit; }   // 1-based; 0 none
    // The 90 rows of the page (empty rows past the table).
    QList<Row> pageRows() const;

    // --- paging and search ---
    void nextPage();     // "次順位"
    void previousPage(); // "前順位"
    bool searchShown() const { return m_searchShown; }
    void showSearch();   // "検索"
    void closeSearch();  // the search panel's "閉じる"
    void search(const QString &text);

    // --- years ---
    int shownYear() const { return m_year; }
    void thisYear();     // "本年ﾃﾞｰﾀ"
    void previousYear(); // "前年ﾃﾞｰﾀ"

    // --- the menu on a name (row 0 .. 89 of the page) ---
    int menuEntry() const { return m_menuEntry; } // 1-based; 0 none
    void chooseRow(int row);
    void menuProfile();    // "自己紹介"
    void menuHeadToHead(); // "対戦成績"
    void menuClose();      // "閉じる"
    const ProfilePanel &profilePanel() const { return m_profile; }
    void closeProfile();
    bool headToHeadShown() const { return m_headToHeadShown; }
    QString headToHeadText() const { return m_headToHead.join(u'\n'); }
    void closeHeadToHead();

    // "戻る" or the close box: back to the lobby.
    void back();

    void tick();
    void handleLine(const QString &line);
    bool tickRunning() const;

signals:
    void tableChanged();
    void titleChanged();
    void busyChanged(bool busy);
    void searchChanged();
    void profileChanged();
    void headToHeadChanged();
    // The window closes and the lobby takes over again.
    void closed();

private:
    void build(const QList<wire::RankingEntry> &entries);
    void clearTable();
    void showPageOf(int index);
    void requestYear();
    void setBusy(bool busy);

    Ports m_ports;
    Identity &m_identity;
    RoomState &m_room;
    RankingMode m_mode;
    QString m_title;
    std::unique_ptr<Timer> m_tick;
    int m_tickCount = 0;
    int m_yearWait = 0; // ticks left before "年データがありません。"; 0 disarmed
    bool m_busy = false;
    bool m_closed = false;
    QList<Entry> m_entries;
    int m_ownIndex = 0;
    int m_pageStart = 0;
    int m_searchHit = 0;
    bool m_searchShown = false;
    int m_year = 0;
    int m_menuEntry = 0;
    ProfilePanel m_profile;
    bool m_headToHeadShown = false;
    QStringList m_headToHead;
};

} // namespace kobanza
