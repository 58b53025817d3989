/*
 * Keeps the records of a calendar store in memory and serves them through the StoreBackend
 * interface. Several backends can share one MemoryState, and its mutex is what orders their reads
 * and writes.
 */
#pragma once

#include "platform/calendarstore/StoreBackend.h"

#include <QHash>
#include <map>
#include <memory>
#include <mutex>

namespace brisvane {

// Records in memory, shared by a store and its readers (each call takes the lock).
struct MemoryState
{
    // Not recursive: a thread that holds it must not call a MemoryBackend method that locks it
    // again.
    mutable std::mutex mutex;
    std::map<QString, QString> settings;
    std::vector<StoreCalendar> calendars;
    // Keyed by the record's own id, with detached occurrences stored beside their masters.
    QHash<QString, RecordPtr> events;
    std::vector<StoreReminder> reminders;
    // While set, commit returns this error and writes nothing.
    std::optional<CalendarStoreError> commitFailure;
};

class MemoryBackend : public StoreBackend
{
public:
    explicit MemoryBackend(std::shared_ptr<MemoryState> state);

    std::optional<QString> setting(const QString &key) const override;
    std::vector<StoreCalendar> calendars() const override;
    RecordPtr eventRecord(const QString &id) const override;
    std::vector<RecordPtr> detachedOccurrences(const QString &seriesId) const override;
    std::vector<RecordPtr> recordsInRange(double rangeStart, double rangeEnd,
                                          const std::optional<QSet<QString>> &calendarIds) const override;
    std::vector<StoreReminder> openDatedReminders(const std::optional<QSet<QString>> &calendarIds) const override;
    std::optional<StoreReminder> reminder(const QString &id) const override;
    Result<Done, CalendarStoreError> commit(const WriteBatch &batch) override;

    // Hands out the state without locking; the caller has to take the mutex before touching the
    // fields.
    MemoryState &state() const { return *m_state; }

private:
    std::shared_ptr<MemoryState> m_state;
};

} // namespace brisvane
