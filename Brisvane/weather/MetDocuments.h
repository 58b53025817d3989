#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "core/StrictJson.h"
#include "weather/AmbientWeatherError.h"
#include "weather/BrisvaneAmbientSnapshot.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// Far above any real answer (a forecast has a few hundred entries, a symbol code is a word
// such as "partlycloudy_day", a notice a sentence): an answer past one is refused whole, so
// what the weather model keeps of it stays small.
inline constexpr qsizetype kMaxForecastEntries = 1000;
inline constexpr qsizetype kMaxSymbolCodeLength = 100;
inline constexpr qsizetype kMaxNoticeLength = 1000;

// MET Norway's Locationforecast document, as far as it is read. Units are MET's: °C, m/s,
// degrees, per cent for cloud and thunder, millimetres over the period.
struct MetForecastResponse
{
    struct TimeSeries
    {
        struct DataBlock
        {
            struct Instant
            {
                struct Details
                {
                    double airTemperature = 0;
                    std::optional<double> cloudAreaFraction;
                    double windSpeed = 0;
                    std::optional<double> windFromDirection;
                };
                Details details;
            };
            // The hour ("next_1_hours") or six hours ("next_6_hours") from the entry's time.
            struct Period
            {
                struct Summary
                {
                    QString symbolCode;
                };
                struct Details
                {
                    std::optional<double> precipitationAmount;
                    std::optional<double> probabilityOfThunder;
                };
                Summary summary;
                std::optional<Details> details;
            };
            Instant instant;
            std::optional<Period> next1Hours;
            std::optional<Period> next6Hours;
        };
        brisvane::Instant time{};
        DataBlock data;
    };
    struct Properties
    {
        QList<TimeSeries> timeseries; // in document order
    };
    Properties properties;

    struct Parsed
    {
        BrisvaneAmbientSnapshot snapshot;
        QList<BrisvaneWeatherForecastPoint> forecast;
    };

    // The current conditions (the entry nearest `now`) and the hours from half an hour ago
    // on. `context` is today's sun and moon facts, when fetched. Fails only without entries.
    Result<Parsed, AmbientWeatherError> parsed(const std::optional<BrisvaneDayCelestialContext> &context,
                                               brisvane::Instant now = currentInstant(),
                                               const CivilCalendar &calendar = CivilCalendar::current()) const;
    // By the first word the lower-cased code holds: thunder; snow or sleet; rain or
    // drizzle; fog; cloud; otherwise clear.
    static BrisvaneAmbientSnapshot::Condition condition(QStringView symbol);
    // 06:00 to 18:59 on the calendar's clock is day.
    static bool clockIsDay(brisvane::Instant now = currentInstant(), const CivilCalendar &calendar = CivilCalendar::current());
};

// MET Norway's Sunrise document, one shape for the sun and the moon product.
struct MetCelestialResponse
{
    struct Properties
    {
        // An event whose time is null does not happen that day (polar day or night, a day
        // without moonrise); the rest of the answer still holds.
        struct HorizonEvent
        {
            std::optional<Instant> time;
        };
        struct MeridianEvent
        {
            Instant time{};
            std::optional<bool> visible;
        };
        std::optional<HorizonEvent> sunrise;
        std::optional<HorizonEvent> sunset;
        std::optional<HorizonEvent> moonrise;
        std::optional<HorizonEvent> moonset;
        std::optional<MeridianEvent> solarNoon;
        std::optional<MeridianEvent> solarMidnight;
        std::optional<MeridianEvent> highMoon;
        std::optional<MeridianEvent> lowMoon;
    };
    Properties properties;

    // One civil day's facts from its sun and moon answers; what an answer lacks, or a missing
    // answer, stays absent.
    static BrisvaneDayCelestialContext dayContext(const QString &dateKey, const std::optional<MetCelestialResponse> &sun,
                                                  const std::optional<MetCelestialResponse> &moon);
};

// The shared weather cache's envelope around one MET Norway document ("met"."raw").
template <typename Document>
struct BrisvaneSharedMETResponse
{
    struct MET
    {
        Document raw;
        std::optional<Instant> fetchedAt;
        std::optional<Instant> expiresAt;
        std::optional<Instant> revalidateAfter;
        bool stale = false;
        std::optional<QString> notice;
    };
    MET met;
};

using MetForecastAnswer = BrisvaneSharedMETResponse<MetForecastResponse>;
using MetCelestialAnswer = BrisvaneSharedMETResponse<MetCelestialResponse>;

// Strict readers: a missing or null required member, a value of the wrong kind, a date
// outside the forms of `parseMetDate` ("Invalid MET Norway timestamp: " and the text) or a
// list or text past the bounds above fails the whole answer. Unknown members are ignored.
Result<MetForecastAnswer, json::JsonError> decodeMetForecastAnswer(const QByteArray &body);
Result<MetCelestialAnswer, json::JsonError> decodeMetCelestialAnswer(const QByteArray &body);
// The bare documents, without the envelope.
Result<MetForecastResponse, json::JsonError> decodeMetForecast(const QByteArray &document);
Result<MetCelestialResponse, json::JsonError> decodeMetCelestial(const QByteArray &document);

} // namespace brisvane
