#pragma once

#include "editor/DebounceTimer.h"

#include <chrono>
#include <functional>
#include <memory>

namespace brisvane::testing {

// Fired by the test, never by time.
class ManualTimer final : public DebounceTimer
{
public:
    struct Shared
    {
        std::function<void()> fired;
        std::chrono::milliseconds delay{0};
        int starts = 0;
    };
    explicit ManualTimer(std::shared_ptr<Shared> shared)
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
