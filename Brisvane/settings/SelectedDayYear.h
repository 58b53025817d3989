#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "preferences/YearCountEra.h"

#include <QString>
#include <QStringView>

namespace brisvane {

// The calendar holds its selected day as UTC midnight. Read as an instant, that midnight is
// the previous evening west of UTC, so year numbers are reckoned at the start of the same
// year, month and day in the user's zone instead. A zone that skips the whole day keeps the
// UTC midnight.
Instant civilStartOfSelectedDay(Instant selectedDay, const CivilCalendar &calendar);

// "Year N" of the era on the selected day (a "yyyy-MM-dd" day key); a malformed key reckons
// on today.
QString selectedDayYearLabel(const YearCountEra &era, QStringView selectedDayKey,
                             const CivilCalendar &calendar = CivilCalendar::current());

} // namespace brisvane
