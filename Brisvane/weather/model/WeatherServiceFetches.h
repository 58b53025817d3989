#pragma once

#include "weather/model/AmbientWeatherFetches.h"
#include "weather/model/WeatherServiceClient.h"

namespace brisvane {

// The weather model's requests through the shared weather cache's client.
class WeatherServiceFetches final : public AmbientWeatherFetches
{
public:
    // `clock`, when given, is the model's: it decides which forecast hours are past.
    explicit WeatherServiceFetches(std::function<Instant()> clock = {})
    {
        if (clock)
            m_client.setClock(std::move(clock));
    }

    WeatherServiceClient &client() { return m_client; }

    QCoro::Task<Result<CalendarWeatherPrediction, QString>> fetchPrediction(double latitude, double longitude,
                                                                            std::optional<BrisvaneDayCelestialContext> today,
                                                                            std::stop_token stop) override;
    QCoro::Task<std::optional<MetCelestialResponse>> fetchCelestial(QString kind, Instant day, double latitude, double longitude,
                                                                    std::stop_token stop) override;

private:
    WeatherServiceClient m_client;
};

} // namespace brisvane
