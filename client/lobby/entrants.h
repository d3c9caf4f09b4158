#pragma once

#include "lobby/lobby_messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kobanza {

// The members in the room who are not seated at a table: their entries
// and the lines the entrants list shows, with the same indexes. Members
// are matched by user ID only.
class Entrants {
public:
    struct Item {
        lobbymsg::Entrant entrant;
        QString line;              // what the list shows
        bool shownTalking = false; // the line carries a conversation mark
    };

    static inline const QString kTalkingMark = QStringLiteral("(会話中)");
    static inline const QString kOthersTalkingMark = QStringLiteral("（会話中）");
    static inline const QString kRefusesMark = QStringLiteral("(会話お断り)");

    const QList<Item> &items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    QStringList lines() const;
    // Index of the member, or -1.
    int indexOf(const QString &userId) const;

    // The full list; a user ID listed twice is kept once.
    void replaceAll(const QList<lobbymsg::Entrant> &entrants);
    // A member arrives; an ID already listed is updated in place.
    void arrive(const lobbymsg::EntrantArrived &arrival);
    // False when the member was not listed.
    bool leave(const QString &userId);

    // Two other members talk privately: both are shown in conversation.
    void showTalkBetween(const QString &a, const QString &b);
    // Lines without conversation marks (refusal marks stay).
    void showWithoutTalkMarks();

    void clear() { m_items.clear(); }

private:
    QList<Item> m_items;
};

} // namespace kobanza
