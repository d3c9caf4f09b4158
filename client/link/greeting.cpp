/*
 * Waits for the game server's greeting after a connect. begin resets the count and connects, and
 * the owner then calls tick once per timer beat and acts on the Step it returns. A tick reports
 * Greeted as soon as the decoded bytes contain the greeting. Otherwise the tick number alone
 * decides whether to reconnect, switch to the spare server or give up. promoteSpare follows a
 * login and saves the spare address that was used.
 */
#include "link/greeting.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "wire/cp932.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "ports/transport.h"

namespace kobanza {

GreetingWatch::GreetingWatch(Link &link, LocalFiles &files, Dialogs &dialogs)
    : m_link(link)
    , m_files(files)
    , m_dialogs(dialogs)
{
}

// Must come before the first tick: the count restarts at 0 for the new connect, and any spare
// chosen by an earlier watch is forgotten.
void GreetingWatch::begin(bool rankingRoom)
{
    m_rankingRoom = rankingRoom;
    m_tick = 0;
    m_anyBytes = false;
    m_spareInUse = false;
    m_spareScrambled.clear();
    m_link.connectServer();
}

GreetingWatch::Step GreetingWatch::tick()
{
    ++m_tick;
    Transport &transport = m_link.transport();
    if (transport.bytesAvailable() > 0) {
        QByteArray bytes;
        if (transport.readAll(bytes) && !bytes.isEmpty()) {
            m_anyBytes = true;
            // Anything else read while waiting for the greeting is discarded.
            if (cp932::decode(bytes).contains(kGreeting))
                return Step::Greeted;
        }
    }
    // With nothing ever read, tick 5 reconnects to the same host, tick 20 switches to the spare
    // and tick 60 gives up. Bytes read since begin or the last spare switch skip the same-host
    // reconnects, but not the spare switch.
    switch (m_tick) {
    case 5: case 10: case 15: case 25: case 30: case 35:
        if (m_anyBytes)
            return Step::Waiting;
        m_link.closeServer();
        m_link.connectServer();
        return Step::Reconnected;
    case 20: case 40:
        connectSpare();
        return Step::SpareConnected;
    case 60:
        m_dialogs.inform(kGiveUpMessage);
        m_link.closeServer();
        return Step::GaveUp;
    default:
        return Step::Waiting;
    }
}

// A missing or empty spare file leaves the host unchanged, so the connect goes to the same host
// again. The spare still counts as in use, but promoteSpare then writes nothing.
void GreetingWatch::connectSpare()
{
    m_link.closeServer();
    m_spareInUse = true;
    const QString &file = m_rankingRoom ? files::RankingSpareAddress : files::GeneralSpareAddress;
    if (m_files.exists(file)) {
        const QString spare = m_files.readText(file);
        if (!spare.isEmpty()) {
            m_spareScrambled = spare;
            m_link.setScrambledAddress(spare);
            m_link.descrambleServerAddress();
        }
    }
    m_anyBytes = false;
    m_link.connectServer();
}

void GreetingWatch::promoteSpare()
{
    if (!m_spareInUse || m_spareScrambled.isEmpty())
        return;
    m_files.writeText(m_rankingRoom ? files::RankingAddress : files::GeneralAddress, m_spareScrambled);
}

} // namespace kobanza
