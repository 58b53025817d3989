#pragma once

#include "editor/DebounceTimer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace brisvane {

// A lookup that follows typing: each new key cancels the waiting or running lookup, waits
// 200 ms, then asks once for that key; an answer for a key that has since been replaced or
// cancelled is dropped, so only the current key's answer is ever delivered. An empty key
// asks nothing. Main thread only.
template <typename Answer>
class DebouncedLookup
{
public:
    static constexpr std::chrono::milliseconds defaultDelay{200};

    using Ask = std::function<QCoro::Task<Answer>(QString key, std::stop_token stop)>;
    using Deliver = std::function<void(const QString &key, Answer answer)>;

    DebouncedLookup(Ask ask, Deliver deliver, std::unique_ptr<DebounceTimer> timer = std::make_unique<QtDebounceTimer>(),
                    std::chrono::milliseconds delay = defaultDelay)
        : m_state(std::make_shared<State>(std::move(ask), std::move(deliver)))
        , m_timer(std::move(timer))
        , m_delay(delay)
    {
    }
    ~DebouncedLookup() { cancel(); }
    DebouncedLookup(const DebouncedLookup &) = delete;
    DebouncedLookup &operator=(const DebouncedLookup &) = delete;

    // Starts over for a changed key and answers true; the same key again changes nothing.
    bool setKey(const QString &key)
    {
        if (key == m_key)
            return false;
        cancel();
        m_key = key;
        if (!key.isEmpty()) {
            m_waiting = true;
            m_timer->start(m_delay, [this] { ask(); });
        }
        return true;
    }
    const QString &key() const { return m_key; }

    // Drops what is waiting or running; the key is forgotten, so setting it again asks again.
    void cancel()
    {
        m_timer->stop();
        m_waiting = false;
        m_stop.request_stop();
        m_stop = std::stop_source();
        ++m_state->generation;
        m_key.clear();
    }

    // Waiting for the timer or for an answer.
    bool isBusy() const { return m_waiting || m_state->running > 0; }

private:
    struct State
    {
        State(Ask a, Deliver d)
            : ask(std::move(a))
            , deliver(std::move(d))
        {
        }
        Ask ask;
        Deliver deliver;
        quint64 generation = 0;
        int running = 0; // lookups waiting for their answer, cancelled ones included
    };

    void ask()
    {
        m_waiting = false;
        // Not awaited: the task ends on its own, and a lookup that outlives this object finds
        // its state gone and delivers nothing.
        [[maybe_unused]] auto detached = run(m_state, m_state->generation, m_key, m_stop.get_token());
    }

    static QCoro::Task<> run(std::weak_ptr<State> weak, quint64 generation, QString key, std::stop_token stop)
    {
        std::optional<QCoro::Task<Answer>> pending;
        if (const auto state = weak.lock()) {
            ++state->running;
            pending.emplace(state->ask(key, stop));
        } else {
            co_return;
        }
        Answer answer = co_await std::move(*pending);
        const auto state = weak.lock();
        if (!state)
            co_return;
        --state->running;
        if (stop.stop_requested() || generation != state->generation)
            co_return;
        state->deliver(key, std::move(answer));
    }

    std::shared_ptr<State> m_state;
    std::unique_ptr<DebounceTimer> m_timer;
    std::chrono::milliseconds m_delay;
    std::stop_source m_stop;
    QString m_key;
    bool m_waiting = false;
};

} // namespace brisvane
