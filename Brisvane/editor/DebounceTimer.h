#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace brisvane {

// The one-shot wait of a debounced lookup, so that tests can fire it by hand.
class DebounceTimer
{
public:
    virtual ~DebounceTimer() = default;
    // Calls `fired` once, `delay` from now, in place of anything that was waiting.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
    virtual void stop() = 0;
};

// The real wait, on the main thread's event loop.
class QtDebounceTimer final : public DebounceTimer
{
public:
    QtDebounceTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_fired;
};

} // namespace brisvane
