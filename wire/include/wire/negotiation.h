#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The lines two members agree a game with, and the club's answers: one
// builder and one parser for each. Lines a member sends to the other
// arrive relayed by the club as the sender's display name, ":" and the
// text; RelayedLine splits them.
namespace kobanza::wire {

// Points as the lines carry them: four digits, 0 to 9999.
int ClampPoints(int points);

// --- relayed lines ---

struct Relayed {
    QString sender; // the whole text before the first ":"
    QString text;   // everything after it
};
// Nothing for a line without ":".
std::optional<Relayed> SplitRelayed(const QString &line);
// The sender field the club puts before a member's lines: the name, a
// blank and the grade text.
QString SenderField(const QString &name, const QString &grade);

// --- the conditions of an application and of a counter-proposal ---

struct Conditions {
    bool change = false;  // "CHG": a counter-proposal
    bool casual = false;  // "/CONDITION*@": not rated
    QString userId;       // the sender's user ID (8 characters)
    QString name;         // "/CONDITION": the sender's name; "CHG": the receiver's
    QString grade;        // likewise
    int points = 0;       // the sender's points
    QString code;         // the handicap code for the receiver
    QString time;         // time code
    QString timeOver;     // time-over code
};
QString ConditionsLine(const Conditions &c);
// The text after the sender's ":" must start with "/CONDITION" or "CHG";
// nothing when a field is missing or a code is out of its table.
std::optional<Conditions> ParseConditions(QStringView text);

// --- acceptance ---

struct Acceptance {
    bool fromLobby = false; // "OK@" id name grade ";" ...: the lobby's form
    QString userId;         // lobby form: the accepting member's ID
    QString receiver;       // lobby form: the receiver's name and grade, joined
    QString code;           // the handicap code for the receiver
    QString komi;
};
QString AcceptanceLine(const Acceptance &a);
// The text must start with "OK" (and not be "OKACK").
std::optional<Acceptance> ParseAcceptance(QStringView text);

// --- refusal ---

struct Refusal {
    QString receiver;     // the lobby names the receiver: name and grade joined
    bool hasReason = false;
    QString reason;       // after "/MSG"
};
QString RefusalLine(const Refusal &r);
// The text must start with "NO".
std::optional<Refusal> ParseRefusal(QStringView text);

inline const QString kAcknowledge = QStringLiteral("OKACK");
bool IsAcknowledge(QStringView text);

// --- the club's decision ---

struct DecisionRequest {
    int ownPoints = 0;
    int otherPoints = 0;
};
// "/TEAIGIME" and both points in four digits, each clamped to 0..9999.
QString DecisionRequestLine(const DecisionRequest &r);
std::optional<DecisionRequest> ParseDecisionRequest(QStringView line);

struct DecisionAnswer {
    QString own;   // handicap code for the asking side
    QString other; // for the other side
    QString komi;
};
QString DecisionAnswerLine(const DecisionAnswer &a);
// The line must start with "teai" and carry valid codes.
std::optional<DecisionAnswer> ParseDecisionAnswer(QStringView line);

// --- entering the game ---

// (FightLine in client_lines.h builds "/FIGHT" and its board suffix.)
// The board size the argument of a "/FIGHT" line names (the text after the
// keyword, as RecogniseClientLine gives it): 19 for none, 9, 13 or 21 for
// "#09", "#13" or "#21"; nothing for any other argument.
std::optional<int> ParseFightArgument(QStringView argument);


// --- the club's channel grants ---

struct ChannelGrant {
    int code = 0;         // 1 seated to wait, 2 seated to apply, 3 and more refused
    int channel = 0;
    QString member;       // the display name of the member the grant is for
};
// Reads what ChannelGrantLine (lobby_lines.h) writes: "/CHANNELIN:"
// code(3) ";" channel(3) ";" display name.
std::optional<ChannelGrant> ParseChannelGrant(QStringView line);

inline const QString kChannelError = QStringLiteral("ChannelinError");
// "ChannelinError:" display name: the club cannot seat the member at the
// table he asked for (no such table in his room). The display name is the
// member's own.
QString ChannelErrorLine(const QString &display);
// The display name of such a line; nothing for any other line.
std::optional<QString> ParseChannelError(QStringView line);

} // namespace kobanza::wire
