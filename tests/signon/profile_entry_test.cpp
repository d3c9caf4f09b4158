// The profile entry window: the file, the registration address, and what
// counts as a registration.
#include "ports_on_fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "settings/profile_entry.h"
#include "session/program_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kobanza::testing {
namespace {

// Fixture on the shared fakes: identity supplies the ID, handle and web base that end up in the
// registration address. entry is declared after web and identity, which it is built from.
class ProfileEntryTest : public ::testing::Test, protected PortsOnFakes {
protected:
    ProfileEntryTest()
    {
        identity.userId = QStringLiteral("abc00001");
        identity.handleName = QStringLiteral("山田");
        identity.webBase = QStringLiteral("http://club.example/");
    }

    WebFetch web{http, link};
    Identity identity;
    ProfileEntry entry{{web, link, files, timers, dialogs}, identity};
};

TEST_F(ProfileEntryTest, LoadsTheFileWithCommasAndEscapes)
{
    // The file's six items are split on semicolons only, so the comma stays in the residence. In
    // the comment, %3B and %0A decode to a semicolon and a newline, and the trailing CRLF is
    // dropped.
    files.writeAll(files::Profile, QStringLiteral("山田太郎;東京都, 港区;;;10;よろしく%3B%0Aどうぞ\r\n"));
    entry.load();
    EXPECT_EQ(entry.profile().items[Profile::Residence], QStringLiteral("東京都, 港区"));
    EXPECT_EQ(entry.profile().items[Profile::Comment], QStringLiteral("よろしく;\nどうぞ"));
    // load() also makes the profile entry window the link's current window.
    EXPECT_EQ(link.currentWindow(), Window::ProfileEntry);
}

TEST_F(ProfileEntryTest, RegistrationWritesTheFileAndSendsAnEncodedAddress)
{
    // A ProfileSent file exists before registering, and registering must remove it.
    files.writeText(files::ProfileSent, QStringLiteral("profilsndsumi"));
    entry.setItem(Profile::FullName, QStringLiteral("山田 太郎"));
    entry.setItem(Profile::Email, QStringLiteral("a&b=c@example.jp"));
    entry.setItem(Profile::Comment, QStringLiteral("一行目\n二行目;#"));
    bool closed = false;
    QObject::connect(&entry, &ProfileEntry::closed, [&] { closed = true; });
    entry.registerProfile();
    // Saved form: the items are joined by semicolons, with the comment's newline and semicolon
    // escaped as %0A and %3B, while '#', '&' and blanks are written as they are.
    EXPECT_EQ(files.readAll(files::Profile),
              QStringLiteral("山田 太郎;;;a&b=c@example.jp;;一行目%0A二行目%3B#\r\n"));
    EXPECT_FALSE(files.exists(files::ProfileSent));
    ASSERT_EQ(http.requests.size(), 1u);
    const QString url = http.requests[0].url.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://club.example/cgibin/MemberStatus.cgi?ID=abc00001&Handlename=%E5%B1%B1%E7%94%B0&Jouhou=")))
        << url.toStdString();
    // No raw separator of the query survives in the value.
    const QString value = url.section(QStringLiteral("&Jouhou="), 1);
    EXPECT_FALSE(value.contains(u'&'));
    EXPECT_FALSE(value.contains(u'#'));
    EXPECT_FALSE(value.contains(u' '));
    // Decoding the query value gives back exactly the file line without its CRLF, so the server
    // receives the same text the file holds.
    EXPECT_EQ(QUrl::fromPercentEncoding(value.toLatin1()), QStringLiteral("山田 太郎;;;a&b=c@example.jp;;一行目%0A二行目%3B#"));
    EXPECT_TRUE(entry.busy());

    // The OK answer takes effect on the next tick of the entry's timer. It clears busy, shows
    // kRegistered and emits closed.
    http.answer("OK");
    timers.advance(ProfileEntry::kTickMs);
    EXPECT_FALSE(entry.busy());
    EXPECT_EQ(dialogs.shown, QStringList{ProfileEntry::kRegistered});
    EXPECT_TRUE(closed);
}

TEST_F(ProfileEntryTest, AFailedRegistrationIsNotReportedAsDone)
{
    bool closed = false;
    QObject::connect(&entry, &ProfileEntry::closed, [&] { closed = true; });
    entry.setItem(Profile::FullName, QStringLiteral("山田"));
    entry.registerProfile();
    // A failed request plus one tick shows kNotRegistered and clears busy, but leaves the window
    // open.
    http.fail();
    timers.advance(ProfileEntry::kTickMs);
    EXPECT_EQ(dialogs.shown, QStringList{ProfileEntry::kNotRegistered});
    EXPECT_FALSE(closed);
    EXPECT_FALSE(entry.busy());
    // The profile is kept on this computer all the same.
    EXPECT_EQ(files.readAll(files::Profile), QStringLiteral("山田;;;;;\r\n"));
}

TEST_F(ProfileEntryTest, AllEmptyBoxesStoreFiveSeparators)
{
    // With nothing set, all six items are empty, which leaves five semicolons before the CRLF.
    entry.registerProfile();
    EXPECT_EQ(files.readAll(files::Profile), QStringLiteral(";;;;;\r\n"));
}

} // namespace
} // namespace kobanza::testing
