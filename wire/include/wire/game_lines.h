#pragma once

#include "wire/point_code.h"

#include <QString>
#include <QStringView>
#include <optional>

// The lines of a game: what the two players' windows send each other (and
// the club relays to the table, watchers included) from the first move to
// the end, with one builder and one parser for each.
//
// A relayed line reaches a client as the sender's display name, ":" and
// the text (SplitRelayed in negotiation.h); ParseGameText reads the text.
// RecogniseTableText (table_text.h) reads a text of any kind said at a
// table, game lines among them.
// The free-text lines ("/MSG", "/KMSG", "/KCHAT", "/COMMENT") are
// recognised first and their text is never searched for keywords: a
// conversation "/MSG:$I can't manage" is talk, not a resignation.
namespace kobanza::wire {

// The tags the two players' move-bearing lines carry.
inline constexpr char16_t kTagFirst = u'$';
inline constexpr char16_t kTagSecond = u'\\';
bool IsPlayerTag(QChar c);

enum class GameCommand {
    // free text
    Talk,             // "/MSG:" tag text
    WatcherTalk,      // "/KMSG@" watcher "：" text: a player to one watcher
    WatcherChat,      // "/KCHAT@" player "：" text: a watcher to one player
    Comment,          // "/COMMENT" text
    // moves
    Move,             // "/DATA:" tag colour code "!"
    MoveAgain,        // "/RDATA:" tag colour code "!"
    ReviewStone,      // "/KDATA:" tag colour code "!"
    OpeningReport,    // "/DATA:" both panels ":" conditions
    Erase,            // "/KESI" point code as a plain number
    Ack,              // "/DOK" ["T" | "U"] number "!"; "/DOK" alone answers an erase
    Pass,             // "/PASS:" tag
    // the end of a game
    Resign,           // "/END" colour "nage" tag user-ID [result report]
    ResignAgain,      // "/SAINAGE" tag
    ResignConfirmed,  // "/END/CHUOSIKATI" user-ID [result report]
    TimeWin,          // "/END/TMKIREKATI" user-ID [result report]
    TimeOver,         // "/END/TIMEOVER:" tag colour user-ID [result report]
    Think,            // "/THINK" n ":" tag (a consideration period begins)
    UndoAccepted,     // "/OKMATTA" + three digits
    UndoRefused,      // "/NOMATTA"
    Undo,             // "/MATTA" + three digits
    PairResignYes,    // "/OKTOURYOU": pair go, the partner agrees to resign
    PairResignNo,     // "/NOTOURYOU": pair go, the partner does not agree
    PairResign,       // "/TOURYOU": pair go, a player asks his partner to resign
    StopAccepted,     // "/END/CHUUSIOK" tag
    StopRefused,      // "/CHUUSINO" tag
    Stop,             // "/CHUUSI"
    AdjournAccepted,  // "/END/UTIKAKEOK:" tag
    AdjournRefused,   // "/UTIKAKENO:" tag
    AdjournImpossible,// "/UFUNOU:" tag
    Adjourn,          // "/UTIKAKE:" tag
    AnotherYes,       // "/OKONECE"
    AnotherNo,        // "/NOONECE"
    Another,          // "/ONECE"
    ReviewAccepted,   // "/OKFREEUTI"
    ReviewEnd,        // "/OWAFREEUTI" + move number in three digits
    Review,           // "/FREEUTI"
    PostReviewOk,     // "/HANSEIOK" (others may join) or "/HANSEIOK*"
    PostReviewNo,     // "/HANSEINO"
    PostReview,       // "/HANSEI"
    Penalty,          // "/NIGEBATU": the opponent left knowing the penalty
    Retry,            // "/RETRY": the sender's record is damaged
    ReplayEnd,        // "/SAIGENOWA": the sender has no saved moves left to replay
    // the table
    ChannelIn,        // "/CHANNELIN"
    ChannelOut,       // "/CHANNELOUT" ["+" | "*"]
    ChatAsk,          // "/CHATYESNO" [name]: a watcher asks to talk
    ChatAllowed,      // "/CHATSOK" or "/CHATKOK": the player talks with watchers
    ChatOk,           // "/CHATOK"
    ChatNo,           // "/CHATNO"
};

// The opening report the second mover sends once: both panels and the
// conditions of the game.
struct OpeningReport {
    QString opponentPanel; // "黒：" or "白：" + name + " " + grade
    QString ownPanel;
    QString handicap;      // "互先", "２子局".."９子局", "３子局(K)", "３子局(S)"
    QString komi;          // komi code
    QString time;          // time field (time code, or minutes + 1)
    QString timeOver;      // time-over code
};

// A game line, read once.
struct GameLine {
    GameCommand command = GameCommand::Talk;
    QChar tag;                         // the sender's tag where the line has one
    std::optional<StoneColour> colour; // moves, resignation, time over, "/CHATSOK"/"/CHATKOK"
    QString code;                      // moves: the four digits
    int number = -1;                   // undo count, review move, THINK n, clock value, erased code;
                                       // -1 when the line carries no readable number
    QChar clockKind;                   // "/DOK": 'T' consumed time, 'U' remaining time, null alone
    QString userId;                    // end lines
    QString report;                    // end lines: what follows the user ID (result report)
    QString name;                      // "/KMSG@"/"/KCHAT@": the addressee; "/CHATYESNO": the asked player
    QString text;                      // talk text; "/CHANNELOUT" suffix; the opening report after "/DATA:"
    bool othersMayJoin = true;         // "/HANSEIOK" without "*"
    OpeningReport opening;             // OpeningReport: the report as read
};

// Reads the text of a game line (after the sender's ":"). Nothing for a
// line that is no game line, or a known line whose fields are malformed
// (a move without its four digits, an end line without a user ID, ...).
std::optional<GameLine> ParseGameText(QStringView text);

// --- builders: every line a game window sends ---

// "/DATA:", "/RDATA:" or "/KDATA:" + tag + colour letter + code + "!".
QString MoveLine(GameCommand kind, QChar tag, StoneColour colour, const QString &code);
QString EraseLine(int pointCode);
QString AckLine();                                 // "/DOK"
QString AckLine(QChar clockKind, int value);       // "/DOKT600!"
QString PassLine(QChar tag);
QString ResignLine(StoneColour colour, QChar tag, const QString &userId, const QString &report = {});
QString ResignAgainLine(QChar tag);
QString ResignConfirmedLine(const QString &userId, const QString &report = {});
QString TimeWinLine(const QString &userId, const QString &report = {});
QString TimeOverLine(QChar tag, StoneColour colour, const QString &userId, const QString &report = {});
QString ThinkLine(int n, QChar tag);
QString UndoLine(int moves);
QString UndoAcceptedLine(int moves);
QString UndoRefusedLine();
// Pair go: resigning needs the partner's word.
QString PairResignLine();
QString PairResignYesLine();
QString PairResignNoLine();
QString StopLine();
QString StopAcceptedLine(QChar tag);
QString StopRefusedLine(QChar tag);
QString AdjournLine(QChar tag);
QString AdjournAcceptedLine(QChar tag);
QString AdjournRefusedLine(QChar tag);
QString AdjournImpossibleLine(QChar tag);
QString AnotherLine();
QString AnotherYesLine();
QString AnotherNoLine();
QString ReviewLine();
QString ReviewAcceptedLine();
QString ReviewEndLine(int moveNumber);
QString PostReviewLine();
QString PostReviewOkLine(bool othersMayJoin);
QString PostReviewNoLine();
QString PenaltyLine();
QString RetryLine();
QString ReplayEndLine();
QString ChatAskLine(const QString &player);
QString ChatAllowedLine(StoneColour colour);
QString ChatOkLine();
QString ChatNoLine();
// Talk: a line break inside the text would start a protocol line of its
// own, so CR and LF become blanks.
QString TalkLine(QChar tag, const QString &text);
QString WatcherTalkLine(const QString &watcher, const QString &text);
QString WatcherChatLine(const QString &player, const QString &text);
QString CommentLine(const QString &text);
// The text as one protocol line: CR LF, CR and LF each become a blank.
QString OneLine(const QString &text);

// --- the opening report of the second mover ---

// "/DATA:" + the opponent's panel + the own panel + ":" + the conditions
// (the struct is above, with the game lines that carry it).
QString OpeningReportLine(const OpeningReport &r);
// Reads the argument of the report: the text after "/DATA:" (a game line's
// text, GameLine::text). Nothing when a panel is missing or a code is out of
// its table.
std::optional<OpeningReport> ParseOpeningReportArgument(QStringView argument);
// "黒：" or "白：" + name + " " + grade.
QString PanelText(StoneColour colour, const QString &name, const QString &grade);

// --- the result report the end lines carry ---
//
// sign ("-" won, "+" lost), points (2 digits), year (2 digits), month and
// day (2 characters each, right-aligned with a blank), weekday (1 = Sunday),
// handicap code, the first two characters of the komi code, the kind code,
// then the opponent's display name. The name starts at the 17th character.
struct ResultReport {
    bool won = false;
    int points = 10;
    int year = 0;     // two digits
    int month = 1;
    int day = 1;
    int weekday = 1;  // 1 = Sunday .. 7 = Saturday
    QString handicap; // two characters ("S1", "K1", "K3", ...)
    QString komi;     // two characters ("K6", "S0", ...)
    QString kind;     // two characters ("CC", "JJ", ..., or the margin)
    QString opponent;
};
inline constexpr int kResultReportHead = 16;
QString ResultReportText(const ResultReport &r);
std::optional<ResultReport> ParseResultReport(QStringView text);

// Kind codes of the result report.
namespace resultkind {
inline const QString Resignation = QStringLiteral("CC");
inline const QString Time = QStringLiteral("JJ");
inline const QString OpponentStopped = QStringLiteral("ZZ");
inline const QString Penalty = QStringLiteral("UF");
inline const QString NotAccepted = QStringLiteral("NO");
inline const QString Away = QStringLiteral("XX");
inline const QString HalfPoint = QStringLiteral("00");
} // namespace resultkind
// The kind code of a counted result: the margin in two digits, a margin of
// 100 or more written as "99" so the record keeps its layout; below one
// point "00".
QString MarginKind(int margin);
// The handicap field: "SS" is written "S1", "KK" "K1".
QString ReportHandicap(const QString &handicapCode);

} // namespace kobanza::wire
