#pragma once

#include <QCoro/QCoroTask>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace brisvane {

// Work of the account store that any number of callers may wait for at once (a token
// refresh, the weather access read, the debounced synchronisation). It starts when made,
// runs to its end even when nobody waits, and hands each waiter a copy of its outcome.
// Cancelling asks the work to stop through its stop token; the work still produces an
// outcome. Copies refer to the same work, and compare equal.
template <typename T>
class CalendarStoreTask
{
public:
    using Work = std::function<QCoro::Task<T>(std::stop_token)>;

    static CalendarStoreTask start(Work work)
    {
        CalendarStoreTask task(std::make_shared<State>());
        run(task.m_state, std::move(work));
        return task;
    }

    void cancel() const { m_state->stop.request_stop(); }
    bool finished() const { return m_state->outcome.has_value(); }
    // co_await task.outcome()
    auto outcome() const { return Awaiter{m_state}; }

    bool operator==(const CalendarStoreTask &other) const { return m_state == other.m_state; }

private:
    struct State
    {
        std::stop_source stop;
        std::optional<T> outcome;
        std::vector<std::coroutine_handle<>> waiting;
    };
    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> caller) { state->waiting.push_back(caller); }
        T await_resume() const { return *state->outcome; }
    };

    explicit CalendarStoreTask(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }

    // Dropped at once: QCoro lets it run on and frees it when it ends.
    static QCoro::Task<> run(std::shared_ptr<State> state, Work work)
    {
        T outcome = co_await work(state->stop.get_token());
        state->outcome = std::move(outcome);
        for (std::coroutine_handle<> caller : std::exchange(state->waiting, {}))
            caller.resume();
    }

    std::shared_ptr<State> m_state;
};

} // namespace brisvane
