/*
 * Reads, checks and changes events through the backend, leaving the work on series to other
 * classes. Reads stop at the access check and otherwise go to an OccurrenceQuery made for that
 * call, so they share no state beyond the backend and the floating zone. A save runs access and
 * calendar checks, then event validation, then a plan, a commit and a read back of what was
 * stored. A removal plans and commits in the same order but returns no event. Nothing is written
 * before the plan succeeds, so a refused change leaves the store as it was.
 */
#include "platform/calendarstore/BackendCalendarStore.h"

#include "core/ZoneIdentifiers.h"
#include "platform/calendarstore/ArithmeticRule.h"
#include "platform/calendarstore/OccurrenceQuery.h"
#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/SeriesEditing.h"
#include "platform/calendarstore/WallClock.h"

// The event half of the store's rules.
namespace brisvane {
namespace {

using Code = CalendarStoreErrorCode;

// T appears only in the return type, so the compiler can't deduce it and each call names it, as in
// fail<Done>(Code::eventNotFound).
template <typename T>
Result<T, CalendarStoreError> fail(Code code)
{
    return Result<T, CalendarStoreError>::failure({code});
}

} // namespace

std::vector<StoreEvent> BackendCalendarStore::events(Instant start, Instant end, const OptionalIds &calendarIds) const
{
    // Missing access gives the same empty list as a window without events; a caller that must tell
    // them apart asks authorizationStatus.
    if (!hasFullAccess(EntityType::event))
        return {};
    return OccurrenceQuery(backend(), userAddresses(), m_floatingZone).collect(start, end, calendarIds);
}

std::optional<StoreEvent> BackendCalendarStore::eventWithIdentifier(const QString &identifier) const
{
    if (!hasFullAccess(EntityType::event))
        return std::nullopt;
    const RecordPtr record = backend().eventRecord(identifier);
    // A detached occurrence has a record of its own but is reached through its series, so its
    // record's identifier answers as if unknown.
    if (!record || record->isDetached())
        return std::nullopt;
    return OccurrenceQuery(backend(), userAddresses(), m_floatingZone).event(*record);
}

std::optional<StoreEvent> BackendCalendarStore::refreshed(const StoreEvent &event) const
{
    if (!hasFullAccess(EntityType::event) || event.eventIdentifier.isEmpty())
        return std::nullopt;
    OccurrenceQuery query(backend(), userAddresses(), m_floatingZone);
    // Without an occurrence date there is no single occurrence to look for, so the stored event
    // itself is the answer.
    if (!event.occurrenceDate)
        return eventWithIdentifier(event.eventIdentifier);
    // The lookup uses the occurrence date and not the start, so an event whose start was edited
    // but not saved still finds its stored state.
    return query.occurrence(event.eventIdentifier, *event.occurrenceDate, event.recurrenceWall);
}

std::optional<CalendarStoreError> BackendCalendarStore::checkEvent(const StoreEvent &e) const
{
    // Dates are checked first because the wall clock conversion further down works on e.start.
    if (!wallclock::isStorable(e.start) || !wallclock::isStorable(e.end))
        return CalendarStoreError{Code::invalidDate};
    for (const auto &a : e.alarms)
        if (a.absoluteDate && !wallclock::isStorable(*a.absoluteDate))
            return CalendarStoreError{Code::invalidDate};
    for (const auto &r : e.recurrenceRules)
        if (r.recurrenceEnd && r.recurrenceEnd->endDate && !wallclock::isStorable(*r.recurrenceEnd->endDate))
            return CalendarStoreError{Code::invalidDate};
    // Only an end before the start is refused: 10:00 to 10:00 passes, 10:00 to 09:59 does not.
    if (e.end < e.start)
        return CalendarStoreError{Code::datesInverted};
    if (e.timeZone && !wallclock::isKnownZone(*e.timeZone))
        return CalendarStoreError{Code::invalidTimeZone};
    const double startWall = wallclock::clock(e.timeZone, m_floatingZone).fromInstant(e.start);
    for (const auto &r : e.recurrenceRules) {
        if (!recurrence::isValid(r))
            return CalendarStoreError{Code::invalidRecurrenceRule};
        // A rule whose days never come (a second day of a one-day set, 31 February) repeats
        // nothing, and every walk over it would search to the end of the calendar.
        RecurrenceRule open = r;
        // The end is dropped so that the rule is judged by its days alone; an end date that leaves
        // no room for a repeat is no reason to refuse it here.
        open.recurrenceEnd.reset();
        const auto days = ArithmeticRule::make(open, startWall, std::nullopt);
        if (!days || !days->producesInstances())
            return CalendarStoreError{Code::invalidRecurrenceRule};
    }
    return std::nullopt;
}

Result<StoreEvent, CalendarStoreError> BackendCalendarStore::saveEvent(const StoreEvent &event, Span span)
{
    if (!canWrite(EntityType::event))
        return fail<StoreEvent>(Code::accessDenied);
    if (const auto error = checkWritableCalendar(event.calendarIdentifier, EntityType::event))
        return Result<StoreEvent, CalendarStoreError>::failure(*error);
    // Moving an event takes it out of one calendar and into another, so both must be writable. For
    // an event stored in A and saved with B, the check above covers B and this one covers A. An
    // identifier with no record passes here and is refused as eventNotFound in saveEventUnchecked.
    if (!event.eventIdentifier.isEmpty()) {
        const RecordPtr stored = backend().eventRecord(event.eventIdentifier);
        if (stored && stored->calendarId != event.calendarIdentifier)
            if (const auto error = checkWritableCalendar(stored->calendarId, EntityType::event))
                return Result<StoreEvent, CalendarStoreError>::failure(*error);
    }
    return saveEventUnchecked(event, span);
}

Result<StoreEvent, CalendarStoreError> BackendCalendarStore::saveEventUnchecked(const StoreEvent &given, Span span)
{
    if (const auto error = checkEvent(given))
        return Result<StoreEvent, CalendarStoreError>::failure(*error);
    // An alias of the zone database is kept as the zone it names.
    StoreEvent event = given;
    // Runs after checkEvent, which has already refused unknown zones. A name with no canonical
    // form is kept as given.
    if (event.timeZone)
        event.timeZone = QString::fromUtf8(zoneids::canonical(*event.timeZone).value_or(event.timeZone->toUtf8()));
    series::Plan plan;
    if (event.eventIdentifier.isEmpty()) {
        plan = series::planNew(event, m_floatingZone);
    } else {
        // The plan needs the series' master record together with its detached occurrences, so an
        // identifier that leads to no record or to a detached one can't be planned.
        const RecordPtr master = backend().eventRecord(event.eventIdentifier);
        if (!master || master->isDetached())
            return fail<StoreEvent>(Code::eventNotFound);
        auto planned = series::planSave(event, span, {master, backend().detachedOccurrences(master->id), m_floatingZone});
        if (!planned.ok())
            return Result<StoreEvent, CalendarStoreError>::failure(planned.error());
        plan = std::move(planned).value();
    }
    const auto done = commit(plan.batch);
    if (!done.ok())
        return Result<StoreEvent, CalendarStoreError>::failure(done.error());
    return readBack(plan, event);
}

// Returns the occurrence the plan names, as the store now holds it. If the query finds none, the
// caller's values come back with the plan's identifier, so a newly created event still gets one.
Result<StoreEvent, CalendarStoreError> BackendCalendarStore::readBack(const series::Plan &plan, const StoreEvent &fallback) const
{
    OccurrenceQuery query(backend(), userAddresses(), m_floatingZone);
    if (auto read = query.occurrence(plan.eventIdentifier, plan.occurrenceDate, plan.recurrenceWall))
        return *read;
    StoreEvent e = fallback;
    e.eventIdentifier = plan.eventIdentifier;
    return e;
}

Result<Done, CalendarStoreError> BackendCalendarStore::removeEvent(const StoreEvent &event, Span span)
{
    if (!canWrite(EntityType::event))
        return fail<Done>(Code::accessDenied);
    const RecordPtr master = event.eventIdentifier.isEmpty() ? nullptr : backend().eventRecord(event.eventIdentifier);
    if (!master || master->isDetached())
        return fail<Done>(Code::eventNotFound);
    // Judged by the calendar in the stored record, since the caller's copy may carry a calendar
    // that was changed and not saved.
    if (const auto error = checkWritableCalendar(master->calendarId, EntityType::event))
        return Result<Done, CalendarStoreError>::failure(*error);
    auto batch = series::planRemove(event, span, {master, backend().detachedOccurrences(master->id), m_floatingZone});
    if (!batch.ok())
        return Result<Done, CalendarStoreError>::failure(batch.error());
    return commit(batch.value());
}

} // namespace brisvane
