/*
 * Copies confirmed member data into the identity and the local files in a fixed order: new-member
 * marker, full name, record, profile, then handle, points with grade, and rank. Full name, record
 * and profile are written before any check can fail, so a Malformed, HandleRefused or NoPoints
 * result still leaves them updated. Where the data lacks a handle, usable points or a rank, the
 * value already on disk is used.
 */
#include "signon/member_data_store.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "ports/dialogs.h"
#include "signon/member_data.h"
#include "session/program_state.h"
#include "wire/grades.h"
#include "wire/handles.h"

#include <QStringList>

namespace kobanza {

namespace {
// The profile keeps the full name and the second item of the member data.
void storeProfile(const MemberData &data, LocalFiles &f, Dialogs &dialogs, bool firstSignOn)
{
    // Six semicolon items: full name, profile item and four empty ones, matching the six-item
    // check below.
    const QString profileLine = data.fullName + u';' + data.profileItem + QStringLiteral(";;;;");
    const auto profile = f.readAll(files::Profile);
    if (!profile) {
        dialogs.inform(QStringLiteral("あなたの自己紹介が何も登録されていませんので後日登録するようにしてください。開始画面の「設定」から「自己紹介」をクリックすると出来ます。"));
        f.writeAll(files::Profile, profileLine + QStringLiteral("\r\n"));
        f.remove(files::ProfileSent);
        return;
    }
    const QString line = profile->section(u'\n', 0, 0).remove(u'\r');
    QStringList items = line.split(u';');
    // A profile line that does not split into exactly six items is left untouched, with no
    // reminder and no rewrite.
    if (items.size() != 6)
        return;
    // The reminder belongs to the first sign-on, not to every start.
    if (firstSignOn && items[2].isEmpty() && items[3].isEmpty() && items[4].isEmpty() && items[5].isEmpty())
        dialogs.inform(QStringLiteral("あなたの自己紹介が何も登録されていませんので出来れば登録するようにしてください。開始画面の「設定」から「自己紹介」をクリックすると出来ます。"));
    // Only the first two items are replaced; items 2 to 5 keep what the member entered.
    if (items[0].isEmpty() || items[0] != data.fullName || items[1].isEmpty() || items[1] != data.profileItem) {
        items[0] = data.fullName;
        items[1] = data.profileItem;
        f.writeAll(files::Profile, items.join(u';') + QStringLiteral("\r\n"));
        f.remove(files::ProfileSent);
    }
}
} // namespace

MemberDataStored StoreMemberData(const MemberData &data, LocalFiles &f, Identity &id, Dialogs &dialogs,
                                 bool firstSignOn)
{
    if (!id.watchOnly)
        f.remove(files::NewMember);
    id.justLoggedIn = true;

    id.fullName = data.fullName;
    f.writeText(files::FullName, data.fullName);
    // Wins 12 and losses 5 give "12:5:0:0"; the last two fields are always zero here.
    id.recordText = QStringLiteral("%1:%2:0:0").arg(data.wins).arg(data.losses);
    f.setRecordText(id.recordText);
    storeProfile(data, f, dialogs, firstSignOn);

    if (data.handleName.size() > 19)
        return MemberDataStored::Malformed;
    if (wire::HandleRefusedAtSignOn(data.handleName))
        return MemberDataStored::HandleRefused;
    if (!data.handleName.isEmpty()) {
        id.handleName = data.handleName;
        f.writeText(files::HandleName, id.handleName);
    } else {
        id.handleName = f.readText(files::HandleName).trimmed();
    }

    // Points count only strictly between 0 and 10000; 0 or 10000 falls back to the stored points,
    // and with none stored the result is NoPoints.
    if (data.points > 0 && data.points < 10000) {
        id.points = data.points;
        id.gradeText = GradeOfPoints(id.points);
        f.setGradeText(id.gradeText);
        f.setPoints(id.points);
    } else if (const auto stored = f.points()) {
        id.points = *stored;
    } else {
        return MemberDataStored::NoPoints;
    }
    if (data.rankNo != 0) {
        id.rankNo = data.rankNo;
        f.setRankNo(id.rankNo);
    } else {
        // A rank number of 0 keeps the stored rank, or 0 when none is stored.
        id.rankNo = f.rankNo().value_or(0);
    }
    return MemberDataStored::Stored;
}

} // namespace kobanza
