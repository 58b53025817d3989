#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace brisvane::testing {

// A one-shot timer of any of the app's timer interfaces, fired by the test, never by time.
template <typename Timer>
class ManualTimerOver final : public Timer
{
public:
    struct Shared
    {
        std::function<void()> fired;
        std::chrono::milliseconds delay{0};
        int starts = 0;
    };
    explicit ManualTimerOver(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override
    {
        m_shared->delay = delay;
        m_shared->fired = std::move(fired);
        ++m_shared->starts;
    }
    void stop() override { m_shared->fired = nullptr; }

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace brisvane::testing
