#include "weather/model/WeatherAccountAccess.h"

namespace brisvane {

WeatherAccountAccess::~WeatherAccountAccess() = default;

void SignedOutWeatherAccount::configureWeatherAccess(AccountChanged accountChanged)
{
    if (accountChanged)
        accountChanged(std::nullopt);
}

QCoro::Task<bool> SignedOutWeatherAccount::refreshWeatherAccess() { co_return true; }

} // namespace brisvane
