#pragma once

#include "platform/calendarstore/StoreEvent.h"

#include <QString>
#include <optional>

namespace brisvane {

// A geo-located place of an event, beside its location text.
struct EventPlace
{
    QString title;
    double latitude = 0; // degrees
    double longitude = 0; // degrees
    double radius = 0; // metres

    // The event's place when its structured location has coordinates.
    static std::optional<EventPlace> read(const StoreEvent &event);
    // Writes the typed location text, and the selected place's point only while the text is
    // still the place's title; a changed text drops the stored point.
    static void apply(const QString &text, const std::optional<EventPlace> &selected, StoreEvent &event);

    bool operator==(const EventPlace &) const = default;
};

} // namespace brisvane
