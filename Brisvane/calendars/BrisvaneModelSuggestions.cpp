// Title suggestions from earlier events for a new draft.

#include "calendars/BrisvaneModel.h"

#include "calendars/EventSearch.h"
#include "calendars/EventSearchReader.h"

#include <QPointer>
#include <algorithm>

namespace brisvane {

QCoro::Task<Result<std::vector<EventSearchResult>, QString>> BrisvaneModel::titleSuggestions(QString query, std::stop_token stop)
{
    using Suggestions = Result<std::vector<EventSearchResult>, QString>;
    if (!hasCalendarAccess())
        co_return std::vector<EventSearchResult>();

    const CivilCalendar cal = calendar();
    const Instant now = m_environment.now();
    const Instant from = cal.addingYears(now, -4).value_or(now);
    const QSet<QString> calendarIDs = visibleEventCalendarIDs();
    const std::vector<DateInterval> windows = EventSearch::windows(from, now, cal);
    if (windows.empty())
        co_return std::vector<EventSearchResult>();
    // The year windows meet end to start and the answer is ranked only once it is whole, so
    // one page over all of them finds what a page per window would. It stops now: later
    // events today are not "earlier" ones.
    const DateInterval interval{windows.front().start, std::min(windows.back().end, now)};

    QPointer<BrisvaneModel> self(this);
    auto page = co_await m_searchReader->page(query, interval, calendarIDs, true, stop);
    if (!page)
        co_return Suggestions::failure(page.error().localizedDescription());
    if (stop.stop_requested() || !self)
        co_return Suggestions::failure(QString());
    const std::vector<EventSearchResult> collected = std::move(page).value();
    co_return EventSearch::titleSuggestions(collected, query, cal.locale());
}

Result<EventDraft, WriteError> BrisvaneModel::reuseSuggestion(const EventSearchResult &result, const EventDraft &draft) const
{
    using Reused = Result<EventDraft, WriteError>;
    if (!hasCalendarAccess())
        return Reused::failure(WriteError{CalendarSaveError::notAuthorized});
    // Only a new event takes a suggestion.
    if (draft.sourceEventID)
        return Reused::failure(WriteError{CalendarSaveError::missingEvent});
    const auto stored = existingEvent(result.eventID, result.start);
    if (!stored)
        return Reused::failure(WriteError{CalendarSaveError::missingEvent});
    QSet<QString> writable;
    for (const StoreCalendar &c : writableCalendars())
        writable.insert(c.calendarIdentifier);
    return draft.reusing(*stored, writable);
}

} // namespace brisvane
