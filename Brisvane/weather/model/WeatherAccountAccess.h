#pragma once

#include "credentials/CalendarIdentityError.h"
#include "credentials/CalendarWeatherCredential.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace brisvane {

// Why the account's weather access could not be applied or changed.
struct WeatherAccessFailure
{
    enum class Kind { identity, cancelled, other };

    Kind kind = Kind::other;
    CalendarIdentityError identity; // for `identity`

    static WeatherAccessFailure of(CalendarIdentityError error) { return {Kind::identity, error}; }
    static WeatherAccessFailure cancellation() { return {Kind::cancelled, {}}; }
    static WeatherAccessFailure otherFailure() { return {Kind::other, {}}; }
    bool operator==(const WeatherAccessFailure &) const = default;
};

// What the weather model needs of the account store: who is signed in, word when that
// changes, delivery of the account's shared weather credential, and ways to fetch or change
// that access.
class WeatherAccountAccess
{
public:
    using AccountChanged = std::function<void(const std::optional<QString> &subject)>;
    // Keeps a delivered credential for its account; a failure reaches the store's caller.
    using ApplyCredential =
        std::function<QCoro::Task<std::optional<WeatherAccessFailure>>(CalendarWeatherCredential credential, QString subject)>;

    virtual ~WeatherAccountAccess();

    // The signed-in account's subject; none when nobody is signed in.
    virtual std::optional<QString> sessionSubject() const = 0;
    // Registers the model: `accountChanged` is called at once with the current subject, then
    // after every sign-in, sign-out and expiry.
    virtual void configureWeatherAccess(ApplyCredential apply, AccountChanged accountChanged) = 0;
    // Fetches the shared weather access again (delivered through `apply`); false when that failed.
    virtual QCoro::Task<bool> refreshWeatherAccess() = 0;
    // Replaces the shared access, or removes it for none (the result delivered through `apply`).
    virtual QCoro::Task<std::optional<WeatherAccessFailure>> setWeatherAccess(std::optional<CalendarWeatherAccess> access) = 0;
};

// Nobody signed in, ever.
class SignedOutWeatherAccount final : public WeatherAccountAccess
{
public:
    std::optional<QString> sessionSubject() const override { return std::nullopt; }
    void configureWeatherAccess(ApplyCredential apply, AccountChanged accountChanged) override;
    QCoro::Task<bool> refreshWeatherAccess() override;
    QCoro::Task<std::optional<WeatherAccessFailure>> setWeatherAccess(std::optional<CalendarWeatherAccess> access) override;
};

} // namespace brisvane
