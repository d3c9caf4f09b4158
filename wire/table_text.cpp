#include "wire/table_text.h"

#include "wire/game_copy.h"
#include "wire/watch_lines.h"

namespace kobanza::wire {

namespace {

// The lines two members agree a game with.
std::optional<TableText> recogniseNegotiation(QStringView text)
{
    if (auto conditions = ParseConditions(text))
        return std::move(*conditions);
    if (IsAcknowledge(text))
        return AcceptanceAcknowledged{};
    if (auto acceptance = ParseAcceptance(text))
        return std::move(*acceptance);
    if (auto refusal = ParseRefusal(text))
        return std::move(*refusal);
    return std::nullopt;
}

// The pair-go tables' lines, by the keyword they start with.
std::optional<TableText> recognisePairText(QStringView text)
{
    const auto startsWith = [text](const char16_t *keyword) { return text.startsWith(QStringView(keyword)); };
    if (startsWith(pair::kPairAdd))
        return PairSeatTaken{pair::ParsePairAdd(text)};
    if (startsWith(pair::kPairDel))
        return PairSeatLeft{pair::ParsePairDel(text)};
    if (startsWith(pair::kConsentRequest))
        return PairConsentAsked{pair::ParseConsentRequest(text)};
    if (startsWith(pair::kConsentGiven) || startsWith(pair::kConsentRefused)) {
        if (auto answer = pair::ParseConsentAnswer(text))
            return std::move(*answer);
    }
    if (startsWith(pair::kWithdrawal))
        return PairWithdrawal{};
    return std::nullopt;
}

} // namespace

TableText RecogniseTableText(QStringView text)
{
    // No text is taken by two parsers (where the game lines' "/END" begins
    // the count's "/END/KEISANKATI", the game parser refuses the verdict),
    // so the order only puts the most frequent lines first.
    if (auto line = ParseGameText(text))
        return std::move(*line);
    if (auto line = ParseConnectionText(text)) {
        if (line->command != ConnectionCommand::Reconnect)
            return std::move(*line);
        auto move = ParseGameText(line->embedded);
        return Reconnection{std::move(*line), std::move(move)};
    }
    if (auto line = count::ParseCountText(text))
        return std::move(*line);
    if (auto said = recogniseNegotiation(text))
        return std::move(*said);
    if (auto request = ParseDecisionRequest(text))
        return *request;
    if (auto table = ParseRestoreRequest(text))
        return RestoreRequest{*table};
    if (IsExitWatching(text))
        return WatchExit{};
    if (auto said = recognisePairText(text))
        return std::move(*said);
    if (auto line = review::ParseReviewText(text))
        return std::move(*line);
    return OtherText{text.toString()};
}

} // namespace kobanza::wire
