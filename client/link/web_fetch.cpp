/*
 * Runs the program's HTTP fetch. fetchUrl builds a GET with the stored credentials and a size
 * limit. The client's progress states come back through onState, which shows the state's status
 * text only while a start window is in front. The error state sets the failure flag, and the
 * complete state advances the completion mark. Callers clear the marks before a request and read
 * the flags afterwards; readFetchedBody drains the answer in fixed-size chunks.
 */
#include "link/web_fetch.h"

#include "wire/cp932.h"
#include "link/link.h"
#include "ports/http.h"

#include <array>

namespace kobanza {

namespace {
struct StateText {
    int state;
    const char16_t *text;
};
constexpr std::array<StateText, 12> kStateTexts = {{
    {0, u"状態についての報告はありません。"},
    {1, u"指定されたﾎｽﾄｺﾝﾋﾟｭｰﾀのIPｱﾄﾞﾚｽを調べています。"},
    {2, u"指定されたﾎｽﾄｺﾝﾋﾟｭｰﾀのIPｱﾄﾞﾚｽを見つけました。"},
    {3, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀとの接続処理を行っています。"},
    {5, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀに要求を送信しています。"},
    {6, u"要求を正常に送信しました。"},
    {7, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀからの応答を受信しています。"},
    {8, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀからの応答を正常に受信しました。"},
    {9, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀとの接続を解除しています。"},
    {10, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀとの接続を正常に解除しました。"},
    {11, u"ﾎｽﾄｺﾝﾋﾟｭｰﾀとの通信中にｴﾗｰが発生しました。"},
    {12, u"要求処理が完了し、全てのﾃﾞｰﾀが受信されました。"},
}};
constexpr int kStateError = 11;
constexpr int kStateComplete = 12;
} // namespace

WebFetch::WebFetch(HttpClient &http, const Link &link, WebCredentials credentials)
    : m_http(http)
    , m_link(link)
    , m_credentials(std::move(credentials))
{
    // The callback captures this, so this object must outlive every state report the client makes.
    m_http.onState = [this](int state) { onState(state); };
}

// A linear search of the table. A state that is not listed, such as 4, gives an empty text, and
// onState shows nothing for it.
QString WebFetch::stateText(int state)
{
    for (const StateText &s : kStateTexts)
        if (s.state == state)
            return QString::fromUtf16(s.text);
    return {};
}

void WebFetch::fetchUrl(const QString &url, qint64 maxBytes)
{
    HttpClient::Request request;
    request.url = QUrl(url);
    request.user = m_credentials.user;
    request.password = m_credentials.password;
    request.maxBytes = maxBytes;
    m_http.get(request);
}

void WebFetch::onState(int state)
{
    const QString text = stateText(state);
    const Window front = m_link.currentWindow();
    const bool startWindow = front == Window::StartNotice || front == Window::StartMemberData;
    if (!text.isEmpty() && startWindow && onStatusText)
        onStatusText(text);
    // From None the mark goes to Once, and from Once or Twice it goes to Twice. A third completion
    // before clearMarks therefore still reads Twice.
    if (state == kStateError)
        m_failed = true;
    else if (state == kStateComplete)
        m_completion = m_completion == Completion::None ? Completion::Once : Completion::Twice;
}

void WebFetch::clearMarks()
{
    m_failed = false;
    m_completion = Completion::None;
}

void WebFetch::readFetchedBody()
{
    m_body.clear();
    QByteArray body;
    // Reads until the client returns an empty chunk, so the whole body is gathered however many
    // kChunkBytes pieces it takes.
    for (;;) {
        const QByteArray chunk = m_http.read(kChunkBytes);
        if (chunk.isEmpty())
            break;
        body.append(chunk);
    }
    // Decoded as a whole so a character split between chunks stays whole.
    m_body = cp932::decode(body);
}

} // namespace kobanza
