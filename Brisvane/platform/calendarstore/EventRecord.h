#pragma once

#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/calendarstore/StoreEvent.h"

#include <QStringList>
#include <memory>

namespace brisvane {

// An event as stored: a single event, the master of a series, or one detached occurrence of
// a series. Times are wall clock in the event's zone (see WallClock.h). Immutable once made.
struct EventRecord
{
    QString id; // the event identifier; a detached occurrence has its own key
    QString seriesId; // a detached occurrence's series; empty otherwise
    double recurrenceWall = 0; // a detached occurrence's original start on the series' clock
    qint64 revision = 0; // changes with every write, so readers can keep decoded records
    QString calendarId;
    std::optional<QString> title;
    std::optional<QString> location;
    std::optional<StructuredLocation> structuredLocation;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    bool allDay = false;
    std::optional<QString> timeZone;
    double startWall = 0;
    double endWall = 0;
    // The zone's offsets when the event was saved: they tell the two passes of a repeated
    // hour apart. None on records saved before they were kept.
    std::optional<int> startOffset;
    std::optional<int> endOffset;
    EventAvailability availability = EventAvailability::busy;
    EventStatus status = EventStatus::none;
    std::optional<Participant> organizer;
    QList<Participant> attendees;
    QList<Alarm> alarms;
    QList<RecurrenceRule> rules;
    std::vector<std::optional<double>> ruleEnds; // see RecurrenceExpansion::ruleEnds
    std::vector<double> exceptionWalls; // removed instances of a series, ascending
    std::vector<double> detachedWalls; // instances replaced by detached occurrences, ascending
    // Instants (seconds since 2001) that bound every occurrence, detached ones included.
    double rangeStart = 0;
    double rangeEnd = 0;

    // Set by records::seal from the fields above.
    std::shared_ptr<const RecurrenceExpansion> expansion;

    bool isDetached() const { return !seriesId.isEmpty(); }
    bool isSeries() const { return !rules.empty(); }
};

using RecordPtr = std::shared_ptr<const EventRecord>;

inline constexpr double kUnboundedRangeEnd = 1e15;

namespace records {

// The record of an event value (identity and ranges left for the caller).
EventRecord fromEvent(const StoreEvent &event, const QTimeZone &floatingZone);
// Range of the record's own occurrences; series masters also cover their detached ones.
void computeRange(EventRecord &record, const std::vector<const EventRecord *> &detached, const QTimeZone &floatingZone);
// The finished, shared form of a record.
RecordPtr seal(EventRecord record);

// The event value of a record, its start and end those of the record itself. `series` is the
// master when the record is a detached occurrence.
StoreEvent toEvent(const EventRecord &record, const EventRecord *series, const QStringList &userAddresses,
                   const QTimeZone &floatingZone);

// The exact instants of the record's own start and end.
Instant startInstant(const EventRecord &record, const QTimeZone &floatingZone);
Instant endInstant(const EventRecord &record, const QTimeZone &floatingZone);

bool isUserAddress(const QUrl &url, const QStringList &userAddresses);

} // namespace records
} // namespace brisvane
