#pragma once

#include "core/CivilCalendar.h"

#include <memory>

namespace brisvane {

// The schedule's time texts in the calendar's locale and zone, with the formatters made once
// per redraw rather than once per event.
class ScheduleTimeText
{
public:
    explicit ScheduleTimeText(const CivilCalendar &calendar);
    ~ScheduleTimeText();
    ScheduleTimeText(const ScheduleTimeText &) = delete;
    ScheduleTimeText &operator=(const ScheduleTimeText &) = delete;

    // The shortened time style, hours and minutes only ("14:30", "2:30 PM").
    QString time(Instant t) const;
    // "14:30 - 15:30": times only, also across midnight.
    QString range(Instant start, Instant end) const;
    // The abbreviated date with the shortened time, for accessibility labels.
    QString dateTime(Instant t) const;

private:
    struct Formatters;
    std::unique_ptr<Formatters> m_formatters;
};

} // namespace brisvane
