/*
 * Assembles the whole projection for a range of days and returns it as a document or as JSON
 * bytes. buildProjection fixes the centre day, gathers events from the lunar, solar, feast and sky
 * sources, sorts them together and adds the moon days.
 */
#include "ProjectionGenerator.h"

#include "Feasts.h"
#include "LunarCalendar.h"
#include "SkyEvents.h"
#include "SolarEvents.h"
#include "UtcMinute.h"

#include <QRegularExpression>

#include <algorithm>

namespace projection {

std::optional<astro::CalendarDate> parseDayKey(const QString &text)
{
    // The fixed digit counts keep the numbers small enough for toInt.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const astro::CalendarDate date{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
    // Reject dates the calendar would carry over, such as 31 April.
    if (astro::addDays(date, 0) != date || date.month < 1 || date.month > 12 || date.day < 1)
        return std::nullopt;
    return date;
}

astro::CalendarDate centerDate(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    // For 1 March 2024 to 28 February 2026 the middle is 28 February 2025, giving 1 January 2025.
    // That day is never after the middle, so only the start needs a check.
    const auto middle = astro::addDays(from, astro::daysBetween(from, to) / 2);
    const astro::CalendarDate janFirst{middle.year, 1, 1};
    return astro::daysBetween(from, janFirst) < 0 ? from : janFirst;
}

Document buildProjection(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    Document document;
    const astro::CalendarDate center = centerDate(from, to);
    document.centerDate = dayKey(center);
    document.daysBack = astro::daysBetween(from, center);
    document.daysAhead = astro::daysBetween(center, to);

    // Covers whole lunations, so lunar events and moon days can lie outside from and to. An
    // exception from here passes to the caller.
    const LunarCalendar lunar = lunarCalendar(from, to);
    document.events = lunarEvents(lunar);
    document.events += solarEvents(from, to);
    document.events += feastEvents(from, to);
    document.events += skyEvents(from, to);
    // Day keys put the year first and pad with zeros, so comparing them as text gives date order.
    std::stable_sort(document.events.begin(), document.events.end(),
                     [](const Event &a, const Event &b) { return a.start != b.start ? a.start < b.start : a.id < b.id; });
    document.moonDays = moonDays(lunar);
    return document;
}

QByteArray generateProjection(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    return writeJson(buildProjection(from, to));
}

} // namespace projection
