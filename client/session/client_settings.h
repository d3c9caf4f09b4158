#pragma once

#include "link/web_fetch.h"

#include <QString>

namespace kobanza {

// Settings of the program that are not member data, from "kobanza.ini" in
// the data directory, read once at start and handed to whoever needs them.
// Every value has a built-in default; the README names every key.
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
    // The club's HTTP authentication pair, sent with every request to its
    // web server (web/user, web/password).
    WebCredentials webCredentials;
    // The staff ID that is not shown the duplicate-login notice
    // (lobby/exemptStaffId); none by default.
    QString exemptStaffId;
    // The folder that stands for removable media in the record library
    // ("FM保存棋譜", library/removableFolder): by default the desktop's
    // mount point of removable media, /run/media/$USER when it exists,
    // else /media/$USER.
    QString removableFolder = DefaultRemovableFolder();

    static QString DefaultRemovableFolder();
    static ClientSettings load(const QString &iniPath);
};

} // namespace kobanza
