#pragma once

#include <QString>

namespace kobanza {

// Settings of the program that are not member data, from "kobanza.ini" in
// the data directory. Every value has a built-in default.
struct ClientSettings {
    static inline const QString kFileName = QStringLiteral("kobanza.ini");
    static inline const QString kDefaultWebHome = QStringLiteral("https://club.kobanza.example/");
    static inline const QString kDefaultNonMemberPassword = QStringLiteral("kqzv581m");

    // The club's own web address: the default of the web-base file, the
    // notice for non-members and the upgrade download (web/home).
    QString webHome = kDefaultWebHome;
    // Sent with the non-member ID (signon/nonMemberPassword).
    QString nonMemberPassword = kDefaultNonMemberPassword;
    // PEM file of the club's public key that signs upgrades
    // (upgrade/publicKey); without it no upgrade is run.
    QString upgradePublicKey;

    static ClientSettings load(const QString &iniPath);
};

} // namespace kobanza
