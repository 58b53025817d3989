/*
 * Reads the events of the window around the selected date and publishes them twice, as one list
 * and as an index by day. refreshCalendarEvents() leads: it takes the authorization, the window
 * and the visible calendars, then looks for the events in the window cache, in the first lunation
 * read ahead and at last in the store itself. Whatever was read is kept in the window cache for
 * the next time. m_eventsReadFor names the read now published, and the startup check compares
 * against it.
 */
#include "calendars/BrisvaneModel.h"

#include "calendars/CalendarDisplayColor.h"
#include "calendars/DayIndex.h"
#include "calendars/EventMetadataCache.h"
#include "calendars/EventQueryInterval.h"
#include "core/DayKeys.h"

#include <QLocale>

namespace brisvane {

DateInterval BrisvaneModel::eventQueryInterval() const { return eventQueryInterval(m_selectedDate); }

DateInterval BrisvaneModel::eventQueryInterval(Instant on) const
{
    const CivilCalendar modelCalendar = calendar();
    // A lunation's day key names a civil date: its local midnight in the model calendar.
    const auto localDate = [&](const QString &key) -> std::optional<Instant> {
        const auto day = parseDay(key);
        if (!day)
            return std::nullopt;
        return modelCalendar.startOfDay(utc::date(*day));
    };
    // Either end stays empty when there is no projection, no lunation for the date or a key that
    // does not parse. queryInterval() must then manage with the date and whichever end is left.
    std::optional<Instant> cycleStart, cycleEnd;
    const auto lunation = m_projection ? BrisvaneCycle::make(*m_projection, on) : std::nullopt;
    if (lunation) {
        cycleStart = localDate(lunation->startDate);
        cycleEnd = localDate(lunation->nextNewMoonDate);
    }
    return queryInterval(on, cycleStart, cycleEnd, modelCalendar);
}

QString BrisvaneModel::localDayString(Instant t) const { return dayKey(t, calendar()); }

namespace {

// Everything but the advanced metadata, which costs more than the rest together.
CalendarEvent basicValue(const StoreEvent &event, const StoreCalendar &calendar, const QColor &color)
{
    CalendarEvent value;
    value.id = event.eventIdentifier;
    // Only a missing title is replaced. One that is present but empty stays empty.
    value.title = event.title.value_or(QStringLiteral("Untitled"));
    value.start = event.start;
    value.end = event.end;
    value.allDay = event.isAllDay;
    value.color = color;
    if (event.isAllDay)
        value.systemSymbol = QStringLiteral("circle.fill");
    value.sourceName = calendar.title;
    value.calendarIdentifier = calendar.calendarIdentifier;
    value.isEditable = calendar.allowsContentModifications;
    value.location = event.location.value_or(QString());
    value.notes = event.notes.value_or(QString());
    value.url = event.url ? event.url->toString(QUrl::FullyEncoded) : QString();
    return value;
}

} // namespace

// Reads the advanced metadata directly from the event, bypassing the cache that lunationEvents()
// uses.
CalendarEvent BrisvaneModel::eventValue(const StoreEvent &event, const StoreCalendar &calendar) const
{
    CalendarEvent value = basicValue(event, calendar, calendarDisplayColor(calendar));
    value.advancedMetadata = EventAdvancedMetadata::read(event);
    return value;
}

// Works from its arguments alone and touches no model state, because startFirstLunationRead() also
// calls it inside the reader's job. That job passes a metadata cache of its own, so the model's
// cache is not shared with it.
BrisvaneModel::LunationEvents BrisvaneModel::lunationEvents(const std::vector<StoreEvent> &found,
                                                            const QHash<QString, StoreCalendar> &visible,
                                                            const DateInterval &window, const CivilCalendar &calendar,
                                                            EventMetadataCache &metadata)
{
    // Worked out once for each calendar instead of once for each event.
    QHash<QString, QColor> colors;
    for (const StoreCalendar &c : visible)
        colors.insert(c.calendarIdentifier, calendarDisplayColor(c));
    LunationEvents out;
    out.events.reserve(static_cast<qsizetype>(found.size()));
    metadata.beginRefresh();
    for (const StoreEvent &event : found) {
        auto calendar = visible.constFind(event.calendarIdentifier);
        if (calendar == visible.constEnd())
            continue; // the store answered for a calendar it was not asked about
        CalendarEvent value = basicValue(event, *calendar, colors.value(event.calendarIdentifier));
        value.advancedMetadata = metadata.read(event);
        out.events.append(std::move(value));
    }
    metadata.endRefresh();
    // Built from the finished values, so the list and the index describe the same events.
    out.byDay = DayIndex::events(out.events, window, calendar);
    return out;
}

QHash<QString, StoreCalendar> BrisvaneModel::visibleEventCalendars() const
{
    QHash<QString, StoreCalendar> visible;
    for (const StoreCalendar &c : eventCalendars())
        if (isEventCalendarVisible(c))
            visible.insert(c.calendarIdentifier, c);
    return visible;
}

// Covers what the kept events and their day index depend on. The change count makes a window read
// before a store change miss, and the time zone matters because it decides on which day an event
// falls.
EventWindowCache::Key BrisvaneModel::windowKey(const DateInterval &window, const QHash<QString, StoreCalendar> &visible) const
{
    QStringList ids(visible.keyBegin(), visible.keyEnd());
    // Hash order is not fixed. Calendars b and a give the list a, b either way; unsorted, the same
    // set could miss its own entry.
    ids.sort();
    return {window, ids, QString::fromUtf8(calendar().timeZone().id()), QLocale().name(), eventStore().changeCount()};
}

EventWindowCache::Events BrisvaneModel::readEvents(const DateInterval &window, const QHash<QString, StoreCalendar> &visible)
{
    const QSet<QString> ids(visible.keyBegin(), visible.keyEnd());
    LunationEvents read =
        lunationEvents(eventStore().events(window.start, window.end, ids), visible, window, calendar(), *m_metadataCache);
    return {std::move(read.events), std::move(read.byDay)};
}

QCoro::Task<> BrisvaneModel::refreshCalendarEvents()
{
    // No waiting from here on: the whole refresh publishes within one turn.
    CalendarStore &store = eventStore();
    setEventAuthorization(store.authorizationStatus(EntityType::event));
    // Dropped first and set again only after publishing, so it does not name a read that failed to
    // happen. Without access it stays empty.
    m_eventsReadFor.reset();
    if (!hasCalendarAccess()) {
        refreshInvitations(); // empties them, and rescans once access returns
        setAllCalendarEvents({});
        setCalendarEventsByDay({});
        co_return;
    }

    const DateInterval window = eventQueryInterval();
    // Taken once and used for the read key, the cache key and the read itself, so all three speak
    // of the same calendars.
    const QHash<QString, StoreCalendar> visible = visibleEventCalendars();
    const QSet<QString> ids(visible.keyBegin(), visible.keyEnd());
    const ReadFor read = readFor(window, ids);
    // With no calendar visible the store is not asked, yet the read counts as done: its key is
    // recorded, and the startup check will not repeat it.
    if (visible.isEmpty()) {
        setAllCalendarEvents({});
        setCalendarEventsByDay({});
        m_eventsReadFor = read;
        if (!m_invitationsDeferred)
            refreshInvitationsIfStale();
        co_return;
    }

    const EventWindowCache::Key key = windowKey(window, visible);
    // isSharedWith() compares the data the containers point to, not their elements, so the check
    // costs the same for any number of events. Equal contents in separate storage count as
    // different and are published again.
    if (const EventWindowCache::Events *kept = m_windowCache->events(key)) {
        // Read before and published already (the selection does): nothing new to announce.
        if (!m_allCalendarEvents.isSharedWith(kept->all) || !m_calendarEventsByDay.isSharedWith(kept->byDay)) {
            setAllCalendarEvents(kept->all);
            setCalendarEventsByDay(kept->byDay);
        }
    } else {
        EventWindowCache::Events events;
        // A finished first read is used up by this call whether it fits or not. If it fits, the
        // metadata cache it filled replaces the model's, so that later reads go on from it; if
        // not, the store is read here.
        if (auto first = takeFirstLunation(read, visible)) {
            events = {std::move(first->events.events), std::move(first->events.byDay)};
            m_metadataCache = std::move(first->metadata);
        } else {
            events = readEvents(window, visible);
        }
        // Must precede the moves below, which may leave both containers empty.
        m_windowCache->keepEvents(key, events);
        setAllCalendarEvents(std::move(events.all));
        setCalendarEventsByDay(std::move(events.byDay));
    }
    m_eventsReadFor = read;
    if (!m_invitationsDeferred)
        refreshInvitationsIfStale();
}

// A day without events gives an empty list.
QList<CalendarEvent> BrisvaneModel::calendarEvents(const QString &dayKey) const { return m_calendarEventsByDay.value(dayKey); }

QList<BrisvaneEvent> BrisvaneModel::canonicalEvents(const QString &dayKey) const
{
    QList<BrisvaneEvent> found;
    if (!m_projection)
        return found;
    // The first ten characters of the start are its day as written, with no time zone applied. A
    // start of 2024-03-10T23:30 belongs to the key 2024-03-10, whatever zone the model calendar
    // uses.
    for (const BrisvaneEvent &event : m_projection->events())
        if (event.start.left(10) == dayKey)
            found.append(event);
    return found;
}

} // namespace brisvane
