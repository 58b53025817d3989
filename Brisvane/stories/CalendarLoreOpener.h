#pragma once

#include "stories/CalendarLoreTopic.h"

#include <QPointF>
#include <optional>

namespace brisvane {

// A hover over a story title: the pointer's position in the main window's root content
// while it moves over the title, none once it has left.
struct CalendarLoreHoverPhase
{
    std::optional<QPointF> activeAt;
    bool operator==(const CalendarLoreHoverPhase &) const = default;
};

// Where calendar views hand a story request up: the main window opens the story page or
// its hover preview.
class CalendarLoreOpener
{
public:
    virtual ~CalendarLoreOpener() = default;
    virtual void openLore(const CalendarLoreTopic &topic) = 0;
    virtual void hoverLore(const CalendarLoreTopic &topic, const CalendarLoreHoverPhase &phase) = 0;
};

} // namespace brisvane
