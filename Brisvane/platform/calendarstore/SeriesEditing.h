#pragma once

#include "platform/calendarstore/StoreBackend.h"

#include <QTimeZone>

namespace brisvane::series {

// What a save or remove writes, worked out from the stored records. A save of one
// occurrence with the span "this event" makes (or updates) a detached occurrence; "future
// events" from a later occurrence ends the series before it and starts a new series there;
// from the first occurrence it rewrites the whole series.
struct Context
{
    RecordPtr master; // the stored event; none for a new event
    std::vector<RecordPtr> detached; // its detached occurrences
    QTimeZone floatingZone;
};

struct Plan
{
    WriteBatch batch;
    QString eventIdentifier; // the event to read back
    Instant occurrenceDate; // and its occurrence
    std::optional<double> recurrenceWall;
};

QString newIdentifier();
qint64 newRevision();

Plan planNew(const StoreEvent &event, const QTimeZone &floatingZone);
Result<Plan, CalendarStoreError> planSave(const StoreEvent &event, Span span, const Context &context);
Result<WriteBatch, CalendarStoreError> planRemove(const StoreEvent &event, Span span, const Context &context);

} // namespace brisvane::series
