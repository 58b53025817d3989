// Drafts and event writes of the calendar model.

#include "calendars/BrisvaneModel.h"

#include "core/CivilDays.h"
#include "editor/KnownTimeZone.h"
#include "editor/PreparedEventEdit.h"

namespace brisvane {
namespace {

template <typename T>
Result<T, WriteError> refused(CalendarSaveError error)
{
    return Result<T, WriteError>::failure(WriteError{error});
}

template <typename T>
Result<T, WriteError> storeFailed(const CalendarStoreError &error)
{
    return Result<T, WriteError>::failure(WriteError{error});
}

// Qt holds a zone's id as bytes, while the drafts and events here carry it as a string.
QString zoneIdentifier(const CivilCalendar &calendar) { return QString::fromUtf8(calendar.timeZone().id()); }

} // namespace

std::optional<StoreEvent> BrisvaneModel::existingEvent(const QString &identifier, std::optional<Instant> occurrenceStart) const
{
    // The identifier alone does not say which occurrence of a repeating event is meant; callers
    // that need a certain one pass its start.
    if (!occurrenceStart)
        return eventStore().eventWithIdentifier(identifier);
    // Every calendar, hidden and read-only ones too; only the exact start names the occurrence.
    const Instant start = *occurrenceStart;
    // The store is asked for a narrow span and the exact match is made here. For a start of
    // 9:00:00 the span is 8:59:59 to 9:00:01, and an event at 9:00:01 or with another identifier
    // is passed over.
    for (StoreEvent &event : eventStore().events(start - Seconds(1), start + Seconds(1)))
        if (event.eventIdentifier == identifier && event.start == start)
            return std::move(event);
    return std::nullopt;
}

// Fills in the repeat and zone defaults. It reads startDate and advancedMetadata, so both
// makeDraft overloads call it after setting the start and any metadata.
void BrisvaneModel::initializeAdvancedDraft(EventDraft &draft) const
{
    const CivilCalendar model = calendar();
    const std::optional<QTimeZone> eventZone = knownTimeZone(draft.advancedMetadata.timeZoneIdentifier);
    const CivilCalendar zoned(eventZone.value_or(model.timeZone()), model.locale());
    // The weekday is that of the event's own zone, or the model's if that zone is unknown: a start
    // on Monday at 23:30 UTC gives Tuesday for an event in Asia/Tokyo.
    draft.advancedEdit.repeatWeekdays = {zoned.weekday(draft.startDate)};
    // Repeating is proposed to end a year after the start; if that date cannot be made, the start
    // itself is used.
    draft.advancedEdit.repeatEndDate = zoned.addingYears(draft.startDate, 1).value_or(draft.startDate);
    draft.advancedEdit.timeZoneIdentifier = draft.advancedMetadata.timeZoneIdentifier.value_or(zoneIdentifier(model));
}

EventDraft BrisvaneModel::makeDraft(Instant projectionDay) const
{
    const CivilCalendar cal = calendar();
    const Instant civil = CivilDays::civilDay(projectionDay, cal);
    // New events begin at 9:00 on the chosen date in the model's calendar, or at the civil day's
    // instant when 9:00 cannot be made.
    const Instant start = cal.instant(cal.date(civil), 9, 0, 0).value_or(civil);

    QString calendarIdentifier;
    if (const auto preferred = eventStore().defaultCalendarForNewEvents()) {
        calendarIdentifier = preferred->calendarIdentifier;
    } else {
        // Without a default calendar the first writable one is taken. If there is none the
        // identifier stays empty, and save refuses a draft whose calendar is not among the
        // writable ones.
        const auto writable = writableCalendars();
        if (!writable.empty())
            calendarIdentifier = writable.front().calendarIdentifier;
    }

    EventDraft draft;
    draft.startDate = start;
    // An hour is elapsed time, also across a clock change.
    draft.endDate = start + Seconds(3600);
    draft.calendarIdentifier = calendarIdentifier;
    initializeAdvancedDraft(draft);
    return draft;
}

EventDraft BrisvaneModel::makeDraft(const CalendarEvent &event) const
{
    EventDraft draft;
    draft.title = event.title;
    draft.startDate = event.start;
    draft.endDate = event.end;
    draft.isAllDay = event.allDay;
    draft.calendarIdentifier = event.calendarIdentifier;
    draft.location = event.location;
    draft.notes = event.notes;
    draft.url = event.url;
    draft.sourceName = event.sourceName;
    draft.sourceEventID = event.id;
    // Kept apart from startDate, which the user may edit: save and remove find the stored
    // occurrence by this original start.
    draft.sourceOccurrenceStart = event.start;
    draft.isReadOnly = !event.isEditable;
    draft.advancedMetadata = event.advancedMetadata;
    if (hasCalendarAccess()) {
        // The stored event's metadata replaces what the shown event carried, and only the stored
        // one yields a place. Without access or a match, the draft keeps the event's own metadata.
        if (const auto stored = existingEvent(event.id, event.start)) {
            draft.advancedMetadata = EventAdvancedMetadata::read(*stored);
            draft.selectedPlace = EventPlace::read(*stored);
        }
    }
    initializeAdvancedDraft(draft);
    return draft;
}

// Writes nothing: it checks that the event may be changed and returns a draft with the new times,
// or the reason for refusing.
Result<EventDraft, WriteError> BrisvaneModel::prepareTimeChange(const CalendarEvent &event, DateInterval newInterval) const
{
    if (!hasCalendarAccess())
        return refused<EventDraft>(CalendarSaveError::notAuthorized);
    if (!event.isEditable)
        return refused<EventDraft>(CalendarSaveError::missingEvent);
    const auto stored = existingEvent(event.id, event.start);
    if (!stored)
        return refused<EventDraft>(CalendarSaveError::missingEvent);
    // The right to write is asked of the store again, as the shown event's isEditable may be out
    // of date.
    const auto storedCalendar = eventStore().calendarWithIdentifier(stored->calendarIdentifier);
    if (!storedCalendar || !storedCalendar->allowsContentModifications)
        return refused<EventDraft>(CalendarSaveError::readOnly);
    auto draft = EventDraft::changingTime(*stored, storedCalendar, {event.start, event.end}, newInterval);
    if (!draft)
        return refused<EventDraft>(draft.error());
    return std::move(draft).value();
}

Result<Done, WriteError> BrisvaneModel::save(const EventDraft &draft)
{
    if (!hasCalendarAccess())
        return refused<Done>(CalendarSaveError::notAuthorized);
    if (draft.isReadOnly)
        return refused<Done>(CalendarSaveError::readOnly);
    // The calendar the event is to end up in. It may differ from the one that holds the event now,
    // which is checked separately below.
    std::optional<StoreCalendar> target;
    for (auto &candidate : writableCalendars())
        if (candidate.calendarIdentifier == draft.calendarIdentifier) {
            target = std::move(candidate);
            break;
        }
    if (!target)
        return refused<Done>(CalendarSaveError::noWritableCalendar);

    StoreEvent event;
    if (draft.sourceEventID) {
        auto stored = existingEvent(*draft.sourceEventID, draft.sourceOccurrenceStart);
        if (!stored)
            return refused<Done>(CalendarSaveError::missingEvent);
        // Moving an event also changes the calendar it leaves, so that one has to allow changes as
        // well.
        const auto storedCalendar = eventStore().calendarWithIdentifier(stored->calendarIdentifier);
        if (!storedCalendar || !storedCalendar->allowsContentModifications)
            return refused<Done>(CalendarSaveError::readOnly);
        // Editing starts from the stored event, so whatever the draft does not set below keeps its
        // stored value.
        event = std::move(*stored);
    } else {
        // A new event starts in the user's zone, as the platform makes one; floating when
        // the zone has no name the store knows.
        const QString zone = zoneIdentifier(calendar());
        if (isKnownTimeZone(zone))
            event.timeZone = zone;
    }

    // A detached occurrence counts as repeating even without rules of its own, because it still
    // belongs to a series.
    const bool repeating = draft.sourceEventID && (event.hasRecurrenceRules() || event.isDetached);
    const auto span = validatedSpan(repeating, draft.occurrenceScope);
    if (!span)
        return refused<Done>(span.error());

    // A link the draft carries over unchanged from the stored event is not judged again: a
    // link some other program stored must not block moving the event.
    const bool keepsStoredLink = draft.sourceEventID && draft.url == EventDraft::storedLinkText(event);
    const auto prepared =
        PreparedEventEdit::prepare(draft.startDate, draft.endDate, draft.isAllDay, keepsStoredLink ? QString() : draft.url,
                                   draft.advancedEdit, event.timeZone, target->supportedEventAvailabilities);
    if (!prepared)
        return refused<Done>(prepared.error());

    // A title of only spaces becomes "Untitled". The stored title is left untouched only for an
    // existing event whose draft asks for that.
    if (!(draft.keepsStoredTitle && draft.sourceEventID))
        event.title = draft.title.trimmed().isEmpty() ? QStringLiteral("Untitled") : draft.title;
    event.start = prepared->start;
    event.end = prepared->end;
    event.isAllDay = draft.isAllDay;
    EventPlace::apply(draft.location, draft.selectedPlace, event);
    // Trimming only decides whether there are notes at all; text that has any is stored with its
    // spaces and line breaks.
    event.notes = draft.notes.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(draft.notes);
    if (!keepsStoredLink)
        event.url = prepared->url;
    event.calendarIdentifier = target->calendarIdentifier;
    prepared->applyAdvanced(event);

    // The event is a copy: when the store refuses it nothing was written, and the next
    // lookup reads the stored values.
    const auto saved = eventStore().saveEvent(event, span.value());
    if (!saved)
        return storeFailed<Done>(saved.error());
    afterEventWrite();
    return Done{};
}

Result<Done, WriteError> BrisvaneModel::remove(const EventDraft &draft, OccurrenceScope scope)
{
    if (!hasCalendarAccess())
        return refused<Done>(CalendarSaveError::notAuthorized);
    if (draft.isReadOnly)
        return refused<Done>(CalendarSaveError::readOnly);
    if (!draft.sourceEventID)
        return refused<Done>(CalendarSaveError::missingEvent);
    // Only the draft's source identifier and original start matter here; edits made in the draft
    // have no effect on what is removed.
    const auto stored = existingEvent(*draft.sourceEventID, draft.sourceOccurrenceStart);
    if (!stored)
        return refused<Done>(CalendarSaveError::missingEvent);
    const auto storedCalendar = eventStore().calendarWithIdentifier(stored->calendarIdentifier);
    if (!storedCalendar || !storedCalendar->allowsContentModifications)
        return refused<Done>(CalendarSaveError::readOnly);
    const auto removed = eventStore().removeEvent(*stored, span(scope));
    if (!removed)
        return storeFailed<Done>(removed.error());
    afterEventWrite();
    return Done{};
}

// Called only after the store accepted a write. The refresh runs detached, so save and remove
// return before the event list is up to date.
void BrisvaneModel::afterEventWrite()
{
    searchEvents();
    startDetached([this] { return refreshCalendarEvents(); });
}

} // namespace brisvane
