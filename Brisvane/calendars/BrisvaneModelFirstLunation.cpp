#include "calendars/BrisvaneModel.h"

#include "calendars/EventMetadataCache.h"
#include "platform/calendarstore/CalendarStoreReader.h"

namespace brisvane {

void BrisvaneModel::startFirstLunationRead()
{
    if (!hasCalendarAccess())
        return;
    const DateInterval window = eventQueryInterval();
    FirstLunation first;
    for (const StoreCalendar &c : eventCalendars())
        if (isEventCalendarVisible(c))
            first.visible.insert(c.calendarIdentifier, c);
    if (first.visible.isEmpty())
        return;
    const QSet<QString> ids(first.visible.keyBegin(), first.visible.keyEnd());
    first.read = readFor(window, ids);
    m_firstLunationReader = eventStore().openReader();
    // The worker makes its own calendar from the zone's name and its own summaries.
    m_firstLunation = m_firstLunationReader->run([first = std::move(first), window,
                                                  ids](const CalendarStoreConnection &connection) {
        FirstLunation read = first;
        read.hadAccess = connection.authorizationStatus(EntityType::event) == AuthorizationStatus::fullAccess;
        std::vector<StoreEvent> found;
        if (read.hadAccess)
            connection.enumerateEvents(window.start, window.end, ids, {}, [&found](const StoreEvent &e) { found.push_back(e); });
        read.metadata = std::make_shared<EventMetadataCache>();
        read.events = lunationEvents(found, read.visible, window, CivilCalendar(QTimeZone(read.read.zone)), *read.metadata);
        return read;
    });
}

std::optional<BrisvaneModel::FirstLunation> BrisvaneModel::takeFirstLunation(const ReadFor &read,
                                                                             const QHash<QString, StoreCalendar> &visible)
{
    // Still reading: this refresh reads for itself, and a later one decides.
    if (!m_firstLunation || !m_firstLunation->isFinished())
        return std::nullopt;
    FirstLunation first = m_firstLunation->result();
    m_firstLunation.reset();
    m_firstLunationReader.reset();
    // Only the answer to this very read: the store, the calendars and the window unchanged.
    if (!first.hadAccess || !(first.read == read) || first.visible != visible)
        return std::nullopt;
    return first;
}

} // namespace brisvane
