// Whether a newer version is offered, asked for or imposed, and what goes
// on when the member declines: one row per notice and answer.

#include "files/local_files.h"
#include "signon/upgrade_offer.h"
#include "signon/upgrader.h"
#include "fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

const QString kOwn = u"VER N2.52"_qs;
const QString kAsked = u"ご使用ソフトのバージョンは最新のものではありません。ここでバージョンアップします。よろしいですか。"_qs;
const QString kImposed = u"ソフトのバージョンをアップましたので、このままでは使えません。ここでバージョンアップします。もし不成功の場合はKobanzaのホームページから行ってください。"_qs;

// One table row: the notice's version and mandatory flag, whether an upgrader exists, the scripted
// answer, the expected dialog text and whether a download follows.
struct OfferCase {
    const char *name;
    const char16_t *version;
    const char *mandatory;
    bool upgrader;
    bool answer;           // to the question, when one is asked
    const QString *shown;  // the one message shown, or none
    bool downloads;        // otherwise the start goes on at once
};

class Offer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(Offer, AskedImposedOrPassedOver)
{
    const OfferCase &c = GetParam();
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeHttp http;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    Upgrader upgrader(http, files, dialogs, desktop, QString(), WebCredentials{});
    // A null upgrader stands for a build without one; the no_upgrader_in_this_build row expects no
    // dialog, and the start to go on even for a newer mandatory version.
    UpgradeOffer offer(dialogs, c.upgrader ? &upgrader : nullptr, u"http://home.example/"_qs);
    int downloadsStarted = 0;
    offer.onDownloadStarted = [&] { ++downloadsStarted; };
    offer.onProgress = [](int) {};
    offer.onDownloadEnded = [] {};
    offer.onQuit = [] {};
    // Only one answer is scripted; a second question would get the fake's default answer of no.
    dialogs.answers = {c.answer};

    NoticeValues notice;
    notice.newVersion = QString::fromUtf16(c.version);
    notice.versionMandatory = QString::fromLatin1(c.mandatory);
    bool wentOn = false;
    // offer returns true when it began a download; in that case the continuation must not have
    // run, and otherwise it must have run.
    EXPECT_EQ(offer.offer(notice, kOwn, [&] { wentOn = true; }), c.downloads);

    EXPECT_EQ(dialogs.shown, c.shown ? QStringList{*c.shown} : QStringList{});
    EXPECT_EQ(wentOn, !c.downloads);
    EXPECT_EQ(downloadsStarted, c.downloads ? 1 : 0);
    // ASSERT rather than EXPECT, so requests[0] below is only read when a request exists.
    ASSERT_EQ(http.requests.size(), c.downloads ? 1u : 0u);
    if (c.downloads) {
        EXPECT_EQ(http.requests[0].url.toString(), u"http://home.example/play/verup.exe"_qs);
    }
}

// The mandatory_is_not_asked row scripts a "no" answer yet expects the imposed text and a
// download, so a mandatory version never depends on the member's answer.
INSTANTIATE_TEST_SUITE_P(Cases, Offer, ::testing::Values(
    OfferCase{"no_version", u"", "0", true, true, nullptr, false},
    OfferCase{"own_version", u"VER N2.52", "1", true, true, nullptr, false},
    OfferCase{"no_upgrader_in_this_build", u"VER N2.60", "1", false, true, nullptr, false},
    OfferCase{"optional_declined", u"VER N2.60", "0", true, false, &kAsked, false},
    OfferCase{"optional_taken", u"VER N2.60", "0", true, true, &kAsked, true},
    OfferCase{"mandatory_is_not_asked", u"VER N2.60", "1", true, false, &kImposed, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
