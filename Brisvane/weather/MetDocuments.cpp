/*
 * Decodes JSON bodies into forecast and celestial structs, and merges a sun and a moon answer into
 * one day's facts. Each object gets its own ObjectReader; a bad member marks that reader as
 * failed, the remaining members are still visited, and `finish` at the end returns either the
 * value or the error. Nested readers hand their result to the reader above, so an inner failure
 * travels up to the decode function. The enveloped and the bare decoders share the same document
 * readers and differ only in what they unwrap first.
 */
#include "weather/MetDocuments.h"

#include "weather/MetDates.h"

namespace brisvane {

using namespace Qt::StringLiterals;
using json::JsonError;
using json::ObjectReader;

namespace {

template <typename T>
using Read = Result<T, JsonError>;

// None has two meanings here: an optional date is absent, or the reader has failed. Callers need
// not tell them apart, because `finish` checks the reader before the value gets out.
std::optional<Instant> readDate(ObjectReader &reader, QLatin1StringView key, bool required)
{
    const std::optional<QString> text = required ? std::optional(reader.string(key)) : reader.optionalString(key);
    if (!reader.ok() || !text)
        return std::nullopt;
    const auto date = parseMetDate(*text);
    // The offending text goes into the message, after the key, so that the error shows what was
    // received.
    if (!date)
        reader.fail(QString(key) + u": Invalid MET Norway timestamp: "_s + *text);
    return date;
}

// The limit itself is allowed: a symbol code of 100 UTF-16 units passes and one of 101 fails. The
// reader is marked as failed but the text is not cut.
void checkLength(ObjectReader &reader, QLatin1StringView key, const QString &text, qsizetype limit)
{
    if (text.size() > limit)
        reader.fail(QString(key) + u": longer than "_s + QString::number(limit) + u" characters"_s);
}

// Has to be the last step of a reader function. A failed reader drops `value`, so defaults filled
// in for unreadable members never reach a caller.
template <typename T>
Read<T> finish(const ObjectReader &reader, T value)
{
    if (!reader.ok())
        return Read<T>::failure(reader.error());
    return value;
}

using Forecast = MetForecastResponse;
using Block = Forecast::TimeSeries::DataBlock;

// Serves both the one-hour and the six-hour block, which have the same shape. The summary with its
// symbol code is required; details and both of their numbers may be missing.
Read<Block::Period> readPeriod(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Block::Period period;
    period.summary = reader.nested<Block::Period::Summary>("summary"_L1, [](const QJsonValue &v, const QString &p) {
        ObjectReader summary(v, p);
        Block::Period::Summary out{summary.string("symbol_code"_L1)};
        checkLength(summary, "symbol_code"_L1, out.symbolCode, kMaxSymbolCodeLength);
        return finish(summary, out);
    });
    period.details = reader.optionalNested<Block::Period::Details>("details"_L1, [](const QJsonValue &v, const QString &p) {
        ObjectReader details(v, p);
        Block::Period::Details out;
        out.precipitationAmount = details.optionalNumber("precipitation_amount"_L1);
        out.probabilityOfThunder = details.optionalNumber("probability_of_thunder"_L1);
        return finish(details, out);
    });
    return finish(reader, period);
}

// Temperature and wind speed are required, while cloud cover and wind direction may be absent and
// get their defaults later, when the forecast is evaluated.
Read<Block::Instant> readInstant(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Block::Instant instant;
    instant.details = reader.nested<Block::Instant::Details>("details"_L1, [](const QJsonValue &v, const QString &p) {
        ObjectReader details(v, p);
        Block::Instant::Details out;
        out.airTemperature = details.number("air_temperature"_L1);
        out.cloudAreaFraction = details.optionalNumber("cloud_area_fraction"_L1);
        out.windSpeed = details.number("wind_speed"_L1);
        out.windFromDirection = details.optionalNumber("wind_from_direction"_L1);
        return finish(details, out);
    });
    return finish(reader, instant);
}

Read<Forecast::TimeSeries> readTimeSeries(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Forecast::TimeSeries entry;
    // The default instant is only a filler for the case where readDate has failed the reader;
    // `finish` then returns the error instead of the entry.
    entry.time = readDate(reader, "time"_L1, true).value_or(Instant{});
    entry.data = reader.nested<Block>("data"_L1, [](const QJsonValue &v, const QString &p) {
        ObjectReader data(v, p);
        Block out;
        out.instant = data.nested<Block::Instant>("instant"_L1, readInstant);
        out.next1Hours = data.optionalNested<Block::Period>("next_1_hours"_L1, readPeriod);
        out.next6Hours = data.optionalNested<Block::Period>("next_6_hours"_L1, readPeriod);
        return finish(data, out);
    });
    return finish(reader, entry);
}

Read<Forecast> readForecast(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Forecast forecast;
    forecast.properties = reader.nested<Forecast::Properties>("properties"_L1, [](const QJsonValue &v, const QString &p) {
        ObjectReader properties(v, p);
        Forecast::Properties out;
        const auto series = properties.optionalArray("timeseries"_L1);
        // Exactly 1000 entries pass and 1001 fail. An absent array skips this test and is left to
        // the `list` call below.
        if (series && series->size() > kMaxForecastEntries)
            properties.fail(u"timeseries: more than "_s + QString::number(kMaxForecastEntries) + u" entries"_s);
        out.timeseries = properties.list<Forecast::TimeSeries>("timeseries"_L1, readTimeSeries);
        return finish(properties, out);
    });
    return finish(reader, forecast);
}

using Celestial = MetCelestialResponse;

// The time is optional, so an event object with a null time is a valid answer, while a malformed
// time still fails. dayContext later treats an event without a time like an absent event.
Read<Celestial::Properties::HorizonEvent> readHorizon(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Celestial::Properties::HorizonEvent event{readDate(reader, "time"_L1, false)};
    return finish(reader, event);
}

// Unlike a horizon event, a meridian event must have a time; only its visibility flag may be
// missing.
Read<Celestial::Properties::MeridianEvent> readMeridian(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Celestial::Properties::MeridianEvent event;
    event.time = readDate(reader, "time"_L1, true).value_or(Instant{});
    event.visible = reader.optionalBoolean("visible"_L1);
    return finish(reader, event);
}

// Reads the sun and the moon product alike. All eight events are optional, so a sun answer simply
// leaves the moon events empty, and the reverse.
Read<Celestial> readCelestial(const QJsonValue &value, const QString &path)
{
    ObjectReader reader(value, path);
    Celestial celestial;
    celestial.properties = reader.nested<Celestial::Properties>("properties"_L1, [](const QJsonValue &v, const QString &p) {
        using Horizon = Celestial::Properties::HorizonEvent;
        using Meridian = Celestial::Properties::MeridianEvent;
        ObjectReader properties(v, p);
        Celestial::Properties out;
        out.sunrise = properties.optionalNested<Horizon>("sunrise"_L1, readHorizon);
        out.sunset = properties.optionalNested<Horizon>("sunset"_L1, readHorizon);
        out.moonrise = properties.optionalNested<Horizon>("moonrise"_L1, readHorizon);
        out.moonset = properties.optionalNested<Horizon>("moonset"_L1, readHorizon);
        out.solarNoon = properties.optionalNested<Meridian>("solarnoon"_L1, readMeridian);
        out.solarMidnight = properties.optionalNested<Meridian>("solarmidnight"_L1, readMeridian);
        out.highMoon = properties.optionalNested<Meridian>("high_moon"_L1, readMeridian);
        out.lowMoon = properties.optionalNested<Meridian>("low_moon"_L1, readMeridian);
        return finish(properties, out);
    });
    return finish(reader, celestial);
}

// Unwraps "met", then has `readDocument` read "raw" inside it, so errors in the document and in
// the envelope come out the same way. Text that doesn't parse as JSON returns before any reader is
// made.
template <typename Document, typename ReadDocument>
Read<BrisvaneSharedMETResponse<Document>> readAnswer(const QByteArray &body, ReadDocument readDocument)
{
    using Answer = BrisvaneSharedMETResponse<Document>;
    using Met = typename Answer::MET;
    const auto parsed = json::parse(body);
    if (!parsed.ok())
        return Read<Answer>::failure(parsed.error());
    ObjectReader reader(parsed.value());
    Answer answer;
    answer.met = reader.template nested<Met>("met"_L1, [&](const QJsonValue &v, const QString &p) {
        ObjectReader met(v, p);
        Met out;
        out.raw = met.template nested<Document>("raw"_L1, readDocument);
        // The three cache times may be absent, but one that is present and malformed fails the
        // answer. The stale flag, by contrast, is required.
        out.fetchedAt = readDate(met, "fetchedAt"_L1, false);
        out.expiresAt = readDate(met, "expiresAt"_L1, false);
        out.revalidateAfter = readDate(met, "revalidateAfter"_L1, false);
        out.stale = met.boolean("stale"_L1);
        out.notice = met.optionalString("notice"_L1);
        if (out.notice)
            checkLength(met, "notice"_L1, *out.notice, kMaxNoticeLength);
        // Moved, since the document can hold a long list of entries.
        return finish(met, std::move(out));
    });
    return finish(reader, std::move(answer));
}

// The document is itself the root here, so its reader starts with an empty path.
template <typename Document, typename ReadDocument>
Read<Document> readBare(const QByteArray &body, ReadDocument readDocument)
{
    const auto parsed = json::parse(body);
    if (!parsed.ok())
        return Read<Document>::failure(parsed.error());
    return readDocument(parsed.value(), QString());
}

} // namespace

Result<MetForecastAnswer, JsonError> decodeMetForecastAnswer(const QByteArray &body)
{
    // The template argument and the reader function must name the same document type; the other
    // three decoders pair them in the same way.
    return readAnswer<MetForecastResponse>(body, readForecast);
}

Result<MetCelestialAnswer, JsonError> decodeMetCelestialAnswer(const QByteArray &body)
{
    return readAnswer<MetCelestialResponse>(body, readCelestial);
}

Result<MetForecastResponse, JsonError> decodeMetForecast(const QByteArray &document)
{
    return readBare<MetForecastResponse>(document, readForecast);
}

Result<MetCelestialResponse, JsonError> decodeMetCelestial(const QByteArray &document)
{
    return readBare<MetCelestialResponse>(document, readCelestial);
}

// The sun fields are taken only from `sun` and the moon fields only from `moon`, even if an answer
// carries events of the other body. Either answer can be missing without affecting the other half.
BrisvaneDayCelestialContext MetCelestialResponse::dayContext(const QString &dateKey,
                                                             const std::optional<MetCelestialResponse> &sun,
                                                             const std::optional<MetCelestialResponse> &moon)
{
    // Folds two levels of absence into one: no event, and an event without a time, both give none.
    const auto time = [](const std::optional<Properties::HorizonEvent> &event) { return event ? event->time : std::nullopt; };
    // Only the visibility of a meridian event is passed on; its time is not used for the day
    // context.
    const auto visible = [](const std::optional<Properties::MeridianEvent> &event) {
        return event ? event->visible : std::nullopt;
    };
    BrisvaneDayCelestialContext day;
    day.dateKey = dateKey;
    if (sun) {
        day.sunrise = time(sun->properties.sunrise);
        day.sunset = time(sun->properties.sunset);
        day.solarNoonVisible = visible(sun->properties.solarNoon);
        day.solarMidnightVisible = visible(sun->properties.solarMidnight);
    }
    if (moon) {
        day.moonrise = time(moon->properties.moonrise);
        day.moonset = time(moon->properties.moonset);
        day.highMoonVisible = visible(moon->properties.highMoon);
        day.lowMoonVisible = visible(moon->properties.lowMoon);
    }
    return day;
}

} // namespace brisvane
