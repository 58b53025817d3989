#pragma once

#include "weather/AmbientWeatherSource.h"

#include <functional>

namespace brisvane {

class CalendarIdentityService;

// What a main window drives of its weather model, besides what the calendar views read.
class AmbientWeather : public AmbientWeatherSource
{
public:
    static constexpr double kDefaultRefreshDelay = 10800;

    // Keeps the account store (without owning it) for the shared weather credential.
    virtual void configureWeatherAccess(CalendarIdentityService &identity) = 0;
    // Asks for location where undecided, then refreshes; waits when weather is off.
    virtual void start() = 0;
    virtual void refreshIfAuthorized() = 0;
    // Seconds until the next automatic check.
    virtual double automaticRefreshDelay() const = 0;

    // Called whenever what the calendar views read has changed.
    void onChange(std::function<void()> handler) { m_onChange = std::move(handler); }

protected:
    void notifyChange() const
    {
        if (m_onChange)
            m_onChange();
    }

private:
    std::function<void()> m_onChange;
};

// Weather that is never fetched: no forecast, nothing to start, the default delay.
class UnfetchedWeather final : public AmbientWeather
{
public:
    QList<BrisvaneWeatherForecastPoint> forecast() const override { return m_none.forecast(); }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day, const CivilCalendar &calendar) const override
    {
        return m_none.representativeWeather(day, calendar);
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant day) const override
    {
        return m_none.celestialContext(day);
    }
    void ensureCelestialContexts(const QList<Instant> &) override {}
    void configureWeatherAccess(CalendarIdentityService &) override {}
    void start() override {}
    void refreshIfAuthorized() override {}
    double automaticRefreshDelay() const override { return kDefaultRefreshDelay; }

private:
    NoAmbientWeather m_none;
};

} // namespace brisvane
