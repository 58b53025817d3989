#pragma once

#include "calendars/EventSearchResult.h"
#include "core/DateInterval.h"
#include "core/Result.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace brisvane {

class CalendarStore;
class CalendarStoreReader;

enum class EventSearchError { notAuthorized };

// Fixed English message of each case.
QString errorDescription(EventSearchError error);

// Why a page gave no results: the caller cancelled it, or the reader's own error.
struct EventSearchFailure
{
    std::optional<EventSearchError> error; // none when cancelled

    static EventSearchFailure cancellation() { return {}; }
    bool isCancellation() const { return !error; }
    // Empty for a cancellation, which callers keep silent about.
    QString localizedDescription() const { return error ? errorDescription(*error) : QString(); }

    bool operator==(const EventSearchFailure &) const = default;
};

// Reads search pages on a store connection of its own, one page at a time on its own
// thread; a page resumes its caller on the caller's thread.
class EventSearchReader
{
public:
    using Page = std::vector<EventSearchResult>;

    // Opens the second connection lazily; asks for no access.
    explicit EventSearchReader(CalendarStore &store);
    explicit EventSearchReader(std::unique_ptr<CalendarStoreReader> reader);
    ~EventSearchReader();
    EventSearchReader(const EventSearchReader &) = delete;
    EventSearchReader &operator=(const EventSearchReader &) = delete;

    // The occurrences of the calendars in `calendarIDs` that overlap `interval` and match
    // the query, in the store's order. With `titlesOnly` only titles are matched, and
    // cancelled, declined and window-end occurrences are left out. A stop request before,
    // during or after the read ends the page with a cancellation and nothing else.
    QCoro::Task<Result<Page, EventSearchFailure>> page(QString query, DateInterval interval, QSet<QString> calendarIDs,
                                                       bool titlesOnly = false, std::stop_token stop = {});

private:
    std::unique_ptr<CalendarStoreReader> m_reader;
};

} // namespace brisvane
