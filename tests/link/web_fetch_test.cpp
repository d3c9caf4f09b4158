/*
 * Checks WebFetch on the fake HTTP port. fetchUrl issues a request, and http.answer or http.fail
 * ends it. The fetch then records a completion count, a failure flag, a body decoded from CP932,
 * and status texts passed to onStatusText. The Link is given so the status texts can depend on the
 * window in front.
 */
#include "files/local_files.h"
#include "link/link.h"
#include "link/web_fetch.h"
#include "ports_on_fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

struct WebFixture : ::testing::Test, PortsOnFakes {
    // fetch is built from the fixture's fake http and link, so each test drives both sides.
    WebFetch fetch{http, link};
    QStringList statusTexts;

    void SetUp() override
    {
        // The callback is set before any answer, so every status text lands in statusTexts.
        fetch.onStatusText = [this](const QString &t) { statusTexts.append(t); };
    }
};

// Three answers trace the count: the first gives Once, a second with no clearing gives Twice, and
// after clearCompletion the third gives Once again.
TEST_F(WebFixture, CompletionIsMarkedOnceAndASecondOneIsTwo)
{
    fetch.fetchUrl(u"http://club/play/Information.dat"_qs);
    http.answer("x");
    EXPECT_EQ(fetch.completion(), WebFetch::Completion::Once);
    http.answer("y");
    EXPECT_EQ(fetch.completion(), WebFetch::Completion::Twice);
    fetch.clearCompletion();
    http.answer("z");
    EXPECT_EQ(fetch.completion(), WebFetch::Completion::Once);
}

TEST_F(WebFixture, ErrorStateRaisesTheFlag)
{
    // A failed fetch raises failed() but counts no completion.
    fetch.fetchUrl(u"http://club/x"_qs);
    http.fail();
    EXPECT_TRUE(fetch.failed());
    EXPECT_EQ(fetch.completion(), WebFetch::Completion::None);
}

TEST_F(WebFixture, BodyIsReadInSmallChunksAndDecodedWhole)
{
    // 3000 two-byte characters: chunks of 2048 bytes split one of them.
    QByteArray body;
    for (int i = 0; i < 3000; ++i)
        body.append("\x8b\xe3");
    fetch.fetchUrl(u"http://club/x"_qs);
    // The 6,000-byte body comes in reads of at most kChunkBytes. largestRead shows the cap, and
    // the text is decoded only once all chunks are in.
    http.answer(body);
    fetch.readFetchedBody();
    EXPECT_EQ(fetch.body(), QString(3000, QChar(u'九')));
    EXPECT_EQ(http.largestRead, WebFetch::kChunkBytes);
}

TEST_F(WebFixture, RequestCarriesTheCredentialsAndTheLimit)
{
    // The user and password come from the WebCredentials defaults, not from the UserID and
    // Password in the query string.
    fetch.fetchUrl(u"http://club/cgibin/Manager.cgi?UserID=abc12345&Password=secret"_qs);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].user, WebCredentials::kDefaultUser);
    EXPECT_EQ(http.requests[0].password, WebCredentials::kDefaultPassword);
    EXPECT_EQ(http.requests[0].maxBytes, WebFetch::kTextBodyLimit);
}

TEST_F(WebFixture, StatusTextsShowOnlyWhileTheStartWindowIsInFront)
{
    // With the start window in front, one answer produces ten texts, from the lookup text to the
    // all-received text. After the window changes to Lobby, the same answer produces none.
    link.setCurrentWindow(Window::StartNotice);
    http.answer("x");
    EXPECT_EQ(statusTexts.first(), u"指定されたﾎｽﾄｺﾝﾋﾟｭｰﾀのIPｱﾄﾞﾚｽを調べています。"_qs);
    EXPECT_EQ(statusTexts.last(), u"要求処理が完了し、全てのﾃﾞｰﾀが受信されました。"_qs);
    EXPECT_EQ(statusTexts.size(), 10); // state 4 shows nothing
    statusTexts.clear();
    link.setCurrentWindow(Window::Lobby);
    http.answer("x");
    EXPECT_TRUE(statusTexts.isEmpty());
}

} // namespace
