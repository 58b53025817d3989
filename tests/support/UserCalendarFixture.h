#pragma once

// A calendar as a user of some months would have it, around Tuesday 10 June 2025 in the
// zone the program runs in: home, work, a read-only public feed and a reminder list, with a
// weekly meeting, a three-day holiday, a trip across a row break, a party over midnight, six
// events on one day, long emoji titles, events on the new- and full-moon days, reminders and
// an invitation waiting for an answer.

namespace brisvane {
class InMemoryCalendarStore;
}

namespace brisvane::testing {

void seedUserCalendar(InMemoryCalendarStore &store);

} // namespace brisvane::testing
