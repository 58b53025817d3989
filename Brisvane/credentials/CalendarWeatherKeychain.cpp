/*
 * Stores, loads and removes the weather document in the secret store, one item per account. All
 * three operations find the item through address(), so they agree on its place. Validation runs on
 * both sides: save() checks before writing, and load() checks again what it reads back.
 */
#include "credentials/CalendarWeatherKeychain.h"

namespace brisvane {

// Changing either text makes items saved earlier unreachable.
SecretAddress CalendarWeatherKeychain::address(const QString &subject)
{
    return {QStringLiteral("BrisvaneCalendar.WeatherAccess"), QStringLiteral("account:") + subject};
}

// The subject is taken by value because the coroutine may resume after the caller's own string is
// gone.
QCoro::Task<std::optional<CalendarWeatherCredential>> CalendarWeatherKeychain::load(QString subject)
{
    const auto stored = co_await m_store.read(address(subject));
    if (!stored.ok())
        co_return std::nullopt;
    auto decoded = CalendarWeatherCredential::decode(*stored);
    // validate() returns an error, so a value here means the document is unacceptable.
    if (!decoded.ok() || decoded->validate())
        co_return std::nullopt;
    co_return std::move(decoded).value();
}

QCoro::Task<std::optional<CalendarIdentityError>> CalendarWeatherKeychain::save(CalendarWeatherCredential document,
                                                                                QString subject)
{
    if (const auto invalid = document.validate())
        co_return invalid;
    // Awaited into a local: GCC 12 leaks the frame of a task awaited inside a condition.
    const auto refused = co_await m_store.write(address(subject), document.encoded());
    // The store's own reason is dropped; callers see `storage` whatever it was.
    if (refused)
        co_return CalendarIdentityError::storage;
    co_return std::nullopt;
}

QCoro::Task<std::optional<CalendarIdentityError>> CalendarWeatherKeychain::remove(QString subject)
{
    const auto refused = co_await m_store.remove(address(subject));
    if (refused)
        co_return CalendarIdentityError::storage;
    co_return std::nullopt;
}

} // namespace brisvane
