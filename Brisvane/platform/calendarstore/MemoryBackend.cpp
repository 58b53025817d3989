/*
 * Answers store queries by scanning the shared MemoryState and applies write batches to it. Each
 * call that touches the data holds the mutex from start to end, so a reader sees a batch either
 * whole or not at all. Results are copies or shared pointers to constant records, which stay valid
 * after the lock is released even if a later commit replaces or removes the entry. Events come out
 * in hash order, so callers that need an order must sort.
 */
#include "platform/calendarstore/MemoryBackend.h"

namespace brisvane {

MemoryBackend::MemoryBackend(std::shared_ptr<MemoryState> state)
    : m_state(std::move(state))
{
}

std::optional<QString> MemoryBackend::setting(const QString &key) const
{
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->settings.find(key);
    return it == m_state->settings.end() ? std::nullopt : std::optional<QString>(it->second);
}

std::vector<StoreCalendar> MemoryBackend::calendars() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->calendars;
}

// An unknown id gives a null pointer, the default value of the hash.
RecordPtr MemoryBackend::eventRecord(const QString &id) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->events.value(id);
}

// Needs a series id that is not empty: single events and masters carry an empty seriesId and would
// match it.
std::vector<RecordPtr> MemoryBackend::detachedOccurrences(const QString &seriesId) const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<RecordPtr> out;
    for (const auto &r : std::as_const(m_state->events))
        if (r->seriesId == seriesId)
            out.push_back(r);
    return out;
}

// A record ending exactly at the query's start is in, one starting exactly at its end is out. For
// 100 to 200, a record from 50 to 100 matches and one from 200 to 210 does not. No calendar set
// means all calendars, an empty set means none.
std::vector<RecordPtr> MemoryBackend::recordsInRange(double rangeStart, double rangeEnd,
                                                     const std::optional<QSet<QString>> &calendarIds) const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<RecordPtr> out;
    for (const auto &r : std::as_const(m_state->events))
        if (r->rangeStart < rangeEnd && r->rangeEnd >= rangeStart && (!calendarIds || calendarIds->contains(r->calendarId)))
            out.push_back(r);
    return out;
}

// Skips completed reminders and those without a due date; the calendar filter works as in
// recordsInRange.
std::vector<StoreReminder> MemoryBackend::openDatedReminders(const std::optional<QSet<QString>> &calendarIds) const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<StoreReminder> out;
    for (const auto &r : m_state->reminders)
        if (!r.isCompleted && r.dueDateComponents && (!calendarIds || calendarIds->contains(r.calendarIdentifier)))
            out.push_back(r);
    return out;
}

std::optional<StoreReminder> MemoryBackend::reminder(const QString &id) const
{
    std::lock_guard lock(m_state->mutex);
    for (const auto &r : m_state->reminders)
        if (r.calendarItemIdentifier == id)
            return r;
    return std::nullopt;
}

Result<Done, CalendarStoreError> MemoryBackend::commit(const WriteBatch &batch)
{
    std::lock_guard lock(m_state->mutex);
    // Tested before the first write, so a failed commit leaves the state as it was.
    if (m_state->commitFailure)
        return Result<Done, CalendarStoreError>::failure(*m_state->commitFailure);
    // Deletes run before puts, so an event that is in both lists ends up stored in its new form.
    for (const auto &id : batch.deleteEvents)
        m_state->events.remove(id);
    // Sealing builds a new record and the hash entry is swapped for it; a reader that still holds
    // the old pointer keeps the old version unchanged.
    for (const auto &r : batch.putEvents)
        m_state->events.insert(r.id, records::seal(r));
    // A known identifier is overwritten in place and keeps its position, a new one goes to the
    // end. Reminders below follow the same rule.
    for (const auto &c : batch.putCalendars) {
        auto it = std::find_if(m_state->calendars.begin(), m_state->calendars.end(),
                               [&](const StoreCalendar &s) { return s.calendarIdentifier == c.calendarIdentifier; });
        if (it != m_state->calendars.end())
            *it = c;
        else
            m_state->calendars.push_back(c);
    }
    for (const auto &m : batch.putReminders) {
        auto it = std::find_if(m_state->reminders.begin(), m_state->reminders.end(),
                               [&](const StoreReminder &s) { return s.calendarItemIdentifier == m.calendarItemIdentifier; });
        if (it != m_state->reminders.end())
            *it = m;
        else
            m_state->reminders.push_back(m);
    }
    for (const auto &[key, value] : batch.putSettings)
        m_state->settings[key] = value;
    return Done{};
}

} // namespace brisvane
