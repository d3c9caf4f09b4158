#pragma once

#include <QDate>
#include <QString>

namespace kobanza {

namespace wire {
struct NoticeValues;
}

struct Identity;
using NoticeValues = wire::NoticeValues;

namespace room {

// Whether a date lies in the tournament period from sM/sD to eM/eD. The
// period may run across the year end (November to February).
bool InTournamentPeriod(const QDate &today, int startMonth, int startDay, int endMonth, int endDay);

// Whether a tournament class taken for a period ending eM/eD has expired:
// after the end day, or more than 3 months before the end month (the
// period is over). An end month of January seen in December is still ahead.
bool TournamentClassExpired(const QDate &today, int endMonth, int endDay);

// The tournament class by points: "mm", "ua", "ub", "ka", "kb".
QString ClassForPoints(int points);
// "あなたの参加クラスは…となります。", empty for the league.
QString ClassMessage(const QString &code);

// Whether the entry condition lets these points in ("mm", "uu", "kk", "xx").
bool MeetsEntryCondition(const QString &entryCode, int points);

// True when the first three characters of an ID are one character (the
// club's own "zzz" IDs excepted).
bool IdLooksInvalid(const QString &userId);

// Full-width digits of a number ("３０").
QString WideNumber(int n);

// The tournament button's caption and description from the notice.
struct TournamentTexts {
    QString caption;
    QString description;
};
TournamentTexts TournamentDescription(const NoticeValues &notice);

} // namespace room
} // namespace kobanza
