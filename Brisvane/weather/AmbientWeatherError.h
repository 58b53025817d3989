#pragma once

#include <QString>

namespace brisvane {

// What a weather request or forecast reading can fail with; `message()` is the fixed text
// the weather model shows.
struct AmbientWeatherError
{
    enum class Kind { httpStatus, invalidURL, badResponse, missingForecast };

    Kind kind = Kind::badResponse;
    int statusCode = 0; // httpStatus only; 0 for an answer that is not HTTP

    static AmbientWeatherError httpStatus(int code) { return {Kind::httpStatus, code}; }
    static AmbientWeatherError invalidURL() { return {Kind::invalidURL, 0}; }
    static AmbientWeatherError badResponse() { return {Kind::badResponse, 0}; }
    static AmbientWeatherError missingForecast() { return {Kind::missingForecast, 0}; }

    QString message() const;

    bool operator==(const AmbientWeatherError &) const = default;
};

} // namespace brisvane
