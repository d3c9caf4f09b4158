#pragma once

#include "wire/review_lines.h"

#include <QChar>
#include <QString>
#include <memory>

namespace kobanza {

class Timer;
class Timers;

// What the post-game review's exchange needs from its window: the link to
// send on, the replay it steps, and the boxes it writes to.
class PostGameReviewContext {
public:
    virtual ~PostGameReviewContext() = default;

    // One line to the club (framed and sent by the server link).
    virtual void send(const QString &line) = 0;

    // The replay: the move shown (0 = start position), how many moves the
    // record holds, and move n (1..moveCount) as it goes over the wire.
    virtual int position() const = 0;
    virtual int moveCount() const = 0;
    virtual wire::review::RecordEntry entryAt(int n) const = 0;
    virtual void stepForward() = 0;
    virtual void stepBack() = 0;

    // A line put at the top of the partner box ("txtaitemsg").
    virtual void showPartnerText(const QString &text) = 0;
    // The partner's comment, to be kept with the current move's entry.
    virtual void keepComment(const QString &sender, const QString &comment) = 0;
    // A notice to the user.
    virtual void inform(const QString &text) = 0;
};

// The post-game review ("局後反省") between the two players: white replays
// the game's record one move at a time and black follows. White's "＞"
// sends the next move ("/KDAT") or the end ("/owa"), "＜" sends "/BACK",
// and each of those waits for black's "/DOK"; while it waits a 1000 ms
// tick counts, and at 30 ticks white is told the partner is not reached.
// Either side sends comments. Lines from anyone but the partner, and lines
// that do not fit the role or the record, are ignored and logged.
class PostGameReview {
public:
    enum class Role { Black, White }; // K watching, S replaying

    static inline const QString kNoReply = QStringLiteral("相手に手が届きませんので終了してください。");
    static inline const QString kLastMove = QStringLiteral("最終手です。");
    static inline const QString kBlackInfo =
        QStringLiteral("棋譜は１手１手白側で再現しますから黒側はそれを眺めるだけとなります。");
    static constexpr int kTickMs = 1000;
    static constexpr int kReplyTicks = 30;

    struct Setup {
        Role role = Role::White;
        QChar tag;             // the tag "/KDAT:" carries before the move
        QString partnerSender; // the partner's sender field as the club relays it
    };

    PostGameReview(Timers &timers, PostGameReviewContext &context, Setup setup);
    ~PostGameReview();

    Role role() const { return m_setup.role; }
    // White only: a "/DOK" is awaited (the busy pointer).
    bool waiting() const { return m_waiting; }
    int waitedTicks() const { return m_waitedTicks; }

    // White's "＞": the next move, or "/owa" at the end of the record.
    // False (nothing sent) for black or while a reply is awaited.
    bool forward();
    // White's "＜": one move back. False for black, while a reply is
    // awaited, or at the start position.
    bool back();
    // "送信": the comment box's text. False (nothing sent) when it is empty.
    bool sendComment(const QString &text);

    // One line the window's dispatcher polled. True when it was the
    // partner's review line and was used; false when it was ignored.
    bool handleLine(const QString &line);

private:
    void startWaiting();
    void stopWaiting();
    void tick();
    bool isPartner(const QString &sender) const;
    bool handleReview(const wire::review::ReviewLine &line);

    PostGameReviewContext &m_context;
    Setup m_setup;
    std::unique_ptr<Timer> m_watch;
    bool m_waiting = false;
    int m_waitedTicks = 0;
};

} // namespace kobanza
