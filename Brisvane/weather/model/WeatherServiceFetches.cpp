/*
 * Narrows the weather client's answers to the model's interface: a failed forecast keeps only its
 * message text, a failed celestial request becomes no value.
 */
#include "weather/model/WeatherServiceFetches.h"

namespace brisvane {

QCoro::Task<Result<CalendarWeatherPrediction, QString>>
WeatherServiceFetches::fetchPrediction(double latitude, double longitude, std::optional<BrisvaneDayCelestialContext> today,
                                       std::stop_token stop)
{
    // The coroutine reaches the client through this object, which must therefore outlive the wait.
    auto result = co_await m_client.fetchPrediction(latitude, longitude, std::move(today), stop);
    // The failure's kind is dropped, so a cancellation also arrives as a failure.
    if (!result.ok())
        co_return Result<CalendarWeatherPrediction, QString>::failure(result.error().message());
    co_return std::move(result).value();
}

QCoro::Task<std::optional<MetCelestialResponse>> WeatherServiceFetches::fetchCelestial(QString kind, Instant day, double latitude,
                                                                                       double longitude, std::stop_token stop)
{
    auto result = co_await m_client.fetchCelestial(std::move(kind), day, latitude, longitude, stop);
    if (!result.ok())
        co_return std::nullopt;
    co_return std::move(result).value();
}

} // namespace brisvane
