#include "stories/CalendarLoreLookup.h"

namespace brisvane {

CalendarLoreLookup::~CalendarLoreLookup() = default;

std::optional<CalendarLoreStoryHeading> EmptyCalendarLoreLookup::story(const CalendarLoreTopic &) const
{
    return std::nullopt;
}

} // namespace brisvane
