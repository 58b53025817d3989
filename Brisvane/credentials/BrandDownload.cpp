/*
 * Fetches one body under a size limit, a deadline and an optional test of the content. The
 * constructor starts the request, and the reply's signals feed take(), which gathers bytes or
 * refuses the transfer. body() waits for the end, takes what is left and judges the whole answer.
 * The state is shared by the download, the signal handlers and a waiting body(), so it lasts as
 * long as any of them needs it.
 */
#include "credentials/BrandDownload.h"

#include "core/DownloadDeadline.h"
#include "core/ReplyLength.h"
#include "credentials/QuorlenBrandHost.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace brisvane {

struct BrandDownload::State
{
    QPointer<QNetworkReply> reply;
    std::unique_ptr<DownloadDeadline> deadline;
    QByteArray body;
    qint64 limit = 0;
    BodyTest acceptable;
    bool refused = false;

    void refuse()
    {
        // Set before abort(), which can emit the reply's signals at once; a nested take() then
        // returns early.
        refused = true;
        body.clear();
        if (reply)
            reply->abort();
    }

    void take()
    {
        if (!reply || refused)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit ends the transfer before any of the body is read.
        if (length.isValid() && length.toLongLong() > limit) {
            refuse();
            return;
        }
        if (!reply->isOpen() || reply->bytesAvailable() == 0)
            return;
        // Checked before reading, so the body never grows past the limit: with a limit of 100 and
        // 80 held, 20 more bytes pass and 21 are refused.
        if (body.size() + reply->bytesAvailable() > limit) {
            refuse();
            return;
        }
        body += reply->readAll();
        if (acceptable && !acceptable(body))
            refuse();
    }
};

BrandDownload::BrandDownload(QNetworkAccessManager &session, const QUrl &url, qint64 limit, std::chrono::milliseconds deadline,
                             BodyTest acceptable)
    : m_state(std::make_shared<State>())
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    m_state->limit = limit;
    m_state->acceptable = std::move(acceptable);
    m_state->reply = session.get(request);
    // An overdue reply is aborted and ends in an error, so body() gives nothing.
    m_state->deadline = std::make_unique<DownloadDeadline>(m_state->reply, deadline);
    // The state outlives the reply's signals: they hold it, not the download.
    const std::shared_ptr<State> state = m_state;
    QObject::connect(m_state->reply, &QNetworkReply::metaDataChanged, m_state->reply, [state] { state->take(); });
    QObject::connect(m_state->reply, &QNetworkReply::readyRead, m_state->reply, [state] { state->take(); });
}

BrandDownload::~BrandDownload()
{
    if (m_state->reply) {
        if (m_state->reply->isRunning())
            m_state->reply->abort();
        m_state->reply->deleteLater();
    }
}

void BrandDownload::abort()
{
    // Goes through refuse(), so a waiting body() gives nothing; a reply that has already ended
    // keeps its result.
    if (m_state->reply && m_state->reply->isRunning())
        m_state->refuse();
}

QCoro::Task<std::optional<QByteArray>> BrandDownload::body()
{
    // Held locally because the download may be destroyed while this coroutine waits.
    const std::shared_ptr<State> state = m_state;
    QPointer<QNetworkReply> reply = state->reply;
    if (reply && reply->isRunning())
        co_await reply.data();
    if (!reply || state->refused)
        co_return std::nullopt;
    // Picks up bytes still unread when the reply ended, under the same limit and test.
    state->take();
    if (state->refused || reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    // After redirects the answer must still come from the static host, and be whole.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() != 200 || !brandHost::isSameOrigin(reply->url()) ||
        endedShortOfItsLength(*reply, state->body.size()))
        co_return std::nullopt;
    co_return std::move(state->body);
}

} // namespace brisvane
