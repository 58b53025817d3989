/*
 * Builds the values one day column draws: weather stamps, event blocks in lanes and timed
 * reminders, all placed within the column's width. ScheduleTimedEvents::from prepares the events
 * once, and buildScheduleColumn then looks them up by occurrence key for each placement. The
 * weather step comes first because its inset goes into the frames of blocks and reminders.
 * schedulePreviewFrame uses the same lane layout for a dragged interval.
 */
#include "schedule/surface/ScheduleColumn.h"

#include "core/CivilDays.h"
#include "core/DayKeys.h"
#include "schedule/ScheduleGeometry.h"
#include "schedule/ScheduleTimelineRules.h"

namespace brisvane {

namespace geometry = ScheduleGeometry;
namespace rules = ScheduleTimelineRules;

ScheduleTimedEvents ScheduleTimedEvents::from(const QList<CalendarEvent> &all)
{
    ScheduleTimedEvents timed;
    timed.events.reserve(all.size());
    timed.entries.reserve(all.size());
    for (const CalendarEvent &e : all) {
        if (e.allDay)
            continue;
        // Both lists grow together, so one index names the same event in each; the hash below
        // relies on that.
        timed.events.append(e);
        timed.entries.append({e.occurrenceId(), e.start, e.end});
    }
    // QHash::insert replaces an existing value, which is why the loop runs backwards: for a key at
    // indexes 1 and 4, 4 is stored first and then replaced by 1.
    timed.firstByOccurrence.reserve(timed.entries.size());
    // The first event of each key wins.
    for (qsizetype i = timed.events.size() - 1; i >= 0; --i)
        timed.firstByOccurrence.insert(timed.entries[i].id, i);
    return timed;
}

ScheduleColumn buildScheduleColumn(const ScheduleColumnInputs &inputs)
{
    const CivilCalendar &calendar = inputs.calendar;
    ScheduleColumn column;
    column.day = inputs.day;
    column.dayKey = dayString(inputs.day);
    column.civilDay = CivilDays::civilDay(inputs.day, calendar);
    column.width = inputs.width;

    // Weather: one stamp per local hour with a forecast point.
    if (inputs.weather) {
        const auto points = rules::forecastOfDay(inputs.weather->forecast(), column.civilDay, calendar);
        const auto hourly = rules::hourlyWeather(points, calendar);
        // Stays 0 without a weather source.
        column.weatherInset = rules::weatherInset(hourly);
        // Context, moon and milestone belong to the whole day, so they are fetched once, and only
        // if there is at least one stamp to carry them.
        if (!hourly.isEmpty()) {
            const auto context = inputs.weather->celestialContext(column.civilDay);
            const auto moon = inputs.projection ? rules::moonSample(*inputs.projection, column.dayKey) : std::nullopt;
            const auto milestone = inputs.projection ? rules::milestone(inputs.projection->events(), inputs.day) : std::nullopt;
            for (auto it = hourly.cbegin(); it != hourly.cend(); ++it)
                column.stamps.append({it.key(), WeatherStampValues{it.value(), context, moon, milestone, calendar, true}});
        }
    }

    // Timed events in lanes.
    if (inputs.timed) {
        const Instant dayStart = column.civilDay;
        // The next local midnight is found by adding a calendar day, since a day with a clock
        // change isn't 24 hours long.
        const Instant dayEnd = calendar.addingDays(dayStart, 1).value_or(dayStart);
        const auto placements = ScheduleLayout::placements(inputs.timed->entries, inputs.day, calendar);
        column.blocks.reserve(placements.size());
        for (const ScheduleLayout::Placement &p : placements) {
            // A placement carries only the key, so the event comes from the hash. Placements that
            // share a key all show the first event with it.
            const auto found = inputs.timed->firstByOccurrence.constFind(p.id);
            if (found == inputs.timed->firstByOccurrence.constEnd())
                continue;
            const CalendarEvent &event = inputs.timed->events.at(*found);
            ScheduleBlock block;
            block.id = p.id;
            block.event = event;
            block.frame = geometry::blockFrame(p, inputs.width, column.weatherInset);
            // An event from 22:00 to 02:00 can be resized at its start in the first day's column
            // and at its end in the next. An end exactly at the next midnight still counts as this
            // column's.
            block.canResizeStart = event.start >= dayStart;
            block.canResizeEnd = event.end <= dayEnd;
            if (inputs.text) {
                block.timeText = inputs.text->range(event.start, event.end);
                // The three texts go into a single arg call, which fills all places in one pass;
                // with chained calls, a title containing "%2" would be taken for a place to fill.
                block.accessibilityLabel =
                    QStringLiteral("%1, %2 to %3")
                        .arg(event.title, inputs.text->dateTime(event.start), inputs.text->dateTime(event.end));
                block.accessibilityHint = event.isEditable ? scheduleBlockText::editableHint : scheduleBlockText::readOnlyHint;
            }
            column.blocks.append(std::move(block));
        }
    }

    // Reminders with a time, at their minute, above the blocks.
    for (const CalendarReminder &r : inputs.reminders) {
        if (!r.hasTime)
            continue;
        // Only the minute of the day is used, not the date, so the caller must pass reminders of
        // this day alone.
        column.reminders.append(
            {r, geometry::reminderFrame(CivilDays::minute(r.dueDate, calendar), inputs.width, column.weatherInset)});
    }
    return column;
}

std::optional<QRectF> schedulePreviewFrame(const QString &id, const DateInterval &interval, Instant day, double columnWidth,
                                           double weatherInset, const CivilCalendar &calendar)
{
    // Laid out as the only entry, so the other events' lanes don't narrow the preview.
    const auto placed = ScheduleLayout::placements({{id, interval.start, interval.end}}, day, calendar);
    if (placed.isEmpty())
        return std::nullopt;
    return geometry::previewFrame(placed.first(), columnWidth, weatherInset);
}

} // namespace brisvane
