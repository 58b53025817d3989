/*
 * Joins two short times into a range, using the one formatter made in the constructor.
 */
#include "schedule/surface/ScheduleTimeText.h"

namespace brisvane {

ScheduleTimeText::ScheduleTimeText(const CivilCalendar &calendar)
    : m_text(calendar)
{
}

QString ScheduleTimeText::range(Instant start, Instant end) const { return time(start) + QStringLiteral(" - ") + time(end); }

} // namespace brisvane
