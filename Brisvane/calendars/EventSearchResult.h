#pragma once

#include "core/Instant.h"

#include <QString>

namespace brisvane {

// One found occurrence of an event, as search and title suggestions give it.
struct EventSearchResult
{
    QString eventID; // the store's event identifier
    QString title; // "Untitled" when the event has none
    Instant start; // of this occurrence
    Instant end;
    bool allDay = false;
    QString calendarID;
    QString calendarName;
    bool isEditable = false;
    QString location; // empty when none
    QString notes; // empty when none
    QString url; // the link's text, empty when none
    // The calendar's colour, 0 to 1, without alpha.
    double red = 0;
    double green = 0;
    double blue = 0;

    // The occurrence id of `eventID` and `start`.
    QString id() const;

    bool operator==(const EventSearchResult &) const = default;
};

} // namespace brisvane
