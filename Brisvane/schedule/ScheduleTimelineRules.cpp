/*
 * Picks out what a timeline column shows for one day: its forecast points, a nearby moon event,
 * the moon record and the current-time line. Forecast points are first filtered by local date,
 * then reduced to one per hour, and the resulting map decides the inset. The functions are pure,
 * and results with nothing to show are empty, nullopt or 0.
 */
#include "schedule/ScheduleTimelineRules.h"

#include "core/CivilDays.h"
#include "core/ProjectionIndex.h"
#include "schedule/ScheduleGeometry.h"

#include <cmath>

namespace brisvane::ScheduleTimelineRules {

QList<BrisvaneWeatherForecastPoint> forecastOfDay(const QList<BrisvaneWeatherForecastPoint> &forecast, Instant civilDay,
                                                  const CivilCalendar &calendar)
{
    QList<BrisvaneWeatherForecastPoint> points;
    if (forecast.isEmpty())
        return points;
    const CivilDate date = calendar.date(civilDay);
    // Comparing local dates instead of a 24-hour range also holds on days when the clocks change.
    for (const BrisvaneWeatherForecastPoint &p : forecast)
        if (calendar.date(p.time) == date)
            points.append(p);
    return points;
}

QMap<int, BrisvaneWeatherForecastPoint> hourlyWeather(const QList<BrisvaneWeatherForecastPoint> &points,
                                                      const CivilCalendar &calendar)
{
    QMap<int, BrisvaneWeatherForecastPoint> hourly;
    for (const BrisvaneWeatherForecastPoint &p : points) {
        // The cast drops the fraction, so 09:59 is 599 / 60 = 9.98 and belongs to hour 9.
        const int hour = static_cast<int>(CivilDays::minute(p.time, calendar) / 60.0);
        // QMap::insert replaces an existing value, so this check is what keeps the first point.
        if (!hourly.contains(hour))
            hourly.insert(hour, p);
    }
    return hourly;
}

double weatherInset(const QMap<int, BrisvaneWeatherForecastPoint> &hourly)
{
    return hourly.isEmpty() ? 0.0 : ScheduleGeometry::weatherInset;
}

std::optional<BrisvaneEvent> milestone(const QList<BrisvaneEvent> &events, Instant projectionDay)
{
    for (const BrisvaneEvent &e : events) {
        if (!e.isNewMoon() && !e.isFullMoon())
            continue;
        const auto start = parseDay(e.start);
        // The bound is inclusive: a start exactly one day away still matches. The search stops at
        // the first match in list order, even if a later one is closer.
        if (start && std::abs(unixSeconds(*start) - unixSeconds(projectionDay)) <= kSecondsPerDay)
            return e;
    }
    return std::nullopt;
}

std::optional<BrisvaneMoonDay> moonSample(const BrisvaneProjection &projection, const QString &dayKey)
{
    // The index stores a position in moonDays(). A key it lacks falls back to a scan, which takes
    // the first record with that date.
    const auto found = projection.index().firstValidMoonDay.constFind(dayKey);
    if (found != projection.index().firstValidMoonDay.constEnd())
        return projection.moonDays().at(*found);
    for (const BrisvaneMoonDay &day : projection.moonDays())
        if (day.date == dayKey)
            return day;
    return std::nullopt;
}

std::optional<double> currentTimeY(Instant civilDay, Instant now, const CivilCalendar &calendar, double hourHeight)
{
    if (calendar.date(civilDay) != calendar.date(now))
        return std::nullopt;
    // At 09:30 with 64 points per hour, the line is at 570 / 60 * 64 = 608.
    return ScheduleGeometry::minuteY(CivilDays::minute(now, calendar), hourHeight);
}

} // namespace brisvane::ScheduleTimelineRules
