#pragma once

#include "credentials/CalendarIdentityError.h"
#include "credentials/CalendarWeatherCredential.h"
#include "platform/keychain/SecretStore.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace brisvane {

// The account's shared weather credential on this device: one secret per account subject
// (service "BrisvaneCalendar.WeatherAccess", account "account:" and the subject), holding the
// whole document as JSON. Keeps no state of its own.
class CalendarWeatherKeychain
{
public:
    explicit CalendarWeatherKeychain(SecretStore &store)
        : m_store(store)
    {
    }

    static SecretAddress address(const QString &subject);

    // The stored document, or none when there is no item, it does not decode or fails
    // validation (such an item is left as it is). Never fails.
    QCoro::Task<std::optional<CalendarWeatherCredential>> load(QString subject);
    // settings for an unacceptable document (nothing is written), storage when the store
    // refuses the write.
    QCoro::Task<std::optional<CalendarIdentityError>> save(CalendarWeatherCredential document, QString subject);
    // A missing item counts as removed; storage when the store refuses.
    QCoro::Task<std::optional<CalendarIdentityError>> remove(QString subject);

private:
    SecretStore &m_store;
};

} // namespace brisvane
