#pragma once

#include <QString>
#include <functional>

namespace kobanza {

class HttpClient;
class Link;

// Credentials sent with every request to the club's web server.
struct WebCredentials {
    static inline const QString kDefaultUser = QStringLiteral("kbz");
    static inline const QString kDefaultPassword = QStringLiteral("gosrv");
    QString user = kDefaultUser;
    QString password = kDefaultPassword;
};

// The one HTTP fetch of the program: progress states, error flag,
// completion mark and the body of the last answer.
class WebFetch {
public:
    static constexpr qint64 kTextBodyLimit = 1024 * 1024;
    static constexpr int kChunkBytes = 2048;

    WebFetch(HttpClient &http, const Link &link, WebCredentials credentials = {});

    // The completion mark: a second completion before the first was
    // cleared is told apart from the first.
    enum class Completion { None, Once, Twice };

    // A request failed since the marks were last cleared.
    bool failed() const { return m_failed; }
    Completion completion() const { return m_completion; }
    bool completed() const { return m_completion != Completion::None; }
    // The body read by readFetchedBody().
    const QString &body() const { return m_body; }

    void clearFailure() { m_failed = false; }
    void clearCompletion() { m_completion = Completion::None; }
    // Both marks, before a new request.
    void clearMarks();

    // Starts a GET of an absolute URL; a body longer than maxBytes fails.
    void fetchUrl(const QString &url, qint64 maxBytes = kTextBodyLimit);
    // Empties body() and reads the whole received body into it.
    void readFetchedBody();

    // The status text of a progress state (empty for states that show nothing).
    static QString stateText(int state);

    // Shows a status text; called only while the start window is in front.
    std::function<void(const QString &)> onStatusText;

private:
    void onState(int state);

    HttpClient &m_http;
    const Link &m_link;
    WebCredentials m_credentials;
    bool m_failed = false;
    Completion m_completion = Completion::None;
    QString m_body;
};

} // namespace kobanza
