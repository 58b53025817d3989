/*
 * Gathers the invitations that still need a response and publishes them in order of start.
 * refreshInvitationsIfStale() compares the store's change count and today's midnight with the pair
 * kept from the last scan, so a changed store or a new day leads to a new one.
 * refreshInvitations() scans without asking and renews that pair.
 */
#include "calendars/BrisvaneModel.h"

#include "calendars/CalendarDisplayColor.h"
#include "calendars/EventSearch.h"

#include <algorithm>

namespace brisvane {

void BrisvaneModel::refreshInvitationsIfStale()
{
    const Instant today = calendar().startOfDay(m_environment.now());
    if (hasCalendarAccess() && m_invitationsScanned == std::pair(eventStore().changeCount(), today))
        return;
    refreshInvitations();
}

void BrisvaneModel::refreshInvitations()
{
    // Cleared first, so that the exit without access leaves no scan on record.
    m_invitationsScanned.reset();
    if (!hasCalendarAccess()) {
        setIncomingInvitations({});
        return;
    }
    // Fixed around today, whatever day is selected; hidden calendars count too.
    const CivilCalendar modelCalendar = calendar();
    const Instant today = modelCalendar.startOfDay(m_environment.now());
    // Recorded before the events are read: a change counted later differs from this pair and makes
    // the next check scan again.
    m_invitationsScanned = std::pair(eventStore().changeCount(), today);
    // On 15 March the window runs from 15 February to 15 March of the next year. An end that
    // cannot be computed falls back to today.
    const Instant windowStart = modelCalendar.addingMonths(today, -1).value_or(today);
    const Instant windowEnd = modelCalendar.addingYears(today, 1).value_or(today);

    QHash<QString, StoreCalendar> calendars;
    for (const StoreCalendar &c : eventCalendars())
        calendars.insert(c.calendarIdentifier, c);
    const QSet<QString> ids(calendars.keyBegin(), calendars.keyEnd());

    QList<CalendarInvitation> invitations;
    for (const StoreEvent &event : eventStore().events(windowStart, windowEnd, ids)) {
        // An event that began before the window but ends in it, or exactly at its start, is kept.
        if (event.end < windowStart || event.status == EventStatus::canceled || event.attendees.isEmpty())
            continue;
        if (!CalendarInvitation::needsResponse({event.attendees.begin(), event.attendees.end()}))
            continue;
        const StoreCalendar calendar = calendars.value(event.calendarIdentifier);
        QString organizer;
        // The name is taken whenever there is one, even if empty; otherwise the address stands in.
        // Without an organizer the text stays empty.
        if (event.organizer)
            organizer = event.organizer->name ? *event.organizer->name : event.organizer->url.toString(QUrl::FullyEncoded);
        invitations.append(CalendarInvitation{EventSearch::occurrenceID(event.eventIdentifier, event.start),
                                              event.title.value_or(QStringLiteral("Untitled")), event.start, organizer,
                                              calendar.title, calendarDisplayColor(calendar)});
    }
    // Invitations with the same start keep the order in which the store gave them.
    std::stable_sort(invitations.begin(), invitations.end(),
                     [](const CalendarInvitation &a, const CalendarInvitation &b) { return a.start < b.start; });
    setIncomingInvitations(std::move(invitations));
}

} // namespace brisvane
