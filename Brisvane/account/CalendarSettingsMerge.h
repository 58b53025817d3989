#pragma once

#include "account/CalendarAccountJSON.h"

#include <QString>

namespace brisvane {

// Writes `incoming` over `existing` so that what other clients stored survives: objects merge
// key by key (keys only `existing` has stay), array elements are paired by their "id" and
// merged (the incoming list decides which elements remain and their order), any other pair
// takes `incoming`.
CalendarAccountJSON deepMerge(const CalendarAccountJSON &existing, const CalendarAccountJSON &incoming);

// The three-way merge of the settings journal. `local` is the device's value, `base` what the
// device and account last agreed on, `remote` the account's value now and `previous` the
// account's value at the last synchronisation; the last three may be missing (null pointer).
// `field` is the key the values sit under: "customEras" and "customPresets" merge element by
// element, every other list is taken whole.
CalendarAccountJSON threeWayMerge(const CalendarAccountJSON &local, const CalendarAccountJSON *base,
                                  const CalendarAccountJSON *remote, const CalendarAccountJSON *previous,
                                  const QString &field = QString());

} // namespace brisvane
