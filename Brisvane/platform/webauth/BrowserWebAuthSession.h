#pragma once

#include "platform/webauth/WebAuthAttempt.h"

#include <QMetaObject>
#include <functional>

namespace brisvane {

class CallbackHandoff;

// Sign-in in the user's default web browser. The account service sends the browser to the
// callback scheme, the desktop starts a second brisvane with that URL, and the hand-off
// server of this process passes it here. Without a private way back (the hand-off's runtime
// folder is not this user's alone) no page is opened and the sign-in fails at once.
class BrowserWebAuthSession final : public WebAuthSession
{
public:
    // Opens a page and says whether a browser took it.
    using Opener = std::function<bool(const QUrl &)>;

    // The default opener is the desktop's handler for https (QDesktopServices).
    explicit BrowserWebAuthSession(CallbackHandoff &handoff, Opener opener = {});
    ~BrowserWebAuthSession() override;

    QCoro::Task<Result<QUrl, WebAuthError>> start(QUrl authorizeUrl, QString callbackScheme) override;
    void cancel() override;

private:
    WebAuthAttempt m_attempt;
    CallbackHandoff &m_handoff;
    Opener m_opener;
    QMetaObject::Connection m_received;
};

} // namespace brisvane
