/*
 * Drives one game window. It owns the board, clock and result, and a set of helpers for the
 * review, requests, undo, talk, moves, pair go and the connection watch; most of these get a small
 * Context object that forwards calls back into the window. Each timer tick polls the link and
 * passes every line to handleLine, which classifies the sender and routes the line by command
 * group. The tick then advances the clock, runs due delayed actions, expires timed notices and
 * emits changed. The phase moves from Playing to Counting to Over, and enterOver is the common end
 * that stops the clock, closes the helpers and writes the end-of-game files.
 */
#include "game/game_window.h"

#include "files/file_names.h"
#include "files/local_files.h"
#include "game/connection_watch.h"
#include "game/counting.h"
#include "game/game_clock.h"
#include "game/game_requests.h"
#include "game/game_result.h"
#include "game/game_review.h"
#include "game/game_window_menus.h"
#include "game/move_exchange.h"
#include "game/pair_game.h"
#include "game/pair_seats.h"
#include "game/position_engine.h"
#include "game/ranking_result.h"
#include "game/table_talk.h"
#include "game/undo_exchange.h"
#include "link/link.h"
#include "ports/clock.h"
#include "ports/dialogs.h"
#include "ports/sound.h"
#include "ports/timers.h"
#include "rules/club.h"
#include "session/program_state.h"
#include "wire/client_lines.h"
#include "wire/match_codes.h"
#include "wire/negotiation.h"
#include "wire/rooms.h"
#include "wire/table_text.h"
#include "wire/tournament_fields.h"

#include <QLoggingCategory>
#include <utility>

namespace kobanza {

Q_LOGGING_CATEGORY(lcGame, "kobanza.game")

namespace {

using wire::GameCommand;
using wire::GameLine;

const QString kTheirTurn = QStringLiteral("相手の手番です。");
const QString kResignOnOwnTurn = QStringLiteral("投了は自分の手番で押してください。");
const QString kAskResign = QStringLiteral("投了を送信してよろしいですか？");
const QString kAskPostReview = QStringLiteral("局後の検討手直しを相手の方に申し入れます。よろしいですか。");
const QString kAskSave = QStringLiteral("棋譜保存しますか？");
const QString kNoClose = QStringLiteral("途中終了できません。終了させる場合投了ボタンを押してください。");
const QString kAskCloseWithPenalty = QStringLiteral("相手に中断を送信します。貴方の負けとなります。よろしいですか。");
const QString kAskClose = QStringLiteral("相手に中断を送信します。よろしいですか。");
const QString kGreeting = QStringLiteral("よろしくお願いします。");
const QString kFarewell = QStringLiteral("どうも有難うございました。またよろしくお願いします。");
const QString kFarewellToo = QStringLiteral("こちらこそどうも有難うございました。またよろしくお願いします。");
const QString kDamaged = QStringLiteral("これまでの棋譜データに異常がありますので、初手から復元します。");
const QString kOpponentResigned = QStringLiteral("相手の方が投了されました。");
const QString kOpponentTimeOver = QStringLiteral("相手の時間が切れました。");
const QString kAnotherAsked = QStringLiteral(
    "引き続き対局の申し入れがあります。「はい」にすると今の棋譜を保存の上、対局初期画面に戻ります。");
const QString kAnotherAccepted =
    QStringLiteral("相手の了解が得られましたので、今の棋譜を保存の上、対局初期画面に戻ります。");
const QString kAnotherRefused = QStringLiteral("続けての対局の了解が得られませんでした。");
const QString kPostReviewOffer =
    QStringLiteral("局後検討が出来ますので、希望の場合「局後の検討手直し」を押してください。");
const QString kPostReviewWait = QStringLiteral(
    "黒から局後の検討の申し入れがある場合がありますのでＯＫを押してこのメッセージボックスを消した後、"
    "直ぐ「終了」せず暫く待って見てください。");
const QString kPostReviewAsked = QStringLiteral("相手から局後の検討手直しの申し入れがあります。受け入れますか。");
const QString kAskThirdParties = QStringLiteral("検討手直しに第三者の参加を許容しますか。");
const QString kPostReviewAccepted =
    QStringLiteral("局後の検討手直しの申し入れが受け入れられました。ＯＫを押すと検討画面に入ります。");
const QString kPostReviewRefused = QStringLiteral("局後の検討手直しの申し入れが受け入れられませんでした。");
const QString kWrongRecordFormat = QStringLiteral("棋譜形式がKobanza形式になっていませんので局後検討できません。");
const QString kOpponentLeft = QStringLiteral("相手の方が退席しました。");
const QString kOpponentAbandoned =
    QStringLiteral("相手の方が都合により終了退席しましたので貴方の勝ちとします。終了してください。");
const QString kPenaltyWin = QStringLiteral(
    "相手が罰則承知の上での途中中断退席しましたので、この対局は貴方の勝扱いとします。「終了」してください。");

const QString kKindResign = QStringLiteral("中押し");
const QString kKindTime = QStringLiteral("時間切れ");
const QString kKindOpponentStopped = QStringLiteral("相手中断");
const QString kKindPenalty = QStringLiteral("罰則");
const QString kKindFled = QStringLiteral("相手逃亡");

QString colourName(StoneColour c)
{
    return c == StoneColour::Black ? QStringLiteral("黒") : QStringLiteral("白");
}

bool movesFirst(const QString &ownCode)
{
    // E.g. "KK", "K1" and "S3" move first; "S1", "SS" and "S10" do not.
    if (ownCode == u"KK" || ownCode == u"K1")
        return true;
    return ownCode.size() == 2 && ownCode[0] == u'S' && ownCode[1] >= u'2' && ownCode[1] <= u'9';
}

// The game lines by the part of the window that reads them.
enum class LineGroup {
    Table, // talk, watchers, the watchers' wish to talk: from anyone at the table
    Request, // undo, stop, adjourn and their answers
    Review, // the review inside the game
    AfterGame, // another game, the review after the game
    Play, // moves, acknowledgements, passes, the end of the game, ...
};

// Commands not listed here, including any the code does not know, fall to Play.
LineGroup groupOf(GameCommand command)
{
    switch (command) {
    case GameCommand::Talk:
    case GameCommand::WatcherTalk:
    case GameCommand::WatcherChat:
    case GameCommand::ChannelIn:
    case GameCommand::ChannelOut:
    case GameCommand::ChatAsk:
    case GameCommand::ChatAllowed:
    case GameCommand::ChatNo:
        return LineGroup::Table;
    case GameCommand::Undo:
    case GameCommand::UndoAccepted:
    case GameCommand::UndoRefused:
    case GameCommand::Stop:
    case GameCommand::StopAccepted:
    case GameCommand::StopRefused:
    case GameCommand::Adjourn:
    case GameCommand::AdjournAccepted:
    case GameCommand::AdjournRefused:
    case GameCommand::AdjournImpossible:
        return LineGroup::Request;
    case GameCommand::Review:
    case GameCommand::ReviewAccepted:
    case GameCommand::ReviewEnd:
    case GameCommand::ReviewStone:
    case GameCommand::Erase:
        return LineGroup::Review;
    case GameCommand::Another:
    case GameCommand::AnotherYes:
    case GameCommand::AnotherNo:
    case GameCommand::PostReview:
    case GameCommand::PostReviewOk:
    case GameCommand::PostReviewNo:
        return LineGroup::AfterGame;
    default:
        return LineGroup::Play;
    }
}

} // namespace

// Copies the agreed conditions, the member's identity and the room into one GameSetup.
GameSetup MakeGameSetup(const AgreedGame &game, const Identity &identity, const RoomState &room)
{
    GameSetup s;
    s.ownId = identity.userId;
    s.ownName = identity.handleName;
    s.ownGrade = identity.gradeText;
    s.ownPoints = identity.points;
    s.opponentId = game.opponentId;
    s.opponentName = game.opponentName;
    s.opponentGrade = game.opponentGrade;
    s.ownCode = game.ownCode;
    s.komi = game.komi;
    s.time = game.time;
    s.timeOver = game.timeOver;
    s.boardSize = game.boardSize;
    s.casual = game.casual;
    // A null tag falls back to '$' for our side and '\\' for the opponent's.
    s.ownTag = game.ownTag.isNull() ? QChar(u'$') : game.ownTag;
    s.opponentTag = game.opponentTag.isNull() ? QChar(u'\\') : game.opponentTag;
    s.roomCode = room.roomCode;
    s.tournamentClass = room.tournamentClass;
    // Same only when the room flips board codes; every other room is Opposite.
    s.orientation = room.flipBoardCodes ? Orientation::Same : Orientation::Opposite;
    s.resumeFile = game.resumeFile;
    s.continueFromServer = game.continueFromServer;
    s.pairSeat = game.pairSeat;
    s.pairNames = game.pairNames;
    s.pairGrades = game.pairGrades;
    return s;
}

// What the review inside the game may ask of the window.
class GameWindow::ReviewContext final : public GameReview::Context {
public:
    explicit ReviewContext(GameWindow &window) : m_w(window) { }
    GoBoard &board() override { return m_w.m_board; }
    bool playing() const override { return m_w.m_phase == Phase::Playing; }
    bool over() const override { return m_w.m_phase == Phase::Over; }
    void send(const QString &line) override { m_w.send(line); }
    void showNotice(const QString &text) override { m_w.showNotice(text); }
    bool askYesNo(const QString &text) override { return m_w.askYesNo(text); }
    void acknowledge() override { m_w.m_moves->acknowledge(); }
    void rebuild(int keep) override { m_w.rebuild(keep); }
    void changed() override { emit m_w.changed(); }

private:
    GameWindow &m_w;
};

// What the stop and adjourn requests may ask of the window.
class GameWindow::RequestContext final : public GameRequests::Context {
public:
    explicit RequestContext(GameWindow &window) : m_w(window) { }
    bool over() const override { return m_w.m_phase == Phase::Over; }
    bool myTurn() const override { return m_w.m_moves->myTurn(); }
    int adjournedGames() const override { return m_w.adjournedGames(); }
    void send(const QString &line) override { m_w.send(line); }
    void showNotice(const QString &text, bool untilClosed) override
    {
        // untilClosed maps to -1, which tick never expires; otherwise the notice lasts
        // kNoticeTicks from now.
        m_w.showNotice(text, untilClosed ? -1 : kNoticeTicks);
    }
    // Questions never expire by time, and tick also keeps any timed notice while a question is
    // pending.
    void showQuestion(const QString &text) override { m_w.showNotice(text, -1); }
    void clearNotice() override { m_w.m_notice.clear(); }
    void inform(const QString &text) override { m_w.m_ports.dialogs.inform(text); }
    void playSound(const QString &name) override { m_w.playSound(name); }
    void adjourned() override
    {
        // Set before saving, so moves that arrive after the end are still accepted by onPlayLine
        // and playOn can reopen the game.
        m_w.m_adjourned = true;
        m_w.saveAdjourned();
    }
    // Ends without offering the review after the game.
    void endGame() override { m_w.enterOver(false); }
    void changed() override { emit m_w.changed(); }

private:
    GameWindow &m_w;
};

// What the undo may ask of the window.
class GameWindow::UndoContext final : public UndoExchange::Context {
public:
    explicit UndoContext(GameWindow &window) : m_w(window) { }
    bool playing() const override { return m_w.m_phase == Phase::Playing; }
    bool over() const override { return m_w.m_phase == Phase::Over; }
    int moveNumber() const override { return m_w.m_board.moveNumber(); }
    void send(const QString &line) override { m_w.send(line); }
    void showNotice(const QString &text, bool untilClosed) override
    {
        m_w.showNotice(text, untilClosed ? -1 : kNoticeTicks);
    }
    void closeNotice() override { m_w.closeNotice(); }
    void inform(const QString &text) override { m_w.m_ports.dialogs.inform(text); }
    bool askYesNo(const QString &text) override { return m_w.askYesNo(text); }
    void rebuild(int keep) override { m_w.rebuild(keep); }
    void changed() override { emit m_w.changed(); }

private:
    GameWindow &m_w;
};

// What the table talk may ask of the window.
class GameWindow::TalkContext final : public TableTalk::Context {
public:
    explicit TalkContext(GameWindow &window) : m_w(window) { }
    void send(const QString &line) override { m_w.send(line); }
    void showNotice(const QString &text) override { m_w.showNotice(text); }
    void changed() override { emit m_w.changed(); }
    void talkAdded(const QString &line) override { emit m_w.talkAdded(line); }
    void opponentLeft() override { m_w.onOpponentLeft(); }

private:
    GameWindow &m_w;
};

// What the move exchange may ask of the window.
class GameWindow::MovesContext final : public MoveExchange::Context {
public:
    explicit MovesContext(GameWindow &window) : m_w(window) { }
    GoBoard &board() override { return m_w.m_board; }
    // Dereferenced without a check: setUpClock creates the clock in the constructor, before any
    // helper is built.
    GameClock &clock() override { return *m_w.m_clock; }
    bool reviewing() const override { return m_w.m_review->active(); }
    void send(const QString &line) override { m_w.send(line); }
    void setTurnText(const QString &text) override { m_w.m_turnText = text; }
    void showNotice(const QString &text, int ticks) override { m_w.showNotice(text, ticks); }
    void inform(const QString &text) override { m_w.m_ports.dialogs.inform(text); }
    void changed() override { emit m_w.changed(); }
    void moveSent(const QString &line, bool pass) override { m_w.m_watch->moveSent(line, pass); }
    void opponentMoved() override { m_w.m_watch->opponentMoved(); }
    void acknowledged() override { m_w.m_watch->acknowledged(); }
    void damagedMove(const wire::GameLine &line) override { m_w.onDamagedMove(line); }
    void playOn() override
    {
        // In any other state this does nothing, so a move after a normal end does not reopen the
        // game.
        if (!m_w.m_adjourned || m_w.m_phase != Phase::Over)
            return;
        // The players decided to play on after all.
        m_w.m_adjourned = false;
        m_w.m_phase = Phase::Playing;
        m_w.m_postReviewOffered = false;
        m_w.m_clock->resume();
    }
    void recordChanged() override { m_w.saveRunningRecord(); }
    void bothPassed(const QString &notice) override { m_w.beginCounting(notice); }
    bool judgePosition() override { return m_w.judgeAfterOwnPass(); }

private:
    GameWindow &m_w;
};

// What pair go may ask of the window.
class GameWindow::PairContext final : public PairGame::Context {
public:
    explicit PairContext(GameWindow &window) : m_w(window) { }
    GoBoard &board() override { return m_w.m_board; }
    MoveExchange &moves() override { return *m_w.m_moves; }
    GameResult &result() override { return *m_w.m_result; }
    bool playing() const override { return m_w.m_phase == Phase::Playing; }
    bool over() const override { return m_w.m_phase == Phase::Over; }
    bool reviewing() const override { return m_w.m_review->active(); }
    void send(const QString &line) override { m_w.send(line); }
    void setTurnText(const QString &text) override { m_w.m_turnText = text; }
    void showNotice(const QString &text, int ticks) override { m_w.showNotice(text, ticks); }
    void inform(const QString &text) override { m_w.m_ports.dialogs.inform(text); }
    bool askYesNo(const QString &text) override { return m_w.askYesNo(text); }
    void after(int ticks, std::function<void()> action) override { m_w.after(ticks, std::move(action)); }
    void changed() override { emit m_w.changed(); }
    void moveToUs(const wire::GameLine &line) override { m_w.onMove(line); }
    void damagedMove(const wire::GameLine &line) override { m_w.onDamagedMove(line); }
    void recordChanged() override { m_w.saveRunningRecord(); }
    void bothPassed(const QString &notice) override { m_w.beginCounting(notice); }
    void opponentsResigned() override { m_w.onResignation(); }
    void endGame(bool offerReview) override { m_w.enterOver(offerReview); }

private:
    GameWindow &m_w;
};

GameWindow::GameWindow(Ports ports, GameSetup setup, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_setup(std::move(setup))
    , m_board(IsBoardSize(m_setup.boardSize) ? m_setup.boardSize : 19)
{
    if (!m_setup.resumeFile.isEmpty())
        loadResumeFile();
    // The setup is corrected after the resume file is read, to match the board built above.
    if (!IsBoardSize(m_setup.boardSize))
        m_setup.boardSize = 19;
    // Own codes beginning with 'S' play White; every other code plays Black.
    m_ownColour = m_setup.ownCode.startsWith(u'S') ? StoneColour::White : StoneColour::Black;
    m_firstMover = movesFirst(m_setup.ownCode);
    // GameResult keeps references to the window's setup and board, so it reads their current state
    // whenever it builds a report.
    m_result = std::make_unique<GameResult>(m_ports.files, m_ports.clock, m_setup, m_board, m_ownColour);
    m_timer = m_ports.timers.create(kTickMs);
    m_timer->onTick = [this] { tick(); };
    // The clock exists before the helpers, whose contexts reach it through m_clock.
    setUpClock();
    // A connection within one object and thread runs saveRecord inside each emit, so the record is
    // saved before the statement after the emit, e.g. before anotherGame is emitted.
    connect(this, &GameWindow::saveRecordRequested, this, &GameWindow::saveRecord);
    m_menus = std::make_unique<GameWindowMenus>(m_ports.link, m_setup);
    // The watchers list makes room while a profile is shown.
    connect(m_menus.get(), &GameWindowMenus::changed, this, &GameWindow::changed);
    // Each context is built before the helper that keeps a reference to it; the review comes
    // before the move exchange, whose context asks m_review whether a review is active.
    m_reviewContext = std::make_unique<ReviewContext>(*this);
    m_review = std::make_unique<GameReview>(*m_reviewContext, m_setup);
    m_requestContext = std::make_unique<RequestContext>(*this);
    m_requests = std::make_unique<GameRequests>(*m_requestContext, m_setup);
    m_undoContext = std::make_unique<UndoContext>(*this);
    m_undo = std::make_unique<UndoExchange>(*m_undoContext, m_setup);
    m_talkContext = std::make_unique<TalkContext>(*this);
    m_talk = std::make_unique<TableTalk>(*m_talkContext, m_setup, m_ownColour);
    m_movesContext = std::make_unique<MovesContext>(*this);
    m_moves = std::make_unique<MoveExchange>(*m_movesContext, m_setup, m_ownColour);
    // The seats come before the pair game, which is given them by reference.
    m_seats = std::make_unique<PairSeats>(m_setup, m_ownColour, m_firstMover);
    m_pairContext = std::make_unique<PairContext>(*this);
    m_pair = std::make_unique<PairGame>(*m_pairContext, m_setup, *m_seats, m_ownColour);
    m_watchContext = makeWatchContext();
    m_watch = std::make_unique<ConnectionWatch>(
        ConnectionWatch::Ports{m_ports.link, m_ports.timers, m_ports.dialogs, m_ports.files}, *m_watchContext);
}

GameWindow::~GameWindow()
{
    // The window goes while the game is still on (the program ends).
    if (m_phase != Phase::Over)
        writeInterruptedReport();
}

void GameWindow::start()
{
    m_ports.link.setCurrentWindow(Window::Game);
    m_watch->start();
    // The board is reset to the checked size and cleared before any handicap stones go down.
    const int stones = wire::codes::Stones(m_setup.ownCode);
    Handicap h;
    h.stones = stones;
    h.thirdOnFarCorner = ThirdStoneOnFarCorner(m_ownColour == StoneColour::Black, m_setup.orientation);
    m_board.reset(m_setup.boardSize);
    m_board.clear();
    if (stones > 0)
        m_board.placeHandicap(h);
    // A continuation from the server comes first, then a resume file, and only then a fresh game.
    if (m_setup.continueFromServer) {
        startFromServer();
    } else if (!m_setup.resumeFile.isEmpty()) {
        startResumed();
    } else if (m_firstMover && (!m_setup.isPair() || m_seats->mover(0) == m_setup.pairSeat)) {
        m_moves->beginTurn();
    } else {
        // Off turn the turn text is set here; otherwise the move exchange takes care of it.
        m_moves->holdTurn();
        m_turnText = m_setup.isPair() ? m_seats->turnText(m_board.moveNumber()) : kTheirTurn;
        // In pair go the one who moves second reports the game, once.
        if (!m_setup.isPair() || m_seats->mover(1) == m_setup.pairSeat)
            sendOpeningReport();
    }
    // A running record exists from the first tick.
    saveRunningRecord();
    // The greeting delay depends on pair go and on who moves first.
    const int greeting = !m_setup.isPair() ? kGreetingTicks
                         : m_firstMover    ? kPairGreetingFirstTicks
                                           : kPairGreetingSecondTicks;
    // sendGreeting sends only while playing, so a game that ends within the delay sends no
    // greeting.
    after(greeting, [this] { sendGreeting(); });
    m_timer->start();
    emit changed();
}

// ---------------------------------------------------------------- shown state

QString GameWindow::caption() const
{
    // The checks run in order, so e.g. tournament class 9 on a 9 board gets the league caption
    // rather than the 9-board one.
    if (m_setup.isPair())
        return QStringLiteral("ペア碁対局画面");
    if (wire::IsRankingRoom(m_setup.roomCode))
        return QStringLiteral("ランキング対局画面");
    if (m_setup.tournamentClass == 9)
        return QStringLiteral("ﾘｰｸﾞ戦対局画面");
    if (m_setup.tournamentClass > 0)
        return QStringLiteral("大会対局画面");
    switch (m_setup.boardSize) {
    case 9:
        return QStringLiteral("９路盤対局画面");
    case 13:
        return QStringLiteral("13路盤対局画面");
    case 21:
        return QStringLiteral("21路盤対局画面");
    default:
        return QStringLiteral("一般対局室対局画面");
    }
}

QString GameWindow::ownPanelName() const { return wire::SenderField(m_setup.ownName, m_setup.ownGrade); }
QString GameWindow::opponentPanelName() const
{
    return wire::SenderField(m_setup.opponentName, m_setup.opponentGrade);
}
QString GameWindow::ownColourLabel() const { return u'[' + colourName(m_ownColour) + u']'; }
QString GameWindow::opponentColourLabel() const { return u'[' + colourName(Opponent(m_ownColour)) + u']'; }
QString GameWindow::ownCaptures() const
{
    return QStringLiteral("アゲハマ：") + QString::number(m_board.captured(Opponent(m_ownColour)));
}
QString GameWindow::opponentCaptures() const
{
    return QStringLiteral("アゲハマ：") + QString::number(m_board.captured(m_ownColour));
}

QStringList GameWindow::conditionLines() const
{
    Handicap h;
    h.stones = wire::codes::Stones(m_setup.ownCode);
    QString handicap = HandicapText(h);
    // A three-stone game gets this label in place of the HandicapText result.
    if (h.stones == 3)
        handicap = QStringLiteral("３子局");
    QString komi = wire::codes::KomiText(m_setup.komi);
    // The full-width colon after the komi label becomes the ASCII one used by the handicap line.
    komi.replace(QStringLiteral("コ　ミ："), QStringLiteral("コ　ミ:"));
    const QString time = GameClock::ConditionText(m_setup.time, m_setup.timeOver, m_setup.tournamentClass > 0);
    QStringList lines{QStringLiteral("手合い:") + handicap, komi};
    // The time line appears only when ConditionText returns something.
    if (!time.isEmpty())
        lines.append(time);
    return lines;
}

bool GameWindow::myTurn() const
{
    return m_moves->myTurn();
}
bool GameWindow::awaitingAck() const
{
    return m_moves->awaitingAck();
}
bool GameWindow::iPassed() const
{
    return m_moves->iPassed();
}
bool GameWindow::opponentPassed() const
{
    return m_moves->opponentPassed();
}
QString GameWindow::statusText() const
{
    return m_moves->statusText();
}

QString GameWindow::moveNumberText() const
{
    return QStringLiteral("第") + QString::number(m_board.moveNumber()) + QStringLiteral("手");
}

bool GameWindow::watcherListShown() const
{
    // The watcher list and the profile panel take turns: the list is shown whenever the panel is
    // hidden.
    return !m_menus->profilePanel().visible;
}

QString GameWindow::watcherCountText() const
{
    return m_talk->watcherCountText();
}

QString GameWindow::reviewButtonText() const
{
    return m_review->buttonText();
}
bool GameWindow::reviewMode() const
{
    return m_review->active();
}
bool GameWindow::reviewLabelShown() const
{
    return m_review->active();
}

QString GameWindow::resultText() const
{
    return m_result->text();
}
QString GameWindow::resultMark() const
{
    return m_result->mark();
}
QString GameWindow::resultKind() const
{
    return m_result->kind();
}
bool GameWindow::won() const
{
    return m_result->won();
}
QString GameWindow::lastReport() const
{
    return m_result->lastReport();
}

// Hidden once the game is over, or when the count asks for them to be hidden.
bool GameWindow::playButtonsShown() const { return m_phase != Phase::Over && !countHidesPlayButtons(); }
QString GameWindow::passButtonText() const
{
    return m_phase == Phase::Counting ? QStringLiteral("計算") : QStringLiteral("パス");
}
// Disabled while a ranking resignation waits for the winner's confirmation.
bool GameWindow::resignEnabled() const { return m_phase == Phase::Playing && !m_awaitingConfirmation; }
// Needs fewer than three adjourned-game files, the same count that onAdjournAsked checks.
bool GameWindow::adjournEnabled() const { return m_phase == Phase::Playing && adjournedGames() < 3; }
bool GameWindow::anotherGameShown() const
{
    // Offered once per end, and never in pair go.
    return m_phase == Phase::Over && !m_anotherAsked && !m_setup.isPair();
}

// ---------------------------------------------------------------- the tick

void GameWindow::tick()
{
    // The tick counter is the time base for delayed actions and timed notices.
    ++m_ticks;
    // When the watch's tick returns false, nothing else runs this tick: no polling, no clock tick,
    // no delayed actions and no notice expiry.
    if (!m_watch->tick()) {
        emit changed();
        return;
    }
    m_ports.link.poll([this](const QString &line) {
        handleLine(line);
        return true;
    });
    // The clock learns the review and counting states before it ticks, so this tick already counts
    // in the right mode.
    m_clock->setReviewMode(m_review->active());
    m_clock->setCountingOpen(m_phase == Phase::Counting);
    m_clock->gameTick();
    // Delayed actions that fell due, in the order they were planned.
    for (std::size_t i = 0; i < m_delayed.size();) {
        if (m_delayed[i].due <= m_ticks) {
            auto action = std::move(m_delayed[i].action);
            // Removed before it runs, so an action that calls after() appends to the end and the
            // index still points at the next entry; an action added with zero ticks is already due
            // and runs in this same pass.
            m_delayed.erase(m_delayed.begin() + qsizetype(i));
            action();
        } else {
            ++i;
        }
    }
    // A timed notice is cleared only while no question is pending; -1 marks a notice that never
    // expires.
    if (m_noticeUntil >= 0 && m_ticks >= m_noticeUntil && m_requests->question() == Question::None) {
        m_notice.clear();
        m_noticeUntil = -1;
    }
    emit changed();
}

void GameWindow::after(int ticks, std::function<void()> action)
{
    // E.g. at tick 100, after(2, ...) runs during tick 102.
    m_delayed.push_back({m_ticks + ticks, std::move(action)});
}

bool GameWindow::askYesNo(const QString &text)
{
    // A modal question: the tick waits for the answer.
    const bool running = m_timer->isActive();
    m_timer->stop();
    const bool yes = m_ports.dialogs.askYesNo(text);
    // Restarted only if it had been running, so a timer stopped by the caller stays stopped.
    if (running)
        m_timer->start();
    return yes;
}

QString GameWindow::opponentSender() const { return wire::SenderField(m_setup.opponentName, m_setup.opponentGrade); }
QString GameWindow::ownSender() const { return wire::SenderField(m_setup.ownName, m_setup.ownGrade); }

GameWindow::From GameWindow::classify(const QString &sender) const
{
    // Compared whole: "Aken 3段" is not "Ken 3段".
    if (sender == opponentSender() || (m_setup.opponentGrade.isEmpty() && sender == m_setup.opponentName))
        return From::Opponent;
    if (sender == ownSender() || (m_setup.ownGrade.isEmpty() && sender == m_setup.ownName))
        return From::Own;
    // Pair go: the partner and both opponents are the game's other players.
    if (m_setup.isPair() && !m_seats->seatOf(sender).isNull())
        return From::Opponent;
    return From::Other;
}

bool GameWindow::handleLine(const QString &line)
{
    // Menus take their lines first, then the watch takes server lines; only then are relayed lines
    // split into sender and text.
    if (m_menus->handleLine(line))
        return true;
    if (m_watch->onServerLine(line))
        return true;
    const auto relayed = wire::SplitRelayed(line);
    if (!relayed) {
        qCDebug(lcGame) << "not a relayed line:" << line;
        return false;
    }
    const From from = classify(relayed->sender);
    const auto acted = wire::Overloaded{[&](const GameLine &said) {
                                            // The watch sees every game line before onLine, even
                                            // ones that onLine later ignores.
                                            m_watch->onGameLine(from, said);
                                            onLine(from, relayed->sender, said);
                                            return true;
                                        },
        [&](const wire::count::CountLine &said) { return countLine(from, said); },
        [&](const wire::ConnectionLine &said) { return m_watch->onConnectionLine(from, said); },
        [&](const wire::Reconnection &said) { return m_watch->onReconnection(from, said); },
        [&](const wire::RestoreRequest &) { return m_watch->onRestoreRequest(from); },
        [&](const auto &) {
            // Any other recognised text still tells the watch that the sender was heard, but
            // counts as not acted on.
            m_watch->heard(from);
            return false;
        }};
    if (std::visit(acted, wire::RecogniseTableText(relayed->text)))
        return true;
    qCDebug(lcGame) << "not acted on:" << line;
    return false;
}

void GameWindow::onLine(From from, const QString &sender, const GameLine &line)
{
    const bool opponent = from == From::Opponent;
    if (m_setup.isPair()) {
        // The pair game consumes the lines it handles; the rest go on through the groups below.
        if (opponent && m_pair->onLine(m_seats->seatOf(sender), line))
            return;
    } else if (opponent && !line.tag.isNull() && line.tag != m_setup.opponentTag) {
        // Lines of the opponent's side must carry his tag where they have one.
        qCDebug(lcGame) << "wrong tag from the opponent";
        return;
    }
    const LineGroup group = groupOf(line.command);
    if (group == LineGroup::Table) {
        // Table lines from anyone go to the talk, together with where they came from.
        m_talk->onLine(from, sender, line);
        return;
    }
    // Everything else comes only from the opponent.
    if (!opponent) {
        qCDebug(lcGame) << "game line not from the opponent ignored";
        return;
    }
    switch (group) {
    case LineGroup::Request:
        onRequestLine(line);
        return;
    case LineGroup::Review:
        m_review->onLine(line);
        return;
    case LineGroup::AfterGame:
        onAfterGameLine(line);
        return;
    case LineGroup::Table:
    case LineGroup::Play:
        onPlayLine(line);
        return;
    }
}

// Moves, acknowledgements and passes, and the lines that end the game.
void GameWindow::onPlayLine(const GameLine &line)
{
    const bool over = m_phase == Phase::Over;
    switch (line.command) {
    case GameCommand::Move:
    case GameCommand::MoveAgain:
        // After the end, moves are accepted only in an adjourned game, where MovesContext::playOn
        // can put it back into play.
        if (over && !m_adjourned)
            return;
        onMove(line);
        return;
    case GameCommand::Ack:
        // Acknowledgements go to the move exchange in any phase.
        m_moves->onAck(line);
        return;
    case GameCommand::Pass:
        if (!over)
            m_moves->onPass();
        return;
    case GameCommand::Resign:
    case GameCommand::ResignAgain:
        // Resignations count only while playing, so a repeated ResignAgain after the end is
        // ignored.
        if (m_phase == Phase::Playing)
            onResignation();
        return;
    case GameCommand::TimeOver:
        // Only a time over for the opponent's own colour ends the game as our win.
        if (m_phase == Phase::Playing && line.colour == Opponent(m_ownColour))
            onTimeOver();
        return;
    case GameCommand::ResignConfirmed:
        // If we are waiting for confirmation of our resignation the game ends now and the pending
        // delayed resend is skipped; otherwise, during play, the line goes to
        // onOpponentWonByDefault.
        if (std::exchange(m_awaitingConfirmation, false))
            enterOver();
        else if (m_phase == Phase::Playing)
            onOpponentWonByDefault();
        return;
    case GameCommand::TimeWin:
        return; // the winner's confirmation of our time over: the game is already over here
    case GameCommand::Penalty:
        // A penalty line before the end wins for us with the fled kind.
        if (!over)
            winByAbsence(kPenaltyWin, kKindFled);
        return;
    case GameCommand::Retry:
        m_watch->retryReceived();
        return;
    case GameCommand::Think:
        m_clock->opponentThink(line.number);
        return;
    case GameCommand::ReplayEnd:
        onReplayEnd();
        return;
    default:
        return; // comments, the opening report, "/CHATOK"
    }
}

// The requests of a game in play: undo, stop and adjourn, and their answers.
void GameWindow::onRequestLine(const GameLine &line)
{
    // Undo lines go to the undo exchange; the rest of the group goes to the stop and adjourn
    // requests.
    if (line.command == GameCommand::Undo || line.command == GameCommand::UndoAccepted
        || line.command == GameCommand::UndoRefused)
        m_undo->onLine(line);
    else
        m_requests->onLine(line);
}

// Another game, the review in the game and the review after it.
void GameWindow::onAfterGameLine(const GameLine &line)
{
    const bool over = m_phase == Phase::Over;
    switch (line.command) {
    case GameCommand::Another:
        // A request for another game counts only after the end.
        if (over)
            onAnotherGameAsked();
        return;
    case GameCommand::AnotherYes:
        // Only while our own request is pending; the delayed check in requestAnotherGame then
        // finds the flag clear.
        if (m_anotherAsked) {
            m_anotherAsked = false;
            m_ports.dialogs.inform(kAnotherAccepted);
            startAnotherGame();
        }
        return;
    case GameCommand::AnotherNo:
        if (std::exchange(m_anotherAsked, false))
            showNotice(kAnotherRefused);
        return;
    case GameCommand::PostReview:
        if (over)
            onPostReviewAsked();
        return;
    case GameCommand::PostReviewOk:
        if (!m_postReviewAsked)
            return;
        m_postReviewAsked = false;
        // Informs only when the format fits; otherwise startPostReview shows its own message and
        // stops.
        if (ownRecordFormat())
            m_ports.dialogs.inform(kPostReviewAccepted);
        startPostReview();
        return;
    case GameCommand::PostReviewNo:
        if (std::exchange(m_postReviewAsked, false))
            showNotice(kPostReviewRefused);
        return;
    default:
        return;
    }
}

void GameWindow::onAnotherGameAsked()
{
    // On yes the acceptance goes out before startAnotherGame stops the timer and saves the record.
    if (askYesNo(kAnotherAsked)) {
        send(wire::AnotherYesLine());
        startAnotherGame();
    } else {
        send(wire::AnotherNoLine());
    }
}

void GameWindow::onPostReviewAsked()
{
    if (!askYesNo(kPostReviewAsked)) {
        send(wire::PostReviewNoLine());
        return;
    }
    // The acceptance carries the answer to the second question, about third parties.
    send(wire::PostReviewOkLine(askYesNo(kAskThirdParties)));
    startPostReview();
}

// ---------------------------------------------------------------- moves

void GameWindow::onMove(const GameLine &line)
{
    // During a replay, moves go to onReplayedMove instead of the move exchange.
    if (m_replay.active)
        onReplayedMove(line);
    else
        m_moves->onMove(line);
}

void GameWindow::onDamagedMove(const GameLine &line)
{
    // Every damaged move gets the notice and a Retry line.
    showNotice(kDamaged);
    send(wire::RetryLine());
    // A stone on a taken point: the records differ, both are rebuilt.
    const auto m = DecodePointCode(line.code, *line.colour, m_setup.boardSize);
    // The record is rebuilt only when the decoded point already holds a stone.
    if (m && !m->isPass() && m_board.stoneAt(m->point))
        m_watch->damagedRecord();
}

void GameWindow::clickBoard(BoardPoint p, bool rightButton)
{
    // A click closes an open notice, unless a question is waiting for its answer.
    if (m_requests->question() == Question::None)
        closeNotice();
    m_clock->hideTimeOverBox();
    // In counting a left click passes true and a right click false; the function then returns
    // below.
    if (m_phase == Phase::Counting && m_counting)
        m_counting->pressPoint(p, !rightButton);
    if (m_phase == Phase::Over || m_phase == Phase::Counting)
        return;
    if (m_review->active()) {
        m_review->click(p, rightButton);
        return;
    }
    // Outside a review, right clicks do nothing.
    if (!rightButton)
        m_moves->click(p);
}

void GameWindow::pointerAt(double gridX, double gridY)
{
    const bool had = m_board.provisional().has_value();
    m_board.pointerAt(gridX, gridY);
    // changed is emitted only when the provisional stone appears or disappears, not on every
    // pointer move.
    if (had != m_board.provisional().has_value())
        emit changed();
}

void GameWindow::pass()
{
    if (m_phase == Phase::Counting) {
        // In counting this button is "計算", and the count request is emitted even without a count
        // object.
        if (m_counting)
            m_counting->pressCount(); // "計算"
        emit countingRequested();
        return;
    }
    // A pass does nothing before the game counts.
    if (m_phase != Phase::Playing || m_review->active() || !rules::CountsAsPlayed(m_board.moveNumber()))
        return;
    // Reached only while playing, outside a review, once the game counts as played.
    m_moves->pass();
}

void GameWindow::beginCounting(const QString &notice)
{
    // The phase is set before startCount, and both signals follow, so any listener sees Counting.
    m_phase = Phase::Counting;
    showNotice(notice);
    startCount();
    emit changed();
    emit countingRequested();
}

void GameWindow::rebuild(int keep)
{
    const QList<Move> moves = m_board.moves();
    Handicap h = m_board.handicap();
    // keep is clamped; e.g. keep 50 with 40 moves replays 40, and -3 replays none.
    m_board.replay(moves, h, qBound(0, keep, int(moves.size())));
    m_moves->reset();
    // The turn follows from the last kept move; with none, the first mover's.
    bool mine = m_firstMover;
    if (m_setup.isPair())
        mine = m_seats->mover(m_board.moveNumber()) == m_setup.pairSeat;
    else if (!m_board.moves().isEmpty())
        mine = m_board.moves().constLast().colour != m_ownColour;
    if (mine)
        m_moves->beginTurn();
    else {
        m_moves->holdTurn();
        // The opponent's clock starts running again after the rebuild.
        m_clock->opponentTurnStarted();
        m_turnText = m_setup.isPair() ? m_seats->turnText(m_board.moveNumber()) : kTheirTurn;
    }
    saveRunningRecord();
}

void GameWindow::openUndo()
{
    m_undo->openBox();
}
void GameWindow::sendUndo(int moves)
{
    m_undo->send(moves);
}
bool GameWindow::undoBoxShown() const
{
    return m_undo->boxShown();
}

// ---------------------------------------------------------------- the end of a game

void GameWindow::resign()
{
    // Pair go hands the resignation to the partner instead of sending it.
    if (!resignEnabled())
        return;
    if (m_setup.isPair()) {
        m_pair->askPartnerToResign();
        return;
    }
    const bool ranking = wire::IsRankingRoom(m_setup.roomCode);
    if (ranking && !m_moves->myTurn()) {
        m_ports.dialogs.inform(kResignOnOwnTurn);
        return;
    }
    if (!askYesNo(kAskResign))
        return;
    // The result is set and settled before the line, so ResignLine carries the report.
    m_result->set(false, kKindResign, colourName(m_ownColour) + QStringLiteral("中押し負け。"));
    m_result->settle(false, wire::resultkind::Resignation);
    send(wire::ResignLine(m_ownColour, m_setup.ownTag, m_setup.ownId, m_result->lastReport()));
    // The farewell follows two ticks later, after the resignation line.
    after(2, [this] { send(wire::TalkLine(m_setup.ownTag, kFarewell)); });
    if (ranking) {
        // The winner confirms; without his word the resignation goes again.
        m_awaitingConfirmation = true;
        after(kConfirmationTicks, [this] {
            // When ResignConfirmed arrived first, onPlayLine already cleared the flag and ended
            // the game, so this does nothing.
            if (!m_awaitingConfirmation)
                return;
            m_awaitingConfirmation = false;
            send(wire::ResignAgainLine(m_setup.ownTag));
            enterOver();
        });
        emit changed();
        return;
    }
    // Outside ranking rooms the game ends without waiting for a confirmation.
    enterOver();
}

void GameWindow::onResignation()
{
    showNotice(kOpponentResigned);
    m_result->set(true, kKindResign, colourName(m_ownColour) + QStringLiteral("中押し勝ち。"));
    // Settled before sending, so the confirmation carries our report.
    m_result->settle(true, wire::resultkind::Resignation);
    send(wire::ResignConfirmedLine(m_setup.ownId, m_result->lastReport()));
    playSound(QStringLiteral("相手の方.wav"));
    after(4, [this] { send(wire::TalkLine(m_setup.ownTag, kFarewell)); });
    enterOver();
}

void GameWindow::onTimeOver()
{
    showNotice(kOpponentTimeOver);
    m_result->set(true, kKindTime, colourName(m_ownColour) + QStringLiteral("時間切れ勝ち。"));
    // A win on time with the clock pressed by hand earns a point more.
    m_result->settle(true, wire::resultkind::Time, m_clock->setup().manualPress ? 1 : 0);
    send(wire::TimeWinLine(m_setup.ownId, m_result->lastReport()));
    playSound(QStringLiteral("相手の時.wav"));
    // The farewell is sent eight ticks later.
    after(8, [this] { send(wire::TalkLine(m_setup.ownTag, kFarewellToo)); });
    enterOver();
}

namespace {
// Without a sound port the clocks announce nothing.
class Silence final : public Sound {
public:
    // Both calls do nothing.
    void play(const QString &) override {}
    void beep() override {}
};
} // namespace

void GameWindow::setUpClock()
{
    ClockSetup c;
    c.time = m_setup.time;
    c.timeOver = m_setup.timeOver;
    c.ownColour = ColourLetter(m_ownColour);
    c.rankingGame = wire::IsRankingRoom(m_setup.roomCode);
    c.rated = c.rankingGame && !m_setup.casual;
    c.tournament = m_setup.tournamentClass > 0;
    // A game is treated as resumed whether it comes from a resume file or from the server.
    c.resumed = !m_setup.resumeFile.isEmpty() || m_setup.continueFromServer;
    // Pressed by hand only with the normal board layout, as the settings allow it.
    c.manualPress = c.rankingGame && m_ports.files.exists(files::ClockPress)
                    && m_ports.files.readText(files::BoardSize).trimmed() != u"dai";
    // An instructor is recognised by the grade text alone, on each side.
    c.ownInstructor = m_setup.ownGrade.contains(QStringLiteral("師範"));
    c.opponentInstructor = m_setup.opponentGrade.contains(QStringLiteral("師範"));
    // Silence is made only when there is no sound port, so the clock always gets a Sound to
    // reference; m_silence must outlive m_clock.
    if (!m_ports.sound)
        m_silence = std::make_unique<Silence>();
    m_clock = std::make_unique<GameClock>(m_ports.timers, m_ports.sound ? *m_ports.sound : *m_silence,
                                          m_ports.files, c);
    connect(m_clock.get(), &GameClock::changed, this, &GameWindow::changed);
    connect(m_clock.get(), &GameClock::turnText, this, [this](const QString &t) { m_turnText = t; });
    connect(m_clock.get(), &GameClock::notice, this, [this](const QString &t) { showNotice(t); });
    connect(m_clock.get(), &GameClock::considerationStarted, this,
            [this](int n) { send(wire::ThinkLine(n, m_setup.ownTag)); });
    connect(m_clock.get(), &GameClock::ownTimeOver, this, &GameWindow::onOwnTimeOver);
    connect(m_clock.get(), &GameClock::opponentSilent, this, &GameWindow::onOpponentSilent);
}

void GameWindow::onOwnTimeOver()
{
    // Ignored once over, so a clock signal after the end cannot change the result.
    if (m_phase == Phase::Over)
        return;
    m_result->set(false, kKindTime, GameClock::LossText(ColourLetter(m_ownColour)));
    // A loss on time costs one point more than a resignation (two with 50 minutes).
    m_result->settle(false, wire::resultkind::Time, -GameClock::TimeOverPenalty(m_setup.time));
    send(wire::TimeOverLine(m_setup.ownTag, m_ownColour, m_setup.ownId, m_result->lastReport()));
    after(2, [this] { send(wire::TalkLine(m_setup.ownTag, kFarewell)); });
    enterOver();
}

void GameWindow::onOpponentSilent()
{
    if (m_phase == Phase::Over)
        return;
    m_result->set(true, kKindTime, GameClock::WinText(ColourLetter(m_ownColour)));
    // The same manual-press bonus as onTimeOver, but without a notice, sound or farewell.
    m_result->settle(true, wire::resultkind::Time, m_clock->setup().manualPress ? 1 : 0);
    send(wire::TimeWinLine(m_setup.ownId, m_result->lastReport()));
    enterOver();
}

void GameWindow::playSound(const QString &name)
{
    if (m_ports.sound)
        m_ports.sound->play(name);
}

void GameWindow::onOpponentLeft()
{
    // After the end, leaving only brings a notice.
    if (m_phase == Phase::Over) {
        showNotice(kOpponentLeft);
        emit changed();
        return;
    }
    // Only a rated game in play is won by the opponent's departure; while counting or in an
    // unrated game there is only a notice. Both paths end without offering the review after the
    // game.
    if (m_result->rated() && m_phase == Phase::Playing) {
        showNotice(kOpponentAbandoned, -1);
        m_result->set(true, kKindOpponentStopped, QString());
        m_result->settle(true, wire::resultkind::OpponentStopped);
        send(wire::ResignConfirmedLine(m_setup.ownId, m_result->lastReport()));
        m_wonByAbsence = true;
        m_watch->wonByDefault();
    } else {
        showNotice(kOpponentLeft);
    }
    enterOver(false);
}

void GameWindow::winByAbsence(const QString &notice, const QString &kind)
{
    // The notice stays until closed, and the win follows the same rated path as onOpponentLeft,
    // without telling the watch.
    showNotice(notice, -1);
    m_result->set(true, kind, QString());
    m_result->settle(true, wire::resultkind::OpponentStopped);
    send(wire::ResignConfirmedLine(m_setup.ownId, m_result->lastReport()));
    m_wonByAbsence = true;
    enterOver(false);
}

void GameWindow::enterOver(bool offerReview)
{
    // The phase is set first, so helpers that check it during the shutdown already see Over.
    m_phase = Phase::Over;
    m_moves->endWithGame();
    m_turnText.clear(); // nobody's turn any more
    m_undo->closeBox();
    m_review->endWithGame();
    m_clock->stop();
    endOfGameFiles();
    if (m_setup.isPair())
        m_turnText = QStringLiteral("「終了」をクリックしてください。");
    else if (offerReview && !m_adjourned) {
        // The review is offered only outside adjourned games, in club rooms, or in general rooms
        // on 19 or 21 boards.
        const bool room = wire::IsClubRoom(m_setup.roomCode)
                          || (wire::IsGeneralRoom(m_setup.roomCode)
                              && (m_setup.boardSize == 19 || m_setup.boardSize == 21));
        if (room) {
            // Black gets the offer and may send the request; White is asked to wait for it.
            if (m_ownColour == StoneColour::Black) {
                m_postReviewOffered = true;
                showNotice(kPostReviewOffer);
            } else {
                showNotice(kPostReviewWait);
            }
        }
    }
    emit changed();
}

void GameWindow::stop()
{
    if (m_phase == Phase::Over)
        return;
    // Pair go sends its stop through the pair game.
    if (m_setup.isPair())
        m_pair->stop();
    else
        m_requests->stop();
}

void GameWindow::adjourn()
{
    if (adjournEnabled())
        m_requests->adjourn();
}

void GameWindow::answerYes()
{
    m_requests->answerYes();
}
void GameWindow::answerNo()
{
    m_requests->answerNo();
}
GameWindow::Question GameWindow::question() const
{
    return m_requests->question();
}

void GameWindow::reviewButton()
{
    m_review->pressButton();
}

void GameWindow::requestAnotherGame()
{
    if (m_phase != Phase::Over || m_anotherAsked || m_setup.isPair())
        return;
    m_anotherAsked = true;
    send(wire::AnotherLine());
    // Without an answer within kAnotherGameTicks the request counts as refused; AnotherYes and
    // AnotherNo clear the flag first, so this then does nothing.
    after(kAnotherGameTicks, [this] {
        if (m_anotherAsked) {
            m_anotherAsked = false;
            showNotice(kAnotherRefused);
        }
    });
    emit changed();
}

AgreedGame GameWindow::nextGameConditions() const
{
    AgreedGame next;
    next.ownCode = m_setup.ownCode;
    // KK and SS swap for the next game; every other code is kept, and the opponent's code is
    // mirrored from the new own code.
    if (next.ownCode == u"KK")
        next.ownCode = QStringLiteral("SS");
    else if (next.ownCode == u"SS")
        next.ownCode = QStringLiteral("KK");
    next.opponentCode = wire::codes::Mirror(next.ownCode);
    next.komi = m_setup.komi;
    next.time = m_setup.time;
    next.timeOver = m_setup.timeOver;
    next.casual = m_setup.casual;
    next.boardSize = m_setup.boardSize;
    next.opponentId = m_setup.opponentId;
    next.opponentName = m_setup.opponentName;
    next.opponentGrade = m_setup.opponentGrade;
    next.ownTag = m_setup.ownTag;
    next.opponentTag = m_setup.opponentTag;
    return next;
}

void GameWindow::startAnotherGame()
{
    // The timer stops before the signals, so this window handles no more lines.
    m_timer->stop();
    emit saveRecordRequested();
    emit anotherGame(nextGameConditions());
}

bool GameWindow::ownRecordFormat() const
{
    // "kbf" is passed as the default, and the value is trimmed before it is compared.
    return m_ports.files.readText(files::RecordFormat, QStringLiteral("kbf")).trimmed() == u"kbf";
}

void GameWindow::startPostReview()
{
    // The review window reads the club's own record format only.
    if (!ownRecordFormat()) {
        m_ports.dialogs.inform(kWrongRecordFormat);
        return;
    }
    // Set before the save is requested, so saveRecord runs with it already set.
    m_savingForReview = true;
    emit saveRecordRequested();
    emit postReviewStarts();
}

void GameWindow::requestPostReview()
{
    // Only after the offer made to Black in enterOver; the request is sent once more after 6 ticks
    // if still unanswered.
    if (!m_postReviewOffered || !askYesNo(kAskPostReview))
        return;
    m_postReviewAsked = true;
    send(wire::PostReviewLine());
    after(6, [this] {
        if (m_postReviewAsked)
            send(wire::PostReviewLine());
    });
}

void GameWindow::nextGame()
{
    if (!nextGameShown())
        return;
    if (askYesNo(kAskSave))
        emit saveRecordRequested();
    // Both unreported-result files are removed whether or not the record was saved.
    m_ports.files.remove(files::UnreportedResult);
    m_ports.files.remove(files::UnreportedResultName);
    m_timer->stop();
    // The channel is left with "*" here; finish and requestClose send other values.
    send(wire::ChannelOutLine(QStringLiteral("*")));
    m_ports.link.setCurrentWindow(Window::None);
    emit toLobby();
}

void GameWindow::finish()
{
    if (m_phase != Phase::Over)
        return;
    if (askYesNo(kAskSave))
        emit saveRecordRequested();
    m_ports.files.remove(files::UnreportedResult);
    m_ports.files.remove(files::UnreportedResultName);
    if (m_setup.isPair()) {
        finishPair();
        return;
    }
    // "+" when the game was won by absence, otherwise an empty value.
    send(wire::ChannelOutLine(m_wonByAbsence ? QStringLiteral("+") : QString()));
    // The link closes two ticks later, after the channel-out line has gone out.
    after(2, [this] {
        m_timer->stop();
        m_ports.link.closeServer();
        emit toStart();
    });
}

bool GameWindow::requestClose()
{
    // After the end the window closes at once, without a question.
    if (m_phase == Phase::Over) {
        m_timer->stop();
        send(wire::ChannelOutLine());
        m_ports.link.closeServer();
        emit toStart();
        return true;
    }
    // Tournament games cannot be left before the end.
    if (m_setup.tournamentClass > 0) {
        m_ports.dialogs.inform(kNoClose);
        return false;
    }
    // A rated game left early is reported as our resignation, with the penalty kind shown.
    if (m_result->rated()) {
        if (!askYesNo(kAskCloseWithPenalty))
            return false;
        m_result->set(false, kKindPenalty, colourName(m_ownColour) + QStringLiteral("中押し負け。"));
        m_result->settle(false, wire::resultkind::Resignation);
        send(wire::ResignLine(m_ownColour, m_setup.ownTag, m_setup.ownId, m_result->lastReport()));
        m_ports.files.mark(files::CloseSocketLater, false);
    } else if (!askYesNo(kAskClose)) {
        return false;
    }
    send(wire::ChannelOutLine());
    // Over is set before the record is closed, so the destructor writes no interrupted report.
    m_phase = Phase::Over;
    closeRunningRecord();
    m_timer->stop();
    m_ports.link.closeServer();
    emit toStart();
    return true;
}

// ---------------------------------------------------------------- talk and notices

const TalkHistory &GameWindow::talkHistory() const
{
    return m_talk->history();
}
QString GameWindow::talkText() const
{
    return m_talk->text();
}
bool GameWindow::talkShown() const
{
    return m_talk->shown();
}
QStringList GameWindow::watchers() const
{
    return m_talk->watchers();
}
QString GameWindow::selectedWatcher() const
{
    return m_talk->selectedWatcher();
}
bool GameWindow::chatWithWatchers() const
{
    return m_talk->chatWithWatchers();
}
void GameWindow::setChatWithWatchers(bool on)
{
    m_talk->setChatWithWatchers(on);
}
void GameWindow::selectWatcher(const QString &entry)
{
    m_talk->selectWatcher(entry);
}
void GameWindow::sendTalk(const QString &text)
{
    m_talk->say(text);
}

void GameWindow::showNotice(const QString &text, int ticks)
{
    m_notice = text;
    // E.g. at tick 200 with ticks 30 the notice lasts until tick 230; a negative count gives -1,
    // untimed.
    m_noticeUntil = ticks < 0 ? -1 : m_ticks + ticks;
}

void GameWindow::closeNotice()
{
    // A pending question or an empty notice is left alone, and changed is emitted only when
    // something was cleared.
    if (m_requests->question() != Question::None || m_notice.isEmpty())
        return;
    m_notice.clear();
    m_noticeUntil = -1;
    emit changed();
}

void GameWindow::send(const QString &line)
{
    m_ports.link.sendMessage(line);
}

int GameWindow::adjournedGames() const
{
    int n = 0;
    // The result runs from 0 to 3, one for each adjourned-game file present.
    for (const QString &f : {files::AdjournedGame1, files::AdjournedGame2, files::AdjournedGame3})
        n += m_ports.files.exists(f) ? 1 : 0;
    return n;
}

void GameWindow::sendGreeting()
{
    if (m_phase == Phase::Playing)
        send(wire::TalkLine(m_setup.ownTag, kGreeting));
}

void GameWindow::sendOpeningReport()
{
    Handicap h;
    h.stones = wire::codes::Stones(m_setup.ownCode);
    // Here the third stone's corner follows the colour alone, while start also takes the
    // orientation into account.
    h.thirdOnFarCorner = m_ownColour == StoneColour::Black;
    wire::OpeningReport r;
    r.opponentPanel = wire::PanelText(Opponent(m_ownColour), m_setup.opponentName, m_setup.opponentGrade);
    r.ownPanel = wire::PanelText(m_ownColour, m_setup.ownName, m_setup.ownGrade);
    r.handicap = HandicapText(h);
    r.komi = m_setup.komi;
    r.time = m_setup.time;
    if (m_setup.orientation == Orientation::Same) {
        bool ok = false;
        const int minutes = m_setup.time.toInt(&ok);
        // With the Same orientation the minutes go out plus one, or 1 when not a positive number;
        // e.g. "30" gives "31" and "" gives "1".
        r.time = QString::number(ok && minutes > 0 ? minutes + 1 : 1);
    }
    r.timeOver = m_setup.timeOver;
    send(wire::OpeningReportLine(r));
}

} // namespace kobanza
