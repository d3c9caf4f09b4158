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

template <typename T>
Message orIgnored(const std::optional<T> &value)
{
    if (value)
        return *value;
    return Ignored{};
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
    if (const auto score = wire::ParseOwnScore(line))
        return *score;
    if (line.startsWith(u"/ENTRYNAME"))
        return wire::ParseEntrantList(line);
    if (line.startsWith(u"/LOBYIN"))
        return orIgnored(wire::ParseEntrantArrived(line));
    if (line.startsWith(u"/LOBYOUT"))
        return orIgnored(wire::ParseEntrantLeft(line));
    if (line.startsWith(u"/LOBYCHAT;"))
        return context.chatRefusal ? Message(Ignored{}) : orIgnored(wire::ParseTalk(line));
    if (line.startsWith(u"/CHATEND;"))
        return context.chatRefusal ? Message(Ignored{}) : orIgnored(wire::ParseTalkEnd(line));
    return tableLine(line, context);
}

} // namespace kobanza::lobbymsg
