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
    auto job = [first = std::move(first), window, ids, stop = m_firstLunationStop.get_token()](const CalendarStoreConnection &c) {
        FirstLunation read = first;
        std::vector<StoreEvent> found;
        const auto keep = [&found](const StoreEvent &e) { found.push_back(e); };
        // Without access the store reads nothing; stopped, nobody waits for it.
        if (c.authorizationStatus(EntityType::event) != AuthorizationStatus::fullAccess ||
            !c.enumerateEvents(window.start, window.end, ids, stop, keep))
            return read;
        read.complete = true;
        read.metadata = std::make_shared<EventMetadataCache>();
        read.events = lunationEvents(found, read.visible, window, CivilCalendar(QTimeZone(read.read.zone)), *read.metadata);
        return read;
    };
    m_firstLunation = m_firstLunationReader->run(std::move(job));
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
    if (!first.complete || !(first.read == read) || first.visible != visible)
        return std::nullopt;
    return first;
}

} // namespace brisvane
