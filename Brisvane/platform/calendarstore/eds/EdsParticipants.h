#pragma once

#include "platform/calendarstore/StoreEvent.h"

#include <libical/ical.h>

// An event's organizer and attendees as its ORGANIZER and ATTENDEE properties. A person who
// stays (by address) keeps the parameters we have no field for (ROLE, CUTYPE, RSVP, …).
namespace brisvane::edsparticipants {

std::optional<Participant> readOrganizer(icalcomponent *event);
QList<Participant> readAttendees(icalcomponent *event);

void write(icalcomponent *event, const std::optional<Participant> &organizer, const QList<Participant> &attendees);

} // namespace brisvane::edsparticipants
