/*
 * Runs a sign-in by giving the page to an opener and the answer to m_attempt. start passes
 * m_attempt a callable that checks the hand-off's folder before opening anything, and callbacks
 * arrive through a signal connection held from constructor to destructor.
 */
#include "platform/webauth/BrowserWebAuthSession.h"

#include "platform/webauth/CallbackHandoff.h"

#include <QDesktopServices>

namespace brisvane {

BrowserWebAuthSession::BrowserWebAuthSession(CallbackHandoff &handoff, Opener opener)
    : m_handoff(handoff)
    , m_opener(opener ? std::move(opener) : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); }))
{
    // The context object is the hand-off, so the connection could outlive this session; the
    // destructor has to cut it because the lambda captures this.
    m_received = QObject::connect(&handoff, &CallbackHandoff::callbackReceived, &handoff,
                                  [this](const QUrl &callback) { m_attempt.deliver(callback); });
}

BrowserWebAuthSession::~BrowserWebAuthSession() { QObject::disconnect(m_received); }

QCoro::Task<Result<QUrl, WebAuthError>> BrowserWebAuthSession::start(QUrl authorizeUrl, QString callbackScheme)
{
    return m_attempt.run(std::move(authorizeUrl), std::move(callbackScheme), [this](const QUrl &url) {
        // The code the page sends back could reach another user's listener.
        if (const RuntimeFolderFault fault = m_handoff.folderFault(); fault != RuntimeFolderFault::none) {
            reportSocketFolderFault(fault, m_handoff.serverName());
            return false;
        }
        return m_opener(url);
    });
}

void BrowserWebAuthSession::cancel() { m_attempt.cancel(); }

} // namespace brisvane
