/*
 * Plays a browser sign-in without a browser: start() gives the shared attempt an opener that
 * records the page, or refuses.
 */
#include "platform/webauth/FakeWebAuthSession.h"

namespace brisvane {

QCoro::Task<Result<QUrl, WebAuthError>> FakeWebAuthSession::start(QUrl authorizeUrl, QString callbackScheme)
{
    return m_attempt.run(std::move(authorizeUrl), std::move(callbackScheme), [this](const QUrl &page) {
        if (!m_browserOpens)
            return false;
        m_opened.append(page);
        return true;
    });
}

} // namespace brisvane
