#pragma once

#include <QString>

namespace kobanza {

// The member's record as the server sends it: wins ":" losses ":" notice
// ":" count of manipulated results.
struct RecordFields {
    int wins = 0;
    int losses = 0;
    QString notice;   // "0" none; else a code and the opponents' names
    int count = 0;

    static RecordFields parse(const QString &recordText);
};

// "0.000" style rate of wins over games.
QString WinRateText(int wins, int losses);

// Splits the display name of a score line into name and grade. A kyu of
// 10 to 40 takes two digits. The name is trimmed.
struct OwnNameAndGrade {
    QString name;
    QString grade;
};
OwnNameAndGrade SplitOwnDisplayName(const QString &displayName);

// The result-correction notice for a notice field, or empty when nothing is
// shown. `miss` and `good` are the sentence ends of the notice-text files.
QString CorrectionNotice(const QString &notice, const QString &miss, const QString &good);

} // namespace kobanza
