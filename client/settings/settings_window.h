#pragma once

#include "board/board_appearance.h"
#include "settings/phrase_registration.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QList>

namespace kobanza {

class CredentialStore;
class Dialogs;
class Link;
class LocalFiles;

// The settings window ("設定画面"): the member's account data and the
// display and play settings. Each setting is a small file written at once
// (whole and atomically) when its control changes; the account data are
// written when the window is left.
class SettingsWindow : public QObject {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("設定画面");
    static inline const QString kAddressWarning = QStringLiteral("事務局から指示がない限り絶対触らないでください。");
    static inline const QString kLargeBoardNote = QStringLiteral("一般対局室ではこの機能は働きません。");
    static inline const QString kAskManualClock = QStringLiteral("時計押し手動でいいですか。？");
    static inline const QString kManualClockRefused = QStringLiteral("盤サイズが大になっているとこの機能は働きません。");
    static inline const QString kAskSameDirection = QStringLiteral("本機能は特訓コース受講生のみに適用されます。");
    static inline const QString kNoAdjourned = QStringLiteral("打ち掛け棋譜はありません。");
    static inline const QString kBadUserId =
        QStringLiteral("ユーザＩＤは英小文字３文字と数字５文字の８文字で入力してください。");
    static inline const QString kBadPassword =
        QStringLiteral("パスワードは空白を含まない半角英数字・記号で４文字以上６４文字以内にしてください。");
    static inline const QString kBadWebBase =
        QStringLiteral("URLｱﾄﾞﾚｽは http:// または https:// で始まり「/」で終わる形で入力してください。");
    static inline const QString kBadHost = QStringLiteral("対局ｻｰﾊﾞｰのアドレスに空白は使えません。");
    static inline const QString kNotWritten = QStringLiteral("設定を保存できませんでした。");

    enum class Address { None, GameServer, ManagementServer, RoomKey };
    enum class Target { Board, Background };
    enum class Stones { Shaded, Shell, Colour };

    struct Ports {
        LocalFiles &files;
        Dialogs &dialogs;
        CredentialStore &credentials;
        Link *link = nullptr; // CurrentWindow is set through it when given
    };

    // What the view shows.
    struct View {
        // account data
        QString userId;
        QString password;
        QString handleName;   // read-only
        QString gradeText;    // read-only
        bool gradeEntry = false; // the grade list stands instead of the grade
        int gradeChoice = -1;    // index into gradeChoices(); -1 none
        QString externalDrive;
        bool chatRefusal = false;
        bool guideAgain = false;  // ticked: the explanation panels show again
        bool urgentAgain = false; // ticked: the urgent notice shows again

        // address box
        Address address = Address::None;
        QString addressLabel; // "対局ｻｰﾊﾞｰ", "URLｱﾄﾞﾚｽ", "ルームキー"
        QString addressText;
        QString portText;     // game server only; never stored

        // board and background
        Rgb boardColour{210, 156, 92};
        Rgb backgroundColour{230, 210, 190};
        int boardPattern = 0;      // 0 colour, 1 or 2 the generated pictures
        int backgroundPattern = 0;
        bool boardPatternTicked = false;   // chkgmoyou
        bool boardColourTicked = false;    // chkgiro
        bool backgroundPatternTicked = false; // chkhmoyou
        bool backgroundColourTicked = false;  // chkhiro

        // colour editor
        bool colourEditor = false;
        Target colourTarget = Target::Board;
        Rgb editedColour;

        // pattern chooser
        bool patternChooser = false;
        Target patternTarget = Target::Board;
        int chosenPattern = 0; // 0 none yet, 1 or 2

        Stones stones = Stones::Shaded;
        bool largeBoard = false;
        bool sgfRecords = false;
        bool manualClock = false;
        bool sameDirection = false;

        // adjourned records
        bool adjournedList = false;
        QStringList adjournedEntries; // or kNoAdjourned alone
        bool phrasePanel = false;
    };

    explicit SettingsWindow(Ports ports, QObject *parent = nullptr);
    ~SettingsWindow() override;

    // The grades a member may declare, 七段 to 20級.
    static const QStringList &gradeChoices();

    const View &view() const { return m_view; }

    // Reads every file into the controls.
    void load();

    // --- account data (written by back()) ---
    void setUserId(const QString &text);        // txtid
    void setPassword(const QString &text);      // txtpw
    void chooseGrade(int index);                // cmbdanentry
    void setExternalDrive(const QString &text); // txtfdd

    // --- support settings ---
    void setChatRefusal(bool on);          // chkchatkyohi
    void setGuideAgain(bool on);           // chksetumei
    void setUrgentAgain(bool on);          // chkchghonsoft
    void tickAddress(Address which, bool on); // chkturl, chkkurl, chkroom
    void setAddressText(const QString &text);
    void setPortText(const QString &text);
    void addressOk();                      // ＯＫ
    void addressDelete();                  // 削除 (game server only)

    // --- board and background ---
    void tickColour(Target target, bool on);  // chkgiro, chkhiro
    void tickPattern(Target target, bool on); // chkgmoyou, chkhmoyou
    void setColourComponent(int component, int value); // 0 R, 1 G, 2 B
    void saveColour();                        // 保存
    void colourBack();                        // 戻る
    void choosePattern(int pattern);          // a click on picture 1 or 2
    void savePattern();                       // 保存
    void patternBack();                       // 戻る

    // --- stones, board, records, clock, direction ---
    void setStones(Stones stones);   // optgoisinn, optgoisirr, optgoisicolor
    void setLargeBoard(bool large);  // chksizel / chksizen
    void setSgfRecords(bool sgf);    // chksgf / chkdokuji
    void setManualClock(bool manual); // optosishudou / optosijidou
    void setSameDirection(bool same); // optdouhoukou / optgyakhoukou

    // --- adjourned records ---
    void showAdjourned();            // 打掛棋譜削除
    void deleteAdjourned(int row);   // 削除 on the selected entry
    void closeAdjourned();           // ＯＫ
    void clearPendingGame();         // right button on 打掛棋譜削除

    // --- the other windows ---
    void showPhrasePanel();          // 会話登録
    void openPhrases(PhraseRegistration::List list);
    void closePhrasePanel();         // 閉じる
    void openProfile();              // 自己紹介

    // "戻  る": writes the account data and closes. False (and the window
    // stays) when the ID or the password typed is not of a usable shape.
    bool back();

signals:
    void changed();
    void closed();
    void profileEntryRequested();
    void phraseRegistrationRequested(PhraseRegistration::List list);

private:
    void notify() { emit changed(); }
    bool written(bool ok);
    void closeAddress();
    void closeColourEditor();
    void closePatternChooser();

    Ports m_ports;
    View m_view;
    QString m_storedUserId;
    QString m_storedPassword;
    bool m_hasStoredPassword = false;
    QString m_shownAddress; // what the box showed when it opened
    QList<int> m_adjournedSlots; // the slot (1 to 3) of each list row
};

} // namespace kobanza
