#pragma once

#include <QString>
#include <array>

namespace kobanza {

// A member's self-introduction: six items, stored and sent as one text
// with ";" between them. Inside an item ";", CR, LF and "%" are written as
// "%3B", "%0D", "%0A" and "%25", so no item can split the text or its line;
// reading undoes exactly those four.
struct Profile {
    static constexpr int kItems = 6;
    enum Item { FullName, Residence, Telephone, Email, GoHistory, Comment };
    // The panel's labels, in item order.
    static inline const std::array<QString, kItems> kLabels = {
        QStringLiteral("本名"), QStringLiteral("居住地"), QStringLiteral("電話番号"),
        QStringLiteral("E-mailｱﾄﾞﾚｽ"), QStringLiteral("碁暦"), QStringLiteral("挨拶、近況等")};

    std::array<QString, kItems> items;

    // The stored or sent text: the encoded items joined by ";".
    QString text() const;
    // Splits at ";" (the comment is everything after the fifth) and decodes
    // each item; missing items stay empty.
    static Profile fromText(const QString &text);
    // A "/SNDPFL" answer's text: a full name beginning with "$" or "\"
    // loses that first character.
    static Profile fromAnswer(const QString &text);

    static QString encodeItem(const QString &item);
    static QString decodeItem(const QString &item);

    bool operator==(const Profile &) const = default;
};

// The profile panel of a window that lists members.
struct ProfilePanel {
    bool visible = false;
    QString caption; // the member's name and grade
    Profile profile;
};

} // namespace kobanza
