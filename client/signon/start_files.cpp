/*
 * Seeds and repairs the data files the start window needs, through LocalFiles. The start window
 * calls PrepareFirstRun only when no user ID file exists; it writes defaults for files that are
 * missing. RestoreStartDefaults runs at every start, after PrepareFirstRun on a first run. It
 * drops a tournament class that has lapsed, maps old record-format names to "kbf" and repairs the
 * web base.
 */
#include "signon/start_files.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "signon/notice.h"
#include "signon/room_rules.h"

#include <QDate>
#include <QStringList>

namespace kobanza {

namespace {
// These defaults are written as three values each, and only when the file is missing.
const QStringList kBoardColour = {QStringLiteral("210"), QStringLiteral("156"), QStringLiteral("92")};
const QStringList kBackgroundColour = {QStringLiteral("230"), QStringLiteral("210"), QStringLiteral("190")};

const QStringList kDefaultPhrases = {
    QStringLiteral("よろしくお願いします。"),
    QStringLiteral("こちらこそよろしくお願いします。"),
    QStringLiteral("あなたの番ですよ。"),
    QStringLiteral("はい、承知しました。"),
    QStringLiteral("どうも有り難うございました。また宜しくお願いします。"),
    QStringLiteral("こちらこそどうも有り難うございました。また宜しくお願いします。"),
    QStringLiteral("またこのつぎも教えて下さい。"),
    QStringLiteral("ちょっと中座します。そのままでお願いします。"),
    QStringLiteral("途中で電話が入り、切れた場合は誠に申し訳ありません。"),
    QStringLiteral("途中打ち掛けにしてよろしいですか。？"),
    QStringLiteral("もう終わりですね。計算に入りましょう。"),
    QStringLiteral("いい手を打たれて弱りました。"),
    QStringLiteral("そろそろ投了しようと思います。"),
    QStringLiteral("もっと早く投了すべきところ、申し訳ございませんでした。"),
    QStringLiteral("回線状態が悪いようなので、中止しましょう。"),
    QStringLiteral("手が滑りました。待ったさせてもらってよろしいですか。"),
};
} // namespace

void PrepareFirstRun(LocalFiles &f, const QDate &today, const QString &webHome)
{
    if (!f.exists(files::BoardColour))
        f.writeValues(files::BoardColour, kBoardColour);
    if (!f.exists(files::BackgroundColour))
        f.writeValues(files::BackgroundColour, kBackgroundColour);
    // The first-run month is written on every call, unlike the files around it, which are kept
    // when they exist.
    f.writeInt(files::FirstRunMonth, today.month());
    if (!f.exists(files::GamePhrases))
        f.writeValues(files::GamePhrases, kDefaultPhrases);
    if (!f.exists(files::WebBase))
        f.writeText(files::WebBase, webHome);
    if (!f.exists(files::RecordFormat))
        f.writeText(files::RecordFormat, QStringLiteral("kbf"));
    if (!f.exists(files::RemovableDrive))
        f.writeText(files::RemovableDrive, QStringLiteral("F"));
    // The three record folders are made on every call, whatever already exists.
    for (const QString &folder : {files::OwnRecordsFolder, files::WatchedRecordsFolder, files::ArrangedRecordsFolder})
        f.makeFolder(folder);
    // A count saved inside the own-records folder is carried over. When it cannot be read,
    // counting starts at 0.
    if (!f.exists(files::SavedRecordCount)) {
        const QString kept = files::OwnRecordsFolder + u'/' + files::SavedRecordCount;
        if (const auto count = f.readAll(kept))
            f.writeAll(files::SavedRecordCount, *count);
        else
            f.writeInt(files::SavedRecordCount, 0);
    }
}

void RestoreStartDefaults(LocalFiles &f, const QDate &today, const QString &webHome)
{
    if (!f.exists(files::StoneType))
        f.writeText(files::StoneType, QStringLiteral("nn"));
    if (!f.exists(files::BoardColour))
        f.writeValues(files::BoardColour, kBoardColour);
    if (!f.exists(files::BackgroundColour))
        f.writeValues(files::BackgroundColour, kBackgroundColour);

    // A tournament class lapses once its tournament is over.
    if (f.exists(files::TournamentClass)) {
        // A missing end-date file reads as 0, and TournamentClassExpired treats month 0 as
        // expired, so the class file is removed.
        const int endMonth = f.readInt(files::TournamentEndMonth, 0, 0);
        const int endDay = f.readInt(files::TournamentEndDay, 0, 0);
        if (room::TournamentClassExpired(today, endMonth, endDay))
            f.remove(files::TournamentClass);
    }

    const QString format = f.readText(files::RecordFormat).trimmed();
    // Only these two old names are rewritten; any other value is kept as it is.
    if (format == QStringLiteral("1") || format == QStringLiteral("dokuji"))
        f.writeText(files::RecordFormat, QStringLiteral("kbf"));

    // This is the same repair SignOn::send makes before an ID check.
    if (!IsWebBaseUrl(f.readText(files::WebBase).trimmed()))
        f.writeText(files::WebBase, webHome);
}

} // namespace kobanza
