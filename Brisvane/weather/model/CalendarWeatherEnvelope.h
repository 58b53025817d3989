#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "core/StrictJson.h"
#include "weather/AmbientWeatherError.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/model/CalendarWeatherPrediction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brisvane {

// The alternative forecast service's answer: forecasts per place and source, the providers'
// query reports, Yr symbol points, a stale flag and notices. Times stay text (or, in the
// reports, milliseconds since 1970) until the prediction reads them.
struct CalendarWeatherEnvelope
{
    struct Rain
    {
        std::optional<QString> start;
        std::optional<QString> end;
        std::optional<double> amount;
        std::optional<double> likely;
    };
    struct Hour
    {
        QString time;
        double temperature = 0;
        double wind = 0;
        std::optional<double> cloudCover; // 0...1
        std::optional<double> rainMean;
        Rain rain;
    };
    struct Forecast
    {
        QString placeId;
        QString source; // "zazivizazir" or "yr"
        std::optional<QString> initializedAt;
        std::optional<QString> hourlyInitializedAt;
        QList<Hour> hourly;
        std::optional<QList<Hour>> comparisonPoints; // used in place of `hourly` when present
    };
    struct Report
    {
        QString provider;
        QString placeId;
        std::optional<double> queriedAt; // milliseconds since 1970
        std::optional<double> attemptedAt;
        std::optional<bool> reused;
    };
    struct Yr
    {
        struct Point
        {
            struct Condition
            {
                std::optional<QString> symbol;
                std::optional<double> thunderProbability;
            };
            QString time;
            std::optional<Condition> condition;
        };
        QString placeId;
        QList<Point> points;
    };

    QList<Forecast> forecasts;
    std::optional<QList<Report>> providerReports;
    std::optional<QList<Yr>> yr;
    std::optional<bool> stale;
    std::optional<QStringList> notices;

    // A missing or null required key, or any key of the wrong kind, fails the whole document.
    static Result<CalendarWeatherEnvelope, json::JsonError> decode(const QByteArray &body);

    // ISO 8601 with date, time to the second (a fraction allowed) and a zone; else none.
    static std::optional<Instant> date(const std::optional<QString> &text);

    // "current_%.3f_%.3f" of the position: how forecasts, reports and Yr entries name it.
    static QString placeKey(double latitude, double longitude);

    // The same prediction the MET Norway path gives, from the forecast for this position.
    // missingForecast when the envelope is stale, has no forecast for the place, names an
    // unknown source or has no hour after `now`.
    Result<CalendarWeatherPrediction, AmbientWeatherError>
    prediction(double latitude, double longitude, const std::optional<BrisvaneDayCelestialContext> &context,
               Instant now = currentInstant(), const CivilCalendar &calendar = CivilCalendar::current()) const;
};

} // namespace brisvane
