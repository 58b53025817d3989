/*
 * Pure rules of the weather model: when to check the position, which sun and moon days and
 * forecast hours to keep, and how positions and instants are normalised for comparison and
 * storage. Nothing here holds state or reads the clock; callers pass in the time, the day key and
 * the lists.
 */
#include "weather/model/AmbientWeatherRules.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace brisvane::ambientWeather {

// For example 59.91387 becomes 599138.7, rounds to 599139 and gives 59.9139.
double roundedCoordinate(double degrees) { return std::round(degrees * 10000.0) / 10000.0; }

bool isCheckDue(std::optional<Instant> lastCheck, Instant now)
{
    if (!lastCheck)
        return true;
    const double since = (now - *lastCheck).count();
    return since < 0 || since >= kCheckIntervalSeconds;
}

double automaticRefreshDelay(bool checking, std::optional<Instant> lastCheck, Instant now)
{
    if (!checking || !lastCheck)
        return kCheckIntervalSeconds;
    if (isCheckDue(lastCheck, now))
        return kShortestDelaySeconds;
    // A check 7200 s ago leaves 3600 s; one 10799.5 s ago leaves 0.5 s, which is raised to 1 s so
    // the loop does not spin.
    const double left = kCheckIntervalSeconds - (now - *lastCheck).count();
    return std::clamp(left, kShortestDelaySeconds, kCheckIntervalSeconds);
}

bool isKnownDay(const BrisvaneDayCelestialContext &context)
{
    return context.solarNoonVisible.has_value() || context.solarMidnightVisible.has_value();
}

QList<BrisvaneDayCelestialContext> mergedCelestialContexts(const QList<BrisvaneDayCelestialContext> &stored,
                                                           const QList<BrisvaneDayCelestialContext> &fetched,
                                                           const QString &todayKey, int limit)
{
    // A repeated day in the stored list keeps its last context.
    QMap<QString, BrisvaneDayCelestialContext> byDay;
    for (const BrisvaneDayCelestialContext &context : stored)
        byDay.insert(context.dateKey, context);
    // Inserted after the stored days, because a later insert under the same key replaces the
    // earlier one.
    for (const BrisvaneDayCelestialContext &context : fetched)
        byDay.insert(context.dateKey, context);

    // If this key does not read as a date, the days all tie as farthest and the smallest keys are
    // dropped first.
    const QDate today = QDate::fromString(todayKey, Qt::ISODate);
    // Days that do not read as dates are farther than any that do.
    auto distance = [&](const QString &key) -> qint64 {
        const QDate day = QDate::fromString(key, Qt::ISODate);
        if (!today.isValid() || !day.isValid())
            return std::numeric_limits<qint64>::max();
        return std::abs(today.daysTo(day));
    };
    // A limit of zero or less empties the map; the clamp also keeps a negative limit from being
    // compared with the size.
    while (byDay.size() > std::max(limit, 0)) {
        // The farthest day goes; of two as far, the past one (it is of no more use).
        auto farthest = byDay.begin();
        // The map runs in key order and the comparison is strict, so a tie keeps the earlier key.
        // With today the 10th, the 8th goes before the 12th.
        for (auto it = byDay.begin(); it != byDay.end(); ++it)
            if (distance(it.key()) > distance(farthest.key()))
                farthest = it;
        byDay.erase(farthest);
    }
    return byDay.values();
}

QList<BrisvaneWeatherForecastPoint> shownHours(const QList<BrisvaneWeatherForecastPoint> &forecast)
{
    QList<BrisvaneWeatherForecastPoint> shown;
    QSet<double> times;
    for (const BrisvaneWeatherForecastPoint &hour : forecast) {
        const double at = referenceSeconds(hour.time);
        if (times.contains(at))
            continue;
        times.insert(at);
        shown.append(hour);
    }
    return shown;
}

// Seventeen significant digits are enough for a double to read back as exactly the same value.
QString instantText(Instant at) { return QString::number(referenceSeconds(at), 'g', 17); }

std::optional<Instant> instantFromText(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // The number parser also accepts texts such as "inf" and "nan", so a successful parse alone is
    // not enough.
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    return instantFromReferenceSeconds(seconds);
}

} // namespace brisvane::ambientWeather
