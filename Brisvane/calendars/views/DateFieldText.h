#pragma once

#include "core/CivilCalendar.h"

#include <QString>
#include <optional>

namespace brisvane {

// The texts of the date and time fields that stand in for the platform's date pickers:
// "yyyy-MM-dd" for a day and "HH:mm" for a time, in the calendar's zone.
QString dayFieldText(Instant t, const CivilCalendar &calendar);
QString timeFieldText(Instant t, const CivilCalendar &calendar);

// The instant moved to the typed day, keeping its wall-clock time; none when the text names
// no day.
std::optional<Instant> withDayFieldText(Instant t, const QString &text, const CivilCalendar &calendar);
// The instant moved to the typed hour and minute of its day, seconds 0; none when the text
// names no time.
std::optional<Instant> withTimeFieldText(Instant t, const QString &text, const CivilCalendar &calendar);

} // namespace brisvane
