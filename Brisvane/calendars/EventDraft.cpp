/*
 * Fills event drafts from stored events in two ways. changingTime makes a draft that still points
 * at the stored occurrence, after checking that it has not moved since the view showed it. reusing
 * copies the content of an earlier event into a new draft and cuts the link to its source. Both
 * read the store event without changing it.
 */
#include "calendars/EventDraft.h"

#include "editor/KnownTimeZone.h"

#include <algorithm>
#include <cmath>

namespace brisvane {
namespace {

// A missing link and an empty one both become empty text, so a draft does not tell them apart.
QString linkText(const std::optional<QUrl> &url)
{
    return url && !url->isEmpty() ? url->toString(QUrl::FullyEncoded) : QString();
}

// An alarm that fires relative to the start, as opposed to at a date or a place.
bool isRelative(const Alarm &alarm)
{
    return !alarm.absoluteDate && !alarm.structuredLocation && alarm.proximity == AlarmProximity::none;
}

} // namespace

QString EventDraft::storedLinkText(const StoreEvent &event) { return linkText(event.url); }

Result<EventDraft, CalendarSaveError> EventDraft::changingTime(const StoreEvent &event,
                                                               const std::optional<StoreCalendar> &calendar,
                                                               DateInterval expected, DateInterval newInterval)
{
    using Failed = Result<EventDraft, CalendarSaveError>;
    // The checks run in a fixed order, and the first that fails decides the error: an all-day
    // event reports readOnly even if its time has changed too.
    if (event.isAllDay || !calendar)
        return Failed::failure(CalendarSaveError::readOnly);
    // Exact: a start moved by a fraction of a second elsewhere is a different time.
    if (event.start != expected.start || event.end != expected.end)
        return Failed::failure(CalendarSaveError::eventChanged);
    const double length = (newInterval.end - newInterval.start).count();
    // Written as a negated comparison so that zero and negative lengths are refused together; the
    // finite test before it catches NaN and infinity.
    if (!std::isfinite(length) || !(length > 0))
        return Failed::failure(CalendarSaveError::invalidDates);

    EventDraft draft;
    draft.title = event.title.value_or(QStringLiteral("Untitled"));
    draft.startDate = newInterval.start;
    draft.endDate = newInterval.end;
    draft.isAllDay = false;
    draft.calendarIdentifier = calendar->calendarIdentifier;
    draft.sourceName = calendar->title;
    draft.location = event.location.value_or(QString());
    draft.notes = event.notes.value_or(QString());
    draft.url = linkText(event.url);
    draft.sourceEventID = event.eventIdentifier;
    // Takes the stored start, not the new one: together with the event id it names the occurrence
    // to change.
    draft.sourceOccurrenceStart = event.start;
    // The default edit keeps the stored repeat rules, alarms, zone and availability.
    draft.advancedMetadata = EventAdvancedMetadata::read(event);
    draft.selectedPlace = EventPlace::read(event);
    return draft;
}

EventDraft EventDraft::reusing(const StoreEvent &event, const QSet<QString> &writableCalendarIDs) const
{
    EventDraft draft = *this;
    draft.title = event.title.value_or(QString());
    // Only the length carries over, while the draft keeps its own start: an event from 14:00 to
    // 14:45 reused at 09:00 ends at 09:45. A length that is zero, negative or not finite becomes
    // one hour.
    double length = (event.end - event.start).count();
    if (!std::isfinite(length) || !(length > 0))
        length = 3600;
    draft.endDate = draft.startDate + Seconds(length);
    draft.location = event.location.value_or(QString());
    draft.selectedPlace = EventPlace::read(event);
    draft.notes = event.notes.value_or(QString());
    draft.url = linkText(event.url);
    // An event from a calendar outside the writable set leaves the draft's own calendar selected.
    if (writableCalendarIDs.contains(event.calendarIdentifier))
        draft.calendarIdentifier = event.calendarIdentifier;
    // With these cleared, the draft no longer names the earlier occurrence.
    draft.sourceEventID.reset();
    draft.sourceOccurrenceStart.reset();
    draft.sourceName.clear();
    draft.isReadOnly = false;
    draft.occurrenceScope.reset();

    // Dates and places belong to the earlier event; only alerts relative to the start carry
    // over to a new one.
    QList<Alarm> kept;
    std::copy_if(event.alarms.begin(), event.alarms.end(), std::back_inserter(kept), isRelative);

    EventAdvancedMetadata metadata;
    const std::optional<QTimeZone> zone = knownTimeZone(event.timeZone);
    for (const Alarm &alarm : kept)
        metadata.alerts.append(EventAdvancedMetadata::alarmSummary(alarm, zone));
    // The new draft keeps its own time zone; the earlier event's zone serves only to word the
    // alert summaries above.
    metadata.timeZoneIdentifier = advancedMetadata.timeZoneIdentifier;
    draft.advancedMetadata = metadata;

    AdvancedEventEdit edit;
    edit.repeatChoice = RepeatChoice::none;
    for (const Alarm &alarm : kept) {
        // An offset of -900 becomes 15 minutes before, 600 becomes 10 minutes after, and zero
        // counts as before.
        const auto timing = alarm.relativeOffset > 0 ? AlertTiming::after : AlertTiming::before;
        edit.alerts.append(AlertEdit(timing, std::abs(alarm.relativeOffset) / 60.0));
    }
    edit.alertChoice = kept.isEmpty() ? AlertChoice::none : AlertChoice::replace;
    draft.advancedEdit = edit;
    return draft;
}

} // namespace brisvane
