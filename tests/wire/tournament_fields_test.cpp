// The tournament fields of a game's end lines: the mark, the date, the
// record and the opponent, read back; damaged marks and heads refused.
#include "wire/tournament_fields.h"

#include <gtest/gtest.h>

namespace kobanza::wire {
namespace {

TEST(TournamentFields, WrittenAndReadBack)
{
    ResultReport r;
    r.won = true;
    r.points = 13; // never sent with these fields
    r.year = 26;
    r.month = 3;
    r.day = 5;
    r.weekday = 5;
    r.handicap = QStringLiteral("S3");
    r.komi = QStringLiteral("K0");
    r.kind = QStringLiteral("JJ");
    r.opponent = QStringLiteral("佐藤+花子 ２級");
    const QString text = TournamentFieldsText(r);
    EXPECT_EQ(text, QStringLiteral("○26 3 55S3K0JJ佐藤＋花子 ２級"));
    auto back = ParseTournamentFields(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->won);
    EXPECT_EQ(back->points, 0);
    EXPECT_EQ(back->day, 5);
    EXPECT_EQ(back->kind, QStringLiteral("JJ"));
    EXPECT_EQ(back->opponent, QStringLiteral("佐藤＋花子 ２級"));
    r.won = false;
    EXPECT_TRUE(TournamentFieldsText(r).startsWith(u'×'));
    EXPECT_FALSE(ParseTournamentFields(TournamentFieldsText(r))->won);

    for (const char16_t *bad : {u"", u"-26 3 55S3K0JJ佐藤 ２級", u"○2613 55S3K0JJ佐藤 ２級", u"○26 3 5"})
        EXPECT_FALSE(ParseTournamentFields(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
}

} // namespace
} // namespace kobanza::wire
