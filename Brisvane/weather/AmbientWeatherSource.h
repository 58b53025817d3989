#pragma once

#include "core/CivilCalendar.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"

#include <QList>
#include <optional>

namespace brisvane {

// What the calendar views read of the weather model: the hourly forecast, the hour that
// stands for a day and the per-day sun and moon times.
class AmbientWeatherSource
{
public:
    virtual ~AmbientWeatherSource();

    virtual QList<BrisvaneWeatherForecastPoint> forecast() const = 0;
    // The forecast hour of the day (in `calendar`) nearest to its noon; none when the day
    // has none or local weather is off.
    virtual std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day,
                                                                              const CivilCalendar &calendar) const = 0;
    virtual std::optional<BrisvaneDayCelestialContext> celestialContext(Instant day) const = 0;
    // Returns at once; the sun and moon times still missing for these civil days are
    // fetched in the background when weather is on.
    virtual void ensureCelestialContexts(const QList<Instant> &days) = 0;
};

// Local weather that has nothing to say: no forecast, no hours, no sun and moon times.
class NoAmbientWeather final : public AmbientWeatherSource
{
public:
    QList<BrisvaneWeatherForecastPoint> forecast() const override;
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day, const CivilCalendar &calendar) const override;
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant day) const override;
    void ensureCelestialContexts(const QList<Instant> &days) override;
};

} // namespace brisvane
