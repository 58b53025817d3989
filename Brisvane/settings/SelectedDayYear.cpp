/*
 * Turns a day key into an era's year label, first moving the key's UTC midnight to the start of
 * that same civil day in the given calendar.
 */
#include "settings/SelectedDayYear.h"

#include "core/DayKeys.h"

namespace brisvane {

Instant civilStartOfSelectedDay(Instant selectedDay, const CivilCalendar &calendar)
{
    return calendar.startOfDay(utc::date(selectedDay)).value_or(selectedDay);
}

QString selectedDayYearLabel(const YearCountEra &era, QStringView selectedDayKey, const CivilCalendar &calendar)
{
    const std::optional<Instant> day = parseDay(selectedDayKey);
    const Instant on = day ? civilStartOfSelectedDay(*day, calendar) : currentInstant();
    return era.displayLabel(on, calendar);
}

} // namespace brisvane
