#pragma once

#include "board/board_appearance.h"
#include "library/record_actions.h"
#include "library/record_list.h"
#include "library/tournament_records.h"
#include "records/record_file.h"
#include "records/sgf_reader.h"
#include "review/record_review.h"
#include "wire/point_code.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kobanza {

class Clock;
class Desktop;
class Dialogs;
class Link;
class LocalFiles;
class Timers;

// What "表示" hands the review: the record, the board size its list line
// names, the file, and an SGF file's set-up stones and whole game.
using RecordReplaySetup = ReviewSetup;

// The record library (`Form7` as "棋譜検討"): the selection panel of
// sources, the list of the chosen source and the menu "棋譜選択" on the
// selected lines. The list and the actions are parts of their own; this
// class holds what the window shows and which menu items it offers.
class RecordLibrary : public QObject, private TournamentRecordsContext {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("棋譜検討");
    static inline const QString kOpenSgfTitle = QStringLiteral("SGFファイルを開く");

    struct Ports {
        LocalFiles &files;
        Dialogs &dialogs;
        Timers &timers;
        Clock &clock;
        Desktop &desktop;
        Link &link; // the club's records ("大会棋譜") are fetched on it
    };
    // `removableFolder` stands for the removable drive ("FM保存棋譜").
    RecordLibrary(Ports ports, QString removableFolder, QObject *parent = nullptr);

    // The menu items of "棋譜選択" the list offers now.
    struct Menu {
        bool show = true; // 表示
        bool remove = true; // 削除
        bool mail = true; // メール
        bool toRemovable = true; // FMに保存
        bool toHardDisk = true; // HDに保存
        bool opponent = true; // 対戦棋譜
    };

    // Window state for the view.
    bool selectionPanelVisible() const { return m_list.source() == RecordSource::None; }
    bool menuVisible() const { return m_menuVisible; }
    const Menu &menu() const { return m_menu; }
    RecordSource source() const { return m_list.source(); }
    QStringList lines() const;
    const RecordList &list() const { return m_list; }
    bool previousThousandVisible() const { return m_list.previousThousandVisible(); }
    bool deleteAllAvailable() const;
    // Search and sorting work on the records kept here, not on the club's list.
    bool searchAvailable() const { return source() != RecordSource::Tournament; }
    const TournamentRecords &tournament() const { return m_tournament; }
    QList<int> selectedRows() const { return m_selected; }
    // The member's board colour and stones, for the replay.
    const BoardAppearance &appearance() const { return m_appearance; }
    // What the review of a shown record writes its annotations and repeats
    // its held steps through.
    RecordReview::Ports reviewPorts() { return {m_ports.files, m_ports.timers}; }

    // The source buttons of the selection panel.
    void sourceClicked(RecordSource source);
    void previousThousandClicked(); // 前千局
    void backClicked(); // 戻る: back to the selection panel
    void endClicked(); // 終了
    // The list's selection changed by a click: the menu opens.
    void linesSelected(const QList<int> &rows);
    void showChosen(); // 表示
    void deleteChosen(); // 削除
    void mailChosen(); // メール
    void copyToRemovableChosen(); // FMに保存
    void copyToHardDiskChosen(); // HDに保存
    void opponentChosen(); // 対戦棋譜
    void menuClosed(); // 閉じる
    void deleteAllClicked(); // 全削除
    void searchRequested(const RecordQuery &query); // 検索
    void sortChosen(RecordSort sort); // cmdsort
    // "SGFファイル": a game record of any program, chosen by the member.
    void sgfClicked();
    // Opens an SGF file (chosen, given on the command line or dropped on
    // the window) for replay; false, with a message, when it cannot be read.
    bool openSgfFile(const QString &path);

signals:
    void changed();
    void replayRequested(const kobanza::RecordReplaySetup &setup);
    void closeRequested();

private:
    QList<int> selectedNumbers();
    void afterAction();
    // TournamentRecordsContext
    Link &link() override { return m_ports.link; }
    Timers &timers() override { return m_ports.timers; }
    const LocalFiles &files() override { return m_ports.files; }
    Dialogs &dialogs() override { return m_ports.dialogs; }
    void tournamentListChanged() override;
    void tournamentRecordArrived() override;

    Ports m_ports;
    RecordList m_list;
    RecordActions m_actions;
    TournamentRecords m_tournament{*this};
    Menu m_menu;
    bool m_menuVisible = false;
    QList<int> m_selected;
    BoardAppearance m_appearance;
};

} // namespace kobanza
