// The paged event search of the calendar model.

#include "calendars/BrisvaneModel.h"

#include "calendars/EventSearch.h"
#include "calendars/EventSearchReader.h"
#include "core/UnicodeText.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace brisvane {
namespace {

// Earlier start first, then title, then occurrence id, both in plain code-point order.
QList<EventSearchResult> inResultOrder(const QHash<QString, EventSearchResult> &found)
{
    std::vector<std::pair<const QString *, const EventSearchResult *>> entries;
    entries.reserve(static_cast<std::size_t>(found.size()));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        entries.emplace_back(&it.key(), &it.value());
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        if (a.second->start != b.second->start)
            return a.second->start < b.second->start;
        if (const int byTitle = textCompare(a.second->title, b.second->title))
            return byTitle < 0;
        return textLess(*a.first, *b.first);
    });
    QList<EventSearchResult> out;
    out.reserve(found.size());
    for (const auto &entry : entries)
        out.append(*entry.second);
    return out;
}

} // namespace

void BrisvaneModel::setSearchQuery(const QString &query)
{
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
}

void BrisvaneModel::setSearchStart(Instant start)
{
    m_searchStart = start;
    Q_EMIT searchStartChanged();
}

void BrisvaneModel::setSearchEnd(Instant end)
{
    m_searchEnd = end;
    Q_EMIT searchEndChanged();
}

QSet<QString> BrisvaneModel::visibleEventCalendarIDs() const
{
    QSet<QString> ids;
    for (const StoreCalendar &c : eventCalendars())
        if (isEventCalendarVisible(c))
            ids.insert(c.calendarIdentifier);
    return ids;
}

void BrisvaneModel::beginSearching()
{
    m_searchIsPresented = true;
    searchEvents();
}

void BrisvaneModel::stopSearching()
{
    m_searchIsPresented = false;
    if (m_searchTask)
        m_searchTask->request_stop();
    setSearching(false);
}

void BrisvaneModel::searchEvents()
{
    if (m_searchTask)
        m_searchTask->request_stop();
    if (!m_searchIsPresented) {
        setSearching(false);
        return;
    }
    setSearchResults({});
    setSearchedPages(0);
    setSearchError(std::nullopt);
    setEventAuthorization(eventStore().authorizationStatus(EntityType::event));
    if (!hasCalendarAccess() || m_searchQuery.trimmed().isEmpty()) {
        setSearching(false);
        return;
    }
    std::vector<DateInterval> windows = EventSearch::windows(m_searchStart, m_searchEnd, calendar());
    setSearchPageCount(static_cast<int>(windows.size()));
    if (windows.empty()) {
        setSearching(false);
        setSearchError(QStringLiteral("Choose an end date on or after the start date."));
        return;
    }
    // Fixed for the whole search, as are the query and the windows.
    const QSet<QString> calendarIDs = visibleEventCalendarIDs();
    setSearching(true);
    m_searchTask.emplace();
    // The task holds the model weakly and is not kept: it ends on its own, and a stop
    // request ends it at its next wait without touching any state.
    runSearch(m_searchQuery, std::move(windows), calendarIDs, m_searchTask->get_token());
}

QCoro::Task<> BrisvaneModel::runSearch(QString query, std::vector<DateInterval> windows, QSet<QString> calendarIDs,
                                          std::stop_token stop)
{
    const ActiveTask active(this);
    QPointer<BrisvaneModel> self(this);
    // Only the last of a burst of keystrokes reaches the store. A precise timer: the wait
    // has no tolerance either way.
    QTimer pause;
    pause.setTimerType(Qt::PreciseTimer);
    pause.setSingleShot(true);
    pause.start(std::chrono::milliseconds(250));
    co_await pause;
    if (stop.stop_requested() || !self)
        co_return;

    // Keyed by occurrence id: an occurrence overlapping two windows is listed once.
    QHash<QString, EventSearchResult> found;
    for (const DateInterval &window : windows) {
        auto page = co_await m_searchReader->page(query, window, calendarIDs, false, stop);
        if (stop.stop_requested() || !self)
            co_return;
        if (!page) {
            if (!page.error().isCancellation()) {
                setSearchError(page.error().localizedDescription());
                setSearching(false);
            }
            co_return;
        }
        for (EventSearchResult &result : page.value())
            found.insert(result.id(), std::move(result));
        setSearchResults(inResultOrder(found));
        setSearchedPages(m_searchedPages + 1);
    }
    setSearching(false);
}

CalendarEvent BrisvaneModel::selectSearchResult(const EventSearchResult &result)
{
    // The local day of the start, named as the projection names days.
    setSelectedDate(parseDay(localDayString(result.start)).value_or(result.start));
    startDetached([this]() -> QCoro::Task<> {
        QPointer<BrisvaneModel> self(this);
        co_await refreshCalendarEvents();
        if (self)
            co_await refreshReminders();
    });

    CalendarEvent event;
    event.id = result.eventID;
    event.title = result.title;
    event.start = result.start;
    event.end = result.end;
    event.allDay = result.allDay;
    event.color = QColor::fromRgbF(static_cast<float>(result.red), static_cast<float>(result.green),
                                   static_cast<float>(result.blue));
    if (result.allDay)
        event.systemSymbol = QStringLiteral("circle.fill");
    event.sourceName = result.calendarName;
    event.calendarIdentifier = result.calendarID;
    event.isEditable = result.isEditable;
    event.location = result.location;
    event.notes = result.notes;
    event.url = result.url;
    return event;
}

} // namespace brisvane
