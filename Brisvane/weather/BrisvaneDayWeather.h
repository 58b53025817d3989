#pragma once

#include "weather/BrisvaneAmbientSnapshot.h"

#include <QLocale>
#include <QString>

namespace brisvane {

// The weather of one civil day, made from its forecast hours (or today's snapshot).
struct BrisvaneDayWeather
{
    BrisvaneAmbientSnapshot::Condition condition = BrisvaneAmbientSnapshot::Condition::clear;
    double lowTemperature = 0; // °C
    double highTemperature = 0; // °C
    double precipitation = 0; // mm over the whole day when known, otherwise 0
    double windSpeed = 0; // m/s, the day's highest
    bool isStale = false;
    bool precipitationComplete = true;

    // "1.5 mm" in the locale's digits, or "Rain coverage incomplete".
    QString precipitationSummary(const QLocale &locale = QLocale()) const;

    bool operator==(const BrisvaneDayWeather &) const = default;
};

} // namespace brisvane
