// The match-conditions window offscreen: its named controls exist, clicks
// reach the controller, and a screenshot of each state is written to the
// build folder for review.
#include "ports_on_fakes.h"
#include "files/local_files.h"
#include "game/match_conditions.h"
#include "game/match_conditions_view.h"
#include "gui_application.h"
#include "link/link.h"
#include "printers.h"
#include "widgets.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kobanza;
using namespace kobanza::testing;

namespace {

// Widgets need the application object, so SetUp creates it before any view, then connects the fake
// transport.
class MatchConditionsViewTest : public ::testing::Test, protected PortsOnFakes {
protected:
    void SetUp() override
    {
        ensureApplication();
        transport.connectToHost(QStringLiteral("club"), 7000);
    }

    // Builds the view around a new controller whose draw always gives black. The preset K3 and 30
    // minutes let a counter-proposer window open already filled in. The old view is destroyed
    // before the new one is built, and the window is resized and shown so visibility checks and
    // screenshots see a laid-out window.
    MatchConditionsView &open(MatchSetup::Role role, int board = 19)
    {
        MatchSetup s;
        s.role = role;
        s.ownId = u"abc00001"_qs;
        s.ownName = u"山田"_qs;
        s.ownGrade = u"三段"_qs;
        s.ownPoints = 2710;
        s.opponentId = u"abc00002"_qs;
        s.opponentName = u"佐藤"_qs;
        s.opponentGrade = u"２級"_qs;
        s.boardSize = board;
        s.ownCode = u"K3"_qs;
        s.time = u"30"_qs;
        window.reset();
        window = std::make_unique<MatchConditionsView>(std::make_unique<MatchConditions>(
            link, timers, dialogs, files, s, [] { return true; }));
        window->resize(640, 520);
        window->show();
        return *window;
    }

    // Finds a child by object name; a missing control comes back null, which the EXPECT_TRUE loops
    // report by name.
    template <typename W>
    W *control(const char *name)
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }

    void screenshot(const char *name) { kobanza::testing::screenshot(*window, QLatin1String(name)); }

    std::unique_ptr<MatchConditionsView> window;
};

} // namespace

// Checks that every named control exists and that clicks drive the controller. Choosing the member
// placing, 3 stones and 30 minutes, then pressing send, hides the conditions frame and shows
// kSent.
TEST_F(MatchConditionsViewTest, NamedControlsAndEachState)
{
    MatchConditionsView &w = open(MatchSetup::Role::Proposer);
    for (const char *name : {"optteaikomp", "optnigiri", "optjibunkuro", "optjibunsiro", "optjibunoku", "optaiteoku",
                             "optoki2", "optoki9", "optjikan00", "optjikan50", "optjikannhk", "optsokumake",
                             "optbyouyomi"})
        EXPECT_TRUE(control<QRadioButton>(name)) << name;
    for (const char *name : {"cmdsousin", "cmdcancel", "cmdok", "cmdno"})
        EXPECT_TRUE(control<QPushButton>(name)) << name;
    for (const char *name : {"picjouken", "picteian", "picconteai"})
        EXPECT_TRUE(control<QFrame>(name)) << name;
    EXPECT_EQ(w.windowTitle(), u"対局条件設定");
    screenshot("match_composing");

    // Clicks reach the controller.
    control<QRadioButton>("optjibunoku")->click();
    control<QRadioButton>("optoki3")->click();
    control<QRadioButton>("optjikan30")->click();
    EXPECT_EQ(w.controller().handicap(), MatchConditions::Handicap::IPlace);
    EXPECT_EQ(w.controller().stones(), 3);
    control<QPushButton>("cmdsousin")->click();
    EXPECT_EQ(w.controller().state(), MatchConditions::State::Sent);
    EXPECT_FALSE(control<QFrame>("picjouken")->isVisible());
    EXPECT_EQ(control<QLabel>("lbljoutai")->text(), MatchConditions::kSent);
    screenshot("match_sent");

    // A change fed straight to the controller shows the proposal frame, whose first line names the
    // lot.
    ASSERT_TRUE(w.controller().handleLine(u"佐藤 ２級:CHG@abc00002;山田;三段;2150;KS;40;CC"_qs));
    EXPECT_TRUE(control<QFrame>("picteian")->isVisible());
    EXPECT_EQ(control<QLabel>("lblteian1")->text(), u"手合い：にぎりです。");
    screenshot("match_change_received");

    // Accepting draws the lot, and because the draw always gives black, the decided frame shows
    // the member on black with the komi text.
    control<QPushButton>("cmdok")->click();
    EXPECT_TRUE(control<QFrame>("picconteai")->isVisible());
    EXPECT_EQ(control<QLabel>("lblconteai")->text(), u"手合い：あなたが黒です。");
    EXPECT_EQ(control<QLabel>("lblconkomi")->text(), u"コ　ミ：黒６目半コミ出し。");
    screenshot("match_decided");
}

// On 9 lines the computer and 5-stone options are hidden. The K3 preset checks the member-placing
// and 3-stone buttons, and the heading announces a change.
TEST_F(MatchConditionsViewTest, CounterProposerOnNineLines)
{
    MatchConditionsView &w = open(MatchSetup::Role::CounterProposer, 9);
    EXPECT_FALSE(control<QRadioButton>("optteaikomp")->isVisible());
    EXPECT_FALSE(control<QRadioButton>("optoki5")->isVisible());
    EXPECT_TRUE(control<QRadioButton>("optoki3")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optjibunoku")->isChecked());
    EXPECT_TRUE(control<QLabel>("lblmidasi")->text().contains(u"に変更を申し入れます。"));
    screenshot("match_counter_composing");
    EXPECT_EQ(w.controller().setup().boardSize, 9);
}
