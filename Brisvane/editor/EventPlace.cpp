/*
 * Converts between a stored event's location fields and the place the editor holds: read() lifts a
 * place out, and apply() writes the text back, keeping the point only while it belongs to that
 * text.
 */
#include "editor/EventPlace.h"

namespace brisvane {

namespace {

bool hasValidCoordinate(const EventPlace &place)
{
    return place.latitude >= -90 && place.latitude <= 90 && place.longitude >= -180 && place.longitude <= 180;
}

} // namespace

std::optional<EventPlace> EventPlace::read(const StoreEvent &event)
{
    if (!event.structuredLocation || !event.structuredLocation->geoLocation)
        return std::nullopt;
    const StructuredLocation &location = *event.structuredLocation;
    EventPlace place;
    // The plain location text wins over the structured title; apply() later compares the edited
    // text with this title.
    place.title = event.location ? *event.location : location.title.value_or(QString());
    place.latitude = location.geoLocation->latitude;
    place.longitude = location.geoLocation->longitude;
    place.radius = location.radius;
    return place;
}

void EventPlace::apply(const QString &text, const std::optional<EventPlace> &selected, StoreEvent &event)
{
    if (selected && selected->title == text && hasValidCoordinate(*selected)) {
        event.structuredLocation =
            StructuredLocation{text, GeoLocation{selected->latitude, selected->longitude}, selected->radius};
    } else if (event.location.value_or(QString()) != text) {
        event.structuredLocation.reset();
    }
    // Assigned last because the branch above compares the new text with the old one. Empty text is
    // stored as no location.
    event.location = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace brisvane
