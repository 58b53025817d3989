#pragma once

#include "platform/webauth/WebAuthSession.h"

#include <coroutine>
#include <memory>
#include <optional>

namespace brisvane {

// The longest callback URL (in its encoded form) the app takes; a real one is a few hundred bytes.
inline constexpr qsizetype maxCallbackBytes = 16 * 1024;

// Whether a URL that reached the app may end a sign-in that waits for this scheme.
bool callbackAcceptable(const QUrl &callback, const QString &scheme);

// The one sign-in a session waits for: the first acceptable callback or a cancel ends it, and
// whatever comes after finds nothing waiting and is dropped. The waiting caller resumes on a
// later turn of the event loop, so it never runs inside deliver() or cancel().
class WebAuthAttempt
{
public:
    WebAuthAttempt() = default;
    WebAuthAttempt(const WebAuthAttempt &) = delete;
    WebAuthAttempt &operator=(const WebAuthAttempt &) = delete;
    // A caller still waiting is told cancelled.
    ~WebAuthAttempt();

    bool pending() const { return m_waiting != nullptr; }
    // Runs one attempt: opens the page with open, then waits for its end.
    template <typename Open>
    QCoro::Task<Result<QUrl, WebAuthError>> run(QUrl authorizeUrl, QString callbackScheme, Open open);
    // True when the callback ended the waiting attempt.
    bool deliver(const QUrl &callback);
    void cancel();

private:
    struct Waiting
    {
        QString scheme;
        std::optional<Result<QUrl, WebAuthError>> outcome;
        std::coroutine_handle<> caller;
    };
    struct Awaiter
    {
        std::shared_ptr<Waiting> waiting;
        bool await_ready() const noexcept { return waiting->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> caller) noexcept { waiting->caller = caller; }
        Result<QUrl, WebAuthError> await_resume() { return std::move(*waiting->outcome); }
    };

    std::shared_ptr<Waiting> begin(const QString &scheme);
    void abandon();
    void finish(Result<QUrl, WebAuthError> outcome);

    std::shared_ptr<Waiting> m_waiting;
};

template <typename Open>
QCoro::Task<Result<QUrl, WebAuthError>> WebAuthAttempt::run(QUrl authorizeUrl, QString callbackScheme, Open open)
{
    if (pending())
        co_return Result<QUrl, WebAuthError>::failure(WebAuthError::failed);
    std::shared_ptr<Waiting> waiting = begin(callbackScheme);
    if (!open(authorizeUrl)) {
        abandon();
        co_return Result<QUrl, WebAuthError>::failure(WebAuthError::failed);
    }
    // Only the shared state is touched after this: the session may be gone by then. The awaiter
    // is a named value: GCC 12 destroys a temporary awaiter's members twice.
    Awaiter awaiter{waiting};
    Result<QUrl, WebAuthError> outcome = co_await awaiter;
    co_return outcome;
}

} // namespace brisvane
