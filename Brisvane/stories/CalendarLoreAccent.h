#pragma once

#include "stories/CalendarLoreTopic.h"

#include <QColor>

namespace brisvane {

// The colour laid under a story's pictures, by kind of topic alone, whatever the catalogue holds.
QColor calendarLoreAccent(const CalendarLoreTopic &topic);

} // namespace brisvane
