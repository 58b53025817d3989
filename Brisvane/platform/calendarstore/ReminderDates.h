#pragma once

#include "platform/calendarstore/StoreReminder.h"

#include <QTimeZone>

namespace brisvane::reminderdates {

// Whether the components name a real Gregorian date (and time, and a known zone).
bool isValid(const DateComponents &components);
// The instant of the components: a date alone is its midnight; the zone is theirs, else the
// floating zone.
std::optional<Instant> instant(const DateComponents &components, const QTimeZone &floatingZone);

} // namespace brisvane::reminderdates
