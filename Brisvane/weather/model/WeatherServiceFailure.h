#pragma once

#include "weather/AmbientWeatherError.h"

#include <QString>

namespace brisvane {

// Why a weather request gave nothing: a weather error with its fixed text, a transport
// failure or an answer that did not decode (each with its own description), or a
// cancellation, which callers show nothing for.
struct WeatherServiceFailure
{
    enum class Kind { weather, transport, decoding, cancelled };

    Kind kind = Kind::weather;
    AmbientWeatherError weather;
    QString description;

    static WeatherServiceFailure of(AmbientWeatherError error) { return {Kind::weather, error, {}}; }
    static WeatherServiceFailure transportFailure(QString why) { return {Kind::transport, {}, std::move(why)}; }
    static WeatherServiceFailure decodingFailure(QString why) { return {Kind::decoding, {}, std::move(why)}; }
    static WeatherServiceFailure cancellation() { return {Kind::cancelled, {}, {}}; }

    QString message() const { return kind == Kind::weather ? weather.message() : description; }
    bool operator==(const WeatherServiceFailure &) const = default;
};

} // namespace brisvane
