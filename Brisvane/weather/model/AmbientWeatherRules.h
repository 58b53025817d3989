#pragma once

#include "core/Instant.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"

#include <QList>
#include <QString>
#include <optional>

namespace brisvane::ambientWeather {

// Automatic location checks come at most this often.
inline constexpr double kCheckIntervalSeconds = 10800;
inline constexpr double kShortestDelaySeconds = 1;
// Sun and moon times are kept for this many days.
inline constexpr int kKeptCelestialDays = 12;

// Four decimals, halves away from zero, so nearby positions share one record.
double roundedCoordinate(double degrees);

// A check is due without a last one, three hours after it, and when it lies in the future
// (a clock set back must not stop the checks for its whole lead).
bool isCheckDue(std::optional<Instant> lastCheck, Instant now);
// How long the refresh loop sleeps: until the next check is due while weather is on and
// authorised, within 1 s … 3 h; three hours otherwise.
double automaticRefreshDelay(bool checking, std::optional<Instant> lastCheck, Instant now);

// A day whose sun answer arrived (either sun visibility flag present).
bool isKnownDay(const BrisvaneDayCelestialContext &context);
// The contexts merged by day (a fetched one replaces a stored one of the same day), in day
// order, at most `limit` days: the days farthest from today go first, so today and
// tomorrow stay.
QList<BrisvaneDayCelestialContext> mergedCelestialContexts(const QList<BrisvaneDayCelestialContext> &stored,
                                                           const QList<BrisvaneDayCelestialContext> &fetched,
                                                           const QString &todayKey, int limit = kKeptCelestialDays);

// The forecast hours a view can show, in forecast order: the views key an hour by its time
// and take the first of hours that share one, so the later ones are never shown or kept.
QList<BrisvaneWeatherForecastPoint> shownHours(const QList<BrisvaneWeatherForecastPoint> &forecast);

// The stored form of an instant (reference seconds as text); none for text that is not a
// finite number.
QString instantText(Instant at);
std::optional<Instant> instantFromText(const QString &text);

} // namespace brisvane::ambientWeather
