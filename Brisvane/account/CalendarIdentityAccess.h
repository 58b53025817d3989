#pragma once

#include "account/CalendarAccountService.h"
#include "account/CalendarOIDC.h"
#include "credentials/CalendarIdentityError.h"
#include "platform/keychain/SecretStore.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace brisvane {

// The signed-in session on this device: one secret (service
// "com.fenwarden.brisvane.calendar.account", account the issuer, "/" and the client id), holding
// the session as JSON. Another issuer or client id therefore never sees this one. Keeps no
// state of its own.
class CalendarIdentityAccess
{
public:
    CalendarIdentityAccess(SecretStore &store, CalendarAccountService service)
        : m_store(store)
        , m_service(std::move(service))
    {
    }

    static SecretAddress address(const CalendarAccountService &service);

    // The stored session, or none when there is no item or it cannot be read or decoded (such
    // an item is left for the next save to replace). Never fails.
    QCoro::Task<std::optional<CalendarOIDC::Session>> load();
    // storage when the store refuses the write.
    QCoro::Task<std::optional<CalendarIdentityError>> save(CalendarOIDC::Session session);
    // A missing item counts as removed; storage when the store refuses.
    QCoro::Task<std::optional<CalendarIdentityError>> remove();

private:
    SecretStore &m_store;
    CalendarAccountService m_service;
};

} // namespace brisvane
