#pragma once

#include "wire/connection_lines.h"
#include "wire/count_lines.h"
#include "wire/game_lines.h"
#include "wire/negotiation.h"
#include "wire/pair_lines.h"
#include "wire/review_lines.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

// A table text: what a member says at a game table (the club relays it to
// the others there as the sender's display name, ":" and the text). It is
// recognised once, where it arrives, into one typed value. Each line keeps
// its one parser in its own header; the recogniser hands a text to the
// parser its keyword names, so no text is read as two lines.
namespace kobanza::wire {

// "/RECONNECT:" n ":" and the last move line the sender sent: the
// connection line as read, and the line it carries recognised in turn.
struct Reconnection {
    ConnectionLine line;          // command Reconnect: the move number and the embedded text
    std::optional<GameLine> move; // the embedded text as a game line; nothing when it is none
};

// "OKACK": the applicant has the waiting member's acceptance (negotiation.h).
struct AcceptanceAcknowledged {};

// "/ERRSAIKAI" + table: a player asks for the club's copy of his game (game_copy.h).
struct RestoreRequest {
    int table = 0;
};

// "/EXITKANSEN#:": the watcher leaves the watched table (watch_lines.h).
struct WatchExit {};

// The pair-go tables' seat and consent lines (pair_lines.h). They are known
// by their keyword alone: a field that does not read leaves the value empty.
struct PairSeatTaken {
    std::optional<pair::SeatLine> seat; // "/PAIRADD": nothing when its seat letter or table digit is unknown
};
struct PairSeatLeft {
    std::optional<pair::SeatLine> seat; // "/PAIRDEL": likewise
};
struct PairConsentAsked {
    std::optional<pair::ConsentRequest> request; // "/PAIRDOUI": nothing when no seat letter follows
};
// "/DOUIOK" and "/DOUINO" are a pair::ConsentAnswer.
struct PairWithdrawal {}; // "/PAIRCHKAIJO"

// Anything else: talk in no known form, a keyword whose fields do not read,
// or an empty text. Relayed as it is; it means nothing to the game.
struct OtherText {
    QString text;
};

using TableText = std::variant<OtherText,
                               GameLine,          // game_lines.h: moves, passes, talk, the end of a game, ...
                               ConnectionLine,    // connection checks and answers, a pair partner's cut line;
                                                  // never a reconnection (that is a Reconnection)
                               Reconnection,
                               count::CountLine,  // verdicts of the count, a hand count, an engine that could not
                               Conditions,        // "/CONDITION", "CHG"
                               Acceptance,        // "OK"
                               AcceptanceAcknowledged,
                               Refusal,           // "NO"
                               DecisionRequest,   // "/TEAIGIME": the club is asked for the handicap
                               RestoreRequest,
                               WatchExit,
                               PairSeatTaken,
                               PairSeatLeft,
                               PairConsentAsked,
                               pair::ConsentAnswer,
                               PairWithdrawal,
                               review::ReviewLine>; // review_lines.h: a post-game review's replay and variations

// Recognises a table text (the whole text, from its first character: a
// keyword further in is talk, not a line). Never fails: what no parser
// reads is an OtherText holding the text.
TableText RecogniseTableText(QStringView text);

// A visitor made of lambdas, one per alternative it cares about:
//   std::visit(Overloaded{[](const GameLine &) {...}, [](const auto &) {}}, said);
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

} // namespace kobanza::wire
