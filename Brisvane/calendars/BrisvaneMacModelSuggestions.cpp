// Title suggestions from earlier events for a new draft.

#include "calendars/BrisvaneMacModel.h"

#include "calendars/MacEventSearch.h"
#include "calendars/MacEventSearchReader.h"

#include <QPointer>
#include <algorithm>

namespace brisvane {

// Collects matches from the visible calendars over the last four years, one window at a time, then
// hands them all to MacEventSearch::titleSuggestions. Missing access gives an empty list, not an
// error; a failed page gives its error text and drops what was collected.
QCoro::Task<Result<std::vector<MacEventSearchResult>, QString>> BrisvaneMacModel::titleSuggestions(QString query,
                                                                                                  std::stop_token stop)
{
    using Suggestions = Result<std::vector<MacEventSearchResult>, QString>;
    if (!hasCalendarAccess())
        co_return std::vector<MacEventSearchResult>();

    // Clock, calendar and visible calendars are read once before the first wait, so all windows
    // are searched on the same terms even if these change meanwhile.
    const CivilCalendar cal = calendar();
    const Instant now = m_environment.now();
    const Instant from = cal.addingYears(now, -4).value_or(now);
    const QSet<QString> calendarIDs = visibleEventCalendarIDs();
    std::vector<DateInterval> windows = MacEventSearch::windows(from, now, cal);
    std::reverse(windows.begin(), windows.end());

    QPointer<BrisvaneMacModel> self(this);
    std::vector<MacEventSearchResult> collected;
    // With now at 15:00, a window that ends at midnight is read only up to 15:00.
    for (const DateInterval &window : windows) {
        // The newest window stops now: later events today are not "earlier" ones.
        const DateInterval interval{window.start, std::min(window.end, now)};
        auto page = co_await m_searchReader->page(query, interval, calendarIDs, true, stop);
        if (!page)
            co_return Suggestions::failure(page.error().localizedDescription());
        // The model may be gone after the wait, and the next round would use its m_searchReader.
        if (stop.stop_requested() || !self)
            co_return Suggestions::failure(QString());
        collected.insert(collected.end(), std::make_move_iterator(page.value().begin()),
                         std::make_move_iterator(page.value().end()));
    }
    co_return MacEventSearch::titleSuggestions(collected, query, cal.locale());
}

// Returns a new draft based on the stored event; the given draft stays as it is and nothing is
// saved.
Result<MacEventDraft, MacWriteError> BrisvaneMacModel::reuseSuggestion(const MacEventSearchResult &result,
                                                                       const MacEventDraft &draft) const
{
    using Reused = Result<MacEventDraft, MacWriteError>;
    if (!hasCalendarAccess())
        return Reused::failure(MacWriteError{MacCalendarSaveError::notAuthorized});
    // Only a new event takes a suggestion.
    if (draft.sourceEventID)
        return Reused::failure(MacWriteError{MacCalendarSaveError::missingEvent});
    // Looked up in the store again, since the event may have been deleted after the search found
    // it.
    const auto stored = existingEvent(result.eventID, result.start);
    if (!stored)
        return Reused::failure(MacWriteError{MacCalendarSaveError::missingEvent});
    QSet<QString> writable;
    for (const StoreCalendar &c : writableCalendars())
        writable.insert(c.calendarIdentifier);
    return draft.reusing(*stored, writable);
}

} // namespace brisvane
