/*
 * Builds a window's weather model on services it owns and passes the model's changes on to its
 * listeners. make assembles the device's parts, the constructor lends them to the model as plain
 * pointers, and the destructor ends the model before them.
 */
#include "app/shell/LocalWeather.h"

#include "account/CalendarIdentityService.h"
#include "platform/keychain/QtKeychainSecretStore.h"
#include "platform/location/PositioningLocationProvider.h"
#include "weather/model/WeatherServiceFetches.h"

namespace brisvane {

LocalWeather::LocalWeather(UserDefaults &defaults, Parts parts)
    : m_parts(std::move(parts))
{
    m_model = std::make_unique<BrisvaneAmbientModel>(AmbientWeatherServices{
        .defaults = &defaults,
        .widgetStore = m_parts.widgetStore,
        .location = m_parts.location.get(),
        .fetches = m_parts.fetches.get(),
        .widgets = m_parts.widgets.get(),
        .secrets = m_parts.secrets.get(),
        .clock = m_parts.clock,
        .calendar = {},
    });
    // The model is also the connection's context, so the lambda's use of this ends with the model,
    // which the destructor destroys first.
    for (auto signal : {&BrisvaneAmbientModel::forecastChanged, &BrisvaneAmbientModel::celestialContextsChanged,
                        &BrisvaneAmbientModel::isEnabledChanged})
        QObject::connect(m_model.get(), signal, m_model.get(), [this] { notifyChange(); });
}

LocalWeather::~LocalWeather()
{
    // The model goes before the services it was built on.
    m_model.reset();
}

std::unique_ptr<AmbientWeather> LocalWeather::make(UserDefaults &defaults)
{
    // Both functions keep a reference to defaults, which therefore must outlive the location
    // provider.
    PositioningLocationProvider::Consent consent{
        .read = [&defaults] { return defaults.boolean(locationConsentKey); },
        .write = [&defaults](bool granted) { defaults.setBool(locationConsentKey, granted); },
    };
    Parts parts;
    parts.location = std::make_unique<PositioningLocationProvider>(std::move(consent));
    parts.fetches = std::make_unique<WeatherServiceFetches>();
    parts.widgets = std::make_unique<FileWidgetReloader>();
    parts.secrets = std::make_unique<QtKeychainSecretStore>();
    return std::make_unique<LocalWeather>(defaults, std::move(parts));
}

void LocalWeather::configureWeatherAccess(CalendarIdentityService &identity)
{
    WeatherAccountAccess *account = identity.weatherAccount();
    // The signed-out fallback is a member, so it lives until after the model is gone.
    m_model->configureWeatherAccess(account ? *account : m_account);
}

} // namespace brisvane
