#pragma once

#include "app/shell/AmbientWeather.h"
#include "platform/keychain/SecretStore.h"
#include "platform/location/LocationProvider.h"
#include "platform/widgets/WidgetReloader.h"
#include "weather/model/AmbientWeatherFetches.h"
#include "weather/model/BrisvaneAmbientModel.h"
#include "weather/model/WeatherAccountAccess.h"

#include <QObject>
#include <memory>

namespace brisvane {

// A main window's weather: the weather model on the window's defaults, with the position
// source, the weather service and the widget reloads it owns. A QObject so that the settings
// window finds the weather model behind it.
class LocalWeather final : public QObject, public AmbientWeather
{
    Q_OBJECT
    Q_PROPERTY(brisvane::BrisvaneAmbientModel *weatherModel READ weatherModel CONSTANT)

public:
    struct Parts
    {
        std::unique_ptr<LocationProvider> location;
        std::unique_ptr<AmbientWeatherFetches> fetches;
        std::unique_ptr<WidgetReloader> widgets;
        std::unique_ptr<SecretStore> secrets; // the account's weather credential; none keeps none
        UserDefaults *widgetStore = nullptr; // the application-group store when none
        std::function<Instant()> clock;
    };

    // Where the user's yes or no to location is kept.
    static inline const QString locationConsentKey = QStringLiteral("brisvane.location-consent.v1");

    LocalWeather(UserDefaults &defaults, Parts parts);
    ~LocalWeather() override;

    // The device's position source, the built-in weather service and the widget folder.
    static std::unique_ptr<AmbientWeather> make(UserDefaults &defaults);

    BrisvaneAmbientModel &model() const { return *m_model; }
    BrisvaneAmbientModel *weatherModel() const { return m_model.get(); }

    QList<BrisvaneWeatherForecastPoint> forecast() const override { return m_model->forecast(); }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day, const CivilCalendar &calendar) const override
    {
        return m_model->representativeWeather(day, calendar);
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant day) const override
    {
        return m_model->celestialContext(day);
    }
    void ensureCelestialContexts(const QList<Instant> &days) override { m_model->ensureCelestialContexts(days); }
    void configureWeatherAccess(CalendarIdentityService &identity) override;
    void start() override { m_model->start(); }
    void refreshIfAuthorized() override { m_model->refreshIfAuthorized(); }
    double automaticRefreshDelay() const override { return m_model->automaticRefreshDelay(); }

private:
    Parts m_parts;
    // For a window without an account store: nobody is signed in as far as it knows.
    SignedOutWeatherAccount m_account;
    std::unique_ptr<BrisvaneAmbientModel> m_model;
};

} // namespace brisvane
