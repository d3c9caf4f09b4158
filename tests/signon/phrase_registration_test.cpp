// Phrase registration: lists read and written whole.
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "members/phrases.h"
#include "settings/phrase_registration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

// Each case is saved through all three lists and read back two ways. It is read straight from the
// file with phrases::Load, and through a fresh PhraseRegistration over the same files, whose
// text() must equal the stored phrases joined by newlines.
TEST(PhraseRegistration, ListsSurviveSavingAndReading)
{
    struct Case {
        const char *name;
        QString box;
        QStringList stored;
    };
    // The expected lists show what saving does to the box: blank lines and a trailing CRLF vanish,
    // an ASCII double quote is stored as the full-width one, and leading blanks are kept.
    const QList<Case> cases = {
        {"commas stay inside their phrase", QStringLiteral("はい、いいえ,どちらでも\n次"),
         {QStringLiteral("はい、いいえ,どちらでも"), QStringLiteral("次")}},
        {"an empty first line loses nothing", QStringLiteral("\n一\n\n二\r\n"), {QStringLiteral("一"), QStringLiteral("二")}},
        {"quotes and leading blanks", QStringLiteral("\"引用\"\n  字下げ"), {QStringLiteral("＂引用＂"), QStringLiteral("  字下げ")}},
        {"nothing at all", QStringLiteral("\n\n"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LocalFiles files{dir.path()};
        FakeDialogs dialogs;
        for (auto list : {PhraseRegistration::List::Game, PhraseRegistration::List::Lobby, PhraseRegistration::List::Watching}) {
            PhraseRegistration r(files, dialogs, list);
            r.setText(c.box);
            ASSERT_TRUE(r.save());
            EXPECT_EQ(phrases::Load(files, PhraseRegistration::fileOf(list)), c.stored);
            // Opened again, the box shows the same phrases.
            EXPECT_EQ(PhraseRegistration(files, dialogs, list).text(), c.stored.join(u'\n'));
        }
        // No case may raise a dialog on any of the three lists.
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

TEST(PhraseRegistration, AtMostAHundredPhrases)
{
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeDialogs dialogs;
    PhraseRegistration r(files, dialogs, PhraseRegistration::List::Lobby);
    QStringList many;
    for (int i = 1; i <= 105; ++i)
        many.append(QStringLiteral("文%1").arg(i));
    r.setText(many.join(u'\n'));
    ASSERT_TRUE(r.save());
    // Of 105 lines only the first 100 are stored, in order. The kTooMany dialog is shown exactly
    // once, and save() still reports success.
    EXPECT_EQ(phrases::Load(files, files::LobbyPhrases), many.mid(0, 100));
    EXPECT_EQ(dialogs.shown, QStringList{PhraseRegistration::kTooMany});
}

} // namespace
} // namespace kobanza::testing
