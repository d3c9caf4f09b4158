#pragma once

#include "wire/lobby_lines.h"
#include "wire/negotiation.h"
#include "wire/table_status.h"

#include <QList>
#include <QString>
#include <variant>

namespace kobanza {

namespace wire {
struct RoomLayout;
}

// The lines the lobby understands, each recognised once where it arrives
// and handed on as one of these values. The lines themselves (their
// builders and parsers) are the wire library's.
namespace lobbymsg {

using Entrant = wire::Entrant;
using EntrantList = wire::EntrantList;
using EntrantArrived = wire::EntrantArrived;
using EntrantLeft = wire::EntrantLeft;
using Talk = wire::Talk;
using TalkEnd = wire::TalkEnd;
using AccountNotice = wire::AccountNotice;
using OwnScore = wire::OwnScore;

// A table-status line of one of this room's tables.
struct TableLine : wire::TableStatusFields {
    int table = 0; // 1 .. tables of the room
};

// The club's handicap decision ("teai"), its grant of a table
// ("/CHANNELIN") and its refusal of one ("ChannelinError").
using Decision = wire::DecisionAnswer;
using ChannelGrant = wire::ChannelGrant;
struct ChannelError {
    QString member; // the display name the refusal is for
};

// An application relayed by the club from the member at the same table:
// the sender field as the club wrote it and the conditions.
struct Application {
    QString sender;
    wire::Conditions conditions;
};

// Any other line the club relays from a member at the same table.
using TableRelay = wire::Relayed;

// The club's answer to a profile request: the profile text.
struct ProfileReply {
    QString text;
};

struct Ignored {};

using Message = std::variant<Ignored, TableLine, EntrantList, EntrantArrived, EntrantLeft, Talk,
                             TalkEnd, AccountNotice, OwnScore, Decision, ChannelGrant, ChannelError,
                             Application, TableRelay, ProfileReply>;

// What recognition depends on besides the line itself.
struct Context {
    const wire::RoomLayout *room = nullptr;
    QString userId;
    QString exemptStaffId;   // the duplicate-login notice is not shown to this ID
    bool chatRefusal = false;
};

// A server line is recognised only as the server writes it: from the start
// of the line, in its own shape. A line the server relays from a member
// (his display name, ":" and his text) is none of these, whatever the text
// holds.
Message Recognize(const QString &line, const Context &context);

} // namespace lobbymsg
} // namespace kobanza
