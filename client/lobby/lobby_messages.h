#pragma once

#include <QList>
#include <QString>
#include <variant>

namespace kobanza {

struct RoomLayout;

// The lines the lobby understands, each recognised once where it arrives
// and handed on as one of these values.
namespace lobbymsg {

// A member in the entrants list: the user ID, an optional mark ('C' in
// conversation, '\' refuses conversation, 0 none) and the display name.
struct Entrant {
    QString userId;
    QChar mark;
    QString name;

    bool refuses() const { return mark == u'\\'; }
    bool talking() const { return mark == u'C'; }
};

// "/ENTRYNAME": the full entrants list.
struct EntrantList {
    QList<Entrant> entrants;
};

// "/LOBYIN": one member arrives. `shownName` is the text to list (without
// the marks); `refuses` when the announcement carries the refusal mark.
struct EntrantArrived {
    Entrant entrant;
    QString shownName;
    bool refuses = false;
};

// "/LOBYOUT": one member leaves.
struct EntrantLeft {
    QString userId;
};

// "/LOBYCHAT;": room talk (no receiver) or private talk between two IDs.
struct Talk {
    bool privateTalk = false;
    QString receiver; // private only
    QString sender;   // private only
    QString text;     // what to show: the sender's name, ":" and the text
};

// "/CHATEND;": the end of a private talk.
struct TalkEnd {
    QString receiver;
    QString sender;
};

struct AccountNotice {
    enum class Kind { Restricted, RankingRoomId, GeneralRoomId, DuplicateLogin, IdDeleted };
    Kind kind;
    QString userId; // the new ID of RankingRoomId and GeneralRoomId
};

// "newscr": the member's own score. Without the second "@" only the
// stored record is shown again (`hasScore` false).
struct OwnScore {
    bool hasScore = false;
    QString displayName;
    QString pointsText; // 4 characters
    QString rankText;   // 4 characters
    QString recordText; // wins ":" losses ":" notice ":" count
};

// A table-status line of one of this room's tables. The status words and
// the "*" and "@" fields are read outside the names field.
struct TableLine {
    enum class Kind { Vacant, Waiting, Adjourned, Game };
    int table = 0;            // 1 .. tables of the room
    Kind kind = Kind::Vacant;
    bool hasStar = false;     // "*" present: firstId and afterId are set
    QString firstId;          // 8 characters after "*"
    QString afterId;          // the 8 characters after the ID
    bool hasMoves = false;
    QString moves;            // 3 characters after the last "@"
    bool percent = false;     // waiting options present
    bool nego = false, end = false, shori = false, kentou = false, nkentou = false;
    bool fight = false, nfight = false;
    QString field1;           // options
    QString field2;           // names
    QString field3;           // people at the table
};

struct Ignored {};

using Message = std::variant<Ignored, TableLine, EntrantList, EntrantArrived, EntrantLeft, Talk,
                             TalkEnd, AccountNotice, OwnScore>;

// What recognition depends on besides the line itself.
struct Context {
    const RoomLayout *room = nullptr;
    QString userId;
    QString exemptStaffId;   // the duplicate-login notice is not shown to this ID
    bool chatRefusal = false;
};

// True for three lower-case ASCII letters followed by five ASCII digits.
bool IsUserIdShape(QStringView text);

Message Recognize(const QString &line, const Context &context);

// The entrants of an "/ENTRYNAME" line.
EntrantList ParseEntrantList(const QString &line);

} // namespace lobbymsg
} // namespace kobanza
