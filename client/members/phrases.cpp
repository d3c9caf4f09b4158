/*
 * Supplies the default lobby and watching phrase lists and loads a stored list.
 * CreateMissingDefaults writes each default only when its file is absent, so an existing list is
 * never overwritten. The lobby defaults are built from the handle read from the name file. Load
 * reads a list back and cuts it to kMaxPhrases.
 */
#include "members/phrases.h"

#include "files/file_names.h"
#include "files/local_files.h"

namespace kobanza::phrases {

QStringList DefaultLobbyPhrases(const QString &name)
{
    // The first six lobby phrases begin with the name followed by です and a half-width period.
    const QString me = name + QStringLiteral("です｡ ");
    return {
        me,
        me + QStringLiteral("お久しぶりです。"),
        me + QStringLiteral("お話しませんか。"),
        me + QStringLiteral("１局お相手頂けませんか。"),
        me + QStringLiteral("ありがとうございます。いいですよ。"),
        me + QStringLiteral("最近の調子はいかがですか。"),
        QStringLiteral("いいですよ。"),
        QStringLiteral("いいですよ。私の方から対局待ちを出しましょう。"),
        QStringLiteral("約束した方を待っていますので申し訳ありません。"),
        QStringLiteral("ちょっとレベルが違いそうなので申し訳ありません。"),
        QStringLiteral("１局お相手頂けませんか。 "),
        QStringLiteral("１局教えて頂けませんか。 "),
        QStringLiteral("最近の調子はいかがですか。 "),
    };
}

QStringList DefaultWatchingPhrases()
{
    return {
        QStringLiteral("今のは悪手です｡ "),
        QStringLiteral("今のはいい手ですね。"),
        QStringLiteral("形勢は黒がいいでしょう。"),
        QStringLiteral("形勢は白がいいでしょう。"),
    };
}

void CreateMissingDefaults(LocalFiles &files)
{
    if (!files.exists(files::LobbyPhrases))
        files.writeValues(files::LobbyPhrases, DefaultLobbyPhrases(files.readText(files::HandleName)));
    if (!files.exists(files::WatchingPhrases))
        files.writeValues(files::WatchingPhrases, DefaultWatchingPhrases());
}

QStringList Load(const LocalFiles &files, const QString &name)
{
    QStringList list = files.readValues(name);
    // For example, 130 stored values keep only their first 100; shorter lists stay untouched.
    if (list.size() > kMaxPhrases)
        list.resize(kMaxPhrases);
    return list;
}

} // namespace kobanza::phrases
