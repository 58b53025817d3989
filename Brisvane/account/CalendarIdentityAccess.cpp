/*
 * Stores, loads and deletes one encoded session in the secret store. The three operations derive
 * the item's address from the same service value, so load() and remove() look where save() wrote.
 */
#include "account/CalendarIdentityAccess.h"

namespace brisvane {

SecretAddress CalendarIdentityAccess::address(const CalendarAccountService &service)
{
    // The issuer has no trailing slash, so the separator is added here: an issuer ending in /o
    // gives an account ending in /o/ plus the client id. Changing either part would leave sessions
    // already stored out of reach.
    return {QStringLiteral("com.fenwarden.brisvane.calendar.account"),
            service.issuer.toString(QUrl::FullyEncoded) + QLatin1Char('/') + service.clientID};
}

QCoro::Task<std::optional<CalendarOIDC::Session>> CalendarIdentityAccess::load()
{
    const auto stored = co_await m_store.read(address(m_service));
    if (!stored.ok())
        co_return std::nullopt;
    auto decoded = CalendarOIDC::Session::decode(*stored);
    if (!decoded.ok())
        co_return std::nullopt;
    co_return std::move(decoded).value();
}

QCoro::Task<std::optional<CalendarIdentityError>> CalendarIdentityAccess::save(CalendarOIDC::Session session)
{
    // Awaited into a local: GCC 12 leaks the frame of a task awaited inside a condition.
    const auto refused = co_await m_store.write(address(m_service), session.encoded());
    if (refused)
        co_return CalendarIdentityError::storage;
    co_return std::nullopt;
}

QCoro::Task<std::optional<CalendarIdentityError>> CalendarIdentityAccess::remove()
{
    // Held in a local before the test, for the same reason as in save().
    const auto refused = co_await m_store.remove(address(m_service));
    if (refused && *refused != SecretError::notFound)
        co_return CalendarIdentityError::storage;
    co_return std::nullopt;
}

} // namespace brisvane
