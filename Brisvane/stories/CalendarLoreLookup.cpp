/*
 * Finds a topic's heading by letting the topic work out its story key and then asking the
 * catalogue for that key. An absent catalogue, a topic without a key and a key without a record
 * give the same empty answer, so callers need to handle just one case.
 */
#include "stories/CalendarLoreLookup.h"

namespace brisvane {

CalendarLoreLookup::~CalendarLoreLookup() = default;

std::optional<CalendarLoreHeading> EmptyCalendarLoreLookup::story(const CalendarLoreTopic &) const { return std::nullopt; }

CalendarLoreCatalogueLookup::CalendarLoreCatalogueLookup()
    : m_catalogue(CalendarLoreCatalogue::shared())
{
}

CalendarLoreCatalogueLookup::CalendarLoreCatalogueLookup(std::optional<CalendarLoreCatalogue> catalogue)
    : m_catalogue(std::move(catalogue))
{
}

std::optional<CalendarLoreHeading> CalendarLoreCatalogueLookup::story(const CalendarLoreTopic &topic) const
{
    if (!m_catalogue)
        return std::nullopt;
    const auto key = topic.storyKey(*m_catalogue);
    const CalendarLoreCatalogue::Story *record = key ? m_catalogue->story(*key) : nullptr;
    if (!record)
        return std::nullopt;
    return CalendarLoreHeading{.key = *key, .title = record->title, .subtitle = record->subtitle, .category = record->category};
}

} // namespace brisvane
