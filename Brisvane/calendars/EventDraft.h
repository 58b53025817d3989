#pragma once

#include "core/DateInterval.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "editor/AdvancedEventEdit.h"
#include "editor/CalendarSaveError.h"
#include "editor/EventAdvancedMetadata.h"
#include "editor/EventEditChoices.h"
#include "editor/EventPlace.h"
#include "platform/calendarstore/StoreCalendar.h"
#include "platform/calendarstore/StoreEvent.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace brisvane {

// The editable copy of one event. It never holds a store object: it names the stored
// occurrence by `sourceEventID` and `sourceOccurrenceStart`.
struct EventDraft
{
    QUuid id = QUuid::createUuid();
    QString title;
    Instant startDate;
    Instant endDate;
    bool isAllDay = false;
    QString calendarIdentifier;
    QString location;
    std::optional<EventPlace> selectedPlace;
    QString notes;
    QString url;
    std::optional<QString> sourceEventID;
    std::optional<Instant> sourceOccurrenceStart;
    QString sourceName;
    bool isReadOnly = false;
    EventAdvancedMetadata advancedMetadata{};
    AdvancedEventEdit advancedEdit{};
    std::optional<OccurrenceScope> occurrenceScope;
    // Saving an existing event leaves its stored title as it is (a time change must not
    // turn an event without a title into "Untitled").
    bool keepsStoredTitle = false;

    // The draft for a dragged occurrence: checks the stored event against what the view
    // showed, then takes the new interval.
    // `calendar` is the stored event's calendar, none when it has none.
    static Result<EventDraft, CalendarSaveError> changingTime(const StoreEvent &event,
                                                              const std::optional<StoreCalendar> &calendar, DateInterval expected,
                                                              DateInterval newInterval);
    // This new draft filled from an earlier stored event.
    EventDraft reusing(const StoreEvent &event, const QSet<QString> &writableCalendarIDs) const;
    // The text a draft holds for a stored event's link: its absolute text, empty when none.
    static QString storedLinkText(const StoreEvent &event);

    bool operator==(const EventDraft &) const = default;
};

} // namespace brisvane
