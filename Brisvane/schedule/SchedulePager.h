#pragma once

#include "schedule/ScheduleClock.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

// The day strip's side of paging: the offset follows horizontal scrolling within one day
// width, and when the gesture ends the strip slides to the next day, the previous day or
// back, and then the selected day moves. Main thread only.
class SchedulePager
{
public:
    static constexpr ScheduleClock::Milliseconds settleDuration{220};

    explicit SchedulePager(std::shared_ptr<ScheduleClock> clock);
    ~SchedulePager();
    SchedulePager(const SchedulePager &) = delete;
    SchedulePager &operator=(const SchedulePager &) = delete;

    // The model's selected day key, and its day step.
    std::function<QString()> selectedDayKey;
    std::function<void(int)> moveDays;
    // The offset or the settling state changed.
    std::function<void()> changed;

    // Where the strip is meant to be (the end of a running slide).
    double horizontalOffset() const { return m_offset; }
    // Where the strip is drawn now: part way through a running slide.
    double displayedOffset() const;
    double lastScrollDelta() const { return m_lastDelta; }
    bool isSettling() const { return m_isSettling; }

    // A horizontal scroll delta; ignored while settling.
    void scrollDelta(double delta, double dayWidth);
    // The gesture ended: slide to the settled day (at once with reduce motion), then move
    // the selected day unless it changed meanwhile. A second end while settling is ignored.
    void settle(double dayWidth, bool reduceMotion);
    // The selected day changed, for any reason: back to rest, without a slide.
    void reset();

private:
    void complete(const QString &dayKey, int step);
    void announce();

    std::shared_ptr<ScheduleClock> m_clock;
    double m_offset = 0;
    double m_lastDelta = 0;
    bool m_isSettling = false;
    struct Slide
    {
        double from = 0;
        ScheduleClock::Milliseconds startedAt{};
        ScheduleClock::Milliseconds duration{};
    };
    std::optional<Slide> m_slide;
    std::optional<ScheduleClock::Token> m_completion;
};

} // namespace brisvane
