/*
 * Keeps one set of advanced metadata per event id and reuses it while the fields it is written
 * from stay equal. A refresh calls beginRefresh, then read for each event, then endRefresh, which
 * drops the entries that were not read. Occurrences of a series share an entry through their
 * common id.
 */
#include "calendars/EventMetadataCache.h"

#include <QLocale>
#include <QTimeZone>

namespace brisvane {

EventMetadataCache::Inputs EventMetadataCache::inputsOf(const StoreEvent &event)
{
    return {event.recurrenceRules, event.alarms,    event.timeZone,    event.isDetached,
            event.organizer,       event.attendees, event.availability};
}

void EventMetadataCache::beginRefresh()
{
    // The texts follow the user's locale, and floating times the system zone.
    const QString locale = QLocale().name();
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (locale != m_locale || zone != m_zone) {
        m_entries.clear();
        m_locale = locale;
        m_zone = zone;
    }
}

// Compares in place to avoid copying the lists on each read. A field added to Inputs must be added
// here and in inputsOf, or its change would go unnoticed.
bool EventMetadataCache::sameInputs(const Inputs &inputs, const StoreEvent &event)
{
    return inputs.recurrenceRules == event.recurrenceRules && inputs.alarms == event.alarms &&
        inputs.timeZone == event.timeZone && inputs.isDetached == event.isDetached && inputs.organizer == event.organizer &&
        inputs.attendees == event.attendees && inputs.availability == event.availability;
}

EventAdvancedMetadata EventMetadataCache::read(const StoreEvent &event)
{
    // A detached occurrence differs from its series: it is read on its own.
    if (event.eventIdentifier.isEmpty() || event.isDetached)
        return EventAdvancedMetadata::read(event);
    auto known = m_entries.find(event.eventIdentifier);
    // Inserting under a known id replaces the old entry.
    if (known == m_entries.end() || !sameInputs(known->inputs, event))
        known = m_entries.insert(event.eventIdentifier, Entry{inputsOf(event), EventAdvancedMetadata::read(event)});
    known->used = true;
    return known->metadata;
}

void EventMetadataCache::endRefresh()
{
    m_entries.removeIf([](QHash<QString, Entry>::iterator it) { return !it->used; });
    // Clears the marks so that the next refresh starts its own count.
    for (Entry &entry : m_entries)
        entry.used = false;
}

} // namespace brisvane
