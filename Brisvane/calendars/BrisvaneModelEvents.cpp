#include "calendars/BrisvaneModel.h"

#include "calendars/CalendarDisplayColor.h"
#include "calendars/DayIndex.h"
#include "calendars/EventMetadataCache.h"
#include "core/DayKeys.h"
#include "calendars/EventQueryInterval.h"

namespace brisvane {

DateInterval BrisvaneModel::eventQueryInterval() const
{
    const CivilCalendar modelCalendar = calendar();
    // A lunation's day key names a civil date: its local midnight in the model calendar.
    const auto localDate = [&](const QString &key) -> std::optional<Instant> {
        const auto day = parseDay(key);
        if (!day)
            return std::nullopt;
        return modelCalendar.startOfDay(utc::date(*day));
    };
    std::optional<Instant> cycleStart, cycleEnd;
    if (const auto lunation = cycle()) {
        cycleStart = localDate(lunation->startDate);
        cycleEnd = localDate(lunation->nextNewMoonDate);
    }
    return queryInterval(m_selectedDate, cycleStart, cycleEnd, modelCalendar);
}

QString BrisvaneModel::localDayString(Instant t) const
{
    return DayIndex::dayKey(t, calendar());
}

namespace {

// Everything but the advanced metadata, which costs more than the rest together.
CalendarEvent basicValue(const StoreEvent &event, const StoreCalendar &calendar, const QColor &color)
{
    CalendarEvent value;
    value.id = event.eventIdentifier;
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

CalendarEvent BrisvaneModel::eventValue(const StoreEvent &event, const StoreCalendar &calendar) const
{
    CalendarEvent value = basicValue(event, calendar, calendarDisplayColor(calendar));
    value.advancedMetadata = EventAdvancedMetadata::read(event);
    return value;
}

BrisvaneModel::LunationEvents BrisvaneModel::lunationEvents(const std::vector<StoreEvent> &found,
                                                            const QHash<QString, StoreCalendar> &visible,
                                                            const DateInterval &window, const CivilCalendar &calendar,
                                                            EventMetadataCache &metadata)
{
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
    out.byDay = DayIndex::events(out.events, window, calendar);
    return out;
}

QCoro::Task<> BrisvaneModel::refreshCalendarEvents()
{
    // No waiting from here on: the whole refresh publishes within one turn.
    CalendarStore &store = eventStore();
    setEventAuthorization(store.authorizationStatus(EntityType::event));
    m_eventsReadFor.reset();
    if (!hasCalendarAccess()) {
        refreshInvitations(); // empties them, and rescans once access returns
        setAllCalendarEvents({});
        setCalendarEventsByDay({});
        co_return;
    }

    const DateInterval window = eventQueryInterval();
    QHash<QString, StoreCalendar> visible;
    for (const StoreCalendar &c : eventCalendars())
        if (isEventCalendarVisible(c))
            visible.insert(c.calendarIdentifier, c);
    const QSet<QString> ids(visible.keyBegin(), visible.keyEnd());
    const ReadFor read = readFor(window, ids);
    if (visible.isEmpty()) {
        setAllCalendarEvents({});
        setCalendarEventsByDay({});
        m_eventsReadFor = read;
        if (!m_invitationsDeferred)
            refreshInvitationsIfStale();
        co_return;
    }

    LunationEvents lunation;
    if (auto first = takeFirstLunation(read, visible)) {
        lunation = std::move(first->events);
        m_metadataCache = std::move(first->metadata);
    } else {
        lunation = lunationEvents(store.events(window.start, window.end, ids), visible, window, calendar(), *m_metadataCache);
    }
    setAllCalendarEvents(std::move(lunation.events));
    setCalendarEventsByDay(std::move(lunation.byDay));
    m_eventsReadFor = read;
    if (!m_invitationsDeferred)
        refreshInvitationsIfStale();
}

QList<CalendarEvent> BrisvaneModel::calendarEvents(const QString &dayKey) const
{
    return m_calendarEventsByDay.value(dayKey);
}

QList<BrisvaneEvent> BrisvaneModel::canonicalEvents(const QString &dayKey) const
{
    QList<BrisvaneEvent> found;
    if (!m_projection)
        return found;
    for (const BrisvaneEvent &event : m_projection->events())
        if (event.start.left(10) == dayKey)
            found.append(event);
    return found;
}

} // namespace brisvane
