#pragma once

#include "core/BrisvaneProjection.h"

#include <QString>

namespace brisvane {

// The title under which story links show a projection event: a feast's primary title for
// the rune setting, otherwise its presentation title, without runic letters (and the blanks
// they leave at either end) when runes are off.
QString calendarLoreEventTitle(const BrisvaneEvent &event, bool showRunes);

// The same title under the name the desktop views use.
inline QString loreEventTitle(const BrisvaneEvent &event, bool showRunes) { return calendarLoreEventTitle(event, showRunes); }

} // namespace brisvane
