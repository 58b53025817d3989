#pragma once

#include "calendars/CalendarEvent.h"
#include "core/CivilCalendar.h"
#include "core/DateInterval.h"

#include <QHash>
#include <QList>

namespace brisvane {

// The per-day lists the month grid and the schedule read, keyed by local day.
namespace DayIndex {

// Each event under the day of its start, a qualifying multi-day event under every day of
// its displayed range that lies in the window (a long event must not make the index grow
// with its length). Each list holds all-day events first, then by start; no list is empty.
QHash<QString, QList<CalendarEvent>> events(const QList<CalendarEvent> &events, const DateInterval &window,
                                            const CivilCalendar &calendar);

// Each reminder under the day it is due, by due date and then title (plain character order).
QHash<QString, QList<CalendarReminder>> reminders(const QList<CalendarReminder> &reminders, const CivilCalendar &calendar);

} // namespace DayIndex
} // namespace brisvane
