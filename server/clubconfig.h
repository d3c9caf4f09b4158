#pragma once

#include <QHostAddress>
#include <QString>

namespace kobanza::club {

// Everything kobanza-club reads from its INI file. Relative paths are taken
// from the config file's folder.
struct ClubConfig {
    // Game server.
    QHostAddress gameAddress{QHostAddress::LocalHost};
    int gamePort = 7000;
    // Hosts written (scrambled) into the notice file; default: the listen address.
    QString rankingHost;
    QString generalHost;
    QString rankingSpareHost;
    QString generalSpareHost;
    bool rankingStopped = false;
    bool generalStopped = false;

    // Limits of the game server.
    int maxLineBytes = 8192;
    int maxOutputBytes = 1 << 20;
    int maxConnections = 4000;
    int maxConnectionsPerAddress = 8;
    int maxLinesPerSecond = 50;
    int loginTimeoutSeconds = 60;
    int idleTimeoutSeconds = 7200; // watchers may stay silent for a long game

    // Web server.
    QHostAddress webAddress{QHostAddress::LocalHost};
    int webPort = 8080;
    QString webBase;          // "kanri" entry; empty: http://<web address>:<port>/
    QString webUser = QStringLiteral("kbz");
    QString webPassword = QStringLiteral("gosrv");
    int memberCheckWindowSeconds = 3600;
    // Limits of the web server: connections in all and per address,
    // seconds without a byte, seconds for a whole request, bytes of the
    // request line and headers.
    int webMaxConnections = 256;
    int webMaxConnectionsPerAddress = 8;
    int webIdleTimeoutSeconds = 15;
    int webRequestTimeoutSeconds = 30;
    int webMaxHeaderBytes = 8192;
    // PEM files of the certificate and its private key: both set, HTTPS.
    QString webCertificate;
    QString webKey;
    // Member checks waiting for the slow hash, in all and per address.
    int maxPendingChecks = 64;
    int maxPendingChecksPerAddress = 4;
    // Folder of the files served under play/ (upgrade program and its
    // signature, manual, usage notes); empty: none is served.
    QString filesFolder;

    // Storage and security.
    QString databasePath;
    int pbkdf2Iterations = 600000;

    // The club's texts and settings for the notice file.
    QString version = QStringLiteral("VER N2.52");
    bool versionMandatory = false;
    QString noticeText;
    QString urgentNotice;
    QString clockManual = QStringLiteral("03");
    QString jidomiss;
    QString jidogood;
    int tournamentBoardSize = 19;
    int tournamentLimitPoints = 0;
    QString clubRoomCaption = QStringLiteral("同好会対局室");
    QString clubRoomKey = QStringLiteral("XXX");
    bool clubRoomRealName = false;
    QString clubRoomDescription;
    QString tournamentEntryCode = QStringLiteral("xx");
    int sameOpponentLimit = 0;
    QString tournamentKind = QStringLiteral("T");
    QString tournamentTimeCode = QStringLiteral("30X");
    QString tournamentName;   // e.g. "第１回Kobanza大会"; empty: no period entry
    int tournamentStartMonth = 0, tournamentStartDay = 0;
    int tournamentEndMonth = 0, tournamentEndDay = 0;

    QString exemptStaffId;

    // Reads the INI file; on failure returns false with a message in error.
    static bool load(const QString &path, ClubConfig &out, QString &error);
};

// Three lower-case letters and five digits.

} // namespace kobanza::club
