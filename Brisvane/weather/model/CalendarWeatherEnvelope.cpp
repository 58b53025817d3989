/*
 * Turns a calendar weather envelope into a prediction for one place. The place key selects the
 * forecast, its source selects the matching provider report, and each hour becomes a forecast
 * point, with symbols taken from the Yr points at the same time. The point nearest to now then
 * supplies the snapshot. If the envelope is stale or has no usable future hour for the place, the
 * result is a missing forecast failure.
 */
#include "weather/model/CalendarWeatherEnvelope.h"

#include "weather/MetDocuments.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace brisvane {

namespace {

// At 12:00 a point for 11:30 is still kept and one for 11:29 is dropped.
constexpr double kRecentPastSeconds = 1800;
// Upper limit of three hours on how long a prediction is valid.
constexpr double kExpirySeconds = 10800;

struct Names
{
    QString reportProvider;
    QString provenanceProvider;
};

// The name used to find the provider report can differ from the one given in the provenance. An
// unknown source has no names, and prediction then fails.
std::optional<Names> namesOf(const QString &source)
{
    if (source == QLatin1String("zazivizazir"))
        return Names{QStringLiteral("Google"), QStringLiteral("ZazivizAzir")};
    if (source == QLatin1String("yr"))
        return Names{QStringLiteral("Yr"), QStringLiteral("Yr")};
    return std::nullopt;
}

// 1500 becomes 1.5 seconds after the Unix epoch.
std::optional<Instant> fromMilliseconds(const std::optional<double> &ms)
{
    if (!ms)
        return std::nullopt;
    return instantFromUnixSeconds(*ms / 1000.0);
}

// Converts one hour, or returns nothing if its time is unreadable or too old, or its temperature
// or wind is not finite. Bad rain values do not drop the hour.
std::optional<BrisvaneWeatherForecastPoint> pointOf(const CalendarWeatherEnvelope::Hour &hour,
                                                    const QList<CalendarWeatherEnvelope::Yr::Point> &yrPoints, Instant now)
{
    const auto time = CalendarWeatherEnvelope::date(hour.time);
    if (!time || *time < now - Seconds(kRecentPastSeconds))
        return std::nullopt;
    if (!std::isfinite(hour.temperature) || !std::isfinite(hour.wind))
        return std::nullopt;

    // Parsed times are compared, not texts, so 12:00Z matches 14:00+02:00. An unreadable Yr time
    // is empty and matches nothing.
    const auto yr = std::find_if(yrPoints.begin(), yrPoints.end(), [&](const CalendarWeatherEnvelope::Yr::Point &p) {
        return CalendarWeatherEnvelope::date(p.time) == time;
    });
    // A missing cloud cover counts as half covered, which makes a dry hour without a symbol
    // cloudy.
    const double cloud = std::clamp(hour.cloudCover.value_or(0.5), 0.0, 1.0);
    const auto start = CalendarWeatherEnvelope::date(hour.rain.start);
    const auto end = CalendarWeatherEnvelope::date(hour.rain.end);
    // The first value given is the one tested; a bad first choice is not replaced.
    std::optional<double> amount = hour.rainMean ? hour.rainMean : hour.rain.amount ? hour.rain.amount : hour.rain.likely;
    if (amount && (!std::isfinite(*amount) || *amount < 0))
        amount.reset();
    // An amount counts as hourly precipitation only if its period is one hour long. A total of 6
    // over six hours gives precipitation 0, but stays in precipitationAmount together with its
    // start and end.
    const bool oneHour = start && end && std::abs(referenceSeconds(*end) - referenceSeconds(*start) - 3600.0) < 0.001;
    const double precipitation = oneHour ? amount.value_or(0) : 0;

    std::optional<QString> symbol;
    std::optional<double> thunder;
    if (yr != yrPoints.end() && yr->condition) {
        symbol = yr->condition->symbol;
        thunder = yr->condition->thunderProbability;
    }
    using Condition = BrisvaneAmbientSnapshot::Condition;
    // A symbol decides when there is one. Otherwise rain comes before cloud: a dry hour with cover
    // 0.25 is cloudy, one with 0.24 is clear.
    Condition condition = Condition::clear;
    if (symbol)
        condition = MetForecastResponse::condition(*symbol);
    else if (precipitation > 0)
        condition = Condition::rain;
    else if (cloud >= 0.25)
        condition = Condition::cloudy;

    BrisvaneWeatherForecastPoint point;
    point.time = *time;
    point.condition = condition;
    point.temperature = hour.temperature;
    point.precipitation = precipitation;
    point.windSpeed = std::max(0.0, hour.wind);
    point.cloudCover = cloud;
    point.symbolCode = symbol;
    point.thunderProbability = thunder;
    point.precipitationStart = start;
    point.precipitationEnd = end;
    point.precipitationAmount = amount;
    return point;
}

} // namespace

// Reads a timestamp that must carry seconds and a zone, either Z or a numeric offset with or
// without a colon. T12:00:00.250+02:00 gives 10:00:00.25 UTC.
std::optional<Instant> CalendarWeatherEnvelope::date(const std::optional<QString> &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(?:(Z)|([+-])(\d{2}):?(\d{2}))$)"));
    if (!text)
        return std::nullopt;
    const auto match = form.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the digits; QDate and QTime reject values such as 30 February or
    // hour 25.
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime clock(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!day.isValid() || !clock.isValid())
        return std::nullopt;
    int offset = 0;
    // Group 8 is the Z. Without it the offset is read, and it is subtracted below because local
    // time east of UTC is ahead.
    if (match.captured(8).isEmpty()) {
        const int hours = match.captured(10).toInt();
        const int minutes = match.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    // The captured text includes the dot: for .250 the digits 250 are divided by 10 to the power
    // 3, giving 0.25.
    const double fraction = match.captured(7).isEmpty()
        ? 0
        : QStringView(match.captured(7)).mid(1).toDouble() / std::pow(10.0, match.captured(7).size() - 1);
    const double unix = static_cast<double>(QDateTime(day, clock, QTimeZone::utc()).toSecsSinceEpoch()) - offset + fraction;
    return instantFromUnixSeconds(unix);
}

QString CalendarWeatherEnvelope::placeKey(double latitude, double longitude)
{
    return QString::asprintf("current_%.3f_%.3f", latitude, longitude);
}

// The context is optional and serves for daylight, sunrise and sunset; the calendar is needed only
// when it is absent.
Result<CalendarWeatherPrediction, AmbientWeatherError>
CalendarWeatherEnvelope::prediction(double latitude, double longitude, const std::optional<BrisvaneDayCelestialContext> &context,
                                    Instant now, const CivilCalendar &calendar) const
{
    using Out = Result<CalendarWeatherPrediction, AmbientWeatherError>;
    const auto missing = [] { return Out::failure(AmbientWeatherError::missingForecast()); };
    const QString key = placeKey(latitude, longitude);
    if (stale.value_or(false))
        return missing();
    const auto forecast = std::find_if(forecasts.begin(), forecasts.end(), [&](const Forecast &f) { return f.placeId == key; });
    if (forecast == forecasts.end())
        return missing();
    const auto names = namesOf(forecast->source);
    if (!names)
        return missing();

    std::optional<Report> report;
    // The report adds only query times and the reused mark, so a missing one does not fail the
    // prediction.
    if (providerReports) {
        const auto found = std::find_if(providerReports->begin(), providerReports->end(),
                                        [&](const Report &r) { return r.placeId == key && r.provider == names->reportProvider; });
        if (found != providerReports->end())
            report = *found;
    }
    CalendarWeatherProvenance provenance;
    provenance.provider = names->provenanceProvider;
    if (report) {
        provenance.queriedAt = fromMilliseconds(report->queriedAt);
        provenance.attemptedAt = fromMilliseconds(report->attemptedAt);
        provenance.reused = report->reused;
    }
    provenance.initializedAt = date(forecast->initializedAt);
    provenance.hourlyInitializedAt = date(forecast->hourlyInitializedAt);

    // Without an entry for this place the list stays empty, and pointOf derives each condition
    // from rain and cloud.
    QList<Yr::Point> yrPoints;
    if (yr) {
        const auto found = std::find_if(yr->begin(), yr->end(), [&](const Yr &entry) { return entry.placeId == key; });
        if (found != yr->end())
            yrPoints = found->points;
    }

    QList<BrisvaneWeatherForecastPoint> points;
    // comparisonPoints replace the hourly list whenever they are present, even if empty; an empty
    // list then ends in a failure below.
    for (const Hour &hour : forecast->comparisonPoints ? *forecast->comparisonPoints : forecast->hourly)
        if (auto point = pointOf(hour, yrPoints, now))
            points.append(std::move(*point));
    std::stable_sort(points.begin(), points.end(), [](const auto &a, const auto &b) { return a.time < b.time; });
    // One point must lie after now. This also ensures that the list is not empty for the steps
    // below and that the expiry is in the future.
    if (std::none_of(points.begin(), points.end(), [now](const auto &p) { return p.time > now; }))
        return missing();

    const auto distance = [now](const BrisvaneWeatherForecastPoint &p) {
        return std::abs(referenceSeconds(p.time) - referenceSeconds(now));
    };
    // On a tie the earlier point wins: at 12:30, between 12:00 and 13:00, it is 12:00. The
    // reference points into the list, so points must not be changed while it is in use.
    const BrisvaneWeatherForecastPoint &current =
        *std::min_element(points.begin(), points.end(), [&](const auto &a, const auto &b) { return distance(a) < distance(b); });

    const int hour = calendar.toLocal(now).time().hour();
    // Without a context, day runs from 6:00 up to but not including 19:00 local time.
    const bool isDay = context ? context->isDay(now) : (hour >= 6 && hour < 19);
    const double cloud = current.cloudCover;
    using Condition = BrisvaneAmbientSnapshot::Condition;

    BrisvaneAmbientSnapshot snapshot;
    snapshot.condition = current.condition;
    snapshot.temperature = current.temperature;
    snapshot.cloudCover = cloud;
    // Radiation is estimated from cloud cover alone. At cover 0.5 by day the shortwave value is
    // 720 * 0.64 = 460.8 and the direct value 280; at night both are 0.
    snapshot.shortwaveRadiation = isDay ? 720 * (1 - 0.72 * cloud) : 0;
    snapshot.directRadiation = isDay ? 560 * (1 - cloud) : 0;
    snapshot.windSpeed = current.windSpeed;
    snapshot.windDirection = 0;
    snapshot.precipitation = current.precipitation;
    // Rain and thunder count the whole amount as rain, snow counts it as snowfall. For other
    // conditions both are 0, though precipitation may not be.
    snapshot.rain = current.condition == Condition::rain || current.condition == Condition::thunder ? current.precipitation : 0;
    snapshot.snowfall = current.condition == Condition::snow ? current.precipitation : 0;
    snapshot.isDay = isDay;
    if (context) {
        snapshot.sunrise = context->sunrise;
        snapshot.sunset = context->sunset;
    }
    // Takes the first time known: the query, the hourly run, the model run, then the point itself.
    snapshot.updatedAt =
        provenance.queriedAt.value_or(provenance.hourlyInitializedAt.value_or(provenance.initializedAt.value_or(current.time)));

    // If the last point is two hours away, the prediction expires then and not after the full
    // three hours.
    const Instant expiry = std::min(now + Seconds(kExpirySeconds), points.last().time);
    std::optional<QString> notice;
    if (notices)
        notice = notices->join(QStringLiteral(" · "));
    // stale is false because a stale envelope was turned away at the start. Unlike updatedAt,
    // fetchedAt falls back directly to now.
    return CalendarWeatherPrediction{.snapshot = snapshot,
                                     .forecast = points,
                                     .fetchedAt = provenance.queriedAt.value_or(now),
                                     .expiresAt = expiry,
                                     .revalidateAfter = expiry,
                                     .stale = false,
                                     .notice = notice,
                                     .provenance = provenance,
                                     .credentialSubject = std::nullopt};
}

} // namespace brisvane
