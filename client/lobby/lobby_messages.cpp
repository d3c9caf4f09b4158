#include "lobby/lobby_messages.h"

#include "wire/rooms.h"

namespace kobanza::lobbymsg {

namespace {

Message tableLine(const QString &line, const Context &context)
{
    if (!context.room)
        return Ignored{};
    const auto fields = wire::ParseTableStatus(line);
    if (!fields)
        return Ignored{};
    const int table = context.room->tableOfChannel(fields->channel);
    if (table == 0)
        return Ignored{}; // lines for channels outside the room
    TableLine t;
    static_cast<wire::TableStatusFields &>(t) = *fields;
    t.table = table;
    return t;
}

} // namespace

Message Recognize(const QString &line, const Context &context)
{
    if (const auto notice = wire::ParseAccountNotice(line)) {
        const bool exempt = notice->kind == AccountNotice::Kind::DuplicateLogin && !context.exemptStaffId.isEmpty()
                            && context.userId == context.exemptStaffId;
        if (exempt)
            return Ignored{};
        return *notice;
    }
    // The club's handicap decision: only as its own line, from the start.
    if (const auto decision = wire::ParseDecisionAnswer(line))
        return *decision;
    if (const auto score = wire::ParseOwnScore(line))
        return *score;
    if (const auto list = wire::ParseEntrantList(line))
        return *list;
    if (const auto arrival = wire::ParseEntrantArrived(line))
        return *arrival;
    if (const auto left = wire::ParseEntrantLeft(line))
        return *left;
    // Talk is dropped while the member refuses conversation.
    if (const auto talk = wire::ParseTalk(line))
        return context.chatRefusal ? Message(Ignored{}) : Message(*talk);
    if (const auto end = wire::ParseTalkEnd(line))
        return context.chatRefusal ? Message(Ignored{}) : Message(*end);
    if (const auto error = wire::ParseChannelError(line))
        return ChannelError{*error};
    if (const auto grant = wire::ParseChannelGrant(line))
        return *grant;
    if (const auto profile = wire::ParseProfileReply(line))
        return ProfileReply{*profile};
    // An arrival without a name, a leave without an ID and every other line
    // of the club end here: only table lines of this room's channels are taken.
    if (wire::IsTableStatusShape(line))
        return tableLine(line, context);
    // What is left with a sender field is a member's line relayed from the
    // member's table.
    const auto relayed = wire::SplitRelayed(line);
    if (!relayed || relayed->sender.isEmpty())
        return Ignored{};
    if (const auto conditions = wire::ParseConditions(relayed->text); conditions && !conditions->change)
        return Application{relayed->sender, *conditions};
    return *relayed;
}

} // namespace kobanza::lobbymsg
