#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace brisvane {

// What the weather model needs of the account store: who is signed in, word when that
// changes, and a way to fetch the account's shared weather access again.
class WeatherAccountAccess
{
public:
    using AccountChanged = std::function<void(const std::optional<QString> &subject)>;

    virtual ~WeatherAccountAccess();

    // The signed-in account's subject; none when nobody is signed in.
    virtual std::optional<QString> sessionSubject() const = 0;
    // Registers the model: `accountChanged` is called at once with the current subject, then
    // after every sign-in, sign-out and expiry.
    virtual void configureWeatherAccess(AccountChanged accountChanged) = 0;
    // Fetches the shared weather access again; false when that failed.
    virtual QCoro::Task<bool> refreshWeatherAccess() = 0;
};

// Nobody signed in, ever.
class SignedOutWeatherAccount final : public WeatherAccountAccess
{
public:
    std::optional<QString> sessionSubject() const override { return std::nullopt; }
    void configureWeatherAccess(AccountChanged accountChanged) override;
    QCoro::Task<bool> refreshWeatherAccess() override;
};

} // namespace brisvane
