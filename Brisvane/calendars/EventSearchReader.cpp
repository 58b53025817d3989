/*
 * Reads one page of event search results from the calendar store on the reader's own thread. The
 * public coroutine packs its inputs into a job; the job checks access, narrows the wanted
 * calendars to those the store still has, walks the occurrences in the window and copies each
 * match into a plain result. The query is folded once per page and shared by the field tests. The
 * stop token is tested on both sides of the read, so a stopped page yields a cancellation and no
 * partial list.
 */
#include "calendars/EventSearchReader.h"

#include "calendars/EventSearch.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <algorithm>

namespace brisvane {
namespace {

using Page = EventSearchReader::Page;
using PageResult = Result<Page, EventSearchFailure>;

// The system accent blue, for calendars without a colour.
constexpr CalendarColor kSystemBlue{0.0, 122.0 / 255.0, 1.0, 1.0};

// The encoded form is both what a query is tested against and what the result carries, so a space
// in a link is searched as %20.
QString linkText(const QUrl &url) { return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded); }

bool declinedByUser(const StoreEvent &event)
{
    // Both conditions must hold for the same attendee: somebody else's refusal does not count, and
    // an event without attendees is never declined.
    return std::any_of(event.attendees.begin(), event.attendees.end(), [](const Participant &p) {
        return p.isCurrentUser && p.participantStatus == ParticipantStatus::declined;
    });
}

bool fieldsMatch(const EventSearch::Matcher &matcher, const StoreEvent &event, bool titlesOnly)
{
    if (matcher.matches(event.title.value_or(QString())))
        return true;
    if (titlesOnly)
        return false;
    // Absent fields are tested as empty text. The title has already failed by this point, and the
    // first hit ends the test.
    if (matcher.matches(event.location.value_or(QString())) || matcher.matches(event.notes.value_or(QString())) ||
        matcher.matches(linkText(event.url.value_or(QUrl()))))
        return true;
    // Attendees are searched but not copied into the result, so an occurrence can be found by text
    // that its result does not show.
    return std::any_of(event.attendees.begin(), event.attendees.end(), [&](const Participant &p) {
        return matcher.matches(p.name.value_or(QString())) || matcher.matches(linkText(p.url));
    });
}

EventSearchResult resultFor(const StoreEvent &event, const StoreCalendar &calendar)
{
    const CalendarColor color = calendar.color.value_or(kSystemBlue);
    EventSearchResult r;
    r.eventID = event.eventIdentifier;
    // The placeholder is added after matching, which saw an empty title, so it cannot itself be
    // what a query hit.
    r.title = event.title.value_or(QStringLiteral("Untitled"));
    r.start = event.start;
    r.end = event.end;
    r.allDay = event.isAllDay;
    r.calendarID = calendar.calendarIdentifier;
    r.calendarName = calendar.title;
    r.isEditable = calendar.allowsContentModifications;
    r.location = event.location.value_or(QString());
    r.notes = event.notes.value_or(QString());
    r.url = linkText(event.url.value_or(QUrl()));
    r.red = color.red;
    r.green = color.green;
    r.blue = color.blue;
    return r;
}

// Runs on the reader's thread, through its connection.
PageResult readPage(const CalendarStoreConnection &connection, const QString &query, DateInterval interval,
                    const QSet<QString> &calendarIDs, bool titlesOnly, std::stop_token stop)
{
    if (stop.stop_requested())
        return PageResult::failure(EventSearchFailure::cancellation());
    // Tested for each page, because access can be withdrawn between two windows of one search.
    if (connection.authorizationStatus(EntityType::event) != AuthorizationStatus::fullAccess)
        return PageResult::failure({EventSearchError::notAuthorized});

    QHash<QString, StoreCalendar> searched;
    for (auto &calendar : connection.calendars(EntityType::event))
        if (calendarIDs.contains(calendar.calendarIdentifier))
            searched.insert(calendar.calendarIdentifier, std::move(calendar));
    // No calendars left is a success with an empty page, so a search over several windows carries
    // on to the next one.
    if (searched.isEmpty())
        return Page{};

    const EventSearch::Matcher matcher(query);
    const QSet<QString> ids(searched.keyBegin(), searched.keyEnd());
    // Occurrences of a series that were not changed one by one carry the series' texts, so
    // they match alike: fold a series' texts once per page, not once per occurrence.
    QHash<QString, bool> seriesMatches;
    Page page;
    const auto visit = [&](const StoreEvent &event) {
        const auto calendar = searched.constFind(event.calendarIdentifier);
        if (calendar == searched.constEnd())
            return; // nothing to describe it by; the store never gives such an occurrence
        // A title search treats the window as half-open: with an end of 18:00, an occurrence
        // starting at 18:00 is dropped and one at 17:59 stays. Doing this before matching spares
        // the folding of texts that would be thrown away.
        if (titlesOnly && (event.start >= interval.end || event.status == EventStatus::canceled || declinedByUser(event)))
            return;
        bool matched;
        // A detached occurrence may have texts of its own, so it is matched by itself. An empty
        // identifier is kept out too, or unrelated series would share one verdict.
        if (event.hasRecurrenceRules() && !event.isDetached && !event.eventIdentifier.isEmpty()) {
            auto known = seriesMatches.constFind(event.eventIdentifier);
            if (known == seriesMatches.constEnd())
                known = seriesMatches.insert(event.eventIdentifier, fieldsMatch(matcher, event, titlesOnly));
            matched = *known;
        } else {
            matched = fieldsMatch(matcher, event, titlesOnly);
        }
        if (matched)
            page.push_back(resultFor(event, *calendar));
    };
    if (titlesOnly) {
        // Titles first: the store works out occurrences only of events whose title matches.
        const auto titleMatches = [&](QStringView title) { return matcher.matches(title); };
        connection.enumerateEventsTitled(interval.start, interval.end, ids, titleMatches, stop, visit);
    } else {
        connection.enumerateEvents(interval.start, interval.end, ids, stop, visit);
    }
    // A stop during the walk may have left the page partly filled, so it is discarded here.
    if (stop.stop_requested())
        return PageResult::failure(EventSearchFailure::cancellation());
    return page;
}

} // namespace

QString errorDescription(EventSearchError error)
{
    switch (error) {
    case EventSearchError::notAuthorized: return QStringLiteral("Access to calendars on this computer is no longer available.");
    }
    return QString();
}

EventSearchReader::EventSearchReader(CalendarStore &store)
    : m_reader(store.openReader())
{
}

EventSearchReader::EventSearchReader(std::unique_ptr<CalendarStoreReader> reader)
    : m_reader(std::move(reader))
{
}

// Defined here because the header only forward-declares the reader type, and the owning pointer
// needs the full type to destroy it.
EventSearchReader::~EventSearchReader() = default;

QCoro::Task<Result<Page, EventSearchFailure>>
EventSearchReader::page(QString query, DateInterval interval, QSet<QString> calendarIDs, bool titlesOnly, std::stop_token stop)
{
    if (stop.stop_requested())
        co_return PageResult::failure(EventSearchFailure::cancellation());
    // The job owns its inputs: it may outlive this call's frame if the caller goes away.
    auto job = [query = std::move(query), interval, ids = std::move(calendarIDs), titlesOnly,
                stop](const CalendarStoreConnection &connection) {
        return readPage(connection, query, interval, ids, titlesOnly, stop);
    };
    PageResult result = co_await m_reader->run(std::move(job));
    // A stop that came while the job ran replaces its outcome, even a failure. From here on only
    // the coroutine's own locals are used, not the reader's members.
    if (stop.stop_requested())
        co_return PageResult::failure(EventSearchFailure::cancellation());
    co_return result;
}

} // namespace brisvane
