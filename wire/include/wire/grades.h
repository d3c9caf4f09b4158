#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace kobanza {

// The grade name of a points value ("師範" down to "20級").
QString GradeOfPoints(int points);

// True for the grade names exactly as spelt above ("師範", "十段" ...
// "初段", "１級" ... "９級", "10級" ... "20級").
bool IsGradeName(QStringView text);

// Starting points of a grade a member may declare (七段 to 20級); nothing
// for grades that cannot be declared or are not grade names.
std::optional<int> StartingPoints(const QString &grade);

// 20級 = 0 ... １級 = 19, 初段 = 20 ... 十段 = 29; nothing for 師範 and for
// texts that hold neither "段" nor "級".
std::optional<int> GradeOrdinal(const QString &grade);

struct NameAndGrade {
    QString name;
    QString grade;
};

// Splits "name grade" (e.g. "山田 15級") into the trimmed name and the grade.
// A text without "段" or "級" is all name.
NameAndGrade SplitNameAndGrade(const QString &text);

// The numeric value at the start of a text (blanks before it skipped), 0
// when it does not start with a number; as the club's texts write numbers.
double LeadingNumber(QStringView text);

// A two-digit kyu number (10 to 20) written in the two characters before
// position `kyu`.
bool TwoDigitKyuBefore(QStringView text, qsizetype kyu, int highest = 20);

// A waiting member's name as the watching window lists it: the label up
// to its rank, or else its grade.
QString WaitingListName(const QString &label);

} // namespace kobanza
