/*
 * Answers questions about one civil day from a list of forecast hours, without keeping any state.
 * weather is the summary built on the others: hourlyWeather picks the day's hours for the
 * extremes, representativeWeather gives the condition, and rainTotal the rain. Hours belong to a
 * day by their date in the calendar passed in, whereas rain is counted by precipitation windows,
 * which may begin or end outside the day.
 */
#include "weather/DayWeatherQueries.h"

#include <algorithm>
#include <cmath>

namespace brisvane::DayWeatherQueries {

namespace {

using Point = BrisvaneWeatherForecastPoint;

} // namespace

QList<Point> hourlyWeather(const QList<Point> &forecast, Instant day, const CivilCalendar &calendar)
{
    const CivilDate date = calendar.date(day);
    QList<Point> out;
    for (const Point &hour : forecast)
        if (calendar.date(hour.time) == date)
            out.append(hour);
    return out;
}

std::optional<Point> representativeWeather(const QList<Point> &forecast, Instant day, const CivilCalendar &calendar)
{
    const CivilDate date = calendar.date(day);
    // When the calendar has no instant for noon, the distance is measured from the `day` instant
    // itself.
    const Instant target = calendar.instant(date, 12, 0).value_or(day);
    std::optional<Point> best;
    double bestDistance = 0;
    for (const Point &hour : forecast) {
        if (calendar.date(hour.time) != date)
            continue;
        const double distance = std::abs(referenceSeconds(hour.time) - referenceSeconds(target));
        if (!best || distance < bestDistance) {
            best = hour;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<double> rainTotal(const QList<Point> &forecast, Instant day, const CivilCalendar &calendar)
{
    const Instant dayStart = calendar.startOfDay(day);
    // The calendar finds the next day's start, because a day with a clock change does not last 24
    // hours.
    const auto nextDay = calendar.addingDays(dayStart, 1);
    if (!nextDay)
        return std::nullopt;
    const Instant dayEnd = *nextDay;

    QList<const Point *> hours;
    hours.reserve(forecast.size());
    for (const Point &hour : forecast)
        hours.append(&hour);
    const auto windowStart = [](const Point *hour) { return hour->precipitationStart.value_or(hour->time); };
    // Coverage is followed from left to right, so windows must come in order of their start. The
    // sort is stable, so of two windows starting together the one earlier in the forecast is
    // counted first.
    std::stable_sort(hours.begin(), hours.end(), [&](const Point *a, const Point *b) { return windowStart(a) < windowStart(b); });

    // Everything from the day's start up to `covered` has been counted exactly once in `total`.
    Instant covered = dayStart;
    double total = 0;
    for (const Point *hour : hours) {
        if (!hour->precipitationStart || !hour->precipitationEnd || !hour->precipitationAmount)
            continue;
        const Instant start = *hour->precipitationStart;
        const Instant end = *hour->precipitationEnd;
        // Skips empty or reversed windows, those that end within what is already counted, and
        // those that begin after the day.
        if (!(end > start) || !(end > covered) || !(start < dayEnd))
            continue;
        const Instant partStart = std::max(start, dayStart);
        const Instant partEnd = std::min(end, dayEnd);
        if (partStart > covered)
            return std::nullopt; // a gap
        // Only a dry window may be cut or overlap what is counted: a wet one cannot be split.
        const bool whole = partStart == start && partEnd == end && covered == start;
        // With windows 00-06 of 2 mm, 06-12 dry and 12-24 of 1 mm the total is 3 mm. Were the last
        // one 12-02, its 1 mm could not be shared between the days and there would be no total.
        if (*hour->precipitationAmount != 0 && !whole)
            return std::nullopt;
        total += *hour->precipitationAmount;
        covered = partEnd;
        if (covered >= dayEnd)
            return total;
    }
    // The windows ran out before the day's end, so the sum would be only a part.
    return std::nullopt;
}

std::optional<BrisvaneDayWeather> weather(const QList<Point> &forecast, const std::optional<BrisvaneAmbientSnapshot> &snapshot,
                                          bool isCacheStale, Instant day, const CivilCalendar &calendar, Instant now)
{
    const QList<Point> hours = hourlyWeather(forecast, day, calendar);
    if (hours.isEmpty()) {
        if (!snapshot || calendar.date(day) != calendar.date(now))
            return std::nullopt;
        // One reading serves as both low and high. The final false keeps precipitationSummary from
        // showing the snapshot's amount as a day's total.
        BrisvaneDayWeather today{snapshot->condition,
                                 snapshot->temperature,
                                 snapshot->temperature,
                                 snapshot->precipitation,
                                 snapshot->windSpeed,
                                 isCacheStale,
                                 false};
        return today;
    }
    const auto [coldest, warmest] = std::minmax_element(
        hours.begin(), hours.end(), [](const Point &a, const Point &b) { return a.temperature < b.temperature; });
    const auto windiest =
        std::max_element(hours.begin(), hours.end(), [](const Point &a, const Point &b) { return a.windSpeed < b.windSpeed; });
    // Takes the whole forecast, not `hours`, because a dry window of an hour before midnight can
    // cover the start of this day.
    const auto total = rainTotal(forecast, day, calendar);
    // The dereference holds because `hours` is not empty and representativeWeather picks hours by
    // the same date test. The values follow the order of the struct's fields.
    BrisvaneDayWeather summary{representativeWeather(forecast, day, calendar)->condition,
                               coldest->temperature,
                               warmest->temperature,
                               total.value_or(0.0),
                               windiest->windSpeed,
                               isCacheStale,
                               total.has_value()};
    return summary;
}

} // namespace brisvane::DayWeatherQueries
