/*
 * Bridges the browser's callback to a waiting coroutine. The completion handler turns its
 * arguments into an outcome and queues finish() on the application object's thread; finish()
 * stores it, runs the hook and then resumes the caller, if one is suspended.
 */
#include "account/CalendarIdentityBrowserReply.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace brisvane {

std::shared_ptr<CalendarIdentityBrowserReply> CalendarIdentityBrowserReply::make(std::function<void()> onFinish)
{
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<CalendarIdentityBrowserReply>(new CalendarIdentityBrowserReply(std::move(onFinish)));
}

void CalendarIdentityBrowserReply::finish(Outcome outcome)
{
    if (m_outcome)
        return;
    // Stored before the hook runs, so a finish() called from within the hook returns at once, and
    // a caller that awaits later gets the result without suspending.
    m_outcome = std::move(outcome);
    if (m_onFinish)
        std::exchange(m_onFinish, {})();
    // The handle is cleared first because the resumed coroutine runs inside this call.
    if (m_caller)
        std::exchange(m_caller, {}).resume();
}

CalendarIdentityBrowserReply::Completion CalendarIdentityBrowserReply::completionHandler()
{
    return [reply = shared_from_this()](std::optional<QUrl> callback, bool closedByUser) {
        Outcome outcome = callback ? Outcome(*callback)
            : closedByUser         ? Outcome::failure(CalendarAccountFailure::cancellation())
                                   : Outcome::failure(CalendarAccountFailure::of(CalendarIdentityError::identity));
        // The waiting sign-in resumes on the main thread, never inside the browser's own call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reply, outcome = std::move(outcome)] { reply->finish(outcome); },
            Qt::QueuedConnection);
    };
}

} // namespace brisvane
