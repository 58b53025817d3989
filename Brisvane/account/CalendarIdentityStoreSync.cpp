#include "account/CalendarIdentityStore.h"

namespace brisvane {

void CalendarIdentityStore::localSettingsChanged() {}

void CalendarIdentityStore::scheduleSynchronization() {}

QCoro::Task<> CalendarIdentityStore::synchronize() { co_return; }

QCoro::Task<CalendarIdentityStore::Outcome<CalendarAccountSettings>>
CalendarIdentityStore::accountSettings(std::optional<CalendarIdentityClient::Values>, std::optional<qint64>)
{
    co_return Outcome<CalendarAccountSettings>::failure(CalendarAccountFailure::of(CalendarIdentityError::signedOut));
}

QCoro::Task<> CalendarIdentityStore::refreshPersonalFeeds() { co_return; }

} // namespace brisvane
