/*
 * Keeps values from the parsed club notice in local files for later starts, and decides whether an
 * urgent notice is shown from the stored text and a seen marker.
 */
#include "signon/notice.h"

#include "files/file_names.h"
#include "files/local_files.h"

namespace kobanza {

void StoreNotice(const ParsedNotice &n, LocalFiles &files)
{
    const NoticeValues &v = n.values;
    if (!n.managementAddress.isEmpty())
        files.writeText(files::WebBase, n.managementAddress);

    if (n.hasAddresses) {
        auto storeMain = [&](const QString &address, const QString &previousFile, const QString &roomFile) {
            if (address.isEmpty())
                return;
            // The previous-address file holds what the notice gave last time, so an unchanged
            // notice address never overwrites the room file.
            if (files.exists(previousFile) && files.readText(previousFile) == address)
                return; // an address set by hand in the room file stays in use
            files.writeText(roomFile, address);
            files.writeText(previousFile, address);
        };
        storeMain(v.rankingAddress, files::PreviousRankingAddress, files::RankingAddress);
        storeMain(v.generalAddress, files::PreviousGeneralAddress, files::GeneralAddress);
        if (!v.rankingSpare.isEmpty())
            files.writeText(files::RankingSpareAddress, v.rankingSpare);
        if (!v.generalSpare.isEmpty())
            files.writeText(files::GeneralSpareAddress, v.generalSpare);
    }
    if (v.serverPort > 0)
        files.writeInt(files::ServerPort, v.serverPort);
    // A null string means the notice had no such list; an empty but non-null one is still written.
    if (!n.jidoMiss.isNull())
        files.writeText(files::JidoMiss, n.jidoMiss);
    if (!n.jidoGood.isNull())
        files.writeText(files::JidoGood, n.jidoGood);
    if (n.hasClubRoom) {
        // Any caption other than the default one stores caption and description; the default
        // caption removes the club-room file and its key.
        if (v.clubRoomCaption != QStringLiteral("同好会対局室")) {
            files.writeValues(files::ClubRoom, {v.clubRoomCaption, v.clubRoomDescription});
        } else {
            files.remove(files::ClubRoom);
            files.remove(files::ClubRoomKey);
        }
    }
}

bool UrgentNoticeToShow(const QString &text, LocalFiles &files)
{
    if (!files.exists(files::UrgentNotice)) {
        files.writeText(files::UrgentNotice, text);
        return true;
    }
    if (files.readText(files::UrgentNotice) != text) {
        files.writeText(files::UrgentNotice, text);
        files.remove(files::UrgentNoticeSeen);
        return true;
    }
    // Same text as stored: shown unless the seen marker exists.
    return !files.exists(files::UrgentNoticeSeen);
}

} // namespace kobanza
