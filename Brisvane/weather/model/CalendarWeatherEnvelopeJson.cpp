/*
 * Turns the JSON body of the alternative forecast service into a CalendarWeatherEnvelope. decode
 * parses the text and hands each nested object to its own read function, which wraps the value in
 * an ObjectReader, reads the fields and ends in finish. A failure inside an entry travels back
 * through the readers around it until decode returns it, so a caller gets either a whole envelope
 * or one error. Times and source names are kept as they come; nothing here checks what they mean.
 */
#include "weather/model/CalendarWeatherEnvelope.h"

namespace brisvane {

namespace {

using json::JsonError;
using json::ObjectReader;

// The read functions take their fields without a check between them, so a value built after a bad
// field is incomplete. This single check at the end keeps such a value from leaving as a success.
template <typename T>
Result<T, JsonError> finish(const ObjectReader &reader, T value)
{
    if (!reader.ok())
        return Result<T, JsonError>::failure(reader.error());
    return value;
}

// None can mean an absent key or a reader that has failed. The two are told apart later, when the
// caller's finish looks at the same reader.
template <typename T, typename Read>
std::optional<QList<T>> optionalList(ObjectReader &reader, QLatin1StringView key, Read read)
{
    // The ok test comes after optionalArray because a key of the wrong kind shows up as an error
    // in the reader.
    if (!reader.optionalArray(key) || !reader.ok())
        return std::nullopt;
    return reader.list<T>(key, read);
}

// All four fields are optional, so an empty object is a valid Rain with four empty values.
Result<CalendarWeatherEnvelope::Rain, JsonError> readRain(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Rain rain{
        .start = r.optionalString(QLatin1String("start")),
        .end = r.optionalString(QLatin1String("end")),
        .amount = r.optionalNumber(QLatin1String("amount")),
        .likely = r.optionalNumber(QLatin1String("likely")),
    };
    return finish(r, rain);
}

// The rain object itself is required through nested, although everything in it may be missing.
// Leaving out cloudCover or rainMean keeps the hour; leaving out wind fails it.
Result<CalendarWeatherEnvelope::Hour, JsonError> readHour(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Hour hour{
        .time = r.string(QLatin1String("time")),
        .temperature = r.number(QLatin1String("temperature")),
        .wind = r.number(QLatin1String("wind")),
        .cloudCover = r.optionalNumber(QLatin1String("cloudCover")),
        .rainMean = r.optionalNumber(QLatin1String("rainMean")),
        .rain = r.nested<CalendarWeatherEnvelope::Rain>(QLatin1String("rain"), readRain),
    };
    return finish(r, hour);
}

// The hourly list is required even when comparisonPoints is there to replace it. Both go through
// readHour, so their entries follow the same rules. The source is accepted as any string here.
Result<CalendarWeatherEnvelope::Forecast, JsonError> readForecast(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Forecast forecast{
        .placeId = r.string(QLatin1String("placeId")),
        .source = r.string(QLatin1String("source")),
        .initializedAt = r.optionalString(QLatin1String("initializedAt")),
        .hourlyInitializedAt = r.optionalString(QLatin1String("hourlyInitializedAt")),
        .hourly = r.list<CalendarWeatherEnvelope::Hour>(QLatin1String("hourly"), readHour),
        .comparisonPoints = optionalList<CalendarWeatherEnvelope::Hour>(r, QLatin1String("comparisonPoints"), readHour),
    };
    return finish(r, forecast);
}

// Only the provider and the place are required; a report without either time still decodes.
Result<CalendarWeatherEnvelope::Report, JsonError> readReport(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Report report{
        .provider = r.string(QLatin1String("provider")),
        .placeId = r.string(QLatin1String("placeId")),
        .queriedAt = r.optionalNumber(QLatin1String("queriedAt")),
        .attemptedAt = r.optionalNumber(QLatin1String("attemptedAt")),
        .reused = r.optionalBoolean(QLatin1String("reused")),
    };
    return finish(r, report);
}

Result<CalendarWeatherEnvelope::Yr::Point::Condition, JsonError> readCondition(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Yr::Point::Condition condition{
        .symbol = r.optionalString(QLatin1String("symbol")),
        .thunderProbability = r.optionalNumber(QLatin1String("thunderProbability")),
    };
    return finish(r, condition);
}

// A point needs its time, but may come without a condition.
Result<CalendarWeatherEnvelope::Yr::Point, JsonError> readPoint(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Yr::Point point{
        .time = r.string(QLatin1String("time")),
        .condition = r.optionalNested<CalendarWeatherEnvelope::Yr::Point::Condition>(QLatin1String("condition"), readCondition),
    };
    return finish(r, point);
}

Result<CalendarWeatherEnvelope::Yr, JsonError> readYr(const QJsonValue &value, const QString &path)
{
    ObjectReader r(value, path);
    CalendarWeatherEnvelope::Yr yr{
        .placeId = r.string(QLatin1String("placeId")),
        .points = r.list<CalendarWeatherEnvelope::Yr::Point>(QLatin1String("points"), readPoint),
    };
    return finish(r, yr);
}

} // namespace

// Text that is not valid JSON ends here with the parser's error, before any field is read.
Result<CalendarWeatherEnvelope, json::JsonError> CalendarWeatherEnvelope::decode(const QByteArray &body)
{
    const auto parsed = json::parse(body);
    if (!parsed.ok())
        return Result<CalendarWeatherEnvelope, JsonError>::failure(parsed.error());
    ObjectReader r(*parsed);
    std::optional<QStringList> notices;
    // Notices are plain strings and need no read function per entry, so they are read apart from
    // the optionalList calls below.
    if (r.optionalArray(QLatin1String("notices")) && r.ok())
        notices = r.stringList(QLatin1String("notices"));
    CalendarWeatherEnvelope envelope{
        .forecasts = r.list<Forecast>(QLatin1String("forecasts"), readForecast),
        .providerReports = optionalList<Report>(r, QLatin1String("providerReports"), readReport),
        .yr = optionalList<Yr>(r, QLatin1String("yr"), readYr),
        .stale = r.optionalBoolean(QLatin1String("stale")),
        .notices = std::move(notices),
    };
    return finish(r, envelope);
}

} // namespace brisvane
