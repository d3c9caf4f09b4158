// The settings window: what each control writes, and what leaving writes.
#include "fakes.h"
#include "files/file_names.h"
#include "files/local_files.h"
#include "session/credentials.h"
#include "settings/settings_window.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace kobanza::testing {
namespace {

using Address = SettingsWindow::Address;
using Target = SettingsWindow::Target;
using Stones = SettingsWindow::Stones;

// A credential store that is running: it keeps the password itself.
class FakeCredentialStore final : public CredentialStore {
public:
    // Hands back whatever the test or savePassword left in password; an empty optional stands for
    // no stored password, as after forgetPassword.
    std::optional<QString> loadPassword() override { return password; }
    // Stores the new text and counts each call, so a case can tell an unchanged password (saves
    // stays 0) from a real save (saves 1); it never reports failure.
    bool savePassword(const QString &p) override
    {
        password = p;
        ++saves;
        return true;
    }
    void forgetPassword() override { password.reset(); }

    std::optional<QString> password;
    int saves = 0;
};

// Members are built in declaration order, so dir exists before files takes its path, and destroyed
// in reverse, so the window held in settings goes before the files, dialogs and store it was
// given.
struct Fixture {
    QTemporaryDir dir;
    LocalFiles files{dir.path()};
    FakeDialogs dialogs;
    FakeCredentialStore store;
    std::unique_ptr<SettingsWindow> settings;

    // Builds a new window over the same ports and loads it from the files, replacing any earlier
    // one; whatever a case seeds must be written before this call for load to see it.
    SettingsWindow &open()
    {
        settings = std::make_unique<SettingsWindow>(SettingsWindow::Ports{files, dialogs, store});
        settings->load();
        return *settings;
    }
    // Reads a file as its list of values; the checks compare whole lists, so an extra value fails
    // them.
    QStringList values(const QString &name) const { return files.readValues(name); }
};

// Each case seeds the files, opens the window, drives its controls, then presses back; a refused
// back must leave every file as it was seeded.
TEST(SettingsWindow, LeavingWritesTheAccountData)
{
    // before seeds the directory ahead of open; edit drives the open window; leaves is what back()
    // must return and decides whether closed fires; shown is the exact list of dialog messages in
    // order; check inspects files and store afterwards.
    struct Case {
        const char *name;
        std::function<void(Fixture &)> before; // files as they were
        std::function<void(SettingsWindow &)> edit;
        bool leaves;
        QStringList shown;
        std::function<void(Fixture &)> check;
    };
    // A signed-on member: an ID, a password in the store and a tournament class, so cases can see
    // which of these leaving rewrites or deletes.
    const auto member = [](Fixture &f) {
        f.files.writeText(files::UserId, QStringLiteral("abc12345"));
        f.store.password = QStringLiteral("secret1");
        f.files.writeValues(files::TournamentClass, {QStringLiteral("ua"), QStringLiteral("初段")});
    };
    const QList<Case> cases = {
        {"an unchanged ID writes neither the ID nor the marker", member, [](SettingsWindow &) {}, true, {},
         [](Fixture &f) {
             // Nothing was edited, so there is no marker, the class file survives and the store
             // saw no write.
             EXPECT_FALSE(f.files.exists(files::IdChanged));
             EXPECT_TRUE(f.files.exists(files::TournamentClass));
             EXPECT_EQ(f.store.saves, 0);
         }},
        {"a changed ID is written with its marker; the tournament class goes", member,
         [](SettingsWindow &s) { s.setUserId(QStringLiteral(" xyz00042 ")); }, true, {},
         [](Fixture &f) {
             // The blanks around the typed ID are trimmed before writing, the marker holds 1, and
             // the tournament class is deleted because the ID changed.
             EXPECT_EQ(f.values(files::UserId), QStringList{QStringLiteral("xyz00042")});
             EXPECT_EQ(f.values(files::IdChanged), QStringList{QStringLiteral("1")});
             EXPECT_FALSE(f.files.exists(files::TournamentClass));
         }},
        {"an ID of the wrong shape is refused and nothing is written", member,
         [](SettingsWindow &s) {
             // The comma makes the ID invalid; the valid password typed with it shows that one
             // refused field stops the whole write, password and drive included.
             s.setUserId(QStringLiteral("ab,12345"));
             s.setPassword(QStringLiteral("newpass9"));
         },
         false, {SettingsWindow::kBadUserId},
         [](Fixture &f) {
             EXPECT_EQ(f.values(files::UserId), QStringList{QStringLiteral("abc12345")});
             EXPECT_FALSE(f.files.exists(files::IdChanged));
             EXPECT_EQ(f.store.password, QStringLiteral("secret1"));
             // The drive file is written on every accepted leave, as the drive case shows, so its
             // absence here proves nothing was written.
             EXPECT_FALSE(f.files.exists(files::RemovableDrive));
         }},
        {"an emptied ID is refused", member, [](SettingsWindow &s) { s.setUserId(QString()); }, false,
         {SettingsWindow::kBadUserId}, [](Fixture &f) { EXPECT_TRUE(f.files.exists(files::UserId)); }},
        {"a changed password goes to the credential store, not to a file", member,
         [](SettingsWindow &s) { s.setPassword(QStringLiteral("n3w-Pass")); }, true, {},
         [](Fixture &f) {
             // The store receives the new text exactly once and no password file appears in the
             // data directory.
             EXPECT_EQ(f.store.password, QStringLiteral("n3w-Pass"));
             EXPECT_EQ(f.store.saves, 1);
             EXPECT_FALSE(f.files.exists(files::UserPassword));
         }},
        {"a short password is refused", member, [](SettingsWindow &s) { s.setPassword(QStringLiteral("abc")); },
         false, {SettingsWindow::kBadPassword}, [](Fixture &f) { EXPECT_EQ(f.store.saves, 0); }},
        {"a password with a blank is refused", member,
         [](SettingsWindow &s) { s.setPassword(QStringLiteral("abc def")); }, false, {SettingsWindow::kBadPassword},
         [](Fixture &f) { EXPECT_EQ(f.store.password, QStringLiteral("secret1")); }},
        {"a password longer than the club keeps is refused", member,
         [](SettingsWindow &s) { s.setPassword(QString(65, u'x')); }, false, {SettingsWindow::kBadPassword},
         [](Fixture &f) { EXPECT_EQ(f.store.saves, 0); }},
        {"the external drive is always written", member,
         [](SettingsWindow &s) { s.setExternalDrive(QStringLiteral("G")); }, true, {},
         [](Fixture &f) { EXPECT_EQ(f.values(files::RemovableDrive), QStringList{QStringLiteral("G")}); }},
        {"after a grade request 初段 writes its starting points",
         [](Fixture &f) { f.files.mark(files::AskGrade); },
         [](SettingsWindow &s) {
             // The grade entry is visible only because AskGrade was marked in before.
             EXPECT_TRUE(s.view().gradeEntry);
             // Chooses by position in gradeChoices, where 初段 sits at index 6; leaving then writes
             // that grade's 2430 points and removes the request marker.
             s.chooseGrade(int(SettingsWindow::gradeChoices().indexOf(QStringLiteral("初段"))));
         },
         true, {},
         [](Fixture &f) {
             EXPECT_EQ(f.files.points(), 2430);
             EXPECT_FALSE(f.files.exists(files::AskGrade));
         }},
        {"without a grade request no points are written",
         [](Fixture &f) { f.files.setPoints(1500); },
         [](SettingsWindow &s) {
             // Without the request marker the entry stays hidden and a choice made anyway writes
             // nothing, so the seeded 1500 points survive.
             EXPECT_FALSE(s.view().gradeEntry);
             s.chooseGrade(0);
         },
         true, {}, [](Fixture &f) { EXPECT_EQ(f.files.points(), 1500); }},
        {"a grade list left without a choice writes no points",
         [](Fixture &f) { f.files.mark(files::AskGrade); }, [](SettingsWindow &) {}, true, {},
         [](Fixture &f) { EXPECT_FALSE(f.files.points()); }},
    };
    // A new Fixture per case gives each its own temporary directory, so no case sees another's
    // files.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Seeding runs before open so that load reads the seeded files.
        c.before(f);
        SettingsWindow &s = f.open();
        int closed = 0;
        // Counts emissions of closed; an accepted back must emit it exactly once and a refused one
        // never.
        QObject::connect(&s, &SettingsWindow::closed, [&closed] { ++closed; });
        c.edit(s);
        EXPECT_EQ(s.back(), c.leaves);
        EXPECT_EQ(closed, c.leaves ? 1 : 0);
        // Compared as a whole list, so an extra or reordered message fails the case.
        EXPECT_EQ(f.dialogs.shown, c.shown);
        c.check(f);
    }
}

// Seven dan grades down to 初段 fill indexes 0 to 6 and twenty kyu grades fill 7 to 26: 7 + 20 = 27
// entries.
TEST(SettingsWindow, GradeChoicesRunFromSevenDanToTwentyKyu)
{
    const QStringList &g = SettingsWindow::gradeChoices();
    ASSERT_EQ(g.size(), 27);
    EXPECT_EQ(g.first(), QStringLiteral("七段"));
    EXPECT_EQ(g[6], QStringLiteral("初段"));
    EXPECT_EQ(g[7], QStringLiteral("１級"));
    EXPECT_EQ(g.last(), QStringLiteral("20級"));
}

TEST(SettingsWindow, AddressBoxes)
{
    // which picks the box, typed goes into its field before OK, shown says whether ticking opened
    // the box, messages is the exact dialog list, check inspects the files.
    struct Case {
        const char *name;
        Address which;
        QString typed;
        bool shown; // the box opens
        QStringList messages;
        std::function<void(Fixture &)> check;
    };
    const QList<Case> cases = {
        {"game server: an empty host deletes only the previous-notice addresses", Address::GameServer, QString(),
         true, {SettingsWindow::kAddressWarning},
         [](Fixture &f) {
             // An empty host removes both previous-notice address files.
             EXPECT_FALSE(f.files.exists(files::PreviousRankingAddress));
             EXPECT_FALSE(f.files.exists(files::PreviousGeneralAddress));
             // The host override stays, and so does a result not yet reported.
             EXPECT_EQ(f.values(files::HostOverride), QStringList{QStringLiteral("old.example")});
             EXPECT_TRUE(f.files.exists(files::ScoreNotRecorded));
             EXPECT_TRUE(f.files.exists(files::UnreportedResult));
         }},
        {"game server: a host is written", Address::GameServer, QStringLiteral(" new.example "), true,
         {SettingsWindow::kAddressWarning},
         [](Fixture &f) {
             // The surrounding blanks are trimmed before the host is written.
             EXPECT_EQ(f.values(files::HostOverride), QStringList{QStringLiteral("new.example")});
             // Writing a host leaves the previous-notice addresses alone; only the empty host
             // deletes them.
             EXPECT_TRUE(f.files.exists(files::PreviousRankingAddress));
         }},
        {"game server: a host with a blank is refused", Address::GameServer, QStringLiteral("a b"), true,
         {SettingsWindow::kAddressWarning, SettingsWindow::kBadHost},
         [](Fixture &f) { EXPECT_EQ(f.values(files::HostOverride), QStringList{QStringLiteral("old.example")}); }},
        {"management server: a new address is written", Address::ManagementServer,
         QStringLiteral("https://other.example/"), true, {SettingsWindow::kAddressWarning},
         [](Fixture &f) { EXPECT_EQ(f.values(files::WebBase), QStringList{QStringLiteral("https://other.example/")}); }},
        {"management server: not an address is refused", Address::ManagementServer, QStringLiteral("other.example"),
         true, {SettingsWindow::kAddressWarning, SettingsWindow::kBadWebBase},
         [](Fixture &f) { EXPECT_EQ(f.values(files::WebBase), QStringList{QStringLiteral("https://club.example/")}); }},
        {"room key", Address::RoomKey, QStringLiteral("key7"), true, {SettingsWindow::kAddressWarning},
         [](Fixture &f) { EXPECT_EQ(f.values(files::ClubRoomKey), QStringList{QStringLiteral("key7")}); }},
    };
    // Every case starts from the same seeded files, which is why the checks compare against
    // old.example and the club base.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.files.writeText(files::HostOverride, QStringLiteral("old.example"));
        f.files.writeText(files::PreviousRankingAddress, QStringLiteral("x"));
        f.files.writeText(files::PreviousGeneralAddress, QStringLiteral("y"));
        f.files.writeText(files::ScoreNotRecorded, QStringLiteral("1"));
        f.files.writeText(files::UnreportedResult, QStringLiteral("result"));
        f.files.writeText(files::WebBase, QStringLiteral("https://club.example/"));
        SettingsWindow &s = f.open();
        // Ticking opens the chosen box; in every case the address warning is the first message,
        // and a refused entry adds its own message after it.
        s.tickAddress(c.which, true);
        // While a box is open view().address names it; Address::None means no box.
        EXPECT_EQ(s.view().address, c.shown ? c.which : Address::None);
        s.setAddressText(c.typed);
        // OK validates the typed text and writes it only when valid; a refused value leaves the
        // seeded content in place.
        s.addressOk();
        EXPECT_EQ(f.dialogs.shown, c.messages);
        c.check(f);
    }
}

TEST(SettingsWindow, AddressBoxShowsTheFileAndDeletes)
{
    Fixture f;
    f.files.writeText(files::HostOverride, QStringLiteral("old.example"));
    SettingsWindow &s = f.open();
    s.tickAddress(Address::GameServer, true);
    // Opening the box fills its field with the file's current content.
    EXPECT_EQ(s.view().addressText, QStringLiteral("old.example"));
    EXPECT_EQ(s.view().addressLabel, QStringLiteral("対局ｻｰﾊﾞｰ"));
    // Delete removes the file at once, with no OK, and empties the field.
    s.addressDelete();
    EXPECT_TRUE(s.view().addressText.isEmpty());
    EXPECT_FALSE(f.files.exists(files::HostOverride));
    // Another box takes its place; unticking hides it.
    s.tickAddress(Address::RoomKey, true);
    EXPECT_EQ(s.view().address, Address::RoomKey);
    EXPECT_EQ(s.view().addressLabel, QStringLiteral("ルームキー"));
    s.tickAddress(Address::RoomKey, false);
    EXPECT_EQ(s.view().address, Address::None);
    // Without a web-base file the management box does not open.
    s.tickAddress(Address::ManagementServer, true);
    EXPECT_EQ(s.view().address, Address::None);
}

TEST(SettingsWindow, ClockPressAndBoardSize)
{
    struct Case {
        const char *name;
        // largeBefore and manualBefore seed the board-size and clock files; answers script the
        // yes/no questions; shown is the exact dialog list; manualAfter is the expected view and
        // file state.
        bool largeBefore;
        bool manualBefore;
        std::deque<bool> answers;
        QStringList shown;
        bool manualAfter;
    };
    const QList<Case> cases = {
        {"手動 confirmed", false, false, {true}, {SettingsWindow::kAskManualClock}, true},
        {"手動 declined", false, false, {false}, {SettingsWindow::kAskManualClock}, false},
        {"手動 while 大 is refused", true, false, {true},
         {SettingsWindow::kAskManualClock, SettingsWindow::kManualClockRefused}, false},
        {"手動 already set asks nothing", false, true, {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The value dai is read as the large board, as LoadShowsTheFiles confirms.
        if (c.largeBefore)
            f.files.writeText(files::BoardSize, QStringLiteral("dai"));
        if (c.manualBefore)
            f.files.writeText(files::ClockPress, QStringLiteral("手動"));
        SettingsWindow &s = f.open();
        // Answers are set after open, just before the control that asks.
        f.dialogs.answers = c.answers;
        // Ticking manual asks first unless manual is already set; with the large board even a
        // confirmed yes is refused, with a second message.
        s.setManualClock(true);
        EXPECT_EQ(f.dialogs.shown, c.shown);
        EXPECT_EQ(s.view().manualClock, c.manualAfter);
        // The clock file exists exactly when manual is in effect, and then holds 手動.
        EXPECT_EQ(f.files.exists(files::ClockPress), c.manualAfter);
        if (c.manualAfter) {
            EXPECT_EQ(f.values(files::ClockPress), QStringList{QStringLiteral("手動")});
        }
    }
    // 大 after 手動 is possible, with its note; 普通 and 自動 write back.
    Fixture f;
    f.files.writeText(files::ClockPress, QStringLiteral("手動"));
    SettingsWindow &s = f.open();
    // The large board is allowed while manual is set: only a note is shown and the clock file
    // stays.
    s.setLargeBoard(true);
    EXPECT_EQ(f.dialogs.shown, QStringList{SettingsWindow::kLargeBoardNote});
    EXPECT_EQ(f.values(files::BoardSize), QStringList{QStringLiteral("dai")});
    EXPECT_TRUE(f.files.exists(files::ClockPress));
    s.setLargeBoard(false);
    // Unticking writes futuu rather than deleting the board file.
    EXPECT_EQ(f.values(files::BoardSize), QStringList{QStringLiteral("futuu")});
    s.setManualClock(false);
    // Unticking manual deletes the clock file instead of writing another value.
    EXPECT_FALSE(f.files.exists(files::ClockPress));
}

TEST(SettingsWindow, BoardDirection)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Fixture f;
        SettingsWindow &s = f.open();
        // One scripted answer for the single question that ticking asks.
        f.dialogs.answers = {yes};
        s.setSameDirection(true);
        EXPECT_EQ(f.dialogs.shown, QStringList{SettingsWindow::kAskSameDirection});
        // View and marker both follow the answer.
        EXPECT_EQ(s.view().sameDirection, yes);
        EXPECT_EQ(f.files.exists(files::BoardSameDirection), yes);
        // Unticking removes the marker.
        s.setSameDirection(false);
        EXPECT_FALSE(f.files.exists(files::BoardSameDirection));
    }
}

TEST(SettingsWindow, ColourEditor)
{
    for (const Target target : {Target::Board, Target::Background}) {
        const bool board = target == Target::Board;
        SCOPED_TRACE(board ? "board" : "background");
        // Each target has its own colour and pattern files; the loop checks both with the same
        // steps.
        const QString colourFile = board ? files::BoardColour : files::BackgroundColour;
        const QString patternFile = board ? files::BoardPattern : files::BackgroundPattern;
        Fixture f;
        // Pattern 2 is seeded so that saving a colour can be seen to reset the pattern to 0.
        f.files.writeInt(patternFile, 2);
        SettingsWindow &s = f.open();
        s.tickColour(target, true);
        EXPECT_TRUE(s.view().colourEditor);
        // With no colour file the editor starts from the defaults, the same values first run
        // writes in the start window's tests.
        EXPECT_EQ(s.view().editedColour, (board ? Rgb{210, 156, 92} : Rgb{230, 210, 190}));
        // Components 0, 1 and 2 are red, green and blue.
        s.setColourComponent(0, 12);
        s.setColourComponent(1, 300); // the bar ends at 255
        s.setColourComponent(2, 77);
        // The 300 was held to 255.
        EXPECT_EQ(s.view().editedColour, (Rgb{12, 255, 77}));
        // "戻る" writes nothing and unticks.
        s.colourBack();
        EXPECT_FALSE(s.view().colourEditor);
        EXPECT_FALSE(s.view().boardColourTicked || s.view().backgroundColourTicked);
        EXPECT_FALSE(f.files.exists(colourFile));
        // "保存" writes the three values and sets the pattern to the colour.
        s.tickColour(target, true);
        s.setColourComponent(0, 12);
        s.saveColour();
        EXPECT_EQ(f.values(colourFile), (QStringList{QStringLiteral("12"), QString::number(board ? 156 : 210),
                                                     QString::number(board ? 92 : 190)}));
        EXPECT_EQ(f.values(patternFile), QStringList{QStringLiteral("0")});
        EXPECT_FALSE(s.view().colourEditor);
        EXPECT_EQ(board ? s.view().boardColour.r : s.view().backgroundColour.r, 12);
        // Neither back nor save shows a dialog.
        EXPECT_TRUE(f.dialogs.shown.isEmpty());
    }
}

TEST(SettingsWindow, PatternChooser)
{
    for (const Target target : {Target::Board, Target::Background}) {
        const bool board = target == Target::Board;
        SCOPED_TRACE(board ? "board" : "background");
        const QString patternFile = board ? files::BoardPattern : files::BackgroundPattern;
        Fixture f;
        SettingsWindow &s = f.open();
        // Ticking opens the chooser; chosenPattern starts at 0, which savePattern treats as no
        // choice, and an index with no picture leaves it at 0.
        s.tickPattern(target, true);
        EXPECT_TRUE(s.view().patternChooser);
        s.savePattern(); // nothing chosen yet: nothing written
        EXPECT_FALSE(f.files.exists(patternFile));
        s.choosePattern(3); // no such picture
        EXPECT_EQ(s.view().chosenPattern, 0);
        s.choosePattern(2);
        s.savePattern();
        // Saving writes the chosen index, updates the view and closes the chooser.
        EXPECT_EQ(f.values(patternFile), QStringList{QStringLiteral("2")});
        EXPECT_EQ(board ? s.view().boardPattern : s.view().backgroundPattern, 2);
        EXPECT_FALSE(s.view().patternChooser);
        s.tickPattern(target, true);
        s.choosePattern(1);
        // Back after a new choice leaves the saved 2 in the file and unticks both pattern boxes.
        s.patternBack();
        EXPECT_EQ(f.values(patternFile), QStringList{QStringLiteral("2")});
        EXPECT_FALSE(s.view().boardPatternTicked || s.view().backgroundPatternTicked);
    }
}

TEST(SettingsWindow, StonesRecordsAndSupportSettings)
{
    Fixture f;
    // The type rr with no colour marker loads as Shell.
    f.files.writeText(files::StoneType, QStringLiteral("rr"));
    for (const QString &name : {files::StartGuideSeen, files::LobbyGuideSeen, files::GameGuideSeen, files::UrgentNoticeSeen})
        f.files.mark(name);
    SettingsWindow &s = f.open();
    EXPECT_EQ(s.view().stones, Stones::Shell);
    struct Step {
        Stones stones;
        QString type; // the stone-type file after the step
        bool colourFile;
    };
    // Colour writes rr with the colour marker, Shaded nn without it, Shell rr without it, so the
    // type file alone cannot tell Shell from Colour.
    for (const Step &step : {Step{Stones::Colour, QStringLiteral("rr"), true}, Step{Stones::Shaded, QStringLiteral("nn"), false},
                             Step{Stones::Shell, QStringLiteral("rr"), false}}) {
        s.setStones(step.stones);
        EXPECT_EQ(f.values(files::StoneType), QStringList{step.type});
        EXPECT_EQ(f.files.exists(files::StonesInColour), step.colourFile);
    }
    s.setStones(Stones::Colour);
    // A second window over the same ports loads Colour back, showing the choice persists in the
    // files.
    SettingsWindow again({f.files, f.dialogs, f.store});
    again.load();
    EXPECT_EQ(again.view().stones, Stones::Colour);

    // The format file always holds a value: sgf when ticked, kbf when not.
    s.setSgfRecords(true);
    EXPECT_EQ(f.values(files::RecordFormat), QStringList{QStringLiteral("sgf")});
    s.setSgfRecords(false);
    EXPECT_EQ(f.values(files::RecordFormat), QStringList{QStringLiteral("kbf")});
    // The refusal file holds 1 or 0 rather than being removed.
    s.setChatRefusal(true);
    EXPECT_EQ(f.values(files::ChatRefusal), QStringList{QStringLiteral("1")});
    s.setChatRefusal(false);
    EXPECT_EQ(f.values(files::ChatRefusal), QStringList{QStringLiteral("0")});
    // Guide again deletes the three guide markers but not the urgent-notice one, which only
    // setUrgentAgain removes.
    s.setGuideAgain(true);
    for (const QString &name : {files::StartGuideSeen, files::LobbyGuideSeen, files::GameGuideSeen})
        EXPECT_FALSE(f.files.exists(name));
    EXPECT_TRUE(f.files.exists(files::UrgentNoticeSeen));
    s.setUrgentAgain(true);
    EXPECT_FALSE(f.files.exists(files::UrgentNoticeSeen));
}

TEST(SettingsWindow, AdjournedRecords)
{
    Fixture f;
    // Only the first line of each adjourned file is listed; there is no second file, so row 1
    // stands for AdjournedGame3.
    f.files.writeValues(files::AdjournedGame1, {QStringLiteral("山田 初段 2026/12/01"), QStringLiteral("more")});
    f.files.writeValues(files::AdjournedGame3, {QStringLiteral("鈴木 ３級 2026/12/02")});
    f.files.writeText(files::PendingGame, QStringLiteral("p"));
    f.files.writeText(files::AbandonedGameCredentials, QStringLiteral("c"));
    SettingsWindow &s = f.open();
    s.showAdjourned();
    EXPECT_TRUE(s.view().adjournedList);
    EXPECT_EQ(s.view().adjournedEntries,
              (QStringList{QStringLiteral("山田 初段 2026/12/01"), QStringLiteral("鈴木 ３級 2026/12/02")}));
    s.deleteAdjourned(5); // no such row
    // Row 1 deletes AdjournedGame3, leaving AdjournedGame1.
    s.deleteAdjourned(1);
    EXPECT_TRUE(f.files.exists(files::AdjournedGame1));
    EXPECT_FALSE(f.files.exists(files::AdjournedGame3));
    s.deleteAdjourned(0);
    EXPECT_FALSE(f.files.exists(files::AdjournedGame1));
    // With no files left the list holds only kNoAdjourned.
    EXPECT_EQ(s.view().adjournedEntries, QStringList{SettingsWindow::kNoAdjourned});
    s.deleteAdjourned(0); // the message is not an entry
    s.closeAdjourned();
    EXPECT_FALSE(s.view().adjournedList);
    // Closing the list deletes nothing; clearing the pending game also removes the abandoned-game
    // credentials.
    EXPECT_TRUE(f.files.exists(files::PendingGame));
    s.clearPendingGame();
    EXPECT_FALSE(f.files.exists(files::PendingGame));
    EXPECT_FALSE(f.files.exists(files::AbandonedGameCredentials));
}

TEST(SettingsWindow, PhrasesAndProfileOpenTheirWindows)
{
    Fixture f;
    SettingsWindow &s = f.open();
    // Collects each list the window asks to open, in order.
    QList<PhraseRegistration::List> phrases;
    int profiles = 0;
    QObject::connect(&s, &SettingsWindow::phraseRegistrationRequested,
                     [&phrases](PhraseRegistration::List list) { phrases.append(list); });
    QObject::connect(&s, &SettingsWindow::profileEntryRequested, [&profiles] { ++profiles; });
    s.showPhrasePanel();
    EXPECT_TRUE(s.view().phrasePanel);
    // Opening a list emits the request with that list but leaves the panel open; only
    // closePhrasePanel hides it.
    s.openPhrases(PhraseRegistration::List::Watching);
    EXPECT_EQ(phrases, QList{PhraseRegistration::List::Watching});
    s.closePhrasePanel();
    EXPECT_FALSE(s.view().phrasePanel);
    // One click gives one profile request.
    s.openProfile();
    EXPECT_EQ(profiles, 1);
}

// Seeds a file for each setting and checks that load shows it; settings with no file here show
// their defaults.
TEST(SettingsWindow, LoadShowsTheFiles)
{
    Fixture f;
    f.files.writeText(files::UserId, QStringLiteral("abc12345"));
    f.store.password = QStringLiteral("pw12");
    f.files.writeText(files::HandleName, QStringLiteral("山田"));
    f.files.setGradeText(QStringLiteral("五段"));
    // 300 is outside the colour range, so the whole board colour file is treated as damaged.
    f.files.writeValues(files::BoardColour, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("300")});
    f.files.writeValues(files::BackgroundColour, {QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7")});
    f.files.writeInt(files::BackgroundPattern, 1);
    f.files.writeText(files::BoardSize, QStringLiteral("dai"));
    f.files.writeText(files::RecordFormat, QStringLiteral("sgf"));
    f.files.mark(files::BoardSameDirection, false);
    f.files.writeInt(files::ChatRefusal, 1);
    const SettingsWindow::View &v = f.open().view();
    EXPECT_EQ(v.userId, QStringLiteral("abc12345"));
    EXPECT_EQ(v.password, QStringLiteral("pw12"));
    EXPECT_EQ(v.handleName, QStringLiteral("山田"));
    EXPECT_EQ(v.gradeText, QStringLiteral("五段"));
    EXPECT_EQ(v.boardColour, (Rgb{210, 156, 92})); // a damaged file keeps the default
    EXPECT_EQ(v.backgroundColour, (Rgb{9, 8, 7}));
    EXPECT_EQ(v.backgroundPattern, 1);
    EXPECT_TRUE(v.largeBoard);
    EXPECT_TRUE(v.sgfRecords);
    EXPECT_TRUE(v.sameDirection);
    EXPECT_TRUE(v.chatRefusal);
    // No clock file: manual is off.
    EXPECT_FALSE(v.manualClock);
    // No stone-type file: Shaded.
    EXPECT_EQ(v.stones, Stones::Shaded);
    // Load opens no address box.
    EXPECT_EQ(v.address, Address::None);
}

} // namespace
} // namespace kobanza::testing
