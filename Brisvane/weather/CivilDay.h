#pragma once

#include "core/CivilCalendar.h"

#include <QString>

namespace brisvane {

// "%04d-%02d-%02d" of the instant's date in the user's calendar, the name of a day of
// weather. Unlike `dayString` (UTC) it follows the time zone, so near midnight the two differ.
// The default calendar is read anew on each call, so a change of zone is seen at once.
QString civilDayString(Instant t, const CivilCalendar &calendar = CivilCalendar::current());

} // namespace brisvane
