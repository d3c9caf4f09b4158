/*
 * Holds the state of the settings window as a View struct, which the UI redraws after each
 * changed() signal. load() fills the View from the local files and the credential store. Most
 * setters write their own file at once and report a failed write through written(). The user ID,
 * password, drive and declared grade wait until back(), which checks them, writes them and emits
 * closed. The colour editor and the pattern chooser exclude each other, the adjourned list maps
 * rows to slot files through m_adjournedSlots, and the phrase and profile windows are requested
 * only through signals.
 */
#include "settings/settings_window.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "link/link.h"
#include "ports/dialogs.h"
#include "session/credentials.h"
#include "wire/grades.h"
#include "wire/notice_file.h"
#include "wire/user_ids.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace kobanza {

namespace {
const QString kFutuu = QStringLiteral("futuu");
const QString kDai = QStringLiteral("dai");
const QString kManual = QStringLiteral("手動");

// Slot n (1 to 3) is the file at index n-1.
const QString kAdjournedFiles[] = {files::AdjournedGame1, files::AdjournedGame2, files::AdjournedGame3};

// Reads the values at positions 0, 1 and 2. One missing or out-of-range value rejects the whole
// colour, e.g. 210, 300, 92 fails at the second, so the caller keeps its default.
std::optional<Rgb> readRgb(const LocalFiles &files, const QString &name)
{
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const auto v = files.readInt(name, i);
        if (!v || *v < 0 || *v > 255)
            return std::nullopt;
        c[i] = *v;
    }
    return Rgb{c[0], c[1], c[2]};
}

bool writeRgb(LocalFiles &files, const QString &name, const Rgb &c)
{
    // Writes r, g and b in the positions readRgb() reads them from.
    return files.writeValues(name, {QString::number(c.r), QString::number(c.g), QString::number(c.b)});
}

// A password as the club stores it: 4 to 64 printable ASCII characters, no blank.
bool isPasswordShape(const QString &text)
{
    // For example, "abc" fails on length, and "pass word" fails on the space, which is 0x20;
    // non-ASCII characters fail the upper bound.
    if (text.size() < 4 || text.size() > 64)
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

int readPattern(const LocalFiles &files, const QString &name)
{
    const int p = files.readInt(name, 0, 0);
    // Anything but 1 or 2 becomes 0, so a stray 3 in the file shows the plain colour.
    return p == 1 || p == 2 ? p : 0;
}
} // namespace

SettingsWindow::SettingsWindow(Ports ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
{
}

SettingsWindow::~SettingsWindow() = default;

const QStringList &SettingsWindow::gradeChoices()
{
    // Built on the first call only. The seven dan grades are followed by kyu 1 to 20, where 1 to 9
    // use full-width digits and 10 to 20 use ASCII: k=3 gives "３級" and k=12 gives "12級", 27
    // entries in all.
    static const QStringList grades = [] {
        QStringList g = {QStringLiteral("七段"), QStringLiteral("六段"), QStringLiteral("五段"), QStringLiteral("四段"),
                         QStringLiteral("三段"), QStringLiteral("二段"), QStringLiteral("初段")};
        const QString wide = QStringLiteral("１２３４５６７８９");
        for (int k = 1; k <= 20; ++k)
            g.append((k < 10 ? QString(wide[k - 1]) : QString::number(k)) + QStringLiteral("級"));
        return g;
    }();
    return grades;
}

void SettingsWindow::load()
{
    LocalFiles &f = m_ports.files;
    if (m_ports.link)
        m_ports.link->setCurrentWindow(Window::Settings);
    View &v = m_view;
    m_storedUserId = f.readText(files::UserId).trimmed();
    // m_hasStoredPassword tells "no password stored" apart from "an empty password stored", which
    // back() needs.
    const auto password = m_ports.credentials.loadPassword();
    m_hasStoredPassword = password.has_value();
    m_storedPassword = password.value_or(QString());
    v.userId = m_storedUserId;
    v.password = m_storedPassword;
    v.handleName = f.readText(files::HandleName).trimmed();
    v.gradeText = f.gradeText().value_or(QString());
    // A grade asked for at sign-on: the list stands instead of the grade, once.
    if (f.exists(files::AskGrade)) {
        // The marker is removed as soon as it is seen, so the grade list shows for this opening
        // only.
        f.remove(files::AskGrade);
        v.gradeEntry = true;
    }
    v.externalDrive = f.readText(files::RemovableDrive);
    v.chatRefusal = f.readInt(files::ChatRefusal, 0, 0) == 1;

    // value_or keeps the View's built-in colour when the file is missing or invalid.
    v.boardColour = readRgb(f, files::BoardColour).value_or(v.boardColour);
    v.backgroundColour = readRgb(f, files::BackgroundColour).value_or(v.backgroundColour);
    v.boardPattern = readPattern(f, files::BoardPattern);
    v.backgroundPattern = readPattern(f, files::BackgroundPattern);

    // The colour marker wins over the stone type, and only "rr" selects shell; any other content
    // means shaded.
    if (f.exists(files::StonesInColour))
        v.stones = Stones::Colour;
    else
        v.stones = f.readText(files::StoneType).trimmed() == QStringLiteral("rr") ? Stones::Shell : Stones::Shaded;
    v.largeBoard = f.readText(files::BoardSize).trimmed() == kDai;
    v.sgfRecords = f.readText(files::RecordFormat).trimmed() == QStringLiteral("sgf");
    v.manualClock = f.exists(files::ClockPress);
    v.sameDirection = f.exists(files::BoardSameDirection);
    // The address box always starts closed.
    v.address = Address::None;
    notify();
}

bool SettingsWindow::written(bool ok)
{
    // Shows kNotWritten on failure and passes ok through, so callers can test a write and report
    // it in one expression.
    if (!ok)
        m_ports.dialogs.inform(kNotWritten);
    return ok;
}

// --- account data ------------------------------------------------------------

void SettingsWindow::setUserId(const QString &text) { m_view.userId = text; }
void SettingsWindow::setPassword(const QString &text) { m_view.password = text; }
void SettingsWindow::setExternalDrive(const QString &text) { m_view.externalDrive = text; }

void SettingsWindow::chooseGrade(int index)
{
    // An index out of range becomes -1, which back() treats as no grade chosen.
    m_view.gradeChoice = index >= 0 && index < gradeChoices().size() ? index : -1;
}

bool SettingsWindow::back()
{
    LocalFiles &f = m_ports.files;
    const QString userId = m_view.userId.trimmed();
    const bool idChanged = userId != m_storedUserId;
    // With no stored password, leaving the box empty counts as unchanged, and typing "abcd" counts
    // as changed. Clearing an existing password also counts as changed and is then refused by the
    // shape check, since it is shorter than 4.
    const bool passwordChanged = m_view.password != m_storedPassword || (!m_hasStoredPassword && !m_view.password.isEmpty());
    // Both are checked before anything is written, so that a refused
    // password does not leave a changed ID behind.
    if (idChanged && !wire::IsUserIdShape(userId)) {
        m_ports.dialogs.inform(kBadUserId);
        return false;
    }
    if (passwordChanged && !isPasswordShape(m_view.password)) {
        m_ports.dialogs.inform(kBadPassword);
        return false;
    }
    // Each write is evaluated before "&& ok", so every later write is still attempted after an
    // earlier one fails.
    bool ok = true;
    if (idChanged) {
        ok = f.writeText(files::UserId, userId) && ok;
        // The member data of the new ID are fetched at the next start.
        ok = f.mark(files::IdChanged) && ok;
        // The tournament class belongs to the old ID, so it is removed.
        f.remove(files::TournamentClass);
        m_storedUserId = userId;
    }
    if (passwordChanged) {
        // Where the sign-on keeps it: the credential store when one runs.
        ok = m_ports.credentials.savePassword(m_view.password) && ok;
        m_storedPassword = m_view.password;
        m_hasStoredPassword = true;
    }
    // The drive is written on every back(), changed or not.
    ok = f.writeText(files::RemovableDrive, m_view.externalDrive) && ok;
    // The grade is written only when the list was shown and a choice was made; if StartingPoints
    // gives nothing for that text, nothing is written.
    if (m_view.gradeEntry && m_view.gradeChoice >= 0) {
        if (const auto points = StartingPoints(gradeChoices()[m_view.gradeChoice]))
            ok = f.setPoints(*points) && ok;
    }
    if (!ok) {
        // The member may try again or leave; nothing stored is lost.
        m_ports.dialogs.inform(kNotWritten);
        return false;
    }
    emit closed();
    return true;
}

// --- support settings --------------------------------------------------------

void SettingsWindow::setChatRefusal(bool on)
{
    m_view.chatRefusal = on;
    // Each toggle writes the file once, 1 for on and 0 for off.
    written(m_ports.files.writeInt(files::ChatRefusal, on ? 1 : 0));
    notify();
}

void SettingsWindow::setGuideAgain(bool on)
{
    m_view.guideAgain = on;
    // Unticking puts nothing back, because ticking only deletes the files.
    if (on)
        for (const QString &name : {files::StartGuideSeen, files::LobbyGuideSeen, files::GameGuideSeen})
            m_ports.files.remove(name);
    notify();
}

void SettingsWindow::setUrgentAgain(bool on)
{
    m_view.urgentAgain = on;
    if (on)
        m_ports.files.remove(files::UrgentNoticeSeen);
    notify();
}

void SettingsWindow::tickAddress(Address which, bool on)
{
    // Unticking closes the box only if it is the box now open; unticking another checkbox leaves
    // it alone.
    if (!on) {
        if (m_view.address == which)
            closeAddress();
        notify();
        return;
    }
    // The warning shows before anything is read or opened.
    m_ports.dialogs.inform(kAddressWarning);
    LocalFiles &f = m_ports.files;
    QString text;
    switch (which) {
    case Address::GameServer:
        m_view.addressLabel = QStringLiteral("対局ｻｰﾊﾞｰ");
        text = f.readText(files::HostOverride).trimmed();
        break;
    case Address::ManagementServer:
        // Without a web-base file there is nothing to change.
        if (!f.exists(files::WebBase)) {
            closeAddress();
            notify();
            return;
        }
        m_view.addressLabel = QStringLiteral("URLｱﾄﾞﾚｽ");
        text = f.readText(files::WebBase).trimmed();
        break;
    case Address::RoomKey:
        m_view.addressLabel = QStringLiteral("ルームキー");
        text = f.readText(files::ClubRoomKey).trimmed();
        break;
    // None opens nothing and sends no changed().
    case Address::None:
        return;
    }
    m_view.address = which;
    m_view.addressText = text;
    m_view.portText.clear();
    // The text as it was on opening, so that addressOk() can skip an unchanged management URL.
    m_shownAddress = text;
    notify();
}

void SettingsWindow::setAddressText(const QString &text) { m_view.addressText = text; }
void SettingsWindow::setPortText(const QString &text) { m_view.portText = text; }

void SettingsWindow::closeAddress()
{
    m_view.address = Address::None;
    m_view.addressText.clear();
    m_view.portText.clear();
}

void SettingsWindow::addressOk()
{
    LocalFiles &f = m_ports.files;
    const QString text = m_view.addressText.trimmed();
    switch (m_view.address) {
    case Address::GameServer:
        // Empty text does not touch HostOverride; only addressDelete() removes it.
        if (text.isEmpty()) {
            // The next notice writes the room addresses afresh. A result
            // not yet reported stays where it is.
            f.remove(files::PreviousRankingAddress);
            f.remove(files::PreviousGeneralAddress);
        } else if (text.contains(QRegularExpression(QStringLiteral("\\s")))) {
            m_ports.dialogs.inform(kBadHost);
            return;
        } else if (!written(f.writeText(files::HostOverride, text))) {
            return;
        }
        break;
    case Address::ManagementServer:
        // An unchanged URL is accepted without IsWebBaseUrl, so a value already in the file never
        // blocks OK.
        if (text == m_shownAddress)
            break;
        if (!wire::IsWebBaseUrl(text)) {
            m_ports.dialogs.inform(kBadWebBase);
            return;
        }
        if (!written(f.writeText(files::WebBase, text)))
            return;
        m_shownAddress = text;
        break;
    case Address::RoomKey:
        // The room key is written as typed, and empty text is allowed.
        if (!written(f.writeText(files::ClubRoomKey, text)))
            return;
        break;
    case Address::None:
        return;
    }
    // The box stays open after OK, and a refused entry returns without changed().
    notify();
}

void SettingsWindow::addressDelete()
{
    // Only the game server box has a delete.
    if (m_view.address != Address::GameServer)
        return;
    m_view.addressText.clear();
    m_ports.files.remove(files::HostOverride);
    notify();
}

// --- board and background ----------------------------------------------------

void SettingsWindow::tickColour(Target target, bool on)
{
    // Unticking closes the editor only when it is open for this same target.
    if (!on) {
        if (m_view.colourEditor && m_view.colourTarget == target)
            closeColourEditor();
        notify();
        return;
    }
    // Opening the colour editor closes the pattern chooser, so at most one of them is open. The
    // edited colour starts as a copy, so 戻る discards it.
    closePatternChooser();
    m_view.colourEditor = true;
    m_view.colourTarget = target;
    m_view.boardColourTicked = target == Target::Board;
    m_view.backgroundColourTicked = target == Target::Background;
    m_view.editedColour = target == Target::Board ? m_view.boardColour : m_view.backgroundColour;
    notify();
}

void SettingsWindow::setColourComponent(int component, int value)
{
    if (!m_view.colourEditor || component < 0 || component > 2)
        return;
    // Out-of-range values are clamped, so 300 becomes 255 and -5 becomes 0. An unchanged value
    // sends no changed().
    value = std::clamp(value, 0, 255);
    int *parts[] = {&m_view.editedColour.r, &m_view.editedColour.g, &m_view.editedColour.b};
    if (*parts[component] == value)
        return;
    *parts[component] = value;
    notify();
}

void SettingsWindow::saveColour()
{
    if (!m_view.colourEditor)
        return;
    const bool board = m_view.colourTarget == Target::Board;
    LocalFiles &f = m_ports.files;
    // Saving a colour also sets the pattern to 0 so the colour is shown. If the colour write
    // fails, && skips the pattern write, and the view changes only when both succeed.
    if (!written(writeRgb(f, board ? files::BoardColour : files::BackgroundColour, m_view.editedColour)
                 && f.writeInt(board ? files::BoardPattern : files::BackgroundPattern, 0)))
        return;
    (board ? m_view.boardColour : m_view.backgroundColour) = m_view.editedColour;
    (board ? m_view.boardPattern : m_view.backgroundPattern) = 0;
    closeColourEditor();
    notify();
}

void SettingsWindow::colourBack()
{
    closeColourEditor();
    notify();
}

void SettingsWindow::closeColourEditor()
{
    m_view.colourEditor = false;
    m_view.boardColourTicked = false;
    m_view.backgroundColourTicked = false;
}

void SettingsWindow::tickPattern(Target target, bool on)
{
    if (!on) {
        if (m_view.patternChooser && m_view.patternTarget == target)
            closePatternChooser();
        notify();
        return;
    }
    // Symmetric with tickColour(). chosenPattern starts at 0, so savePattern() does nothing until
    // a picture is clicked.
    closeColourEditor();
    m_view.patternChooser = true;
    m_view.patternTarget = target;
    m_view.boardPatternTicked = target == Target::Board;
    m_view.backgroundPatternTicked = target == Target::Background;
    m_view.chosenPattern = 0;
    notify();
}

void SettingsWindow::choosePattern(int pattern)
{
    if (!m_view.patternChooser || (pattern != 1 && pattern != 2))
        return;
    m_view.chosenPattern = pattern;
    notify();
}

void SettingsWindow::savePattern()
{
    if (!m_view.patternChooser || m_view.chosenPattern == 0)
        return;
    const bool board = m_view.patternTarget == Target::Board;
    if (!written(m_ports.files.writeInt(board ? files::BoardPattern : files::BackgroundPattern, m_view.chosenPattern)))
        return;
    (board ? m_view.boardPattern : m_view.backgroundPattern) = m_view.chosenPattern;
    closePatternChooser();
    notify();
}

void SettingsWindow::patternBack()
{
    closePatternChooser();
    notify();
}

void SettingsWindow::closePatternChooser()
{
    m_view.patternChooser = false;
    m_view.chosenPattern = 0;
    m_view.boardPatternTicked = false;
    m_view.backgroundPatternTicked = false;
}

// --- stones, board, records, clock, direction ---------------------------------

void SettingsWindow::setStones(Stones stones)
{
    LocalFiles &f = m_ports.files;
    bool ok = true;
    // The colour choice only adds the marker and leaves StoneType as it was, since load() lets the
    // marker override the type.
    if (stones == Stones::Colour) {
        ok = f.mark(files::StonesInColour, false);
    } else {
        ok = f.writeText(files::StoneType, stones == Stones::Shell ? QStringLiteral("rr") : QStringLiteral("nn"));
        // The colour marker is removed only after the type was written, so a failed write leaves
        // the previous choice whole.
        if (ok)
            f.remove(files::StonesInColour);
    }
    if (written(ok))
        m_view.stones = stones;
    notify();
}

void SettingsWindow::setLargeBoard(bool large)
{
    // An unchanged value returns early, so the note shows only when switching to large.
    if (large == m_view.largeBoard)
        return;
    if (large)
        m_ports.dialogs.inform(kLargeBoardNote);
    if (written(m_ports.files.writeText(files::BoardSize, large ? kDai : kFutuu)))
        m_view.largeBoard = large;
    notify();
}

void SettingsWindow::setSgfRecords(bool sgf)
{
    if (written(m_ports.files.writeText(files::RecordFormat, sgf ? QStringLiteral("sgf") : QStringLiteral("kbf"))))
        m_view.sgfRecords = sgf;
    notify();
}

void SettingsWindow::setManualClock(bool manual)
{
    LocalFiles &f = m_ports.files;
    if (!manual) {
        f.remove(files::ClockPress);
        m_view.manualClock = false;
        notify();
        return;
    }
    // If the file already exists, the question is skipped.
    if (f.exists(files::ClockPress)) {
        m_view.manualClock = true;
        notify();
        return;
    }
    if (m_ports.dialogs.askYesNo(kAskManualClock)) {
        // While largeBoard is set the member is told no and nothing is written, even after
        // answering yes.
        if (m_view.largeBoard)
            m_ports.dialogs.inform(kManualClockRefused);
        else if (written(f.writeText(files::ClockPress, kManual)))
            m_view.manualClock = true;
    }
    notify();
}

void SettingsWindow::setSameDirection(bool same)
{
    LocalFiles &f = m_ports.files;
    if (!same) {
        f.remove(files::BoardSameDirection);
        m_view.sameDirection = false;
    } else if (!m_view.sameDirection && m_ports.dialogs.askYesNo(kAskSameDirection)) {
        if (written(f.mark(files::BoardSameDirection, false)))
            m_view.sameDirection = true;
    }
    notify();
}

// --- adjourned records ---------------------------------------------------------

void SettingsWindow::showAdjourned()
{
    m_view.adjournedEntries.clear();
    m_adjournedSlots.clear();
    // The list is rebuilt from the files on every opening. Rows and slots stay parallel: if only
    // files 1 and 3 exist, the entries are [text1, text3] and the slots are [1, 3], so row 1 means
    // slot 3.
    for (int slot = 1; slot <= 3; ++slot) {
        const QString &name = kAdjournedFiles[slot - 1];
        if (!m_ports.files.exists(name))
            continue;
        m_view.adjournedEntries.append(m_ports.files.readText(name));
        m_adjournedSlots.append(slot);
    }
    if (m_adjournedSlots.isEmpty())
        m_view.adjournedEntries = {kNoAdjourned};
    m_view.adjournedList = true;
    notify();
}

void SettingsWindow::deleteAdjourned(int row)
{
    if (!m_view.adjournedList || row < 0 || row >= m_adjournedSlots.size())
        return;
    const QString &name = kAdjournedFiles[m_adjournedSlots[row] - 1];
    m_ports.files.remove(name);
    // If the file is still there after remove(), the row is kept and no changed() is sent.
    if (m_ports.files.exists(name))
        return;
    m_adjournedSlots.removeAt(row);
    m_view.adjournedEntries.removeAt(row);
    if (m_adjournedSlots.isEmpty())
        m_view.adjournedEntries = {kNoAdjourned};
    notify();
}

void SettingsWindow::closeAdjourned()
{
    m_view.adjournedList = false;
    notify();
}

void SettingsWindow::clearPendingGame()
{
    // Nothing in View depends on these files, so no changed() is sent.
    m_ports.files.remove(files::PendingGame);
    m_ports.files.remove(files::AbandonedGameCredentials);
}

// --- the other windows ---------------------------------------------------------

void SettingsWindow::showPhrasePanel()
{
    m_view.phrasePanel = true;
    notify();
}

void SettingsWindow::openPhrases(PhraseRegistration::List list)
{
    // The settings state is unchanged; whoever handles the signal opens the phrase window.
    emit phraseRegistrationRequested(list);
}

void SettingsWindow::closePhrasePanel()
{
    m_view.phrasePanel = false;
    notify();
}

void SettingsWindow::openProfile()
{
    emit profileEntryRequested();
}

} // namespace kobanza
