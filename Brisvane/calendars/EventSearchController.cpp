#include "calendars/EventSearchController.h"

#include "calendars/EventSearch.h"
#include "calendars/EventSearchReader.h"
#include "core/UnicodeText.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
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

EventSearchController::EventSearchController(EventSearchReader &reader, EventSearchContext context, Instant start, Instant end,
                                             QObject *parent)
    : QObject(parent)
    , m_reader(reader)
    , m_context(std::move(context))
    , m_start(start)
    , m_end(end)
{
}

EventSearchController::~EventSearchController()
{
    // A running search notices through its guard that the controller is gone.
    if (m_task)
        m_task->request_stop();
}

void EventSearchController::setQuery(const QString &query)
{
    m_query = query;
    Q_EMIT queryChanged();
}

void EventSearchController::setStart(Instant start)
{
    m_start = start;
    Q_EMIT startChanged();
}

void EventSearchController::setEnd(Instant end)
{
    m_end = end;
    Q_EMIT endChanged();
}

void EventSearchController::begin()
{
    m_isPresented = true;
    search();
}

void EventSearchController::stop()
{
    m_isPresented = false;
    if (m_task)
        m_task->request_stop();
    setSearching(false);
}

void EventSearchController::search()
{
    if (m_task)
        m_task->request_stop();
    if (!m_isPresented) {
        setSearching(false);
        return;
    }
    setResults({});
    setSearchedPages(0);
    setError(std::nullopt);
    const bool access = m_context.refreshAccess();
    if (!access || m_query.trimmed().isEmpty()) {
        setSearching(false);
        return;
    }
    std::vector<DateInterval> windows = EventSearch::windows(m_start, m_end, m_context.calendar());
    setPageCount(static_cast<int>(windows.size()));
    if (windows.empty()) {
        setSearching(false);
        setError(QStringLiteral("Choose an end date on or after the start date."));
        return;
    }
    // Fixed for the whole search, as are the query and the windows.
    const QSet<QString> calendarIDs = m_context.calendarIDs();
    setSearching(true);
    m_task.emplace();
    // The task holds the controller weakly and is not kept: it ends on its own, and a stop
    // request ends it at its next wait without touching any state.
    run(m_query, std::move(windows), calendarIDs, m_task->get_token());
}

QCoro::Task<> EventSearchController::run(QString query, std::vector<DateInterval> windows, QSet<QString> calendarIDs,
                                         std::stop_token stop)
{
    QPointer<EventSearchController> self(this);
    if (m_runningTasks++ == 0)
        Q_EMIT idleChanged();
    const auto done = qScopeGuard([self] {
        if (self && --self->m_runningTasks == 0)
            Q_EMIT self->idleChanged();
    });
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
        auto page = co_await m_reader.page(query, window, calendarIDs, false, stop);
        if (stop.stop_requested() || !self)
            co_return;
        if (!page) {
            if (!page.error().isCancellation()) {
                setError(page.error().localizedDescription());
                setSearching(false);
            }
            co_return;
        }
        for (EventSearchResult &result : page.value())
            found.insert(result.id(), std::move(result));
        setResults(inResultOrder(found));
        setSearchedPages(m_searchedPages + 1);
    }
    setSearching(false);
}

void EventSearchController::setResults(QList<EventSearchResult> results)
{
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

void EventSearchController::setSearching(bool searching)
{
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

void EventSearchController::setSearchedPages(int pages)
{
    m_searchedPages = pages;
    Q_EMIT searchedPagesChanged();
}

void EventSearchController::setPageCount(int count)
{
    m_pageCount = count;
    Q_EMIT pageCountChanged();
}

void EventSearchController::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

} // namespace brisvane
