#pragma once

#include "core/BrisvaneProjection.h"
#include "core/CivilCalendar.h"
#include "weather/BrisvaneWeatherForecastPoint.h"

#include <QList>
#include <QMap>
#include <optional>

// What a timeline column derives for its day besides its events: the forecast hours it
// stamps, the room those stamps take, the moon next to the day and the current-time line.
namespace brisvane::ScheduleTimelineRules {

// The forecast points whose time falls on the civil day's local date, in forecast order.
QList<BrisvaneWeatherForecastPoint> forecastOfDay(const QList<BrisvaneWeatherForecastPoint> &forecast, Instant civilDay,
                                                  const CivilCalendar &calendar);
// One point per local hour, the first in forecast order (the repeated hour of a clock
// change keeps its earlier point).
QMap<int, BrisvaneWeatherForecastPoint> hourlyWeather(const QList<BrisvaneWeatherForecastPoint> &points,
                                                      const CivilCalendar &calendar);
// 40 points when the column stamps any hour, else 0.
double weatherInset(const QMap<int, BrisvaneWeatherForecastPoint> &hourly);

// The first new or full moon, in the projection's order, starting at most a day before or
// after the projection day; a start that does not parse never qualifies.
std::optional<BrisvaneEvent> milestone(const QList<BrisvaneEvent> &events, Instant projectionDay);
// The projection's moon record of a day key.
std::optional<BrisvaneMoonDay> moonSample(const BrisvaneProjection &projection, const QString &dayKey);

// The current-time line's top edge: only in the column whose civil day is today.
std::optional<double> currentTimeY(Instant civilDay, Instant now, const CivilCalendar &calendar, double hourHeight);

} // namespace brisvane::ScheduleTimelineRules
