/*
 * Stops at the first attendee who is both the current user and pending; an empty list gives false.
 */
#include "calendars/CalendarInvitation.h"

#include <algorithm>

namespace brisvane {

bool CalendarInvitation::needsResponse(const std::vector<Participant> &attendees)
{
    return std::any_of(attendees.begin(), attendees.end(),
                       [](const Participant &p) { return p.isCurrentUser && p.participantStatus == ParticipantStatus::pending; });
}

} // namespace brisvane
