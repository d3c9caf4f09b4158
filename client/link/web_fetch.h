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

    int webErrorFlag = 0;   // 1 after a failed request
    int webCompletion = 0;  // 1 after a completion, 2 after a second one not yet consumed
    QString webBody;        // the body, read by readFetchedBody()

    // Starts a GET of an absolute URL; a body longer than maxBytes fails.
    void fetchUrl(const QString &url, qint64 maxBytes = kTextBodyLimit);
    // Empties webBody and reads the whole received body into it.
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
};

} // namespace kobanza
