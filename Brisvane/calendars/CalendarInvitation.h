#pragma once

#include "core/Instant.h"
#include "platform/calendarstore/StoreEvent.h"

#include <QColor>
#include <QString>
#include <vector>

namespace brisvane {

// One invitation that waits for the current user's answer.
struct CalendarInvitation
{
    QString id; // occurrence id
    QString title;
    Instant start;
    QString organizer;
    QString calendarTitle;
    QColor color;

    // Whether the current user is among the attendees with a pending answer.
    static bool needsResponse(const std::vector<Participant> &attendees);

    bool operator==(const CalendarInvitation &) const = default;
};

} // namespace brisvane
