#pragma once

#include "calendars/EventSearchResult.h"
#include "core/CivilCalendar.h"
#include "core/DateInterval.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace brisvane {

class EventSearchReader;

// What the search asks of the calendar model when it runs.
struct EventSearchContext
{
    // Reads the store's event authorisation again; true with full access.
    std::function<bool()> refreshAccess;
    std::function<CivilCalendar()> calendar;
    // The event calendars the user has not hidden.
    std::function<QSet<QString>()> calendarIDs;
};

// The paged event search over the store: a pause after the last keystroke, then one page per
// window, results merged by occurrence id and kept in result order. Main thread only.
class EventSearchController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(int searchedPages READ searchedPages NOTIFY searchedPagesChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageCountChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    EventSearchController(EventSearchReader &reader, EventSearchContext context, Instant start, Instant end,
                          QObject *parent = nullptr);
    ~EventSearchController() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    Instant start() const { return m_start; }
    Instant end() const { return m_end; }
    void setStart(Instant start);
    void setEnd(Instant end);
    const QList<EventSearchResult> &results() const { return m_results; }
    bool isSearching() const { return m_isSearching; }
    int searchedPages() const { return m_searchedPages; }
    int pageCount() const { return m_pageCount; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool isPresented() const { return m_isPresented; }
    // No search task is running or waiting, cancelled ones included.
    bool idle() const { return m_runningTasks == 0; }

    // The panel opens and searches; `search` runs again with the present query and range.
    void begin();
    void search();
    void stop();

Q_SIGNALS:
    void queryChanged();
    void startChanged();
    void endChanged();
    void resultsChanged();
    void isSearchingChanged();
    void searchedPagesChanged();
    void pageCountChanged();
    void errorChanged();
    void idleChanged();

private:
    QCoro::Task<> run(QString query, std::vector<DateInterval> windows, QSet<QString> calendarIDs, std::stop_token stop);
    void setResults(QList<EventSearchResult> results);
    void setSearching(bool searching);
    void setSearchedPages(int pages);
    void setPageCount(int count);
    void setError(std::optional<QString> error);

    EventSearchReader &m_reader;
    EventSearchContext m_context;
    QString m_query;
    Instant m_start;
    Instant m_end;
    QList<EventSearchResult> m_results;
    bool m_isSearching = false;
    int m_searchedPages = 0;
    int m_pageCount = 0;
    std::optional<QString> m_error;
    bool m_isPresented = false;
    std::optional<std::stop_source> m_task;
    int m_runningTasks = 0;
};

} // namespace brisvane
