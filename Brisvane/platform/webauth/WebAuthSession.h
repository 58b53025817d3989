#pragma once

#include "core/Result.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

namespace brisvane {

// How a sign-in in the browser ended without a callback: the user gave up (or the app
// cancelled it), or the browser could not be opened at all.
enum class WebAuthError { cancelled, failed };

// One sign-in in the user's web browser at a time: opens the authorisation page and waits for
// the account service to send the browser back to the app through the callback scheme.
class WebAuthSession
{
public:
    virtual ~WebAuthSession();

    // Gives the callback URL, or cancelled when cancel() ended the wait, or failed when the
    // browser could not be opened or another sign-in is still waiting.
    virtual QCoro::Task<Result<QUrl, WebAuthError>> start(QUrl authorizeUrl, QString callbackScheme) = 0;
    // Ends a waiting sign-in with cancelled; nothing else happens when none waits.
    virtual void cancel() = 0;
};

} // namespace brisvane
