#pragma once

#include "platform/calendarstore/CalendarStore.h"

namespace brisvane::testing {

// The benchmarks' calendar, the same in each: 10,000 events from 2015 on in 12 calendars (half
// of them coloured), 500 of which repeat (counted rules from 1990, unbounded rules), with
// zones, locations, notes, links, people, alarms and a few all-day and multi-day events; and
// 500 reminders in the default list. Grants full access to events and reminders first.
void fillTenThousandEvents(CalendarStore &store);

} // namespace brisvane::testing
