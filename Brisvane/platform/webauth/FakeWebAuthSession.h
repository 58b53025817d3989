#pragma once

#include "platform/webauth/WebAuthAttempt.h"

#include <QList>

namespace brisvane {

// A browser sign-in that the test drives: it records the pages it was asked to open and
// returns whatever callback the test delivers, under the same one-attempt rules as the real one.
class FakeWebAuthSession final : public WebAuthSession
{
public:
    QCoro::Task<Result<QUrl, WebAuthError>> start(QUrl authorizeUrl, QString callbackScheme) override;
    void cancel() override { m_attempt.cancel(); }

    // False makes the next starts fail as a browser that cannot be opened would.
    void setBrowserOpens(bool opens) { m_browserOpens = opens; }
    // Plays the browser coming back; true when a waiting sign-in took the callback.
    bool deliverCallback(const QUrl &callback) { return m_attempt.deliver(callback); }
    bool pending() const { return m_attempt.pending(); }
    const QList<QUrl> &openedPages() const { return m_opened; }

private:
    WebAuthAttempt m_attempt;
    QList<QUrl> m_opened;
    bool m_browserOpens = true;
};

} // namespace brisvane
