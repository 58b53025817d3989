#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <chrono>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;

namespace brisvane {

// What one request got: an HTTP status and body, or why not.
struct HttpAnswer
{
    std::optional<int> status; // set when an HTTP answer arrived
    QByteArray body;
    bool oversized = false; // the body passed its cap and was cut off
    bool cancelled = false;
    QString transportError; // no answer: the network's own description
};

// Sends one request (GET without a body, else `method` with `body`) and reads the answer
// while it streams: one that names or brings more than `cap` bytes is aborted at once and
// reported oversized, so a broken or hostile server cannot fill memory. A stop request
// aborts it and reports a cancellation; one still running at `deadline` is aborted and
// reported as a transport failure, however steadily its bytes trickle in.
QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager &session, QNetworkRequest request, QByteArray method, QByteArray body,
                                 std::stop_token stop, std::chrono::milliseconds deadline, qint64 cap);

} // namespace brisvane
