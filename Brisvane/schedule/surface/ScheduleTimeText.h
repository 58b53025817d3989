#pragma once

#include "core/TimeOfDayText.h"

namespace brisvane {

// The schedule's time texts in the calendar's locale and zone, with the formats made once
// per redraw rather than once per event.
class ScheduleTimeText
{
public:
    explicit ScheduleTimeText(const CivilCalendar &calendar);

    // The locale's short time, hours and minutes only ("14:30", "2:30 PM").
    QString time(Instant t) const { return m_text.time(t); }
    // "14:30 - 15:30": times only, also across midnight.
    QString range(Instant start, Instant end) const;
    // The medium date with the short time, for accessibility labels.
    QString dateTime(Instant t) const { return m_text.mediumDateTime(t); }

private:
    DateTimeText m_text;
};

} // namespace brisvane
