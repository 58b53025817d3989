/*
 * Supplies the empty operations for a device without an account: functions handed over are dropped
 * and synchronising finishes at once.
 */
#include "account/CalendarIdentityService.h"

namespace brisvane {

CalendarIdentityService::~CalendarIdentityService() = default;

void NoCalendarAccount::configure(Read, Apply) {}

void NoCalendarAccount::localSettingsChanged() {}

QCoro::Task<> NoCalendarAccount::synchronize() { co_return; }

} // namespace brisvane
