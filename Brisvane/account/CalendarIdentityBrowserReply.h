#pragma once

#include "account/CalendarAccountFailure.h"
#include "core/Result.h"

#include <QUrl>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

// Turns the one completion of a browser sign-in into one awaited result. Only the first
// finish counts: it runs onFinish and resumes the waiting caller; later ones do nothing.
class CalendarIdentityBrowserReply : public std::enable_shared_from_this<CalendarIdentityBrowserReply>
{
public:
    using Outcome = Result<QUrl, CalendarAccountFailure>;
    // The browser's end: a callback address, or whether the user closed it (true) or it
    // failed (false). Delivered on the main thread on a later turn of the event loop.
    using Completion = std::function<void(std::optional<QUrl> callback, bool closedByUser)>;

    static std::shared_ptr<CalendarIdentityBrowserReply> make(std::function<void()> onFinish);

    bool waiting() const { return !m_outcome.has_value(); }
    void finish(Outcome outcome);
    // Keeps this reply alive until it has run.
    Completion completionHandler();

    // co_await reply->result()
    auto result() { return Awaiter{shared_from_this()}; }

private:
    explicit CalendarIdentityBrowserReply(std::function<void()> onFinish)
        : m_onFinish(std::move(onFinish))
    {
    }

    struct Awaiter
    {
        std::shared_ptr<CalendarIdentityBrowserReply> reply;
        bool await_ready() const noexcept { return reply->m_outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> caller) noexcept { reply->m_caller = caller; }
        Outcome await_resume() const { return *reply->m_outcome; }
    };

    std::function<void()> m_onFinish;
    std::optional<Outcome> m_outcome;
    std::coroutine_handle<> m_caller;
};

} // namespace brisvane
