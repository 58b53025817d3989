/*
 * Stands in for an account store with nobody signed in: registering reports an empty subject once
 * and drops the credential callback.
 */
#include "weather/model/WeatherAccountAccess.h"

namespace brisvane {

WeatherAccountAccess::~WeatherAccountAccess() = default;

void SignedOutWeatherAccount::configureWeatherAccess(ApplyCredential, AccountChanged accountChanged)
{
    if (accountChanged)
        accountChanged(std::nullopt);
}

QCoro::Task<bool> SignedOutWeatherAccount::refreshWeatherAccess() { co_return true; }

// Setting and removing an access fail alike.
QCoro::Task<std::optional<WeatherAccessFailure>> SignedOutWeatherAccount::setWeatherAccess(std::optional<CalendarWeatherAccess>)
{
    co_return WeatherAccessFailure::of(CalendarIdentityError::signedOut);
}

} // namespace brisvane
