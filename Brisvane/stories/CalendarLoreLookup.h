#pragma once

#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreTopic.h"

#include <QString>
#include <optional>

namespace brisvane {

// The headline of a stored story, as calendar views show it beside a topic.
struct CalendarLoreHeading
{
    QString key;
    QString title;
    std::optional<QString> subtitle;
    QString category;
    bool operator==(const CalendarLoreHeading &) const = default;
};

// Which topics have a story. The views ask it before offering a story; a topic without one
// behaves as a missing story.
class CalendarLoreLookup
{
public:
    virtual ~CalendarLoreLookup();
    virtual std::optional<CalendarLoreHeading> story(const CalendarLoreTopic &topic) const = 0;
};

// Knows no stories: every topic is a missing story.
class EmptyCalendarLoreLookup final : public CalendarLoreLookup
{
public:
    std::optional<CalendarLoreHeading> story(const CalendarLoreTopic &topic) const override;
};

// Finds topics' stories in a catalogue; without one, every topic is a missing story.
class CalendarLoreCatalogueLookup final : public CalendarLoreLookup
{
public:
    // The application's shared catalogue.
    CalendarLoreCatalogueLookup();
    explicit CalendarLoreCatalogueLookup(std::optional<CalendarLoreCatalogue> catalogue);

    std::optional<CalendarLoreHeading> story(const CalendarLoreTopic &topic) const override;

private:
    std::optional<CalendarLoreCatalogue> m_catalogue;
};

} // namespace brisvane
