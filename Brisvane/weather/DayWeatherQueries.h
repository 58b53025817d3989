#pragma once

#include "core/CivilCalendar.h"
#include "weather/BrisvaneAmbientSnapshot.h"
#include "weather/BrisvaneDayWeather.h"
#include "weather/BrisvaneWeatherForecastPoint.h"

#include <QList>
#include <optional>

// What the views ask of a civil day's weather, over the model's forecast hours (in forecast
// order). The model answers nothing while weather is off; these do not know about that.
namespace brisvane::DayWeatherQueries {

// The hours whose time falls on the day of `day` in `calendar`, in forecast order.
QList<BrisvaneWeatherForecastPoint> hourlyWeather(const QList<BrisvaneWeatherForecastPoint> &forecast, Instant day,
                                                  const CivilCalendar &calendar);

// The day's hour nearest its noon (the first of two equally near); none without hours.
std::optional<BrisvaneWeatherForecastPoint> representativeWeather(const QList<BrisvaneWeatherForecastPoint> &forecast,
                                                                  Instant day, const CivilCalendar &calendar);

// Millimetres over the whole day, only when the hours' precipitation windows cover it from
// start to end without a gap and none would have to be split (a dry window may be cut).
std::optional<double> rainTotal(const QList<BrisvaneWeatherForecastPoint> &forecast, Instant day, const CivilCalendar &calendar);

// The day's summary; a day without hours falls back to the snapshot when it is today
// (`now` in `calendar`), with its rain marked incomplete.
std::optional<BrisvaneDayWeather> weather(const QList<BrisvaneWeatherForecastPoint> &forecast,
                                          const std::optional<BrisvaneAmbientSnapshot> &snapshot, bool isCacheStale, Instant day,
                                          const CivilCalendar &calendar, Instant now = currentInstant());

} // namespace brisvane::DayWeatherQueries
