#pragma once

#include "core/Result.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/EventRecord.h"
#include "platform/calendarstore/StoreCalendar.h"
#include "platform/calendarstore/StoreReminder.h"

#include <QSet>
#include <utility>

namespace brisvane {

// Everything one commit writes; a backend applies it whole or not at all.
struct WriteBatch
{
    std::vector<EventRecord> putEvents;
    QStringList deleteEvents; // record ids
    std::vector<StoreCalendar> putCalendars;
    std::vector<StoreReminder> putReminders;
    std::vector<std::pair<QString, QString>> putSettings;
};

// Where records live: a SQLite connection, or memory. Reads never fail; a backend that can't
// read gives nothing.
class StoreBackend
{
public:
    virtual ~StoreBackend() = default;

    virtual std::optional<QString> setting(const QString &key) const = 0;
    virtual std::vector<StoreCalendar> calendars() const = 0; // in the order they were made
    virtual RecordPtr eventRecord(const QString &id) const = 0;
    virtual std::vector<RecordPtr> detachedOccurrences(const QString &seriesId) const = 0;
    // Records of every kind whose range overlaps [rangeStart, rangeEnd).
    virtual std::vector<RecordPtr> recordsInRange(double rangeStart, double rangeEnd,
                                                  const std::optional<QSet<QString>> &calendarIds) const = 0;
    // Open reminders that have due date components.
    virtual std::vector<StoreReminder> openDatedReminders(const std::optional<QSet<QString>> &calendarIds) const = 0;
    virtual std::optional<StoreReminder> reminder(const QString &id) const = 0;

    virtual Result<Done, CalendarStoreError> commit(const WriteBatch &batch) = 0;
};

} // namespace brisvane
