/*
 * Runs one HTTP request as a coroutine and folds each way it can end into one HttpAnswer. A local
 * collector gathers the body while bytes stream in and runs once more after the reply has ended;
 * meanwhile a stop request or the deadline can abort the reply. The outcomes are then tested in a
 * fixed order: cancelled, oversized, timed out, transport fault, short body, and last a status.
 */
#include "core/HttpExchange.h"

#include "core/DownloadDeadline.h"
#include "core/ReplyLength.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace brisvane {

QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager &session, QNetworkRequest request, QByteArray method, QByteArray body,
                                 std::stop_token stop, std::chrono::milliseconds deadline, qint64 cap)
{
    HttpAnswer answer;
    if (stop.stop_requested()) {
        answer.cancelled = true;
        co_return answer;
    }
    QPointer<QNetworkReply> reply = method == "GET" ? session.get(request) : session.sendCustomRequest(request, method, body);
    // A stop callback runs on whichever thread requests the stop, so the abort is queued to the
    // reply's own thread instead of being called directly.
    std::stop_callback abortOnStop(stop, [reply] {
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    const auto take = [&answer, reply, cap] {
        if (!reply || answer.oversized)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The announced length is tested before any byte is taken, then what is held plus what
        // waits. With a cap of 100, 90 held and 20 waiting make 110, so the 20 are never read.
        if ((length.isValid() && length.toLongLong() > cap) || answer.body.size() + reply->bytesAvailable() > cap) {
            // Set before the abort, which emits signals of its own; from here on each further call
            // of the collector returns at once.
            answer.oversized = true;
            reply->abort();
            return;
        }
        if (reply->isOpen())
            answer.body += reply->readAll();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    const DownloadDeadline due(reply, deadline);

    co_await reply.data();
    if (!reply) {
        answer.cancelled = true;
        co_return answer;
    }
    reply->deleteLater();
    // Takes bytes still buffered when the reply finished, and applies the cap to them as well.
    take();
    if (stop.stop_requested()) {
        answer.cancelled = true;
        co_return answer;
    }
    // Tested before the reply's error is read: the abort for size left an error there that would
    // pass for a transport fault.
    if (answer.oversized)
        co_return answer;
    if (due.passed()) {
        answer.body.clear();
        answer.transportError = QStringLiteral("The request timed out.");
        co_return answer;
    }
    // Network-layer errors (codes below 100) mean the answer did not arrive whole, even
    // when its status line did; a redirect that was not followed is still its 3xx answer.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const bool redirectRefused = error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    // A 404 sets error 203, which lies outside this range, so it is reported as a status and not
    // as a fault.
    const bool networkFault =
        error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError && !redirectRefused;
    if (!status.isValid() || networkFault)
        answer.transportError = reply->errorString();
    else if (endedShortOfItsLength(*reply, answer.body.size()))
        answer.transportError = endedShortMessage();
    else
        answer.status = status.toInt();
    co_return answer;
}

} // namespace brisvane
