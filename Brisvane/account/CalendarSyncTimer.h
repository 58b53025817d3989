#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace brisvane {

// The one-shot wait before a scheduled synchronisation, so that tests can fire it by hand.
class CalendarSyncTimer
{
public:
    virtual ~CalendarSyncTimer() = default;
    // Calls `fired` once, `delay` from now, in place of anything that was waiting.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
    virtual void stop() = 0;
};

// The real wait, on the main thread's event loop.
class QtCalendarSyncTimer final : public CalendarSyncTimer
{
public:
    QtCalendarSyncTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_fired;
};

// How long a scheduled synchronisation waits: 500 ms after a local change, and after runs
// that could not finish (conflicts, settings that keep changing) twice as long each time,
// up to five minutes, so that a stuck account is not asked again twice a second forever.
namespace syncschedule {

inline constexpr std::chrono::milliseconds debounce{500};
inline constexpr std::chrono::milliseconds longestWait{std::chrono::minutes(5)};

// The wait after `unfinished` runs in a row that did not finish (1 or more).
std::chrono::milliseconds retryDelay(int unfinished);

} // namespace syncschedule

} // namespace brisvane
