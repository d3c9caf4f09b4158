#pragma once

#include <QByteArray>
#include <QString>

namespace kobanza::club {

struct ClubConfig;

// The notice file "play/Information.dat", written from the config: the
// version entry first, then the management address, the scrambled game
// server addresses, the port code and the club's settings, the urgent
// notice, and the notice text last (it runs to the end of the file).
struct NoticeFile {
    QString text;      // empty when the config cannot be written
    QString error;     // why not

    QByteArray bytes() const; // CP932, as served

    // webPort names the management address when the config gives none.
    static NoticeFile build(const ClubConfig &config, int gamePort, int webPort);
};

} // namespace kobanza::club
