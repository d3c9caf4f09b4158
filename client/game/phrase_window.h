#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kobanza {

class LocalFiles;

// The game window's phrase window ("会話ウィンドウ"): the member's game
// phrases to pick from, an edit box, "送信" and "閉じる". What is sent goes
// out as the game window's talk (to the opponent, or to the chosen watcher).
class PhraseWindow : public QObject {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("会話ウィンドウ");

    // `send` hands a text to the game window's talk.
    PhraseWindow(LocalFiles &files, std::function<void(const QString &)> send, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    // The member closed it himself: the game window does not open it again by itself.
    bool closedByUser() const { return m_closedByUser; }
    // Where it was last closed; nothing before the first close.
    std::optional<QPoint> position() const { return m_position; }
    const QStringList &phrases() const { return m_phrases; }
    QString text() const { return m_text; }

    void open();                             // "会  話" in the game window
    void choose(int index);                  // a click on a phrase
    void setText(const QString &text) { m_text = text; }
    void send();                             // "送信"
    void close(const QPoint &position);      // "閉じる"

signals:
    void changed();

private:
    void reload();

    LocalFiles &m_files;
    std::function<void(const QString &)> m_send;
    QStringList m_phrases;
    QString m_text;
    bool m_shown = false;
    bool m_closedByUser = false;
    std::optional<QPoint> m_position;
};

} // namespace kobanza
