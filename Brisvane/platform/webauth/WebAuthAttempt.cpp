/*
 * Ends a waiting sign-in exactly once and wakes its caller through the event loop. begin() makes a
 * state shared by the attempt and the coroutine in run(); deliver() and cancel() both go through
 * finish(), which detaches that state, stores the outcome and queues the resume.
 */
#include "platform/webauth/WebAuthAttempt.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace brisvane {

bool callbackAcceptable(const QUrl &callback, const QString &scheme)
{
    return callback.isValid() && !scheme.isEmpty() && callback.scheme() == scheme &&
        callback.toEncoded().size() <= maxCallbackBytes;
}

WebAuthAttempt::~WebAuthAttempt() { cancel(); }

std::shared_ptr<WebAuthAttempt::Waiting> WebAuthAttempt::begin(const QString &scheme)
{
    m_waiting = std::make_shared<Waiting>();
    m_waiting->scheme = scheme;
    return m_waiting;
}

void WebAuthAttempt::abandon() { m_waiting.reset(); }

bool WebAuthAttempt::deliver(const QUrl &callback)
{
    if (!m_waiting || !callbackAcceptable(callback, m_waiting->scheme))
        return false;
    finish(callback);
    return true;
}

void WebAuthAttempt::cancel()
{
    if (m_waiting)
        finish(Result<QUrl, WebAuthError>::failure(WebAuthError::cancelled));
}

void WebAuthAttempt::finish(Result<QUrl, WebAuthError> outcome)
{
    // Moved out first, so that pending() is already false and a second callback or cancel finds
    // nothing to end.
    std::shared_ptr<Waiting> waiting = std::move(m_waiting);
    waiting->outcome.emplace(std::move(outcome));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [waiting] {
            // The caller is null when the outcome came before run() reached its co_await, as when
            // open() itself delivers; the awaiter then finds the outcome and does not suspend.
            if (waiting->caller)
                waiting->caller.resume();
        },
        Qt::QueuedConnection);
}

} // namespace brisvane
