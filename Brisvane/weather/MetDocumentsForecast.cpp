/*
 * Turns a decoded forecast document into the current snapshot and a list of forecast points.
 * `parsed` picks the entry nearest to `now` for the snapshot, then converts the entries that are
 * recent enough through forecastPoint. Both paths share the same helpers for cloud, precipitation
 * and condition, so missing or out-of-range values are treated alike.
 */
#include "weather/MetDocuments.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

using namespace Qt::StringLiterals;
using Condition = BrisvaneAmbientSnapshot::Condition;

namespace {

using Block = MetForecastResponse::TimeSeries::DataBlock;

// Per cent to a fraction from 0 to 1. Missing cloud cover counts as half: none gives 0.5, and 120
// gives 1.
double cloudFraction(const std::optional<double> &percent) { return std::clamp(percent.value_or(50.0) / 100.0, 0.0, 1.0); }

double nonNegative(double value) { return std::max(0.0, value); }

// None means that no amount was given, which forecastPoint keeps apart from a forecast of 0 mm.
std::optional<double> amount(const std::optional<Block::Period> &period)
{
    if (!period || !period->details)
        return std::nullopt;
    return period->details->precipitationAmount;
}

// Day by the sun facts when the day has neither sunrise nor sunset (midnight sun, polar
// night) and the sun answer said so; otherwise sunrise and sunset, the clock filling in a
// missing one.
bool snapshotIsDay(const std::optional<BrisvaneDayCelestialContext> &context, Instant now, const CivilCalendar &calendar)
{
    if (context && !context->sunrise && !context->sunset &&
        (context->solarNoonVisible.has_value() || context->solarMidnightVisible.has_value()))
        return context->isDay(now);
    // With both times known, day runs from sunrise inclusive to sunset exclusive. With one
    // missing, the clock decides that side alone.
    const bool afterSunrise =
        context && context->sunrise ? now >= *context->sunrise : MetForecastResponse::clockIsDay(now, calendar);
    const bool beforeSunset =
        context && context->sunset ? now < *context->sunset : MetForecastResponse::clockIsDay(now, calendar);
    return afterSunrise && beforeSunset;
}

BrisvaneWeatherForecastPoint forecastPoint(const MetForecastResponse::TimeSeries &entry)
{
    const Block &data = entry.data;
    // The one-hour block wins over the six-hour one. `window` below must follow the same choice,
    // as it sets the end of the precipitation span.
    const auto &period = data.next1Hours ? data.next1Hours : data.next6Hours;
    const double window = data.next1Hours ? 3600.0 : 21600.0;
    const std::optional<double> a = amount(period);
    BrisvaneWeatherForecastPoint point;
    point.time = entry.time;
    point.condition = MetForecastResponse::condition(period ? QStringView(period->summary.symbolCode) : u"cloudy");
    point.temperature = data.instant.details.airTemperature;
    // Only an hourly amount goes in here. An entry with just a six-hour total of 5 mm gets 0 here,
    // and 5 in `precipitationAmount` with a span of 21600 s.
    point.precipitation = data.next1Hours ? nonNegative(a.value_or(0.0)) : 0.0;
    point.windSpeed = nonNegative(data.instant.details.windSpeed);
    point.cloudCover = cloudFraction(data.instant.details.cloudAreaFraction);
    if (period) {
        point.symbolCode = period->summary.symbolCode;
        if (period->details)
            point.thunderProbability = period->details->probabilityOfThunder;
    }
    if (a) {
        point.precipitationStart = entry.time;
        point.precipitationEnd = entry.time + Seconds(window);
        point.precipitationAmount = nonNegative(*a);
    }
    return point;
}

} // namespace

Condition MetForecastResponse::condition(QStringView symbol)
{
    // The order of the tests decides for codes that hold several words: "rainandthunder" is
    // thunder, not rain.
    const QString code = symbol.toString().toLower();
    if (code.contains(u"thunder"))
        return Condition::thunder;
    if (code.contains(u"snow") || code.contains(u"sleet"))
        return Condition::snow;
    if (code.contains(u"rain") || code.contains(u"drizzle"))
        return Condition::rain;
    if (code.contains(u"fog"))
        return Condition::fog;
    if (code.contains(u"cloud"))
        return Condition::cloudy;
    return Condition::clear;
}

bool MetForecastResponse::clockIsDay(Instant now, const CivilCalendar &calendar)
{
    const int hour = calendar.toLocal(now).time().hour();
    // Hour 18 still counts, so day ends at 19:00.
    return hour >= 6 && hour < 19;
}

Result<MetForecastResponse::Parsed, AmbientWeatherError>
MetForecastResponse::parsed(const std::optional<BrisvaneDayCelestialContext> &context, Instant now,
                            const CivilCalendar &calendar) const
{
    const QList<TimeSeries> &series = properties.timeseries;
    if (series.isEmpty())
        return Result<Parsed, AmbientWeatherError>::failure(AmbientWeatherError::missingForecast());

    // Nearest to now; of two equally near, the earlier in the document.
    const TimeSeries *current = &series.front();
    double nearest = std::abs(referenceSeconds(current->time) - referenceSeconds(now));
    for (const TimeSeries &entry : series) {
        const double distance = std::abs(referenceSeconds(entry.time) - referenceSeconds(now));
        // The strict comparison keeps the earlier entry on a tie.
        if (distance < nearest) {
            nearest = distance;
            current = &entry;
        }
    }

    const Block &data = current->data;
    // A named string, because `symbol` is a reference and needs something that outlives the
    // expression.
    const QString fallback = u"cloudy"_s;
    const QString &symbol = data.next1Hours ? data.next1Hours->summary.symbolCode
        : data.next6Hours                   ? data.next6Hours->summary.symbolCode
                                            : fallback;
    // The one-hour amount, else the six-hour amount, else 0.
    const double a = nonNegative(amount(data.next1Hours).value_or(amount(data.next6Hours).value_or(0.0)));
    const double c = cloudFraction(data.instant.details.cloudAreaFraction);
    const bool isDay = snapshotIsDay(context, now, calendar);

    BrisvaneAmbientSnapshot snapshot;
    snapshot.condition = condition(symbol);
    snapshot.temperature = data.instant.details.airTemperature;
    snapshot.cloudCover = c;
    // At half cloud cover by day this gives 720 × (1 − 0.36) = 460.8, and the direct part below
    // gives 280.
    snapshot.shortwaveRadiation = isDay ? 720.0 * (1.0 - 0.72 * c) : 0.0;
    snapshot.directRadiation = isDay ? 560.0 * (1.0 - c) : 0.0;
    snapshot.windSpeed = nonNegative(data.instant.details.windSpeed);
    snapshot.windDirection = data.instant.details.windFromDirection.value_or(0.0);
    snapshot.precipitation = a;
    // The amount counts as rain or as snowfall by condition; under fog, cloud or clear it shows
    // only in `precipitation`.
    snapshot.rain = snapshot.condition == Condition::rain || snapshot.condition == Condition::thunder ? a : 0.0;
    snapshot.snowfall = snapshot.condition == Condition::snow ? a : 0.0;
    snapshot.isDay = isDay;
    if (context) {
        snapshot.sunrise = context->sunrise;
        snapshot.sunset = context->sunset;
    }
    // The time of the chosen entry, not of the call.
    snapshot.updatedAt = current->time;

    Parsed out{snapshot, {}};
    // At 12:20 the limit is 11:50, so the 12:00 entry stays and the 11:00 one goes. The list can
    // end up empty while the snapshot is still valid.
    const Instant earliest = now - Seconds(1800.0);
    out.forecast.reserve(series.size());
    for (const TimeSeries &entry : series)
        if (entry.time >= earliest)
            out.forecast.append(forecastPoint(entry));
    return out;
}

} // namespace brisvane
