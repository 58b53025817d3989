#pragma once

#include "stories/CalendarLoreTopic.h"

#include <QColor>

namespace brisvane {

// The colour laid under a story's pictures, by kind of topic; the catalogue plays no part.
QColor calendarLoreAccent(const CalendarLoreTopic &topic);

} // namespace brisvane
